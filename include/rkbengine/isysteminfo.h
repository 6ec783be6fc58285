#pragma once

#include <QStringList>
#include <QVariant>

/// The settings in "systemInfo.ini". Unlike the engine's other files, that lies in the directory
/// which was current when the engine started.
///
/// Use it from one thread at a time. The current group is shared with the engine, so leave a group
/// before anything else is called. To remove a key, use a QSettings of your own on the same file,
/// with the codec "UTF-8".
class IDetectorSystemInfo {
public:
    virtual ~IDetectorSystemInfo() = default;

    /// The value reaches the file from Qt's event loop, or at the latest when the engine is
    /// deleted. That loop may run on another thread. A failure to write the value is not reported.
    virtual void SetValue(const QString& key, const QVariant& value) = 0;
    /// A value that was read from the file comes back as text.
    virtual QVariant GetValue(const QString& key, const QVariant& defaultValue) = 0;

    /// Takes later keys as relative to `prefix`. Groups nest.
    virtual void BeginGroup(const QString& prefix) = 0;
    /// Leaves the innermost group.
    virtual void EndGroup() = 0;
    /// The keys of the current group, and those of its subgroups as "subgroup/key".
    virtual QStringList GetAllKeys() = 0;
};
