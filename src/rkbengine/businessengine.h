#pragma once

#include <rkbengine/iengine.h>

#include "algorithmlibmgr.h"
#include "algorithmshare.h"
#include "devicemgr.h"
#include "solutionmgr.h"
#include "systeminfo.h"

class CDetectorEngine : public IDetectorEngine {
public:
    CDetectorEngine() { platform::RegisterMetaTypes(); }
    ~CDetectorEngine() override { m_DeferredUnload.Begin(); }
    Q_DISABLE_COPY_MOVE(CDetectorEngine)

    bool GetInterface(int type, void** out) override;
    bool Save() override;
    bool SaveByNames(QStringList names) override;
    bool Load() override;

    /// Wires the services together and loads.
    bool Initialize();
    static bool CreateDataDirs();

private:
    platform::DeferredUnload m_DeferredUnload;

    CDetectorSolutionMgr m_SolutionMgr;
    CDetectorDeviceMgr m_DeviceMgr;
    CDetectorSystemInfo m_SystemInfo;
    CAlgorithmShare m_AlgoShare;
    CAlgorithmLibMgr m_AlgoLibMgr;
};
