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

/// Keeps the engine's own code mapped until the process ends, even if the host unloads it.
void PinEngineModule();

}  // namespace platform
