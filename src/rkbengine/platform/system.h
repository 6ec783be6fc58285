// What the engine needs of the operating system and Qt does not offer.

#pragma once

#include <QFileDevice>
#include <QString>
#include <optional>
#include <vector>

namespace platform {

/// Qt answers "missing" where the system gave an error. Here that is `Unknown`.
enum class PathKind { Missing, File, Folder, Other, Unknown };

/// What `path` leads to, with links followed.
PathKind KindOf(const QString& path);

/// Whether both paths lead to one existing file or folder, as different spellings can on Windows.
bool IsSameFile(const QString& a, const QString& b);

struct FolderEntry {
    QString name;
    bool isFolder = false;
    qint64 size = 0;
};

/// The plain files and folders in `path`, in no order. Nothing if any step of listing them fails.
std::optional<std::vector<FolderEntry>> ReadFolder(const QString& path);

/// Waits until what was flushed to `file` is on the disk. Some file systems report a full disk no
/// earlier than this.
bool SyncFile(const QFileDevice& file);

/// Waits until the names in `folder` are on the disk, where the file system can do that.
void SyncFolder(const QString& folder);

/// Gives an existing file a second name, which takes no room for its content.
bool HardLink(const QString& file, const QString& secondName);

/// Renames in one step, over a file of the new name if there is one. Never copies.
bool RenameOver(const QString& from, const QString& to);

/// Keeps the engine's own code mapped until the process ends, even if the host unloads it.
void PinEngineModule();

}  // namespace platform
