// What the engine needs of the operating system and Qt does not offer.

#pragma once

#include <QFileDevice>
#include <QString>

namespace platform {

/// Waits until what was flushed to `file` is on the disk. Some file systems report a full disk no
/// earlier than this.
bool SyncFile(const QFileDevice& file);

/// Waits until the names in `folder` are on the disk, where the file system can do that.
void SyncFolder(const QString& folder);

/// Whether `path` is a folder whose entries can be read. QDir lists any other as empty.
bool CanListFolder(const QString& path);

/// Gives an existing file a second name, which takes no room for its content.
bool HardLink(const QString& file, const QString& secondName);

/// Renames a file over another in one step.
bool RenameOver(const QString& from, const QString& to);

/// Keeps the engine's own code mapped until the process ends, even if the host unloads it.
void PinEngineModule();

}  // namespace platform
