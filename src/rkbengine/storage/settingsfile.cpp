#include "storage/settingsfile.h"

#include <QEvent>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <atomic>

#include "platform/system.h"
#include "storage/files.h"

namespace storage {
namespace {

constexpr char kCodec[] = "UTF-8";

/// Qt keeps the changes that it could not write, and writes them when the file is next opened.
std::atomic<bool> g_ChangesLeftBehind = false;

/// In lower case, because Qt does not read every group's name back in the case that it was given.
QSet<QString> Folded(const QStringList& keys) {
    QSet<QString> folded;
    for (const QString& key : keys) {
        folded.insert(key.toLower());
    }
    return folded;
}

QStringList OpenAndListKeys(const QString& path) {
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec(kCodec);
    return settings.allKeys();
}

bool HasLineForEach(const QString& path, const QStringList& keys) {
    QByteArrayList lines = ReadWhole(path).value_or(QByteArray()).split('\n');
    lines.removeLast();
    return std::count_if(lines.cbegin(), lines.cend(),
                         [](const QByteArray& line) { return line.contains('='); }) >= keys.size();
}

/// `write` has Qt write the file, and gives the keys that Qt knows of. Unless each has its line,
/// and no former one is missing but the `removed`, this puts the former file back and gives false.
template <typename Write>
bool WriteOrRollBack(const QString& path, const QSet<QString>& removed, Write write) {
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString former = (file.isEmpty() ? path : file) + ".rollback";
    const bool canRollBack = RemoveIfPresent(former) && platform::HardLink(file, former);
    // Under its second name Qt reads the file afresh, whatever came of reading it before.
    const QStringList formerKeys = canRollBack ? OpenAndListKeys(former) : QStringList();

    const QStringList keys = write();
    const bool whole =
        HasLineForEach(path, keys) && Folded(keys).contains(Folded(formerKeys) - removed);
    if (!whole && canRollBack) {
        platform::RenameOver(former, file);
    }
    RemoveIfPresent(former);
    return whole;
}

/// Gives `path`, once it is safe to open.
QString Settled(const QString& path) {
    if (g_ChangesLeftBehind) {
        WriteOrRollBack(path, {}, [&] { return OpenAndListKeys(path); });
    }
    return path;
}

}  // namespace

SettingsFile::SettingsFile(const QString& path)
    : QSettings(Settled(path), IniFormat), m_Root(path, IniFormat) {
    setIniCodec(kCodec);
    m_Root.setIniCodec(kCodec);
    m_KnownKeys = Folded(m_Root.allKeys());
}

SettingsFile::~SettingsFile() {
    WriteChanges();
    g_ChangesLeftBehind = m_Changed;
}

void SettingsFile::Set(const QString& key, const QVariant& value) {
    const std::lock_guard lock(m_Lock);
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
    const std::lock_guard lock(m_Lock);
    if (!m_Changed) {
        return;
    }
    const QSet<QString> removed = m_KnownKeys - Folded(m_Root.allKeys());
    const bool whole = WriteOrRollBack(fileName(), removed, [this] {
        sync();
        return m_Root.allKeys();
    });
    // After a failure the removals still count, but what it cost Qt must not pass for one.
    m_KnownKeys = Folded(m_Root.allKeys()) + (whole ? QSet<QString>() : removed);
    // Changes that Qt could not write at all stay pending, for another try at the end.
    m_Changed = !whole;
}

}  // namespace storage
