#pragma once

#include <rkbengine/rkbdefine.h>

class IDetectorEngineSink;
class IDetectorSolution;

/// Owns every solution and keeps them in the folder "solutions". A solution lives until
/// DeleteSolution, ReLoad or the end of the engine.
///
/// SetRunSolution, RegistSink and ReLoad share one recursive lock. The host serialises the rest.
class IDetectorSolutionMgr {
public:
    virtual ~IDetectorSolutionMgr() = default;

    /// A new, empty solution under an id that is not in use. Null for a null `info`.
    virtual IDetectorSolution* CreateSolution(const RK_DETECTOR_SOLUTION_INFO* info,
                                              bool reserved = false) = 0;

    /// Destroys the solution; its folder goes with the next save. If `id` is the run solution's,
    /// none is left, and the sinks are not told. False if no solution has the id.
    ///
    /// Its images and matrices stay. A new solution that takes its id after a load can inherit the
    /// images, and a folder that is copied in under its id the matrices as well.
    virtual bool DeleteSolution(int id) = 0;

    /// The first solution with the id, or null. While there is exactly one solution, that one is
    /// the answer to every id, and is marked as the default.
    virtual IDetectorSolution* GetSolution(int id) = 0;

    /// Lists the solutions in the order of their creation and loading.
    virtual int GetSolutions(IDetectorSolution** buffer, int size) = 0;

    /// Puts the run solution's id into the settings, writes each solution that is not of type
    /// RK_SOLUTION_UNSAVED, and removes the folders in "solutions" that belong to no solution,
    /// except those that failed to load. False if a solution could not be written whole; the others
    /// are saved all the same. Of solutions with one id and name, the last overwrites the others.
    ///
    /// Images and matrices are named by ids. So a solution whose id an earlier one of another name
    /// has, as an import may, gets a new id, with a warning. It is written first, and the earlier
    /// one is not written until that has succeeded.
    virtual bool Save() = 0;

    /// As Save, but writes only the tasks that are registered under `taskNames`. A solution that
    /// came from a single file, or has got a new id, is written whole the first time.
    virtual bool SaveByNames(QStringList taskNames) = 0;

    /// Adds the stored solutions to those held, so a second call adds them again. Always true: a
    /// solution that does not load is logged and left out, and its folder is kept as it is.
    virtual bool Load() = 0;

    /// Destroys every solution, without telling the sinks, and then loads.
    virtual bool ReLoad() = 0;

    /// Makes `id` the run solution's, whether or not a solution has it, and tells each sink in the
    /// order of registration. Always true.
    virtual bool SetRunSolution(int id) = 0;

    /// GetSolution for the run solution's id.
    virtual IDetectorSolution* GetRunSolution() = 0;

    /// Adds a sink and tells it the run solution at once. There is no way to remove it, so it must
    /// outlive the engine. A sink that is added twice is called twice.
    virtual void RegistSink(IDetectorEngineSink* sink) = 0;

    /// A new solution with the info and the task counter of `src`, but none of its tasks: copy
    /// those with IDetectorSolution::CopyTask. Null for a null `src`.
    virtual IDetectorSolution* CopySolution(IDetectorSolution* src) = 0;
};
