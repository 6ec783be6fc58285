#include "solution.h"

#include "collections.h"

namespace {

template <typename Index>
void DropEntriesOf(Index& index, const IDetectorTask* task) {
    for (auto entry = index.begin(); entry != index.end();) {
        entry = *entry == task ? index.erase(entry) : std::next(entry);
    }
}

}  // namespace

CDetectorSolution::~CDetectorSolution() {
    m_DeferredUnload.Begin();
    ReleaseAll();
}

void CDetectorSolution::ReleaseAll() {
    while (!m_Tasks.empty()) {
        Destroy(m_Tasks.begin()->second.get());
    }
}

bool CDetectorSolution::Init(IDetectorSystemInfo* settings, IAlgorithmShare* share,
                             IAlgorithmLibMgr* libMgr) {
    if (!share || !libMgr) {
        return false;
    }
    m_Services = {settings, share, libMgr};
    return true;
}

bool CDetectorSolution::SetSolutionInfo(const RK_DETECTOR_SOLUTION_INFO* info) {
    if (!info) {
        return false;
    }
    m_Info.type = info->type;
    m_Info.name = info->name;
    m_Info.description = info->description;
    return true;
}

std::unique_ptr<CDetectorTask> CDetectorSolution::MakeTask(const RK_DETECTOR_TASK_INFO* info) {
    auto task = std::make_unique<CDetectorTask>();
    if (!task->Init(this, m_Services.settings, m_Services.share, m_Services.libMgr) ||
        !task->SetTaskInfo(info)) {
        return nullptr;
    }
    task->SetID(NextFreeId(m_LastTaskId, [this](int id) { return TaskWithAnyId(id) != nullptr; }));
    return task;
}

CDetectorTask* CDetectorSolution::Register(std::unique_ptr<CDetectorTask> task) {
    const int id = task->GetID();
    if (const CDetectorTask* displaced = GetTask(id)) {
        Destroy(displaced);
    }
    m_TasksByName.insert(task->GetTaskInfo()->name, task.get());
    return (m_Tasks[id] = std::move(task)).get();
}

void CDetectorSolution::Destroy(const CDetectorTask* task) {
    // By address, because the task's name and id may have changed since it was registered.
    DropEntriesOf(m_TasksByName, task);
    DropEntriesOf(m_TasksByKey, task);
    m_Tasks.erase(std::find_if(m_Tasks.begin(), m_Tasks.end(),
                               [task](const auto& entry) { return ObjectOf(entry) == task; }));
}

CDetectorTask* CDetectorSolution::CreateTask(const RK_DETECTOR_TASK_INFO* info, bool) {
    auto task = MakeTask(info);
    return task ? Register(std::move(task)) : nullptr;
}

IDetectorTask* CDetectorSolution::CopyTask(IDetectorTask* src, RK_DETECTOR_TASK_INFO info) {
    if (!src) {
        return nullptr;
    }
    RK_DETECTOR_TASK_INFO wanted = *src->GetTaskInfo();
    wanted.name = info.name;
    wanted.run = info.run;
    CDetectorTask* task = CreateTask(&wanted, false);
    if (task) {
        task->Copy(src, false);
        wanted.id = task->GetID();
        task->SetTaskInfo(&wanted);
    }
    return task;
}

bool CDetectorSolution::CloneTask(IDetectorTask* src) {
    auto task = src ? MakeTask(src->GetTaskInfo()) : nullptr;
    if (!task || !task->Copy(src, true)) {
        return false;
    }
    Register(std::move(task));
    return true;
}

bool CDetectorSolution::DeleteWithFiles(CDetectorTask* task) {
    if (!task) {
        return false;
    }
    RemoveTaskFile(*task);
    RemoveOtherFiles(*task);
    Destroy(task);
    return true;
}

bool CDetectorSolution::DeleteTask(QString name) {
    return DeleteWithFiles(GetTask(std::move(name)));
}

bool CDetectorSolution::DeleteTask(int id) {
    DeleteWithFiles(GetTask(id));
    return true;
}

CDetectorTask* CDetectorSolution::GetTask(int id) {
    const auto found = m_Tasks.find(id);
    return found == m_Tasks.end() ? nullptr : found->second.get();
}

CDetectorTask* CDetectorSolution::TaskWithAnyId(int id) {
    CDetectorTask* registered = GetTask(id);
    if (registered && registered->GetID() == id) {
        return registered;
    }
    CDetectorTask* current = FindById(m_Tasks, id);
    return current ? current : registered;
}

bool CDetectorSolution::SetKeyTask(int key, QString taskName) {
    CDetectorTask* task = GetTask(std::move(taskName));
    if (!task) {
        return false;
    }
    m_TasksByKey.insert(key, task);
    return true;
}

bool CDetectorSolution::Copy(IDetectorSolution* src, bool copyId) {
    if (!src) {
        return false;
    }
    if (copyId) {
        m_Id = src->GetID();
    }
    SetSolutionInfo(src->GetSolutionInfo());
    m_LastTaskId = src->GetTaskBaseID();
    return true;
}

IDetectorSolution* CDetectorSolution::Clone() {
    const std::lock_guard lock(m_CloneLock);
    auto clone = std::make_unique<CDetectorSolution>();
    clone->m_Services = m_Services;
    clone->Copy(this, true);
    for (const auto& [id, task] : m_Tasks) {
        if (!clone->CloneTask(task.get())) {
            return nullptr;
        }
    }
    clone->m_LastTaskId = m_LastTaskId;
    for (auto bound = m_TasksByKey.cbegin(); bound != m_TasksByKey.cend(); ++bound) {
        clone->m_TasksByKey.insert(bound.key(), clone->GetTask(bound.value()->GetID()));
    }
    return clone.release();
}

void CDetectorSolution::SaveUserParams() {
    for (const auto& [id, task] : m_Tasks) {
        task->SaveUserParams();
    }
}

void CDetectorSolution::LoadUserParams() {
    for (const auto& [id, task] : m_Tasks) {
        task->LoadUserParams();
    }
}

void CDetectorSolution::ClearUserParams() {
    for (const auto& [id, task] : m_Tasks) {
        task->ClearUserParams();
    }
}
