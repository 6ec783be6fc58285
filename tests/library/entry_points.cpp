/*
 * Resolves the engine's two entry points on the first call and keeps them for later ones; the
 * QLibrary going out of scope does not unload the library.
 */
#include <QLibrary>

#include "support/fixture.h"

EntryPoints Entry() {
    static const EntryPoints entry = [] {
        QLibrary library(ENGINE_FILE);
        return EntryPoints{reinterpret_cast<decltype(&RkNewEngineInstance)>(
                               library.resolve("RkNewEngineInstance")),
                           reinterpret_cast<decltype(&RkDeleteEngineInstance)>(
                               library.resolve("RkDeleteEngineInstance"))};
    }();
    return entry;
}
