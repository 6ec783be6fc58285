#pragma once

#include <QStringList>

class IDetectorEngineSink;

/// Names a service for IDetectorEngine::GetInterface.
using RK_DETECTOR_INTERFACE_TYPE = int;
constexpr int INTERFACE_SOLUTION_MGR = 0;       // IDetectorSolutionMgr
constexpr int INTERFACE_DEVICE_MGR = 1;         // IDetectorDeviceMgr
constexpr int INTERFACE_SYSTEM_INFO = 2;        // IDetectorSystemInfo
constexpr int INTERFACE_ALGORITHM_SHARE = 5;    // IAlgorithmShare
constexpr int INTERFACE_ALGORITHM_LIB_MGR = 6;  // IAlgorithmLibMgr

/// The one engine of the process. Its files lie in the application folder: that of the executable,
/// or the current directory in a process without a QCoreApplication.
class IDetectorEngine {
public:
    virtual ~IDetectorEngine() = default;

    /// Stores the service that `type` names in `*out`; it lives as long as the engine. False only
    /// for a null `out`: an unknown type gives true and leaves `*out` as it was.
    virtual bool GetInterface(int type, void** out) = 0;

    /// Creates the data folders, or stops with false. Then saves the solutions and the shared
    /// parameters, but not the device list, and gives false if any of them failed; the others are
    /// saved all the same. The host supplies the folder "config", without which the shared
    /// parameters fail. The run solution's id reaches the disk later, with the settings.
    virtual bool Save() = 0;

    /// IDetectorSolutionMgr::SaveByNames and nothing more.
    virtual bool SaveByNames(QStringList names) = 0;

    /// Loads the libraries, the solutions and the shared parameters, and stops at the first of the
    /// three that fails. The start has done this already, and nothing is cleared first: to read
    /// the solutions again, use IDetectorSolutionMgr::ReLoad.
    virtual bool Load() = 0;
};

#ifdef RKBENGINE_BUILD
#define RKBENGINE_API Q_DECL_EXPORT
#else
#define RKBENGINE_API Q_DECL_IMPORT
#endif

// The library's only exports. They exclude each other, so any thread may call them.
extern "C" {

/// Stores the engine in `*engine`, first starting it if there is none. There is no reference count.
///
/// False if `engine` is null or the start fails, as it does when a listed library or the file of
/// shared parameters does not load. Then no engine is held, no file was written over, and the next
/// call starts afresh. `sink` may be null and is never called; see
/// IDetectorSolutionMgr::RegistSink.
RKBENGINE_API bool RkNewEngineInstance(IDetectorEngine** engine, IDetectorEngineSink* sink);

/// Deletes the engine, if there is one, and all that it handed out. Saves nothing but the settings.
/// No other thread may be using the engine. Always true.
RKBENGINE_API bool RkDeleteEngineInstance();
}
