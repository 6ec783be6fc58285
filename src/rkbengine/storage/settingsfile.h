#pragma once

#include <QSettings>

namespace storage {

/// An INI file in UTF-8 that survives a full disk.
///
/// QSettings does its own writing, and installs a file that was cut short as if it were whole. This
/// writes at the same moments, from the event loop and at its end, but puts the former file back.
class SettingsFile : public QSettings {
public:
    explicit SettingsFile(const QString& path);
    ~SettingsFile() override { WriteChanges(); }

    void Set(const QString& key, const QVariant& value);

protected:
    bool event(QEvent* event) override;

private:
    void WriteChanges();

    bool m_Changed = false;
};

}  // namespace storage
