#include "solutionstore.h"

#include <algorithm>

#include "platform/system.h"
#include "storage/files.h"
#include "storage/layout.h"

namespace {

using storage::EntryName;

// Half a folder would load as a recipe with tasks missing. So a folder is filled, and emptied,
// under a name that no load reads, and comes and goes by being renamed.
constexpr char kStagingFolder[] = ".saving";
constexpr char kTrashFolder[] = ".removing";

/// In a solution's folder, where neither a load nor a save looks.
constexpr char kSupersededFolder[] = "superseded";

QString PathOf(const QString& name) {
    return storage::SolutionsFolder() + '/' + name;
}

bool IsFolder(const QString& name) {
    return !name.isEmpty() && QFileInfo(PathOf(name)).isDir();
}

bool HasHeader(const QString& folder) {
    return QFileInfo(storage::SolutionHeaderFile(PathOf(folder))).isFile();
}

EntryName EntryNameOf(const HeldSolution& held) {
    return EntryName::Of(held.solution->GetID(), held.solution->GetSolutionInfo()->name);
}

QString ProperFolderOf(const HeldSolution& held) {
    return EntryNameOf(held).FolderName();
}

bool IsUnsaved(const HeldSolution& held) {
    return held.solution->GetSolutionInfo()->type == RK_SOLUTION_UNSAVED;
}

bool LivesIn(const HeldSolution& held, const QString& folder) {
    return !held.folder.isEmpty() && storage::IsSameFile(PathOf(held.folder), PathOf(folder));
}

void RemoveFolder(const QString& folder) {
    EngineBase::DeleteDir(PathOf(kTrashFolder));
    const bool setAside = storage::Rename(PathOf(folder), PathOf(kTrashFolder));
    EngineBase::DeleteDir(PathOf(setAside ? kTrashFolder : folder));
}

/// Of entries with one id and name, keeps the folder that is named for them, or else the first.
void AddUnlessCopy(std::vector<HeldSolution>& solutions, HeldSolution held) {
    const auto twin = std::find_if(solutions.begin(), solutions.end(), [&](const auto& other) {
        return other.loadedAs == held.loadedAs;
    });
    if (twin == solutions.end()) {
        solutions.push_back(std::move(held));
    } else if (held.folder == held.loadedAs) {
        *twin = std::move(held);
    } else {
        twin->singleFiles += held.singleFiles;
    }
}

bool WriteTasks(const HeldSolution& held, const QString& folder, const TaskSelection& tasks) {
    return tasks ? held.solution->SaveFileEx(PathOf(folder), *tasks)
                 : held.solution->SaveFileEx(PathOf(folder));
}

/// Makes `written` the solution's folder, under its proper name.
bool Install(HeldSolution& held, const QString& written) {
    const QString proper = ProperFolderOf(held);
    if (written != proper && !storage::Rename(PathOf(written), PathOf(proper))) {
        return false;
    }
    held.solution->FolderRenamed(PathOf(written), PathOf(proper));
    held.folder = proper;
    return true;
}

bool SaveInNewFolder(HeldSolution& held, const TaskSelection& tasks) {
    const QString proper = ProperFolderOf(held);
    const QString written = IsFolder(proper) ? proper : kStagingFolder;
    if (written == kStagingFolder && !EngineBase::DeleteDir(PathOf(kStagingFolder))) {
        return false;
    }
    const bool wasLoadable = HasHeader(written);

    // What supersedes a stored copy must have every task. Where none is stored, some beat none.
    const bool supersedes = !held.folder.isEmpty() || !held.singleFiles.isEmpty();
    const bool saved = WriteTasks(held, written, supersedes ? std::nullopt : tasks);
    const bool worthKeeping = saved || (!supersedes && HasHeader(written));
    if (worthKeeping && Install(held, written)) {
        return saved;
    }
    if (!wasLoadable) {
        EngineBase::DeleteDir(PathOf(written));
    }
    return false;
}

/// A single file is passed over only while a folder has its id and name. After a renaming it would
/// come back as a second solution, with the same id and so the same image files.
bool RetireSingleFiles(HeldSolution& held) {
    if (!IsFolder(held.folder) || ProperFolderOf(held) == held.loadedAs) {
        return true;
    }
    const QString attic = PathOf(held.folder) + '/' + kSupersededFolder;
    for (; !held.singleFiles.isEmpty(); held.singleFiles.removeFirst()) {
        const QString& name = held.singleFiles.constFirst();
        QString retired = attic + '/' + name;
        while (QFile::exists(retired)) {
            retired += '~';
        }
        if (QFile::exists(PathOf(name)) &&
            !(storage::EnsureFolder(attic) && storage::Rename(PathOf(name), retired))) {
            return false;
        }
    }
    return true;
}

/// A host may have saved or loaded the solution by itself, past the manager.
void AdoptHostsFolder(HeldSolution& held) {
    const QString& folder = held.solution->LastStoredIn();
    if (held.folder.isEmpty() && folder != kStagingFolder && IsFolder(folder) &&
        HasHeader(folder)) {
        held.folder = folder;
    }
}

bool IsKnownToBeEmpty() {
    const QString root = storage::SolutionsFolder();
    return platform::CanListFolder(root) && storage::ListFolder(root, QDir::AllEntries).isEmpty();
}

}  // namespace

HeldSolution HeldSolution::Make(const Services& services) {
    HeldSolution held;
    held.solution = std::make_unique<CDetectorSolution>();
    if (!held.solution->Init(services.settings, services.share, services.libMgr)) {
        held.solution.reset();
    }
    return held;
}

