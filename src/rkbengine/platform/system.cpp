#include "platform/system.h"

#include <QFile>
#include <cerrno>
#include <filesystem>
#include <memory>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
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

PathKind KindOf(const QString& path) {
    using Type = std::filesystem::file_type;
    std::error_code error;
    switch (std::filesystem::status(NativePath(path), error).type()) {
        case Type::not_found:
            return PathKind::Missing;
        case Type::regular:
            return PathKind::File;
        case Type::directory:
            return PathKind::Folder;
        case Type::none:
            return error == std::errc::filename_too_long ? PathKind::Missing : PathKind::Unknown;
        default:
            return PathKind::Other;
    }
}

bool IsSameFile(const QString& a, const QString& b) {
    std::error_code error;
    return std::filesystem::equivalent(NativePath(a), NativePath(b), error);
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

std::optional<std::vector<FolderEntry>> ReadFolder(const QString& path) {
    namespace fs = std::filesystem;
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (fs::directory_iterator entry(NativePath(path), error);
         !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const QString name = QString::fromStdWString(entry->path().filename().wstring());
        const fs::file_type type = entry->symlink_status(error).type();
        if (type == fs::file_type::directory) {
            entries.push_back({name, true, 0});
        } else if (type == fs::file_type::regular) {
            entries.push_back({name, false, static_cast<qint64>(entry->file_size(error))});
        }
        if (error) {
            break;
        }
    }
    return error ? std::nullopt : std::optional(std::move(entries));
}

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

std::optional<std::vector<FolderEntry>> ReadFolder(const QString& path) {
    const auto closeFolder = [](DIR* folder) { closedir(folder); };
    const std::unique_ptr<DIR, decltype(closeFolder)> folder(opendir(NativePath(path).c_str()),
                                                             closeFolder);
    if (!folder) {
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    for (;;) {
        errno = 0;  // Only this tells an error from the end.
        const dirent* entry = readdir(folder.get());
        if (!entry) {
            return errno != 0 ? std::nullopt : std::optional(std::move(entries));
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        struct stat status {};
        if (lstat(NativePath(path + '/' + name).c_str(), &status) != 0) {
            if (errno != ENOENT) {
                return std::nullopt;
            }
        } else if (S_ISDIR(status.st_mode) || S_ISREG(status.st_mode)) {
            entries.push_back({name, S_ISDIR(status.st_mode), status.st_size});
        }
    }
}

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
