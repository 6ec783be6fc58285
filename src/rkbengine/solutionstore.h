#pragma once

#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "services.h"
#include "solution.h"

/// A solution of the manager, and what the solutions folder holds of it.
struct HeldSolution {
    /// Its `solution` is null if a service is missing.
    static HeldSolution Make(const Services& services);

    std::unique_ptr<CDetectorSolution> solution;
    /// The name of the folder with its last good copy, if any. It lags behind a renaming.
    QString folder;
    /// The names of single files that hold it too, under the id and name of `loadedAs`.
    QStringList singleFiles;
    /// The folder name that its id and name gave when it was loaded.
    QString loadedAs;
    /// The id that it shared with another recipe, until it has been written whole under its own.
    std::optional<int> sharedId;
};

inline CDetectorSolution* ObjectOf(const HeldSolution& held) {
    return held.solution.get();
}

/// The registered names of the tasks to write; nothing for all of them.
using TaskSelection = std::optional<QStringList>;

/// The folder "solutions". Whatever happens during a save, the next load finds each solution that
/// was stored before, with all its tasks.
class SolutionStore {
public:
    struct Loaded {
        std::vector<HeldSolution> solutions;
        /// The stored ids of those that failed after their header was read.
        QSet<int> failedIds;
    };

    Loaded Load(const Services& services);

    /// Writes the solutions and removes the folders of none. False if one was not written whole.
    bool Save(std::vector<HeldSolution>& solutions, const TaskSelection& tasks);

    /// Whether a folder that failed to load has this id, and so the images and matrices of it.
    bool IsIdOfUnreadable(int id) const { return m_UnreadableIds.contains(id); }

    /// Whether saving `held`, which is one of `all`, would write over the images and matrices of a
    /// recipe that had its id first.
    bool HasAnothersId(const HeldSolution& held, const std::vector<HeldSolution>& all) const;

    /// CDetectorSolution::HomeFinder for `solution`, which is one of `all`.
    std::optional<QString> HomeOf(const CDetectorSolution* solution,
                                  const std::vector<HeldSolution>& all) const;

private:
    void LoadEntry(const Services& services, const QString& name, bool isFolder, Loaded& loaded);
    std::vector<HeldSolution> WithoutCopies(std::vector<HeldSolution> entries);

    bool IsUnreadable(const QString& folder) const;
    bool MayWrite(const HeldSolution& held, const std::vector<HeldSolution>& all) const;
    bool SaveOne(HeldSolution& held, const std::vector<HeldSolution>& all,
                 const TaskSelection& tasks) const;
    bool CanSaveInOwnFolder(const HeldSolution& held, const std::vector<HeldSolution>& all) const;
    bool RemoveStaleFolders(const std::vector<HeldSolution>& solutions) const;

    // What the last load could not read is left alone, for someone to repair.
    QSet<QString> m_UnreadableFolders;
    QSet<int> m_UnreadableIds;
    /// "solutions" itself could not be listed, so any folder or id may be a recipe's.
    bool m_ContentsUnknown = false;
};
