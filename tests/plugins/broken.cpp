// A plug-in that fails to load, in the way that its build chooses.

#include <rkbengine/ialgorithmplugin.h>

namespace {

class Plugin : public IAlgorithmPlugin {
public:
    bool Initialize(IAlgorithmLib* lib) override {
        // Registers before failing, so the engine holds a function from a plug-in that it then has
        // to give up.
        lib->RegistFunc(QStringLiteral("left behind"), [](auto*, auto*) { return true; });
#ifdef INITIALIZE_THROWS
        // An int passes by any handler that catches only std::exception.
        throw 1;
#endif
        return false;
    }
    bool Exec(IDetectorTask*, IDetectorAlgorithm*) override {
        return false;
    }
    bool InitParams(IDetectorTask*, IDetectorAlgorithm*) override {
        return false;
    }
    bool SaveUserParam(IDetectorTask*, IDetectorAlgorithm*, const QString&) override {
        return false;
    }
    bool LoadUserParam(IDetectorTask*, IDetectorAlgorithm*, const QString&, QVariant&) override {
        return false;
    }
    bool CallAlgoLib(IDetectorTask*, IDetectorAlgorithm*, const QString&, int) override {
        return false;
    }
};

}  // namespace

#ifdef NO_ENTRY
// Renames the definition below, so a lookup of the proper entry name finds nothing.
#define RkAlgoNewInstance Misspelt
#endif

// With NO_OBJECT, the caller's pointer stays as it was.
RK_PLUGIN_ENTRY void RkAlgoNewInstance([[maybe_unused]] IAlgorithmPlugin** plugin) {
#ifndef NO_OBJECT
    *plugin = new Plugin;
#endif
#ifdef ENTRY_THROWS
    throw "no licence";
#endif
}
