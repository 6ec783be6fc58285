#include "solutionstore.h"

#include <algorithm>

#include "platform/system.h"
#include "storage/files.h"
#include "storage/layout.h"

namespace {

using platform::PathKind;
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

// Where the disk gives no answer these say yes, which never leads to a removal.

bool MayBe(PathKind kind, const QString& path) {
    const PathKind found = platform::KindOf(path);
    return found == kind || found == PathKind::Unknown;
}

bool IsFolder(const QString& name) {
    return !name.isEmpty() && MayBe(PathKind::Folder, PathOf(name));
}

bool HasHeader(const QString& folder) {
    return MayBe(PathKind::File, storage::SolutionHeaderFile(PathOf(folder)));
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

bool IsStored(const HeldSolution& held) {
    return !held.folder.isEmpty() || !held.singleFiles.isEmpty();
}

bool LivesIn(const HeldSolution& held, const QString& folder) {
    return !held.folder.isEmpty() && platform::IsSameFile(PathOf(held.folder), PathOf(folder));
}

/// False if the next load might still find a solution there.
bool RemoveFolder(const QString& folder) {
    EngineBase::DeleteDir(PathOf(kTrashFolder));
    const bool setAside = storage::Rename(PathOf(folder), PathOf(kTrashFolder));
    EngineBase::DeleteDir(PathOf(setAside ? kTrashFolder : folder));
    return setAside || folder == kTrashFolder || !HasHeader(folder);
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
    if (written == kStagingFolder) {
        EngineBase::DeleteDir(PathOf(kStagingFolder));
        if (IsFolder(kStagingFolder)) {
            return false;
        }
    }
    const bool wasLoadable = HasHeader(written);

    // What supersedes a stored copy must have every task. Where none is stored, some beat none.
    const bool supersedes = IsStored(held);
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
        if (!storage::IsMissing(PathOf(name)) &&
            !(storage::EnsureFolder(attic) && storage::Rename(PathOf(name), retired))) {
            return false;
        }
    }
    return true;
}

/// A host may have saved or loaded the solution by itself, past the manager.
QString FolderOf(const HeldSolution& held) {
    const QString& hosts = held.solution->LastStoredIn();
    const bool adopts =
        held.folder.isEmpty() && hosts != kStagingFolder && IsFolder(hosts) && HasHeader(hosts);
    return adopts ? hosts : held.folder;
}

/// A second Load gives two solutions one folder, which neither may take from the other.
bool IsShared(const QString& folder, const HeldSolution& held,
              const std::vector<HeldSolution>& all) {
    return std::any_of(all.begin(), all.end(), [&](const HeldSolution& other) {
        return &other != &held && FolderOf(other) == folder;
    });
}

bool IsKnownToBeEmpty() {
    const auto listing = storage::ListFolder(storage::SolutionsFolder());
    return listing && listing->folders.isEmpty() && listing->files.isEmpty();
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
    const auto listing = storage::EnsureFolder(root) ? storage::ListFolder(root) : std::nullopt;
    m_ContentsUnknown = !listing;
    if (!listing) {
        qErrnoWarning("load solution: %s fail", qPrintable(root));
        return loaded;
    }
    for (const bool isFolder : {true, false}) {
        for (const QString& name : isFolder ? listing->folders : listing->files) {
            if (name != kStagingFolder && name != kTrashFolder) {
                LoadEntry(services, name, isFolder, loaded);
            }
        }
    }
    loaded.solutions = WithoutCopies(std::move(loaded.solutions));
    m_UnreadableIds += loaded.failedIds;
    return loaded;
}

void SolutionStore::LoadEntry(const Services& services, const QString& name, bool isFolder,
                              Loaded& loaded) {
    HeldSolution held = HeldSolution::Make(services);
    if (!held.solution) {
        return;
    }
    const QString path = PathOf(name);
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

bool SolutionStore::HasAnothersId(const HeldSolution& held,
                                  const std::vector<HeldSolution>& all) const {
    const EntryName own = EntryNameOf(held);
    const auto isRival = [&](const EntryName& other) {
        return other.id == own.id && other.name != own.name;
    };
    const auto heldRival = [&](const HeldSolution& other) {
        return (!IsUnsaved(other) || IsStored(other)) && isRival(EntryNameOf(other));
    };
    const auto damagedRival = [&](const QString& folder) {
        return isRival(EntryName::ParseFolder(folder)) && IsFolder(folder);
    };
    return !IsUnsaved(held) &&
           (std::any_of(all.data(), &held, heldRival) ||
            (!IsStored(held) &&
             std::any_of(m_UnreadableFolders.begin(), m_UnreadableFolders.end(), damagedRival)));
}

std::optional<QString> SolutionStore::HomeOf(const CDetectorSolution* solution,
                                             const std::vector<HeldSolution>& all) const {
    const HeldSolution& held = *std::find_if(
        all.begin(), all.end(), [&](const auto& entry) { return ObjectOf(entry) == solution; });
    const QString proper = ProperFolderOf(held);
    QString folder = FolderOf(held);
    if (folder.isEmpty()) {
        if (!IsStored(held) && !HasHeader(proper)) {
            return std::nullopt;
        }
        folder = proper;  // It was restored from elsewhere, and the next save puts it there.
    }
    const bool anothers = m_ContentsUnknown || IsUnreadable(folder) || IsShared(folder, held, all);
    return held.folder == proper || !anothers ? PathOf(folder) : QString();
}

bool SolutionStore::Save(std::vector<HeldSolution>& solutions, const TaskSelection& tasks) {
    m_ContentsUnknown = m_ContentsUnknown && !IsKnownToBeEmpty();
    if (m_ContentsUnknown) {
        qWarning("%s could not be loaded, and is not written until it is",
                 qPrintable(storage::SolutionsFolder()));
        return false;
    }
    std::vector<HeldSolution*> order;
    for (HeldSolution& held : solutions) {
        held.folder = FolderOf(held);
        if (!IsUnsaved(held)) {
            order.push_back(&held);
        }
    }
    // One that has left a shared id goes first, and whole: its stored copy still names that id.
    std::stable_partition(order.begin(), order.end(),
                          [](const HeldSolution* held) { return held->sharedId.has_value(); });
    bool saved = true;
    for (HeldSolution* held : order) {
        if (SaveOne(*held, solutions, held->sharedId ? std::nullopt : tasks)) {
            held->sharedId.reset();
        } else {
            qWarning("save solution:%s error", qPrintable(held->solution->GetSolutionInfo()->name));
            saved = false;
        }
    }
    return RemoveStaleFolders(solutions) && saved;
}

bool SolutionStore::MayWrite(const HeldSolution& held, const std::vector<HeldSolution>& all) const {
    const QString proper = ProperFolderOf(held);
    const auto needsItsPixels = [&](const HeldSolution& other) {
        return &other != &held && !IsUnsaved(other) && other.sharedId == held.solution->GetID();
    };
    return !IsUnreadable(proper) && std::none_of(all.begin(), all.end(), needsItsPixels);
}

/// A renamed solution is written where it lies and its folder renamed afterwards, so that there is
/// never more than one copy, and the tasks that are not written come along.
bool SolutionStore::SaveOne(HeldSolution& held, const std::vector<HeldSolution>& all,
                            const TaskSelection& tasks) const {
    if (!MayWrite(held, all) ||
        (held.sharedId && !held.solution->CopyUnloadedPixels(*held.sharedId))) {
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
    // In doubt about `proper` it stays where it is, and the renaming decides.
    return IsFolder(held.folder) && !IsShared(held.folder, held, all) &&
           !IsUnreadable(held.folder) && platform::KindOf(PathOf(proper)) != PathKind::Folder;
}

bool SolutionStore::RemoveStaleFolders(const std::vector<HeldSolution>& solutions) const {
    const auto listing = storage::ListFolder(storage::SolutionsFolder());
    if (!listing) {
        return false;
    }
    bool removed = true;
    for (const QString& folder : listing->folders) {
        const EntryName parsed = EntryName::ParseFolder(folder);
        const auto claims = [&](const HeldSolution& held) {
            return held.folder == folder || EntryNameOf(held) == parsed ||
                   (IsUnsaved(held) && held.solution->GetID() == parsed.id);
        };
        const auto livesThere = [&](const HeldSolution& held) { return LivesIn(held, folder); };
        if (folder == storage::kSolutionHeaderName || IsUnreadable(folder) ||
            std::any_of(solutions.begin(), solutions.end(), claims) ||
            std::any_of(solutions.begin(), solutions.end(), livesThere)) {
            continue;
        }
        qWarning() << "SaveAll, remove solution file" << parsed.name;
        removed &= RemoveFolder(folder);
    }
    return removed;
}
