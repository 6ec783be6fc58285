#include "beapp.h"

namespace {

CBEApp g_BEApp;

}  // namespace

bool RkNewEngineInstance(IDetectorEngine** engine, IDetectorEngineSink* sink) {
    return g_BEApp.Initialize(engine, sink);
}

bool RkDeleteEngineInstance() {
    return g_BEApp.Uninitialize();
}

CBEApp::~CBEApp() {
    // By now Qt, the plug-ins and the host's objects may be gone, so an engine is left as it is.
    [[maybe_unused]] const auto* abandoned = m_Engine.release();
}

bool CBEApp::Initialize(IDetectorEngine** engine, IDetectorEngineSink* sink) {
    const std::lock_guard lock(m_Lock);
    if (!engine) {
        return false;
    }
    if (!m_Engine) {
        if (!StartEngine()) {
            // An engine that has loaded nothing would remove every solution with its first save.
            m_Engine.reset();
            return false;
        }
        if (!m_FirstSink) {
            m_FirstSink = sink;
        }
        qWarning("load engine success");
    }
    *engine = m_Engine.get();
    return true;
}

bool CBEApp::StartEngine() {
    try {
        // Held before it loads, so that a plug-in which asks for the engine gets this one.
        m_Engine = std::make_unique<CDetectorEngine>();
        return m_Engine->Initialize();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CBEApp::Uninitialize() {
    const std::lock_guard lock(m_Lock);
    m_Engine.reset();
    return true;
}
