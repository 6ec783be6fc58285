#pragma once

#include <memory>
#include <mutex>

#include "businessengine.h"

/// Holds the one engine of the process, behind the two entry points.
class CBEApp {
public:
    CBEApp() = default;
    virtual ~CBEApp();
    Q_DISABLE_COPY_MOVE(CBEApp)

    bool Initialize(IDetectorEngine** engine, IDetectorEngineSink* sink);
    bool Uninitialize();

private:
    bool StartEngine();

    std::unique_ptr<CDetectorEngine> m_Engine;
    std::recursive_mutex m_Lock;
    IDetectorEngineSink* m_FirstSink = nullptr;
};
