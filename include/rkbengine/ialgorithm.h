#pragma once

#include <rkbengine/rkbdefine.h>

#include <QByteArray>
#include <QJsonArray>

class IAlgorithmShare;

/// One step of a task: named inputs and outputs, and the plug-in code that works on them.
///
/// The algorithm owns its parameter records, and their holders may change any field in place. A
/// record lives until it is deleted, InitParams or a list setter replaces them all, or the
/// algorithm ends. Parameters are kept in the order of their names; inputs and outputs each count
/// their ids from 1.
///
/// Three operations take the algorithm's read-write lock, each only for its own lookup and
/// assignment: GetParam, GetOutParam and SetParamValue, all by name. No other does, nor does a run,
/// so the lock does not make it safe to change an algorithm while it runs.
class IDetectorAlgorithm {
public:
    virtual ~IDetectorAlgorithm() = default;

    /// Takes every field, but neither changes GetID nor loads anything. False for null.
    virtual bool SetAlgorithmInfo(const RK_DETECTOR_ALGORITHM_INFO* info) = 0;
    /// The algorithm's own record, to read or change in place.
    virtual RK_DETECTOR_ALGORITHM_INFO* GetAlgorithmInfo() = 0;

    /// With `create`, adds a copy of `param` under the next id and without its properties. An input
    /// of that name is displaced, but stays in memory for its holders as long as the others do: do
    /// not create in every run. Without `create`, the input of that name takes the links, the value
    /// and the flags. Gives the input, or null if `param` is null or there is none to update.
    virtual RK_DETECTOR_PARAM* AddParam(const RK_DETECTOR_PARAM* param, bool create) = 0;
    /// False if no input has the id.
    virtual bool DeleteParam(int id) = 0;
    /// The first input with the id, or null.
    virtual RK_DETECTOR_PARAM* GetParam(int id) = 0;
    /// The input of that name, or null.
    virtual RK_DETECTOR_PARAM* GetParam(QString name) = 0;
    /// Lists the inputs.
    virtual int GetParams(RK_DETECTOR_PARAM** buffer, int size) = 0;

    /// The same five for the outputs, except that AddOutParam never takes `lock`.
    virtual RK_DETECTOR_PARAM* AddOutParam(const RK_DETECTOR_PARAM* param, bool create) = 0;
    virtual bool DeleteOutParam(int id) = 0;
    virtual RK_DETECTOR_PARAM* GetOutParam(int id) = 0;
    virtual RK_DETECTOR_PARAM* GetOutParam(QString name) = 0;
    virtual int GetOutParams(RK_DETECTOR_PARAM** buffer, int size) = 0;

    /// The id by which links name this algorithm.
    virtual int GetID() = 0;
    /// The last id given to an input.
    virtual int GetParamBaseID() = 0;
    /// The last id given to an output.
    virtual int GetOutParamBaseID() = 0;

    /// For the algorithm's owner. A host uses IDetectorTask::DeleteAlgorithm.
    virtual void Release() = 0;

    /// Unloads the algorithm's own plug-in, then binds the one at `path`, given without ".dll" or
    /// ".so", or else the one of that file name in "algorithmLib". The parameters stay. False, with
    /// no plug-in bound, if there is no such file, it does not load or it makes no object.
    ///
    /// The info's `path` is not set, and without that a later load may not find the plug-in.
    virtual bool LoadAlgoLib(QString path) = 0;

    /// Destroys every parameter and has the algorithm's own plug-in, or else its library, declare
    /// them afresh. Gives their result, or true if there is neither.
    virtual bool InitParams() = 0;

    /// Runs the source of each linked, unlocked input, even a disabled one and once for each input,
    /// feeds the input if the types agree or its own is RK_PARAM_ANY, and runs this algorithm.
    ///
    /// False only if the links form a cycle, and then nothing on it or downstream of it runs. A
    /// plug-in that fails or is missing does not show here; one that throws is logged.
    virtual bool Exec() = 0;

