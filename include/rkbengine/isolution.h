#pragma once

#include <rkbengine/rkbdefine.h>

class IDetectorTask;

/// A recipe: a named set of tasks, which it owns. A task lives until DeleteTask, the end of the
/// solution, or a load that brings another task with its id.
///
/// A task is registered under the id and the name that it has when it is created or loaded, and
/// renaming it later does not change that. Of two tasks with one name, the name finds the later.
class IDetectorSolution {
public:
    virtual ~IDetectorSolution() = default;

    /// A new task under an id that is not in use, set up by IDetectorTask::SetTaskInfo. Null for a
    /// null `info`.
    virtual IDetectorTask* CreateTask(const RK_DETECTOR_TASK_INFO* info, bool reserved = false) = 0;

    /// Destroys the task, drops its keys and removes its files at once, without waiting for a save.
    /// False for an unknown name.
    ///
    /// The task file goes first. For a solution that is stored in "solutions" that is its file
    /// there, and none elsewhere. For any other it is the file that the task was last saved to or
    /// loaded from, even an export, unless that lies in "solutions". Then go the image, the
    /// matrices and the files given to AddFile, except what another solution or task stores. To
    /// learn that, it reads every stored task, and it leaves them all if it cannot. A later task
    /// with the same id can inherit an image that was left.
    virtual bool DeleteTask(QString name) = 0;
    /// The same by id, except that an unknown id gives true.
    virtual bool DeleteTask(int id) = 0;

    /// Null if no task is registered under the name.
    virtual IDetectorTask* GetTask(QString name) = 0;
    /// Null if no task is registered under the id.
    virtual IDetectorTask* GetTask(int id) = 0;
    /// The registered names, ascending.
    virtual QStringList GetTaskNames() = 0;
    /// A copy of what SetKeyTask has bound.
    virtual QMap<int, IDetectorTask*> GetTaskKeyMap() = 0;

    /// Takes the type, the name and the description. False for null.
    virtual bool SetSolutionInfo(const RK_DETECTOR_SOLUTION_INFO* info) = 0;
    /// The solution's own record, to read or change in place.
    virtual RK_DETECTOR_SOLUTION_INFO* GetSolutionInfo() = 0;
    /// From the manager's counter, or as stored. IDetectorSolutionMgr::Save changes one that is
    /// shared, and does so anew if a load brings the shared id back: set the run solution again.
    virtual int GetID() = 0;

    /// Destroys a clone. Never call it on a solution that the manager holds.
    virtual void Release() = 0;

    /// Takes the info, the task counter and, if `copyId`, the id of `src`. Copies no tasks. False
    /// for null.
    virtual bool Copy(IDetectorSolution* src, bool copyId) = 0;

    /// A solution with the same id, info and keys, and an IDetectorTask::Copy of each task. The
    /// caller owns it, and must Release it before the engine ends. Clones of one solution are made
    /// one at a time. Null on failure.
    virtual IDetectorSolution* Clone() = 0;

    /// Whether the manager has handed this out as its only solution. Not stored.
    virtual bool IsDefault() = 0;
    virtual void SetDefault(bool isDefault) = 0;
    /// A flag for the host's own use. Not stored.
    virtual bool GetUserFlag() = 0;
    virtual void SetUserFlag(bool flag) = 0;

    /// The task that is bound to `key`, or null.
    virtual IDetectorTask* GetKeyTask(int key) = 0;
    /// Binds a key of the host's choice to a task. Not stored. False for an unknown name.
    virtual bool SetKeyTask(int key, QString taskName) = 0;

    /// An IDetectorTask::Copy of `src`, which may be of another solution, under a new id. Of `info`
    /// only `name` and `run` are used. Null for a null `src`.
    virtual IDetectorTask* CopyTask(IDetectorTask* src, RK_DETECTOR_TASK_INFO info) = 0;

    /// The task counter: the last id handed out, or the highest that the last load read.
    virtual int GetTaskBaseID() = 0;

    /// These three do nothing. The first two give false, the third true.
    virtual bool Reserved1() = 0;
    virtual bool Reserved2(QString, QString, QString) = 0;
    virtual bool Reserved3(int, int) = 0;

    /// Writes "info.json" and the tasks that are registered under `taskNames` into `folder`, whose
    /// parent must exist. Each replaces the file of its name, and one that this solution is known
    /// to have stored it in under a former name. Unknown names are passed over. False if a file
    /// could not be read or written, or a task has taken another's id; the others are written all
    /// the same.
    ///
    /// Once two solutions have saved into an export folder, or one has under a new name after a
    /// restart, a renamed task's file from before the last load stays, and can win a LoadFileEx of
    /// that folder. A whole export clears that up.
    ///
    /// The folder gets no pixels. Those are written to the live "images" and "paramfiles", so an
    /// export is no backup without these two.
    virtual bool SaveFileEx(const QString& folder, QStringList taskNames) = 0;
    /// The same for every task. It then REMOVES the files in `folder` that belong to no task, so
    /// give it a folder of its own.
    virtual bool SaveFileEx(const QString& folder) = 0;

    /// Takes the id and the info from "info.json" and adds a task for each other ".json" file.
    /// False if the header or a task does not load; what was read until then stays.
    virtual bool LoadFileEx(const QString& folder) = 0;

    /// Writes the solution as one file, whole or not at all. It holds no pixels: task images are
    /// not written, and matrices go to the live "paramfiles".
    virtual bool SaveFile(const QString& path) = 0;
    /// Takes the id and the info from such a file and adds its tasks. False, with nothing changed,
    /// if the file does not hold a JSON object.
    virtual bool LoadFile(const QString& path) = 0;

    /// These store, restore and drop the values of the RK_PARAM_USER inputs of every algorithm that
    /// has a plug-in of its own. Algorithms that run through a library are passed over.
    virtual void SaveUserParams() = 0;
    virtual void LoadUserParams() = 0;
    virtual void ClearUserParams() = 0;
};
