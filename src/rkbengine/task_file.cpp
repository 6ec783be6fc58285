/*
 * Turns a task into JSON and back, and remembers which files belong to it. A save goes through the
 * algorithms and the image first and writes the JSON last, so a failure before that leaves the
 * former task file as it was. A load sets the ids first, because the image's path is built from
 * them. Both note the paths that DeleteFiles later goes by.
 */
#include <rkbengine/isolution.h>

#include "storage/files.h"
#include "storage/jsonvalues.h"
#include "storage/layout.h"
#include "task.h"

bool CDetectorTask::SaveFile(const QString& path) {
    QJsonObject object;
    if (!ToJson(object) || !SaveImage()) {
        return false;
    }
    // Noted before the write, so the path is known to DeleteFiles even if the write fails.
    m_FilePath = path;
    return storage::WriteJsonObject(path, object);
}

bool CDetectorTask::SaveImage() {
    // Having nothing to write counts as success, or else a task without an image could not be
    // saved.
    if (!m_Solution || m_Info.image.empty()) {
        return true;
    }
    const QString path = storage::TaskImageFile(m_Solution->GetID(), m_Id);
    if (!storage::EnsureFolder(storage::ImagesFolder()) ||
        !storage::WriteImage(path, m_Info.image)) {
        return false;
    }
    m_ImagePath = path;
    return true;
}

bool CDetectorTask::ToJson(QJsonObject& object) {
    object.insert("task_name"_key, m_Info.name);
    object.insert("task_cameraID"_key, m_Info.cameraID);
    object.insert("task_description"_key, m_Info.description);
    object.insert("task_default_dir"_key, m_Info.defaultDir);
    object.insert("task_group_param_id"_key, m_Info.groupParamID);
    object.insert("task_run"_key, m_Info.run);
    object.insert("task_id"_key, m_Id);
    object.insert("task_base_id"_key, m_LastRoiId);
    object.insert("task_algo_base_id"_key, m_AlgorithmsCreated);
    object.insert("task_algo_run_id"_key, m_RunAlgorithmId);
    PropertiesToJson(&object);

    QJsonArray algorithms;
    for (const auto& algorithm : m_Algorithms) {
        if (!algorithm->SaveToJson(algorithms)) {
            return false;
        }
    }
    storage::WriteUnlessEmpty(object, "algoArray"_key, algorithms);
    return true;
}

bool CDetectorTask::PropertiesToJson(QJsonObject* object) const {
    // A property of another type than QVariantMap is left out without an error; false means only
    // that there was no object.
    if (object && m_Info.property.userType() == QMetaType::QVariantMap) {
        storage::WriteProperties(*object, m_Info.property.toMap());
    }
    return object != nullptr;
}

bool CDetectorTask::LoadFile(const QString& path) {
    // Noted before the read, so a task whose file is damaged still knows its file.
    m_FilePath = path;
    const auto object = storage::ReadJsonObject(path);
    return object && FromJson(&*object);
}

// Missing keys take defaults: the task runs, its group parameter is RK_NO_ID, and other numbers
// are 0. If an algorithm fails to load, those before it stay.
bool CDetectorTask::FromJson(const QJsonObject* object) {
    if (!object) {
        return false;
    }
    const QJsonObject& stored = *object;
    m_Info.name = stored["task_name"_key].toString();
    m_Info.cameraID = stored["task_cameraID"_key].toInt();
    m_Info.description = stored["task_description"_key].toString();
    m_Info.defaultDir = stored["task_default_dir"_key].toString();
    m_Info.groupParamID = stored["task_group_param_id"_key].toInt(RK_NO_ID);
    m_Info.run = stored["task_run"_key].toBool(true);
    // Has to precede ReadImage, which names the image file by this id.
    m_Id = stored["task_id"_key].toInt();
    m_RunAlgorithmId = stored["task_algo_run_id"_key].toInt();
    ReadImage();  // Before the algorithms, whose ROI inputs take it.
    PropertiesFromJson(object);

    for (const QJsonObject& element : storage::ObjectsIn(stored["algoArray"_key])) {
        const RK_DETECTOR_ALGORITHM_INFO info = CDetectorAlgorithm::InfoFromJson(element);
        CDetectorAlgorithm* algorithm = CreateAlgorithm(&info, false);
        algorithm->SetExecEnabled(element["algo_exec_enabled"_key].toBool(true));
        if (!algorithm->LoadFromJson(element)) {
            return false;
        }
    }
    // The counters come after the loop, because CreateAlgorithm moves m_AlgorithmsCreated. Two
    // stored algorithms with a stored count of 5 leave it at 5.
    m_LastRoiId = stored["task_base_id"_key].toInt();
    m_AlgorithmsCreated = stored["task_algo_base_id"_key].toInt();
    return true;
}

void CDetectorTask::ReadImage() {
    if (m_Solution) {
        m_ImagePath = storage::TaskImageFile(m_Solution->GetID(), m_Id);
        m_Info.image = storage::ReadImage(m_ImagePath);
        // Also true if there never was an image, which is why CopyUnloadedPixels copies it only if
        // present.
        m_LoadedWithoutImage = m_Info.image.empty();
    }
}

bool CDetectorTask::PropertiesFromJson(const QJsonObject* object) {
    if (!object) {
        return false;
    }
    if (const auto properties = storage::ReadProperties(*object)) {
        m_Info.property = *properties;
    }
    return true;
}

// Needs a solution that already has its new id. An image that was loaded needs no copy, since the
// next save writes it under that id. A failed copy does not stop the others.
bool CDetectorTask::CopyUnloadedPixels(int formerSolutionId) {
    const int solutionId = m_Solution->GetID();
    bool copied = !m_LoadedWithoutImage ||
                  storage::CopyIfPresent(storage::TaskImageFile(formerSolutionId, m_Id),
                                         storage::TaskImageFile(solutionId, m_Id));
    for (const auto& algorithm : m_Algorithms) {
        copied &= algorithm->Kept().CopyMatrixFiles(formerSolutionId, solutionId);
    }
    return copied;
}

bool CDetectorTask::AddFile(QString path) {
    if (m_RegisteredFiles.contains(path)) {
        return false;
    }
    m_RegisteredFiles.append(path);
    return true;
}

bool CDetectorTask::DeleteFiles() {
    // The task file first, so that a kill leaves no task without its pixels.
    for (const QString& path : QStringList{m_FilePath} + OtherFiles()) {
        storage::RemoveIfPresent(path);
    }
    m_FilePath.clear();
    return true;
}

void CDetectorTask::PathRenamed(const QString& from, const QString& to) {
    // The slash keeps a sibling out: renaming "solutions/1_A" must not touch a file in
    // "solutions/1_AB". For a file inside the folder only the leading part is replaced, and the
    // rest of its path stays.
    if (m_FilePath == from || m_FilePath.startsWith(from + '/')) {
        m_FilePath.replace(0, from.size(), to);
    }
}
