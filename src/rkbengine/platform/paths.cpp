#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString AppPath(const QString& relative) {
    const QString folder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return QDir::cleanPath((folder.isEmpty() ? QDir::currentPath() : folder) + '/' + relative);
}

QString WithLibrarySuffix(const QString& path) {
#ifdef Q_OS_WIN
    return path + ".dll";
#else
    return path + ".so";
#endif
}

QString LocateLibrary(const QString& fileName) {
    if (fileName.isEmpty() || QDir::isAbsolutePath(fileName)) {
        return fileName;
    }
    for (const QString& path : {AppPath(fileName), QDir::current().absoluteFilePath(fileName)}) {
        for (const QString& candidate : {path, WithLibrarySuffix(path)}) {
            if (QFileInfo(candidate).isFile()) {
                return candidate;
            }
        }
    }
    return fileName;
}

}  // namespace platform
