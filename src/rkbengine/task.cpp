/*
 * Holds the contents of a task: its info, and the ROIs and algorithms that it owns. Init comes
 * first, because CreateAlgorithm hands the services on to each new algorithm. GetAlgorithm and
 * GetRunAlgorithm look only in the hash by id, so creating, deleting and renumbering an algorithm
 * each bring it up to date. Copy rebuilds another task through the same create methods.
 */
#include "task.h"

#include <rkbengine/isysteminfo.h>

#include "collections.h"

// Begin comes before the algorithms go. As the first member declared, m_DeferredUnload is itself
// destroyed after the others.
CDetectorTask::~CDetectorTask() {
    m_DeferredUnload.Begin();
    ReleaseAll();
}

// The hash holds raw pointers, so it is emptied before the algorithms that they point to are
// destroyed.
void CDetectorTask::ReleaseAll() {
    m_Info.image.release();
    DestroyInOrder(m_Rois);
    m_AlgorithmsById.clear();
    DestroyInOrder(m_Algorithms);
}

bool CDetectorTask::Init(IDetectorSolution* owner, IDetectorSystemInfo* settings,
                         IAlgorithmShare* share, IAlgorithmLibMgr* libMgr) {
    if (!owner || !share) {
        return false;
    }
    m_Solution = owner;
    m_Services = {settings, share, libMgr};
    return true;
}

// Takes over the fields but not the image, and leaves m_Id alone, which is what GetID gives.
bool CDetectorTask::SetTaskInfo(const RK_DETECTOR_TASK_INFO* info) {
    if (!info) {
        return false;
    }
    m_Info.id = info->id;
    m_Info.cameraID = info->cameraID;
    m_Info.groupParamID = info->groupParamID;
    m_Info.name = info->name;
    m_Info.description = info->description;
    m_Info.defaultDir = info->defaultDir;
    m_Info.run = info->run;
    m_Info.property = info->property;
    return true;
}

CDetectorROI* CDetectorTask::CreateROI(const RK_DETECTOR_ROI_INFO* info, bool) {
    auto roi = std::make_unique<CDetectorROI>();
    if (!roi->SetTask(this) || !roi->SetROIInfo(info)) {
        return nullptr;
    }
    // The id is drawn once the info has been accepted, so a refused ROI uses none up.
    roi->SetID(NextId(m_LastRoiId));
    return m_Rois.emplace_back(std::move(roi)).get();
}

bool CDetectorTask::DeleteROI(int id) {
    return EraseById(m_Rois, id);
}

IDetectorROI* CDetectorTask::GetROI(int id) {
    return FindById(m_Rois, id);
}

int CDetectorTask::GetROIs(IDetectorROI** buffer, int size) {
    return FillListing(m_Rois, buffer, size);
}

CDetectorAlgorithm* CDetectorTask::CreateAlgorithm(const RK_DETECTOR_ALGORITHM_INFO* info, bool) {
    auto algorithm = std::make_unique<CDetectorAlgorithm>();
    if (!info || !algorithm->Init(this, m_Services.share, m_Services.libMgr) ||
        !algorithm->SetAlgorithmInfo(info)) {
        return nullptr;
    }
    // This only counts the creation, since the id itself comes from `info`. Ids may repeat: the
    // hash keeps the earlier algorithm, and the later one is reached through the listing.
    NextId(m_AlgorithmsCreated);
    algorithm->SetID(info->id);
    // Set after SetID, so that giving the first id does not rebuild the index before the algorithm
    // is in the list.
    algorithm->OnIdChanged([this] { IndexAlgorithms(); });
    CDetectorAlgorithm* created = m_Algorithms.emplace_back(std::move(algorithm)).get();
    if (!GetAlgorithm(info->id)) {
        m_AlgorithmsById.insert(info->id, created);
    }
    return created;
}

void CDetectorTask::IndexAlgorithms() {
    m_AlgorithmsById.clear();
    // Backwards, because insert replaces an entry with the same id. With the ids 3, 5, 3 the first
    // algorithm is inserted last and keeps the 3.
    for (auto algorithm = m_Algorithms.rbegin(); algorithm != m_Algorithms.rend(); ++algorithm) {
        m_AlgorithmsById.insert((*algorithm)->GetID(), algorithm->get());
    }
}

bool CDetectorTask::DeleteAlgorithm(int id) {
    if (id == m_RunAlgorithmId) {
        m_RunAlgorithmId = RK_NO_ID;
    }
    // `doomed` holds the algorithm until the return, by which time the index and the links of the
    // others have let go of it.
    const auto doomed = TakeById(m_Algorithms, id);
    if (!doomed) {
        return false;
    }
    IndexAlgorithms();
    for (const auto& algorithm : m_Algorithms) {
        for (const auto& [key, input] : algorithm->Inputs()) {
            if (input->linkAlgoID == id) {
                input->linkAlgoID = RK_NO_ID;
                input->linkParamID = RK_NO_ID;
            }
        }
    }
    return true;
}

int CDetectorTask::GetAlgorithms(IDetectorAlgorithm** buffer, int size) {
    return FillListing(m_Algorithms, buffer, size);
}

bool CDetectorTask::SetRunAlgorithm(int id) {
    m_RunAlgorithmId = id;
    return true;
}

// Adds to what this task holds, without the image. An algorithm or ROI whose info is refused is
// skipped, but one whose contents fail to copy ends the work with false, and what was copied so
// far stays.
bool CDetectorTask::Copy(IDetectorTask* src, bool copyId) {
    if (!src) {
        return false;
    }
    if (copyId) {
        m_Id = src->GetID();
    }
    m_Info.image.release();
    if (!SetTaskInfo(src->GetTaskInfo())) {
        return false;
    }
    for (IDetectorAlgorithm* original : ListOf(src, &IDetectorTask::GetAlgorithms)) {
        CDetectorAlgorithm* copy = CreateAlgorithm(original->GetAlgorithmInfo(), true);
        if (copy && !copy->Copy(original, true)) {
            return false;
        }
    }
    for (IDetectorROI* original : ListOf(src, &IDetectorTask::GetROIs)) {
        CDetectorROI* copy = CreateROI(original->GetROIInfo(), true);
        if (copy && !copy->Copy(original)) {
            return false;
        }
    }
    // After the loop, because CreateAlgorithm has counted the copies. A source that created 5
    // algorithms and kept 3 passes on 5.
    m_AlgorithmsCreated = src->GetAlgoBaseID();
    IDetectorAlgorithm* marked = src->GetRunAlgorithm();
    m_RunAlgorithmId = marked ? marked->GetID() : RK_NO_ID;
    return true;
}

// Without settings the answer is 0; with them, a missing key gives an invalid QVariant.
QVariant CDetectorTask::GetSystemValue(const QString& key) {
    return m_Services.settings ? m_Services.settings->GetValue(key, QVariant()) : QVariant(0);
}

void CDetectorTask::SaveUserParams() {
    for (const auto& algorithm : m_Algorithms) {
        algorithm->SaveUserParam(CDetectorAlgorithm::kAllUserParams);
    }
}

void CDetectorTask::LoadUserParams() {
    for (const auto& algorithm : m_Algorithms) {
        algorithm->LoadUserParam(CDetectorAlgorithm::kAllUserParams);
    }
}

void CDetectorTask::ClearUserParams() {
    for (const auto& algorithm : m_Algorithms) {
        algorithm->ClearUserParam(CDetectorAlgorithm::kAllUserParams);
    }
}
