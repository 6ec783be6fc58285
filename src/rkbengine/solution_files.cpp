#include "collections.h"
#include "platform/system.h"
#include "solution.h"
#include "storage/files.h"
#include "storage/jsonvalues.h"
#include "storage/layout.h"

namespace {

using storage::EntryName;

bool IsTaskFile(const QString& fileName) {
    return fileName != storage::kSolutionHeaderName &&
           fileName.endsWith(".json", Qt::CaseInsensitive);
}

EntryName EntryNameOf(CDetectorTask& task) {
    return EntryName::Of(task.GetID(), task.GetTaskInfo()->name);
}

template <typename Tasks>
bool IsNameOfATask(const Tasks& tasks, const EntryName& name) {
    return std::any_of(tasks.begin(), tasks.end(), [&](const auto& entry) {
        // The id first, which spares escaping every task's name for every file.
        return entry.second->GetID() == name.id && EntryNameOf(*entry.second) == name;
    });
}

/// Makes `path` the task's only file. `formerFiles` hold it under other names.
///
/// A renamed task is written into its former file, which is then renamed. So at no moment does the
/// folder lack the task, or hold an old and a new one for the next load to choose from.
bool SaveTask(CDetectorTask& task, const QString& path, QStringList formerFiles) {
    const bool renamed = !formerFiles.isEmpty() &&
                         (!QFile::exists(path) || storage::IsSameFile(path, formerFiles.last()));
    const QString written = renamed ? formerFiles.takeLast() : path;
    if (!task.SaveFile(written) || (renamed && !storage::Rename(written, path))) {
        return false;
    }
    task.PathRenamed(written, path);
    return std::all_of(formerFiles.cbegin(), formerFiles.cend(), storage::RemoveIfPresent);
}

}  // namespace

bool CDetectorSolution::SaveFileEx(const QString& folder) {
    std::vector<CDetectorTask*> tasks(m_Tasks.size());
    FillListing(m_Tasks, tasks.data(), static_cast<int>(tasks.size()));
    const bool saved = SaveFolder(folder, tasks);
    RemoveStaleFiles(folder);
    return saved;
}

bool CDetectorSolution::SaveFileEx(const QString& folder, QStringList taskNames) {
    std::vector<CDetectorTask*> tasks;
    for (const QString& name : std::as_const(taskNames)) {
        if (CDetectorTask* task = GetTask(name)) {
            tasks.push_back(task);
        }
    }
    return SaveFolder(folder, tasks);
}

bool CDetectorSolution::SaveFolder(const QString& folder,
                                   const std::vector<CDetectorTask*>& tasks) {
    const bool folderExists = storage::EnsureFolder(folder);
    QHash<const CDetectorTask*, QStringList> formerFiles;
    for (const QString& fileName : storage::ListFolder(folder, QDir::Files)) {
        if (const CDetectorTask* owner = OwnerOfMisnamedFile(folder, fileName)) {
            formerFiles[owner].append(folder + '/' + fileName);
        }
    }

    bool saved = true;
    for (CDetectorTask* task : tasks) {
        const QString path = folder + '/' + EntryNameOf(*task).FileName();
        if (!folderExists || !CanBeStored(*task) ||
            !SaveTask(*task, path, formerFiles.take(task))) {
            qWarning("save task:%s fail", qPrintable(task->GetTaskInfo()->name));
            saved = false;
        }
    }
    m_LastStoredIn = storage::NameInSolutions(folder).value_or(m_LastStoredIn);
    // Last, so that a first save which is cut short leaves nothing that passes for a recipe.
    return folderExists && SaveHeader(folder) && saved;
}

/// The held task that the file would load as, unless the file has the name that a save gives it.
CDetectorTask* CDetectorSolution::OwnerOfMisnamedFile(const QString& folder,
                                                      const QString& fileName) {
    const EntryName parsed = EntryName::ParseFile(fileName);
    const bool wellNamed = parsed.FileName() == fileName && IsNameOfATask(m_Tasks, parsed);
    if (wellNamed || !IsTaskFile(fileName)) {
        return nullptr;
    }
    const auto id = CDetectorTask::StoredId(folder + '/' + fileName);
    return id ? TaskWithAnyId(*id) : nullptr;
}

