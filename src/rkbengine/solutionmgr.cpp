#include "solutionmgr.h"

#include <rkbengine/isysteminfo.h>

#include "collections.h"

namespace {

constexpr char kRunSolutionKey[] = "RunSolution";

}  // namespace

bool CDetectorSolutionMgr::Init(IDetectorSystemInfo* settings, IAlgorithmShare* share,
                                IAlgorithmLibMgr* libMgr) {
    m_Services = {settings, share, libMgr};
    return true;
}

void CDetectorSolutionMgr::ReleaseAll() {
    platform::DeferredUnload deferredUnload;
    deferredUnload.Begin();
    DestroyInOrder(m_Solutions);
}

IDetectorSolution* CDetectorSolutionMgr::CreateSolution(const RK_DETECTOR_SOLUTION_INFO* info,
                                                        bool) {
    HeldSolution held = HeldSolution::Make(m_Services);
    if (!held.solution || !held.solution->SetSolutionInfo(info)) {
        return nullptr;
    }
    held.solution->SetID(NewId());
    return Hold(std::move(held));
}

int CDetectorSolutionMgr::NewId() {
    return NextFreeId(m_LastSolutionId, [this](int id) {
        return FindById(m_Solutions, id) || m_Store.IsIdOfUnreadable(id);
    });
}

CDetectorSolution* CDetectorSolutionMgr::Hold(HeldSolution held) {
    CDetectorSolution* solution = ObjectOf(m_Solutions.emplace_back(std::move(held)));
    solution->SetHomeFinder([this, solution] { return m_Store.HomeOf(solution, m_Solutions); });
    return solution;
}

IDetectorSolution* CDetectorSolutionMgr::CopySolution(IDetectorSolution* src) {
    IDetectorSolution* copy = src ? CreateSolution(src->GetSolutionInfo(), false) : nullptr;
    if (copy) {
        copy->Copy(src, false);
    }
    return copy;
}

bool CDetectorSolutionMgr::DeleteSolution(int id) {
    if (id == m_RunSolutionId) {
        m_RunSolutionId = RK_NO_ID;
    }
    return EraseById(m_Solutions, id);
}

IDetectorSolution* CDetectorSolutionMgr::GetSolution(int id) {
    if (m_Solutions.size() != 1) {
        return FindById(m_Solutions, id);
    }
    IDetectorSolution* only = ObjectOf(m_Solutions.front());
    only->SetDefault(true);
    return only;
}

int CDetectorSolutionMgr::GetSolutions(IDetectorSolution** buffer, int size) {
    return FillListing(m_Solutions, buffer, size);
}

bool CDetectorSolutionMgr::IsSolutionExist(int id, QString name) {
    return std::any_of(m_Solutions.begin(), m_Solutions.end(), [&](const HeldSolution& held) {
        return held.solution->GetID() == id && held.solution->GetSolutionInfo()->name == name;
    });
}

/// Every machine counts from 1, so an import often has the id of a recipe that is here already,
/// and with it the names of its images and matrices.
void CDetectorSolutionMgr::SeparateSharedIds() {
    std::map<std::pair<int, QString>, int> newIds;  // Those with one id and name stay together.
    for (HeldSolution& held : m_Solutions) {
        if (!m_Store.HasAnothersId(held, m_Solutions)) {
            continue;
        }
        const int shared = held.solution->GetID();
        const QString& name = held.solution->GetSolutionInfo()->name;
        int& id = newIds[{shared, name}];
        id = id != 0 ? id : NewId();
        qWarning("solution:%s has the id %d of another, and is saved as %d", qPrintable(name),
                 shared, id);
        held.solution->SetID(id);
        held.sharedId = shared;
        if (m_RunSolutionId == shared && !FindById(m_Solutions, shared)) {
            m_RunSolutionId = id;
        }
    }
}

bool CDetectorSolutionMgr::SaveTasks(const TaskSelection& tasks) {
    SeparateSharedIds();
    if (m_Services.settings) {
        m_Services.settings->SetValue(kRunSolutionKey, m_RunSolutionId);
    }
    return m_Store.Save(m_Solutions, tasks);
}

bool CDetectorSolutionMgr::Load() {
    const int runId =
        m_Services.settings ? m_Services.settings->GetValue(kRunSolutionKey, {}).toInt() : 0;
    SolutionStore::Loaded loaded = m_Store.Load(m_Services);
    m_RunSolutionId = runId > 0 && !loaded.failedIds.contains(runId) ? runId : RK_NO_ID;

    m_LastSolutionId = 0;
    for (HeldSolution& held : loaded.solutions) {
        m_LastSolutionId = std::max(m_LastSolutionId, held.solution->GetID());
        Hold(std::move(held));
    }
    return true;
}

bool CDetectorSolutionMgr::ReLoad() {
    const std::lock_guard lock(m_Lock);
    ReleaseAll();
    return Load();
}

bool CDetectorSolutionMgr::SetRunSolution(int id) {
    const std::lock_guard lock(m_Lock);
    m_RunSolutionId = id;
    IDetectorSolution* solution = GetSolution(id);
    // A copy: a sink may register another, which RegistSink tells by itself.
    for (IDetectorEngineSink* sink : std::vector(m_Sinks)) {
        sink->OnRunSolutionChanged(solution);
    }
    return true;
}

void CDetectorSolutionMgr::RegistSink(IDetectorEngineSink* sink) {
    const std::lock_guard lock(m_Lock);
    qWarning() << "Current Run Solution ID:" << m_RunSolutionId;
    if (sink) {
        m_Sinks.push_back(sink);
        sink->OnRunSolutionChanged(GetRunSolution());
    }
}
