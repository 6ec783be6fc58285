#pragma once

#include <rkbengine/itask.h>

#include <QHash>
#include <memory>
#include <vector>

#include "algorithm.h"
#include "roi.h"
#include "services.h"

class CDetectorTask : public IDetectorTask {
public:
    CDetectorTask() = default;
    ~CDetectorTask() override;
    Q_DISABLE_COPY_MOVE(CDetectorTask)

    // Identity and contents: task.cpp

    /// False without an owner or a store of shared parameters.
    bool Init(IDetectorSolution* owner, IDetectorSystemInfo* settings, IAlgorithmShare* share,
              IAlgorithmLibMgr* libMgr);
    void SetID(int id) { m_Id = id; }
    int GetID() override { return m_Id; }
    IDetectorSolution* GetSolution() override { return m_Solution; }
    void Release() override { delete this; }
    /// Destroys the image, the ROIs and the algorithms.
    void ReleaseAll();

    bool SetTaskInfo(const RK_DETECTOR_TASK_INFO* info) override;
    RK_DETECTOR_TASK_INFO* GetTaskInfo() override { return &m_Info; }

    CDetectorROI* CreateROI(const RK_DETECTOR_ROI_INFO* info, bool reserved) override;
    bool DeleteROI(int id) override;
    IDetectorROI* GetROI(int id) override;
    int GetROIs(IDetectorROI** buffer, int size) override;

    CDetectorAlgorithm* CreateAlgorithm(const RK_DETECTOR_ALGORITHM_INFO* info,
                                        bool reserved) override;
    bool DeleteAlgorithm(int id) override;
    CDetectorAlgorithm* GetAlgorithm(int id) override { return m_AlgorithmsById.value(id); }
    int GetAlgorithms(IDetectorAlgorithm** buffer, int size) override;
    int GetAlgoBaseID() override { return m_AlgorithmsCreated; }
    bool SetRunAlgorithm(int id) override;
    IDetectorAlgorithm* GetRunAlgorithm() override { return GetAlgorithm(m_RunAlgorithmId); }

    bool Copy(IDetectorTask* src, bool copyId) override;
    QVariant GetSystemValue(const QString& key) override;
    bool Reserved(void*) override { return false; }

    virtual void SaveUserParams();
    virtual void LoadUserParams();
    virtual void ClearUserParams();

    // Running: task_run.cpp

    bool Exec() override;
    bool IsExecuting() override { return m_Executing; }
    double GetExecTime() override { return m_ExecTime; }
    bool SetResult(const QVariantMap& result) override;
    /// The length of the first list output that is marked to be saved; 1 if there is none.
    int GetListResultCount() const;

    // Files: task_file.cpp

    bool SaveFile(const QString& path) override;
    bool LoadFile(const QString& path) override;
    bool DeleteFiles() override;
    bool AddFile(QString path) override;

    /// False if an algorithm's matrix file could not be written. Does not write the task's image.
    bool ToJson(QJsonObject& object);
    /// Adds to what the task holds, and reads the image that the stored id names.
    bool FromJson(const QJsonObject* object);
    bool PropertiesToJson(QJsonObject* object) const;
    bool PropertiesFromJson(const QJsonObject* object);

    /// The file that the task was last saved to or loaded from.
    const QString& FilePath() const { return m_FilePath; }
    /// All else that DeleteFiles removes.
    QStringList OtherFiles() const { return QStringList{m_ImagePath} + m_RegisteredFiles; }
    /// After the solution's id has changed, copies the pixel files that the load could not take
    /// into memory, and that a save therefore does not write.
    bool CopyUnloadedPixels(int formerSolutionId);
    /// Follows the renaming of the task's file, or of the folder that holds it.
    void PathRenamed(const QString& from, const QString& to);

private:
    void IndexAlgorithms();
    bool SaveImage();
    void ReadImage();

    platform::DeferredUnload m_DeferredUnload;

    int m_Id = RK_NO_ID;
    RK_DETECTOR_TASK_INFO m_Info;
    IDetectorSolution* m_Solution = nullptr;
    Services m_Services;

    std::vector<std::unique_ptr<CDetectorROI>> m_Rois;
    int m_LastRoiId = 0;
    std::vector<std::unique_ptr<CDetectorAlgorithm>> m_Algorithms;
    /// The first with each id. A run looks one up for every link.
    QHash<int, CDetectorAlgorithm*> m_AlgorithmsById;
    int m_AlgorithmsCreated = 0;
    int m_RunAlgorithmId = RK_NO_ID;

    bool m_Executing = false;
    double m_ExecTime = 0.0;

    bool m_LoadedWithoutImage = false;

    // What DeleteFiles removes.
    QString m_ImagePath;
    QString m_FilePath;
    QStringList m_RegisteredFiles;
};
