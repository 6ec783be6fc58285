#pragma once

#include <rkbengine/rkbdefine.h>

class IDetectorAlgorithm;
class IDetectorTask;

/// A library's function: it reads the inputs of `algorithm` and writes its outputs. Tasks that run
/// at once call it at once. A run ignores the result.
using AlgoFunc = bool (*)(IDetectorTask* task, IDetectorAlgorithm* algorithm);

/// A loaded plug-in file that serves many algorithms by function name. Nothing may be registered
/// while a task runs.
class IAlgorithmLib {
public:
    virtual ~IAlgorithmLib() = default;

    /// Adds the parameters that are defined for the algorithm's function, then gives the result of
    /// IAlgorithmPlugin::InitParams. False, with nothing done, if the function defines none.
    virtual bool InitParams(IDetectorTask* task, IDetectorAlgorithm* algorithm) = 0;

    /// These two pass the call on to the library's IAlgorithmPlugin.
    virtual void LoadUserParam(IDetectorTask* task, IDetectorAlgorithm* algorithm,
                               const QString& name, QVariant& value) = 0;
    virtual void SaveUserParam(IDetectorTask* task, IDetectorAlgorithm* algorithm,
                               const QString& name) = 0;

    /// Registers a function, or replaces that of the name and keeps its definitions. False for
    /// null.
    virtual bool RegistFunc(const QString& funcName, AlgoFunc func) = 0;
    /// Appends a parameter to a function's. Their order decides their ids, which stored links use,
    /// so add new ones last. False if the function is not registered.
    virtual bool RegistParam(const QString& funcName, RK_DETECTOR_PARAM_DEF def) = 0;

    /// The function's result. False if it is not registered or throws.
    virtual bool Exec(const QString& funcName, IDetectorTask* task,
                      IDetectorAlgorithm* algorithm) = 0;

    /// The registered names, ascending.
    virtual QStringList GetFuncNames() = 0;
    /// The function's definitions in the order of registration. Empty for an unknown name.
    virtual QList<RK_DETECTOR_PARAM_DEF> GetFuncParams(const QString& funcName) = 0;

    /// The result of the library's IAlgorithmPlugin::CallAlgoLib.
    virtual bool CallAlgoLib(IDetectorTask* task, IDetectorAlgorithm* algorithm, QString text,
                             int value) = 0;
};
