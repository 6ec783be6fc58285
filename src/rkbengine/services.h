#pragma once

class IAlgorithmLibMgr;
class IAlgorithmShare;
class IDetectorSystemInfo;

/// The engine's services, as the solution manager hands them down to solutions and tasks.
struct Services {
    IDetectorSystemInfo* settings = nullptr;
    IAlgorithmShare* share = nullptr;
    IAlgorithmLibMgr* libMgr = nullptr;
};
