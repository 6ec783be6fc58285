#pragma once

#include <rkbengine/ialgorithmplugin.h>

#include <QLibrary>
#include <exception>
#include <memory>
#include <vector>

namespace platform {

/// Registers the shared value types with Qt from the engine's code. Qt keeps pointers into whoever
/// registers a type first, for good, so that must never be a plug-in.
void RegisterMetaTypes();

/// A plug-in file and the object that it made. No exception gets out of a call made through it.
class Plugin {
public:
    Plugin() = default;
    ~Plugin() { Unload(); }
    Q_DISABLE_COPY_MOVE(Plugin)

    /// Unloads, then loads `fileName` and has it make its object. If it makes none, the result is
    /// false and the file stays loaded.
    bool Load(const QString& fileName);

    void DestroyObject() { m_Object.reset(); }

    /// Destroys the object and lets go of the file. False if none was loaded, or if something else
    /// keeps it loaded.
    bool Unload();

    /// The loader's text for why the last Load found no file or no entry point; else empty.
    const QString& LoaderError() const { return m_LoaderError; }

    bool HasObject() const { return m_Object != nullptr; }

    /// The result of the object's `operation`; false if there is no object or it throws.
    template <typename Operation, typename... Args>
    bool Call(Operation operation, Args&&... args) {
        return m_Object &&
               Guard([&] { return (m_Object.get()->*operation)(std::forward<Args>(args)...); });
    }

    /// The result of `code`, which calls into the file; false if it throws.
    template <typename Code>
    bool Guard(Code code) const {
        try {
            return code();
        } catch (const std::exception& error) {
            LogException(error.what());
        } catch (const char* text) {
            LogException(text);
        } catch (...) {
            LogException("unknown exception");
        }
        return false;
    }

private:
    void LogException(const char* text) const;

    std::unique_ptr<QLibrary> m_File;
    std::unique_ptr<IAlgorithmPlugin> m_Object;
    QString m_LoaderError;
};

/// From Begin until its own end, keeps every plug-in file that this thread unloads mapped.
///
/// Values travel along links, so one algorithm can hold a value whose data or destructor lies in
/// another's plug-in. An owner of such values makes this its first member and calls Begin in its
/// destructor: the files then go after all else that it owns. Of nested ones, the outermost counts.
class DeferredUnload {
public:
    DeferredUnload() = default;
    ~DeferredUnload();
    Q_DISABLE_COPY_MOVE(DeferredUnload)

    void Begin();

private:
    friend class Plugin;

    std::vector<std::unique_ptr<QLibrary>> m_Files;
};

}  // namespace platform
