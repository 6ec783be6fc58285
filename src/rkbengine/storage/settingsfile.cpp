#include "storage/settingsfile.h"

#include <QEvent>
#include <QFileInfo>
#include <algorithm>

#include "platform/system.h"
#include "storage/files.h"

namespace storage {
namespace {

constexpr char kCodec[] = "UTF-8";

/// Whether the file has a complete line for each key that this process knows of.
bool IsWhole(const QString& path) {
    // All objects for one file share their keys, and a new one is in no group.
    QSettings root(path, QSettings::IniFormat);
    root.setIniCodec(kCodec);
    const int keys = root.allKeys().size();

    QByteArrayList lines = ReadWhole(path).value_or(QByteArray()).split('\n');
    lines.removeLast();
    return std::count_if(lines.cbegin(), lines.cend(),
                         [](const QByteArray& line) { return line.contains('='); }) >= keys;
}

}  // namespace

SettingsFile::SettingsFile(const QString& path) : QSettings(path, IniFormat) {
    setIniCodec(kCodec);
}

void SettingsFile::Set(const QString& key, const QVariant& value) {
    setValue(key, value);
    m_Changed = true;
}

bool SettingsFile::event(QEvent* event) {
    if (event->type() != QEvent::UpdateRequest) {
        return QSettings::event(event);
    }
    WriteChanges();
    return true;
}

void SettingsFile::WriteChanges() {
    if (!m_Changed) {
        return;
    }
    const QString file = QFileInfo(fileName()).canonicalFilePath();
    const QString former = (file.isEmpty() ? fileName() : file) + ".rollback";
    const bool canRollBack = RemoveIfPresent(former) && platform::HardLink(file, former);

    sync();
    // Changes that Qt could not write at all stay pending, for another try at the end.
    m_Changed = !IsWhole(fileName());
    if (m_Changed && canRollBack) {
        platform::RenameOver(former, file);
    }
    RemoveIfPresent(former);
}

}  // namespace storage