    /// The input's value. An unknown name gives the int 0, not an invalid variant.
    virtual QVariant GetParamValue(QString name, int reserved = 0) = 0;
    /// The same for an output.
    virtual QVariant GetOutParamValue(QString name, int reserved = 0) = 0;
    /// Sets an output; one of type RK_PARAM_IMAGE takes the value as a QImage. An unknown name
    /// creates an output of type RK_PARAM_ANY with the value, and gives false all the same.
    virtual bool SetOutParamValue(QString name, QVariant value) = 0;

    /// Replaces all inputs by those of a list like GetParamsJson's, with ids from 1 and without
    /// links, flags or properties. An empty list changes nothing. A matrix file that lies in
    /// "paramfiles" is from now on removed with the task. Always true.
    virtual bool SetParamsJson(QJsonArray array) = 0;
    /// The inputs as JSON text: names, types, descriptions, and values of scalars, ROIs and
    /// matrices. Pixels go to "images" and "paramfiles", in files named by the parameter's id
    /// alone, which another algorithm's list may overwrite, and as 8-bit BMP. Empty if there are no
    /// inputs, and also if such a file could not be written.
    virtual QByteArray GetParamsJson() = 0;
    /// As SetParamsJson, but the ids count on, descriptions are dropped and matrices read as BGR.
    virtual bool SetOutParamsJson(QJsonArray array) = 0;
    /// As GetParamsJson.
    virtual QByteArray GetOutParamsJson() = 0;

    /// Exchanges the contents of two input records, names and ids included. Each record keeps its
    /// place, so a lookup of the one name then finds the other input. False for an unknown id.
    virtual bool SwapParam(int idA, int idB) = 0;
    /// Moves nothing. Tells only whether `index` is a position among the inputs.
    virtual bool MoveParam(int id, int index) = 0;

    /// Sets an input, whatever its type. False for an unknown id.
    virtual bool SetParamValue(int id, const QVariant& value) = 0;
    /// The same by name.
    virtual bool SetParamValue(QString name, const QVariant& value) = 0;

    /// The shared parameter of that name in the task's group, or null. The store owns it.
    virtual RK_DETECTOR_PARAM* GetShareParam(QString name, int reserved = 0) = 0;
    /// The engine's store of shared parameters.
    virtual IAlgorithmShare* GetAlgorithmShare() = 0;

    /// Pushes the outputs into every input of the task that is linked to them, whatever its lock
    /// and type, and runs nothing. Gives the id of each such input's algorithm, once per input.
    virtual QList<int> UpdateRelyAlgos() = 0;
    /// The same ids, without the push.
    virtual QList<int> GetRelyAlgos() = 0;

    /// The working ROI, in image coordinates. For an algorithm with the three inputs
    /// "rely_coordinate" (a transform), "relative_roi" and "roi" (polygons), the engine derives it
    /// before each call of a library function: it is "relative_roi" mapped by "rely_coordinate". To
    /// teach it, put a polygon in image coordinates into "roi"; the next run converts that into
    /// "relative_roi" and empties it. A run through an algorithm's own plug-in does none of this.
    virtual QPolygonF GetRoiPolygon() = 0;

    /// A task's run neither runs a disabled algorithm nor feeds inputs from it. Those keep their
    /// last value, and a save stores that.
    virtual void SetExecEnabled(bool enabled) = 0;
    virtual bool IsExecEnabled() = 0;

    /// Takes the info, the enabled flag, the counters and, if `copyId`, the id of `source`, adds
    /// copies of its parameters without their properties, and binds its own plug-in unless the info
    /// names a library and a function. False only for null.
    virtual bool Copy(IDetectorAlgorithm* source, bool copyId) = 0;

    /// As Exec, but passes over disabled sources, and does nothing if the algorithm has already run
    /// this way since its task's last run ended. One without code to call counts as having run only
    /// within a run of its task.
    virtual bool ExecOnce() = 0;

    /// IAlgorithmPlugin::CallAlgoLib of the algorithm's library. False if it has none.
    virtual bool CallAlgoLib(QString text, int value) = 0;

    /// Milliseconds that the last run took, those of the sources that it had to run included.
    virtual double GetExecTime() = 0;
};
