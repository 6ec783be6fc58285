#include "businessengine.h"

#include "storage/files.h"
#include "storage/layout.h"

namespace {

bool CreateDataDir(const QString& path, const char* failure) {
    if (storage::EnsureFolder(path)) {
        return true;
    }
    qWarning("%s (%s)", failure, qPrintable(qt_error_string()));
    return false;
}

}  // namespace

bool CDetectorEngine::Initialize() {
    if (!m_AlgoLibMgr.SetSystemInfo(&m_SystemInfo) || !m_AlgoShare.Initialize() ||
        !m_SolutionMgr.Init(&m_SystemInfo, &m_AlgoShare, &m_AlgoLibMgr) ||
        !m_DeviceMgr.Initialize()) {
        return false;
    }
    if (!Load()) {
        qWarning("Initialize, m_AlgoLibMgr load failed");
        return false;
    }
    return true;
}

bool CDetectorEngine::GetInterface(int type, void** out) {
    if (!out) {
        return false;
    }
    switch (type) {
        case INTERFACE_SOLUTION_MGR:
            *out = static_cast<IDetectorSolutionMgr*>(&m_SolutionMgr);
            break;
        case INTERFACE_DEVICE_MGR:
            *out = static_cast<IDetectorDeviceMgr*>(&m_DeviceMgr);
            break;
        case INTERFACE_SYSTEM_INFO:
            *out = static_cast<IDetectorSystemInfo*>(&m_SystemInfo);
            break;
        case INTERFACE_ALGORITHM_SHARE:
            *out = static_cast<IAlgorithmShare*>(&m_AlgoShare);
            break;
        case INTERFACE_ALGORITHM_LIB_MGR:
            *out = static_cast<IAlgorithmLibMgr*>(&m_AlgoLibMgr);
            break;
        default:
            break;
    }
    return true;
}

bool CDetectorEngine::Save() {
    if (!CreateDataDirs() || !m_AlgoLibMgr.Save()) {
        return false;
    }
    // One solution that fails must not cost the others their shared parameters.
    const bool solutionsSaved = m_SolutionMgr.Save();
    return m_AlgoShare.Save() && solutionsSaved;
}

bool CDetectorEngine::SaveByNames(QStringList names) {
    return m_SolutionMgr.SaveByNames(std::move(names));
}

bool CDetectorEngine::Load() {
    return m_AlgoLibMgr.Load() && m_SolutionMgr.Load() && m_AlgoShare.Load();
}

bool CDetectorEngine::CreateDataDirs() {
    return CreateDataDir(storage::SolutionsFolder(), "create solution dir fail") &&
           CreateDataDir(storage::ImagesFolder(), "create images dir fail") &&
           CreateDataDir(storage::ParamFilesFolder(), "create paramfiles dir fail") &&
           CreateDataDir(storage::AlgorithmLibFolder(), "create algorithmLib dir fail");
}
