#include "collections.h"
#include "platform/system.h"
#include "solution.h"
#include "storage/files.h"
#include "storage/jsonvalues.h"
#include "storage/layout.h"
#include "storage/storedpixels.h"

namespace {

using storage::EntryName;
using storage::IsTaskFile;

constexpr auto kSharedFolder = "solution_folder_shared"_key;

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

void LogFailedSave(CDetectorTask* task) {
    qWarning("save task:%s fail", qPrintable(task->GetTaskInfo()->name));
}

bool RemoveAll(const QString& folder, const QStringList& fileNames) {
    return std::all_of(fileNames.begin(), fileNames.end(), [&](const QString& fileName) {
        return storage::RemoveIfPresent(folder + '/' + fileName);
    });
}

}  // namespace

bool CDetectorSolution::SaveFileEx(const QString& folder) {
    std::vector<CDetectorTask*> tasks(m_Tasks.size());
    FillListing(m_Tasks, tasks.data(), static_cast<int>(tasks.size()));
    return SaveFolder(folder, tasks, SaveMode::Whole);
}

bool CDetectorSolution::SaveFileEx(const QString& folder, QStringList taskNames) {
    std::vector<CDetectorTask*> tasks;
    for (const QString& name : std::as_const(taskNames)) {
        if (CDetectorTask* task = GetTask(name)) {
            tasks.push_back(task);
        }
    }
    return SaveFolder(folder, tasks, SaveMode::ByNames);
}

bool CDetectorSolution::SaveFolder(const QString& folder, const std::vector<CDetectorTask*>& tasks,
                                   SaveMode mode) {
    const auto listing = storage::EnsureFolder(folder) ? storage::ListFolder(folder) : std::nullopt;
    // A host may keep keys of its own in the header.
    auto header = storage::ReadJsonObjectOrEmpty(storage::SolutionHeaderFile(folder));
    if (!listing || !header) {
        std::for_each(tasks.begin(), tasks.end(), LogFailedSave);
        return false;
    }
    Strays strays = SortStrays(folder, listing->files);
    if (mode == SaveMode::ByNames) {
        SpareOthersFiles(folder, *header, strays);
    } else {
        header->remove(kSharedFolder);
    }
    bool saved = strays.allRead;
    for (CDetectorTask* task : tasks) {
        if (!SaveTask(*task, folder, strays)) {
            LogFailedSave(task);
            saved = false;
        }
    }
    m_LastStoredIn = storage::NameInSolutions(folder).value_or(m_LastStoredIn);

    // The header comes last, so that a first save which is cut short leaves nothing that passes for
    // a recipe. Tasks find their images by its id, so that changes only once they all have them.
    if (saved || header->value("solution_id"_key).toInt(m_Id) == m_Id) {
        WriteHeader(*header);
        saved &= storage::WriteJsonObject(storage::SolutionHeaderFile(folder), *header);
    }
    return (mode == SaveMode::ByNames || RemoveStaleFiles(folder)) && saved;
}

/// Leaves the task with one file in the folder, under its proper name.
///
/// A renamed task is written into its former file, which is then renamed. So at no moment does the
/// folder lack the task, or hold an old and a new one for the next load to choose from.
bool CDetectorSolution::SaveTask(CDetectorTask& task, const QString& folder, Strays& strays) {
    const QString name = EntryNameOf(task).FileName();
    const QString path = folder + '/' + name;
    const bool isNew = storage::IsMissing(path);
    if (!CanBeStored(task) || (isNew && !strays.allRead)) {
        return false;
    }
    QStringList formerFiles = strays.formerFiles.take(&task);
    const bool renamed = !formerFiles.isEmpty() &&
                         (isNew || platform::IsSameFile(path, folder + '/' + formerFiles.last()));
    const QString writtenName = renamed ? formerFiles.takeLast() : name;
    const QString written = folder + '/' + writtenName;
    if (!task.SaveFile(written) || (renamed && !storage::Rename(written, path))) {
        return false;
    }
    task.PathRenamed(written, path);
    OwnFilesIn(folder).remove(writtenName);
    OwnFilesIn(folder).insert(name);
    return RemoveAll(folder, formerFiles);
}

CDetectorSolution::Strays CDetectorSolution::SortStrays(const QString& folder,
                                                        const QStringList& fileNames) {
    Strays strays;
    for (const QString& fileName : fileNames) {
        const EntryName parsed = EntryName::ParseFile(fileName);
        const bool held = IsNameOfATask(m_Tasks, parsed);
        if (fileName == storage::kSolutionHeaderName || (held && parsed.FileName() == fileName)) {
            continue;
        }
        const auto text =
            IsTaskFile(fileName) ? storage::ReadWhole(folder + '/' + fileName) : QByteArray();
        const auto stored = QJsonDocument::fromJson(text.value_or(QByteArray()));
        const auto* owner =
            stored.isObject() ? TaskWithAnyId(stored["task_id"_key].toInt()) : nullptr;
        if (!text) {
            strays.allRead = false;
        } else if (owner) {
            strays.formerFiles[owner].append(fileName);
        } else if (!held) {
            strays.stale.append(fileName);
        }
    }
    return strays;
}

