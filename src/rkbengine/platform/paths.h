#pragma once

#include <QString>

namespace platform {

/// The absolute path of `relative`, such as "./images/", in the application folder. That is the
/// executable's folder, or the current directory while there is no QCoreApplication.
QString AppPath(const QString& relative);

/// `path` with the platform's suffix for a shared library.
QString WithLibrarySuffix(const QString& path);

/// The file that a library's name stands for, found as Windows' loader finds it: a relative name in
/// the application folder first, and with the suffix implied. A name that is not found comes back
/// unchanged, for the system's loader to search for.
QString LocateLibrary(const QString& fileName);

}  // namespace platform
