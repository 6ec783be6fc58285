/*
 * Hands the fixture the engine functions that this program links directly.
 */
#include "support/fixture.h"

EntryPoints Entry() {
    return {RkNewEngineInstance, RkDeleteEngineInstance};
}