SolutionStore::Loaded SolutionStore::Load(const Services& services) {
    m_UnreadableFolders.clear();
    m_UnreadableIds.clear();
    Loaded loaded;
    const QString root = storage::SolutionsFolder();
    m_ContentsUnknown = !storage::EnsureFolder(root) || !platform::CanListFolder(root);
    if (m_ContentsUnknown) {
        qErrnoWarning("load solution: %s fail", qPrintable(root));
        return loaded;
    }
    for (const QDir::Filter kind : {QDir::Dirs, QDir::Files}) {
        for (const QString& name : storage::ListFolder(root, kind)) {
            if (name != kStagingFolder && name != kTrashFolder) {
                LoadEntry(services, name, kind, loaded);
            }
        }
    }
    loaded.solutions = WithoutCopies(std::move(loaded.solutions));
    m_UnreadableIds += loaded.failedIds;
    return loaded;
}

void SolutionStore::LoadEntry(const Services& services, const QString& name, QDir::Filter kind,
                              Loaded& loaded) {
    HeldSolution held = HeldSolution::Make(services);
    if (!held.solution) {
        return;
    }
    const QString path = PathOf(name);
    const bool isFolder = kind == QDir::Dirs;
    if (!(isFolder ? held.solution->LoadFileEx(path) : held.solution->LoadFile(path))) {
        qErrnoWarning("load solution: %s fail", qPrintable(path));
        loaded.failedIds.insert(held.solution->GetID());
        if (isFolder) {
            m_UnreadableFolders.insert(name);
            m_UnreadableIds.insert(EntryName::ParseFolder(name).id);
        }
        return;
    }
    held.loadedAs = ProperFolderOf(held);
    if (isFolder) {
        held.folder = name;
    } else {
        held.singleFiles.append(name);
    }
    loaded.solutions.push_back(std::move(held));
}

std::vector<HeldSolution> SolutionStore::WithoutCopies(std::vector<HeldSolution> entries) {
    std::vector<HeldSolution> solutions;
    for (HeldSolution& held : entries) {
        if (IsUnreadable(held.loadedAs) && HasHeader(held.loadedAs)) {
            // An older copy must not run in place of a damaged recipe, but may help to repair it.
            m_UnreadableFolders.insert(held.folder);
        } else {
            AddUnlessCopy(solutions, std::move(held));
        }
    }
    return solutions;
}

bool SolutionStore::IsUnreadable(const QString& folder) const {
    return m_UnreadableFolders.contains(folder) && IsFolder(folder);
}

bool SolutionStore::Save(std::vector<HeldSolution>& solutions, const TaskSelection& tasks) {
    m_ContentsUnknown = m_ContentsUnknown && !IsKnownToBeEmpty();
    if (m_ContentsUnknown) {
        qWarning("%s could not be loaded, and is not written until it is",
                 qPrintable(storage::SolutionsFolder()));
        return false;
    }
    std::for_each(solutions.begin(), solutions.end(), AdoptHostsFolder);

    bool saved = true;
    for (HeldSolution& held : solutions) {
        if (!IsUnsaved(held) && !SaveOne(held, solutions, tasks)) {
            qWarning("save solution:%s error", qPrintable(held.solution->GetSolutionInfo()->name));
            saved = false;
        }
    }
    RemoveStaleFolders(solutions);
    return saved;
}

/// A renamed solution is written where it lies and its folder renamed afterwards, so that there is
/// never more than one copy, and the tasks that are not written come along.
bool SolutionStore::SaveOne(HeldSolution& held, const std::vector<HeldSolution>& all,
                            const TaskSelection& tasks) const {
    if (IsUnreadable(ProperFolderOf(held))) {
        return false;
    }
    if (CanSaveInOwnFolder(held, all)) {
        return RetireSingleFiles(held) && WriteTasks(held, held.folder, tasks) &&
               Install(held, held.folder);
    }
    return SaveInNewFolder(held, tasks) && RetireSingleFiles(held);
}

bool SolutionStore::CanSaveInOwnFolder(const HeldSolution& held,
                                       const std::vector<HeldSolution>& all) const {
    const QString proper = ProperFolderOf(held);
    if (LivesIn(held, proper)) {
        return true;
    }
    // A second Load gives two solutions one folder, which neither may take from the other.
    const auto residents = std::count_if(
        all.begin(), all.end(), [&](const auto& other) { return other.folder == held.folder; });
    return IsFolder(held.folder) && residents == 1 && !IsUnreadable(held.folder) &&
           !IsFolder(proper);
}

void SolutionStore::RemoveStaleFolders(const std::vector<HeldSolution>& solutions) const {
    for (const QString& folder : storage::ListFolder(storage::SolutionsFolder(), QDir::Dirs)) {
        const EntryName parsed = EntryName::ParseFolder(folder);
        const auto claims = [&](const HeldSolution& held) {
            return EntryNameOf(held) == parsed ||
                   (IsUnsaved(held) && held.solution->GetID() == parsed.id);
        };
        const auto livesThere = [&](const HeldSolution& held) { return LivesIn(held, folder); };
        if (folder == storage::kSolutionHeaderName || IsUnreadable(folder) ||
            std::any_of(solutions.begin(), solutions.end(), claims) ||
            std::any_of(solutions.begin(), solutions.end(), livesThere)) {
            continue;
        }
        qWarning() << "SaveAll, remove solution file" << parsed.name;
        RemoveFolder(folder);
    }
}
