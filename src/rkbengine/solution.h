#pragma once

#include <rkbengine/isolution.h>

#include <QHash>
#include <QSet>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "task.h"

class CDetectorSolution : public IDetectorSolution {
public:
    CDetectorSolution() = default;
    ~CDetectorSolution() override;
    Q_DISABLE_COPY_MOVE(CDetectorSolution)

    // Identity and tasks: solution.cpp

    /// False without a store of shared parameters or a library manager.
    bool Init(IDetectorSystemInfo* settings, IAlgorithmShare* share, IAlgorithmLibMgr* libMgr);
    void SetID(int id) { m_Id = id; }
    int GetID() override { return m_Id; }
    void Release() override { delete this; }
    /// Destroys every task. Removes no file.
    void ReleaseAll();

    bool SetSolutionInfo(const RK_DETECTOR_SOLUTION_INFO* info) override;
    RK_DETECTOR_SOLUTION_INFO* GetSolutionInfo() override { return &m_Info; }
    bool IsDefault() override { return m_Default; }
    void SetDefault(bool isDefault) override { m_Default = isDefault; }
    bool GetUserFlag() override { return m_UserFlag; }
    void SetUserFlag(bool flag) override { m_UserFlag = flag; }

    CDetectorTask* CreateTask(const RK_DETECTOR_TASK_INFO* info, bool reserved) override;
    IDetectorTask* CopyTask(IDetectorTask* src, RK_DETECTOR_TASK_INFO info) override;
    /// Adds a copy of `src` under the id of `src`.
    bool CloneTask(IDetectorTask* src);
    bool DeleteTask(QString name) override;
    bool DeleteTask(int id) override;
    CDetectorTask* GetTask(QString name) override { return m_TasksByName.value(name); }
    CDetectorTask* GetTask(int id) override;
    QStringList GetTaskNames() override { return m_TasksByName.keys(); }
    int GetTaskBaseID() override { return m_LastTaskId; }

    bool SetKeyTask(int key, QString taskName) override;
    IDetectorTask* GetKeyTask(int key) override { return m_TasksByKey.value(key); }
    QMap<int, IDetectorTask*> GetTaskKeyMap() override { return m_TasksByKey; }

    bool Copy(IDetectorSolution* src, bool copyId) override;
    IDetectorSolution* Clone() override;

    void SaveUserParams() override;
    void LoadUserParams() override;
    void ClearUserParams() override;

    bool Reserved1() override { return false; }
    bool Reserved2(QString, QString, QString) override { return false; }
    bool Reserved3(int, int) override { return true; }
    virtual int Reserved4(void*, int) { return 0; }

    // Files: solution_files.cpp

    bool SaveFileEx(const QString& folder, QStringList taskNames) override;
    bool SaveFileEx(const QString& folder) override;
    bool LoadFileEx(const QString& folder) override;
    bool SaveFile(const QString& path) override;
    bool LoadFile(const QString& path) override;

    /// The single-file form.
    bool ToJson(QJsonObject& object);
    bool FromJson(const QJsonObject& object);
    /// Adds the task that the file holds; null if it does not load.
    IDetectorTask* LoadTask(const RK_DETECTOR_TASK_INFO* info, const QString& path);
    /// The name of the folder in "solutions" that anyone last saved this in or loaded it from.
    const QString& LastStoredIn() const { return m_LastStoredIn; }
    /// Follows the renaming of the folder that holds the task files.
    void FolderRenamed(const QString& from, const QString& to);
    /// CDetectorTask::CopyUnloadedPixels of every task.
    bool CopyUnloadedPixels(int formerId);

    /// Gives nothing for a solution that "solutions" does not store. Else it gives the path of the
    /// folder there from which DeleteTask may remove a file, which is empty if there is none.
    using HomeFinder = std::function<std::optional<QString>()>;
    void SetHomeFinder(HomeFinder finder) { m_FindHome = std::move(finder); }

private:
    enum class SaveMode { Whole, ByNames };

    /// The files in a folder that are neither its header nor named as a save would name them.
    struct Strays {
        /// By the held task that they would load as.
        QHash<const CDetectorTask*, QStringList> formerFiles;
        QStringList stale;
        /// A file that could not be read is in neither list, and may be any task's.
        bool allRead = true;
    };

    /// A task under a fresh id, not yet registered.
    std::unique_ptr<CDetectorTask> MakeTask(const RK_DETECTOR_TASK_INFO* info);
    CDetectorTask* Register(std::unique_ptr<CDetectorTask> task);
    /// Takes the task out of every index and destroys it.
    void Destroy(const CDetectorTask* task);
    bool DeleteWithFiles(CDetectorTask* task);
    /// By the id that the task has now, or else by the one it was registered under. A task that has
    /// kept its id comes before one that took the same from a file or a copy.
    CDetectorTask* TaskWithAnyId(int id);
    /// False for a task that would displace another with its id at the next load.
    bool CanBeStored(CDetectorTask& task) { return TaskWithAnyId(task.GetID()) == &task; }

    bool SaveFolder(const QString& folder, const std::vector<CDetectorTask*>& tasks, SaveMode mode);
    bool SaveTask(CDetectorTask& task, const QString& folder, Strays& strays);
    Strays SortStrays(const QString& folder, const QStringList& fileNames);
    QSet<QString>& OwnFilesIn(const QString& folder);
    void SpareOthersFiles(const QString& folder, QJsonObject& header, Strays& strays);
    bool RemoveStaleFiles(const QString& folder);
    void RemoveTaskFile(CDetectorTask& task);
    void RemoveOtherFiles(CDetectorTask& task);
    void WriteHeader(QJsonObject& object) const;
    void ReadHeader(const QJsonObject& object);

    platform::DeferredUnload m_DeferredUnload;

    int m_Id = RK_NO_ID;
    RK_DETECTOR_SOLUTION_INFO m_Info;
    bool m_Default = false;
    bool m_UserFlag = false;
    Services m_Services;
    QString m_LastStoredIn;
    HomeFinder m_FindHome;
    /// By folder, the task files that this has written or read. They do not name their solution.
    QHash<QString, QSet<QString>> m_OwnFiles;

    int m_LastTaskId = 0;
    std::map<int, std::unique_ptr<CDetectorTask>> m_Tasks;
    QMap<QString, CDetectorTask*> m_TasksByName;
    QMap<int, IDetectorTask*> m_TasksByKey;
    std::recursive_mutex m_CloneLock;
};
