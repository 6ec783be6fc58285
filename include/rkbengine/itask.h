#pragma once

#include <rkbengine/rkbdefine.h>

class IDetectorAlgorithm;
class IDetectorROI;
class IDetectorSolution;

/// One inspection: an ordered list of algorithms, and ROIs. It owns both; each lives until it is
/// deleted here or the task ends. A task is used by one thread at a time, but different tasks may
/// run at once.
class IDetectorTask {
public:
    virtual ~IDetectorTask() = default;

    /// A new ROI under the next id. ROIs are not stored. Null for a null `info`.
    virtual IDetectorROI* CreateROI(const RK_DETECTOR_ROI_INFO* info, bool reserved = false) = 0;
    /// False if no ROI has the id.
    virtual bool DeleteROI(int id) = 0;
    /// The first ROI with the id, or null.
    virtual IDetectorROI* GetROI(int id) = 0;
    /// Lists the ROIs in the order of their creation.
    virtual int GetROIs(IDetectorROI** buffer, int size) = 0;

    /// Appends an algorithm whose id is `info->id`. It has no plug-in and no parameters yet: see
    /// IDetectorAlgorithm::LoadAlgoLib and InitParams. Null for a null `info`.
    virtual IDetectorAlgorithm* CreateAlgorithm(const RK_DETECTOR_ALGORITHM_INFO* info,
                                                bool reserved = false) = 0;
    /// Destroys the first algorithm with the id, unloads its own plug-in and unlinks the inputs
    /// that it fed, which keep their last value. False if there is none.
    virtual bool DeleteAlgorithm(int id) = 0;
    /// The first algorithm with the id, or null.
    virtual IDetectorAlgorithm* GetAlgorithm(int id) = 0;
    /// Lists the algorithms in the order in which Exec takes them.
    virtual int GetAlgorithms(IDetectorAlgorithm** buffer, int size) = 0;

    /// Takes all but `image` and the reserved fields; set the image through GetTaskInfo. False for
    /// null.
    virtual bool SetTaskInfo(const RK_DETECTOR_TASK_INFO* info) = 0;
    /// The task's own record, to read or change in place.
    virtual RK_DETECTOR_TASK_INFO* GetTaskInfo() = 0;
    /// From the solution's counter, or as stored.
    virtual int GetID() = 0;
    /// How many algorithms were ever created here. It helps a host to choose their ids.
    virtual int GetAlgoBaseID() = 0;

    /// For the task's owner. A host uses IDetectorSolution::DeleteTask.
    virtual void Release() = 0;

    /// Marks an algorithm for the host. The mark is stored and has no bearing on Exec. Always true.
    virtual bool SetRunAlgorithm(int id) = 0;
    /// The marked algorithm, or null.
    virtual IDetectorAlgorithm* GetRunAlgorithm() = 0;

    /// The owner.
    virtual IDetectorSolution* GetSolution() = 0;

    /// Takes the info and, if `copyId`, the id of `src`, and appends copies of its algorithms and
    /// ROIs. The image is not copied, and this task's own is dropped. False for null.
    virtual bool Copy(IDetectorTask* src, bool copyId) = 0;

    /// A value of the settings, invalid if there is none. The settings serve one thread at a time,
    /// so tasks that run at once must not call this.
    virtual QVariant GetSystemValue(const QString& key) = 0;

    /// Does nothing and gives false.
    virtual bool Reserved(void*) = 0;

    /// Writes the matrices, the image and then the task file, each whole or not at all, and stops
    /// with false at the first that fails. Whatever `path` is, the pixels go to the live
    /// "paramfiles" and "images". A matrix of a type that cannot be stored exactly, or of more than
    /// 1,048,576 rows or columns, fails, unless a link feeds its input: that is stored as empty.
    /// NaN loads as 0.
    virtual bool SaveFile(const QString& path) = 0;
    /// Takes the id, the info and the image that the file names, and appends its algorithms, which
    /// loads their plug-ins. False if the file does not hold a JSON object.
    ///
    /// A MAT input that was stored empty takes whatever file has turned up under its name, such as
    /// one from a clone's export, even after a further save.
    virtual bool LoadFile(const QString& path) = 0;
    /// Removes the file that the task was last saved to or loaded from, even an export, and then
    /// its image, its matrices and the files given to AddFile. Unlike
    /// IDetectorSolution::DeleteTask, it does not ask who else stores them. Always true.
    virtual bool DeleteFiles() = 0;
    /// Has `path` removed with the task. Not stored. False if the path was added before.
    virtual bool AddFile(QString path) = 0;

    /// Runs each enabled algorithm once, in list order but sources first. Always true, whatever the
    /// algorithms make of it: read the verdict from their outputs.
    virtual bool Exec() = 0;
    /// True for a plug-in that asks during Exec. It is no guard against another thread.
    virtual bool IsExecuting() = 0;
    /// Milliseconds that the last Exec took, or that SetResult gave.
    virtual double GetExecTime() = 0;

    /// Takes a result that was computed elsewhere, without running anything. The keys:
    ///
    ///  - "originImage": required, not read.
    ///  - "algoRlt": required. A QVariantMap from an algorithm's id, as text, to a
    ///    QList<RK_DETECTOR_TASK_OUT_PARAM>. "algotime" sets that algorithm's time, "roi" its
    ///    working ROI, and any other name an output. Unknown ids are passed over.
    ///  - "tasktime": the task's time.
    ///
    /// False, with nothing changed, if a required key is missing.
    virtual bool SetResult(const QVariantMap& result) = 0;
};
