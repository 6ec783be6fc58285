#pragma once

#include <QSet>
#include <QSettings>
#include <mutex>

namespace storage {

/// An INI file in UTF-8 that survives a full disk and a failed read.
///
/// QSettings does its own writing. It installs a file that was cut short as if it were whole, and
/// takes one that it could not read for empty. This writes at the same moments, from the event loop
/// and at its end, but then puts the former file back.
class SettingsFile : public QSettings {
public:
    explicit SettingsFile(const QString& path);
    ~SettingsFile() override;

    void Set(const QString& key, const QVariant& value);

protected:
    bool event(QEvent* event) override;

private:
    void WriteChanges();

    /// All objects for one file share their keys, and this one is never in a group.
    QSettings m_Root;
    /// As of the opening or the last write. One that is gone before the next write was removed on
    /// purpose, through a QSettings of the host's.
    QSet<QString> m_KnownKeys;
    /// A key that is set during a write would make the file look cut short.
    std::mutex m_Lock;
    bool m_Changed = false;
};

}  // namespace storage
