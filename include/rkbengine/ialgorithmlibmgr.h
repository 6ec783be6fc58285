#pragma once

#include <QStringList>

class IAlgorithmLib;

/// Owns the algorithm libraries. The engine's start loads those in the settings group
/// "AlgoLibInfo", whose keys are names and whose values are files. None may be added or removed
/// while a task runs.
class IAlgorithmLibMgr {
public:
    virtual ~IAlgorithmLibMgr() = default;

    /// Loads a library for the life of this engine; the settings are not changed. A relative
    /// `fileName` is looked for in the application folder first. False, with nothing changed, if
    /// the name is taken, or the file does not load or initialise.
    ///
    /// Algorithms that were loaded without it have no parameters until
    /// IDetectorSolutionMgr::ReLoad.
    virtual bool AddLib(const QString& name, const QString& fileName) = 0;

    /// Destroys the library and unloads its file, so no value that lives in its code may be left
    /// anywhere. Its algorithms keep their parameters. Until a library takes the name again they do
    /// no work, and nothing reports that. Gives the number removed, 1 or 0.
    virtual int RemoveLib(const QString& name) = 0;

    /// The library, valid until it is removed, or null.
    virtual IAlgorithmLib* GetLib(const QString& name) = 0;

    /// The names, ascending.
    virtual QStringList GetLibNames() = 0;
};
