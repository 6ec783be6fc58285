// The one header that a plug-in includes. A plug-in does not link against the engine.

#pragma once

#include <rkbengine/ialgorithm.h>
#include <rkbengine/ialgorithmlib.h>
#include <rkbengine/ialgorithmshare.h>
#include <rkbengine/itask.h>

/// Exports a plug-in's entry point, which stores a new object for the engine to own:
///
///     RK_PLUGIN_ENTRY void RkAlgoNewInstance(IAlgorithmPlugin** plugin) { *plugin = new Mine; }
///
/// Leaving the pointer null fails the load.
#define RK_PLUGIN_ENTRY extern "C" Q_DECL_EXPORT

/// What a plug-in file makes. The file is either a library, whose one object registers functions
/// for many algorithms, or an algorithm's own plug-in, with an object for each algorithm.
///
/// An exception that leaves one of these operations, or a registered function, is logged and taken
/// as false. The destructor must neither throw nor call the engine.
///
/// The file can be unloaded while the process lives, by a plain ReLoad too. What a plug-in hands
/// over must then be gone, or must not point into the file as a QStringLiteral does. Only a
/// parameter's name, description and QString value are copied, when an operation takes them.
///
/// A type that a plug-in is the first to put into a QVariant stays broken for good once the file is
/// unloaded. Safe are Qt's built-in types, those of rkbdefine.h, and a QList or QVector of int,
/// bool, float, double, QString or QPointF.
class IAlgorithmPlugin {
public:
    /// The engine deletes the object before it unloads the file.
    virtual ~IAlgorithmPlugin() = default;

    /// Libraries only, once: register the functions and their parameters with `lib`, which outlives
    /// this object. False fails the load.
    virtual bool Initialize(IAlgorithmLib* lib) = 0;

    /// Own plug-ins only: read the inputs and write the outputs. The result is ignored, so report
    /// failure in an output.
    virtual bool Exec(IDetectorTask* task, IDetectorAlgorithm* algorithm) = 0;

    /// An own plug-in declares the parameters here; a library may complete those that were made
    /// from its definitions. Links name outputs by id, so always declare them in the same order.
    virtual bool InitParams(IDetectorTask* task, IDetectorAlgorithm* algorithm) = 0;

    /// Store the value of the RK_PARAM_USER parameter `name`, which no file of the engine holds.
    /// The result is ignored.
    virtual bool SaveUserParam(IDetectorTask* task, IDetectorAlgorithm* algorithm,
                               const QString& name) = 0;
    /// Restore it into `value`. The result is ignored.
    virtual bool LoadUserParam(IDetectorTask* task, IDetectorAlgorithm* algorithm,
                               const QString& name, QVariant& value) = 0;

    /// Libraries only: a request from the host, whose meaning is the library's. The host gets the
    /// result.
    virtual bool CallAlgoLib(IDetectorTask* task, IDetectorAlgorithm* algorithm,
                             const QString& text, int value) = 0;
};
