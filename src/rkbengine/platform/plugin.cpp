#include "platform/plugin.h"

#include <mutex>

#include "platform/system.h"

namespace platform {
namespace {

using EntryPoint = void (*)(IAlgorithmPlugin**);

thread_local DeferredUnload* t_Deferral = nullptr;

/// Qt registers a container type unasked, wherever a variant first takes one.
template <typename... Elements>
void RegisterListsOf() {
    (qRegisterMetaType<QList<Elements>>(), ...);
    (qRegisterMetaType<QVector<Elements>>(), ...);
}

}  // namespace

void RegisterMetaTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Qt's pointers will lead into the engine instead, so the engine has to stay.
        PinEngineModule();
        qRegisterMetaType<RK_DETECTOR_ROI_DATA>();
        qRegisterMetaType<cv::Mat>();
        qRegisterMetaType<RK_DETECTOR_TASK_OUT_PARAM>();
        RegisterListsOf<RK_DETECTOR_TASK_OUT_PARAM, int, bool, float, double, QString, QPointF>();
    });
}

bool Plugin::Load(const QString& fileName) {
    Unload();
    RegisterMetaTypes();

    auto file = std::make_unique<QLibrary>(fileName);
    if (!file->load()) {
        m_LoaderError = file->errorString();
        return false;
    }
    m_File = std::move(file);

    const auto entry = reinterpret_cast<EntryPoint>(m_File->resolve("RkAlgoNewInstance"));
    m_LoaderError = entry ? QString() : m_File->errorString();
    IAlgorithmPlugin* object = nullptr;
    const bool returned = entry && Guard([&] {
                              entry(&object);
                              return true;
                          });
    m_Object.reset(object);
    if (!returned) {
        DestroyObject();
    }
    return HasObject();
}

bool Plugin::Unload() {
    DestroyObject();
    std::unique_ptr<QLibrary> file = std::move(m_File);
    if (!file) {
        return false;
    }
    if (t_Deferral) {
        t_Deferral->m_Files.push_back(std::move(file));
        return true;
    }
    return file->unload();
}

void Plugin::LogException(const char* text) const {
    const QString fileName = m_File ? m_File->fileName() : QString();
    qWarning("exception in plug-in %s: %s", qPrintable(fileName), text);
}

void DeferredUnload::Begin() {
    if (!t_Deferral) {
        t_Deferral = this;
    }
}

DeferredUnload::~DeferredUnload() {
    if (t_Deferral == this) {
        t_Deferral = nullptr;
    }
    for (const auto& file : m_Files) {
        file->unload();
    }
}

}  // namespace platform
