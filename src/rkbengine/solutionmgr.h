#pragma once

#include <rkbengine/hostcallbacks.h>
#include <rkbengine/isolutionmgr.h>

#include <mutex>
#include <vector>

#include "services.h"
#include "solutionstore.h"

class CDetectorSolutionMgr : public IDetectorSolutionMgr {
public:
    CDetectorSolutionMgr() = default;
    ~CDetectorSolutionMgr() override { ReleaseAll(); }
    Q_DISABLE_COPY_MOVE(CDetectorSolutionMgr)

    bool Init(IDetectorSystemInfo* settings, IAlgorithmShare* share, IAlgorithmLibMgr* libMgr);
    /// Destroys every solution. Removes no file.
    void ReleaseAll();

    IDetectorSolution* CreateSolution(const RK_DETECTOR_SOLUTION_INFO* info,
                                      bool reserved) override;
    IDetectorSolution* CopySolution(IDetectorSolution* src) override;
    bool DeleteSolution(int id) override;
    IDetectorSolution* GetSolution(int id) override;
    int GetSolutions(IDetectorSolution** buffer, int size) override;

    bool Save() override { return SaveTasks(std::nullopt); }
    bool SaveByNames(QStringList taskNames) override { return SaveTasks(taskNames); }
    bool Load() override;
    bool ReLoad() override;

    bool SetRunSolution(int id) override;
    IDetectorSolution* GetRunSolution() override { return GetSolution(m_RunSolutionId); }
    void RegistSink(IDetectorEngineSink* sink) override;

    virtual bool IsSolutionExist(int id, QString name);
    virtual bool Reserved(QStringList) { return true; }

private:
    CDetectorSolution* Hold(HeldSolution held);
    int NewId();
    void SeparateSharedIds();
    bool SaveTasks(const TaskSelection& tasks);

    Services m_Services;
    std::vector<HeldSolution> m_Solutions;
    int m_LastSolutionId = 0;
    SolutionStore m_Store;

    std::recursive_mutex m_Lock;
    int m_RunSolutionId = RK_NO_ID;
    std::vector<IDetectorEngineSink*> m_Sinks;
};