void CDetectorSolution::RemoveStaleFiles(const QString& folder) {
    for (const QString& fileName : storage::ListFolder(folder, QDir::Files)) {
        const bool held = IsNameOfATask(m_Tasks, EntryName::ParseFile(fileName));
        // A misnamed file that is still here is the last good copy of a task that failed to save.
        if (!held && fileName != storage::kSolutionHeaderName &&
            !OwnerOfMisnamedFile(folder, fileName)) {
            storage::RemoveIfPresent(folder + '/' + fileName);
        }
    }
}

bool CDetectorSolution::SaveHeader(const QString& folder) {
    // A host may keep keys of its own there.
    QJsonObject header =
        storage::ReadJsonObject(storage::SolutionHeaderFile(folder)).value_or(QJsonObject());
    WriteHeader(header);
    return storage::WriteJsonObject(storage::SolutionHeaderFile(folder), header);
}

void CDetectorSolution::WriteHeader(QJsonObject& object) const {
    object.insert("solution_description"_key, m_Info.description);
    object.insert("solution_id"_key, m_Id);
    object.insert("solution_name"_key, m_Info.name);
    object.insert("solution_type"_key, m_Info.type);
}

void CDetectorSolution::ReadHeader(const QJsonObject& object) {
    m_Info.description = object["solution_description"_key].toString();
    m_Id = object["solution_id"_key].toInt();
    m_Info.name = object["solution_name"_key].toString();
    m_Info.type = object["solution_type"_key].toInt();
}

void CDetectorSolution::FolderRenamed(const QString& from, const QString& to) {
    for (const auto& [id, task] : m_Tasks) {
        task->PathRenamed(from, to);
    }
}

bool CDetectorSolution::LoadFileEx(const QString& folder) {
    if (!platform::CanListFolder(folder)) {
        return false;
    }
    // The header comes first: tasks find their images by the solution's id.
    const auto header = storage::ReadJsonObject(storage::SolutionHeaderFile(folder));
    if (header) {
        ReadHeader(*header);
    }

    const RK_DETECTOR_TASK_INFO blank;
    int highestId = 0;
    for (const QString& fileName : storage::ListFolder(folder, QDir::Files)) {
        if (!IsTaskFile(fileName)) {
            continue;
        }
        const QString path = folder + '/' + fileName;
        IDetectorTask* task = LoadTask(&blank, path);
        if (!task) {
            qWarning("load task: %s fail", qPrintable(path));
            return false;
        }
        highestId = std::max(highestId, task->GetID());
    }
    m_LastTaskId = highestId;
    m_LastStoredIn = storage::NameInSolutions(folder).value_or(m_LastStoredIn);
    return header.has_value();
}

IDetectorTask* CDetectorSolution::LoadTask(const RK_DETECTOR_TASK_INFO* info, const QString& path) {
    auto task = MakeTask(info);
    return task && task->LoadFile(path) ? Register(std::move(task)) : nullptr;
}

bool CDetectorSolution::SaveFile(const QString& path) {
    QJsonObject object;
    return ToJson(object) && storage::WriteJsonObject(path, object);
}

bool CDetectorSolution::ToJson(QJsonObject& object) {
    WriteHeader(object);
    QJsonArray tasks;
    for (const auto& [id, task] : m_Tasks) {
        QJsonObject element;
        if (!CanBeStored(*task) || !task->ToJson(element)) {
            return false;
        }
        tasks.append(element);
    }
    storage::WriteUnlessEmpty(object, "taskArray"_key, tasks);
    return true;
}

bool CDetectorSolution::LoadFile(const QString& path) {
    const auto object = storage::ReadJsonObject(path);
    return object && FromJson(*object);
}

bool CDetectorSolution::FromJson(const QJsonObject& object) {
    ReadHeader(object);
    const RK_DETECTOR_TASK_INFO blank;
    int highestId = 0;
    for (const QJsonObject& element : storage::ObjectsIn(object["taskArray"_key])) {
        auto task = MakeTask(&blank);
        if (!task || !task->FromJson(&element)) {
            return false;
        }
        highestId = std::max(highestId, Register(std::move(task))->GetID());
    }
    m_LastTaskId = highestId;
    return true;
}