QSet<QString>& CDetectorSolution::OwnFilesIn(const QString& folder) {
    return m_OwnFiles[QDir(folder).absolutePath()];
}

/// Outside "solutions", several solutions may save by names into one folder, each with a task of
/// the same id. A task file does not say whose it is, so the header notes that this has happened,
/// and from then on a solution replaces only the files that it remembers.
void CDetectorSolution::SpareOthersFiles(const QString& folder, QJsonObject& header,
                                         Strays& strays) {
    const QJsonValue headerId = header.value("solution_id"_key);
    const bool ownHeader = headerId == m_Id && header.value("solution_name"_key) == m_Info.name;
    if (storage::NameInSolutions(folder) || (ownHeader && !header.contains(kSharedFolder))) {
        return;
    }
    const QSet<QString>& own = OwnFilesIn(folder);
    bool shared = !headerId.isUndefined() && (headerId != m_Id || own.isEmpty());
    for (QStringList& fileNames : strays.formerFiles) {
        const auto others = std::remove_if(fileNames.begin(), fileNames.end(),
                                           [&](const auto& name) { return !own.contains(name); });
        shared |= others != fileNames.end();
        fileNames.erase(others, fileNames.end());
    }
    if (shared) {
        header.insert(kSharedFolder, true);
    }
}

/// False if the next load might find a task that the solution does not have. A former file that is
/// still here stays: it is the last good copy of a task that failed to save.
bool CDetectorSolution::RemoveStaleFiles(const QString& folder) {
    // Listed afresh: where case does not count, a stale name may by now be a saved task's.
    const auto listing = storage::ListFolder(folder);
    if (!listing) {
        return false;
    }
    const Strays strays = SortStrays(folder, listing->files);
    bool removed = strays.allRead;
    for (const QString& fileName : strays.stale) {
        removed &= storage::RemoveIfPresent(folder + '/' + fileName) || !IsTaskFile(fileName);
    }
    return removed;
}

void CDetectorSolution::RemoveTaskFile(CDetectorTask& task) {
    const auto home = m_FindHome ? m_FindHome() : std::nullopt;
    if (!home) {
        // A file in "solutions" would be another recipe's.
        if (!storage::NameInSolutions(QFileInfo(task.FilePath()).path())) {
            storage::RemoveIfPresent(task.FilePath());
        }
    } else if (const auto listing = storage::ListFolder(*home)) {
        QStringList fileNames = SortStrays(*home, listing->files).formerFiles.value(&task);
        if (CanBeStored(task)) {
            fileNames.append(EntryNameOf(task).FileName());
        }
        RemoveAll(*home, fileNames);
    }
}

/// After RemoveTaskFile. Should that have failed, the task is still stored and so keeps its pixels.
void CDetectorSolution::RemoveOtherFiles(CDetectorTask& task) {
    std::optional<storage::StoredPixels> stored;
    for (const QString& path : task.OtherFiles()) {
        const auto ids = storage::TaskOfPixelFile(path);
        const bool anothers = ids && (ids->first != m_Id || TaskWithAnyId(ids->second) != &task);
        if (anothers || storage::IsMissing(path)) {
            continue;
        }
        if (!stored) {
            stored.emplace();
        }
        if (!stored->Contains(path)) {
            storage::RemoveIfPresent(path);
        }
    }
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

bool CDetectorSolution::CopyUnloadedPixels(int formerId) {
    return std::all_of(m_Tasks.begin(), m_Tasks.end(), [&](const auto& entry) {
        return entry.second->CopyUnloadedPixels(formerId);
    });
}

bool CDetectorSolution::LoadFileEx(const QString& folder) {
    const auto listing = storage::ListFolder(folder);
    if (!listing) {
        return false;
    }
    // The header comes first: tasks find their images by the solution's id.
    const auto header = storage::ReadJsonObject(storage::SolutionHeaderFile(folder));
    if (header) {
        ReadHeader(*header);
    }

    const RK_DETECTOR_TASK_INFO blank;
    int highestId = 0;
    for (const QString& fileName : listing->files) {
        if (!IsTaskFile(fileName)) {
            continue;
        }
        const QString path = folder + '/' + fileName;
        IDetectorTask* task = LoadTask(&blank, path);
        if (!task) {
            qWarning("load task: %s fail", qPrintable(path));
            return false;
        }
        OwnFilesIn(folder).insert(fileName);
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
