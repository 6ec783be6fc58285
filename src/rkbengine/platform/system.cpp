#include "platform/system.h"

#include <QFile>
#include <filesystem>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

/// Its address tells the loader which module is meant.
const char kInThisModule = 0;

std::filesystem::path NativePath(const QString& path) {
#ifdef Q_OS_WIN
    return path.toStdWString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

}  // namespace

bool CanListFolder(const QString& path) {
    std::error_code error;
    const std::filesystem::directory_iterator listing(NativePath(path), error);
    return !error;
}

bool HardLink(const QString& file, const QString& secondName) {
    std::error_code error;
    std::filesystem::create_hard_link(NativePath(file), NativePath(secondName), error);
    return !error;
}

bool RenameOver(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(NativePath(from), NativePath(to), error);
    return !error;
}

#ifdef Q_OS_WIN

bool SyncFile(const QFileDevice& file) {
    return _commit(file.handle()) == 0;
}

// NTFS journals a rename, and offers no call for this.
void SyncFolder(const QString&) {}

void PinEngineModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       &kInThisModule, &module);
}

#else

bool SyncFile(const QFileDevice& file) {
    return fsync(file.handle()) == 0;
}

void SyncFolder(const QString& folder) {
    const int handle = open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC);
    if (handle >= 0) {
        fsync(handle);
        close(handle);
    }
}

void PinEngineModule() {
    Dl_info module{};
    if (dladdr(&kInThisModule, &module) != 0) {
        dlopen(module.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

#endif

}  // namespace platform
