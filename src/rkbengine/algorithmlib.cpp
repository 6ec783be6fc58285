#include "algorithmlib.h"

#include "platform/paths.h"

bool CAlgorithmLib::Load(const QString& fileName) {
    Unload();
    return m_Plugin.Load(platform::LocateLibrary(fileName)) &&
           m_Plugin.Call(&IAlgorithmPlugin::Initialize, this);
}

QString CAlgorithmLib::LoadError() const {
    const QString& error = m_Plugin.LoaderError();
    return error.isEmpty() ? "the plug-in did not initialise" : error;
}

void CAlgorithmLib::Unload() {
    m_Plugin.DestroyObject();
    // Names and default values may live in the file, so they go before it does.
    m_Functions.clear();
    m_Plugin.Unload();
}

bool CAlgorithmLib::RegistFunc(const QString& funcName, AlgoFunc func) {
    if (!func) {
        return false;
    }
    m_Functions[funcName].run = func;
    return true;
}

bool CAlgorithmLib::RegistParam(const QString& funcName, RK_DETECTOR_PARAM_DEF def) {
    const auto function = m_Functions.find(funcName);
    if (function == m_Functions.end()) {
        return false;
    }
    function->params.append(def);
    return true;
}

QList<RK_DETECTOR_PARAM_DEF> CAlgorithmLib::GetFuncParams(const QString& funcName) {
    return m_Functions.value(funcName).params;
}

bool CAlgorithmLib::InitParams(IDetectorTask* task, IDetectorAlgorithm* algorithm) {
    if (!m_Plugin.HasObject() || !algorithm) {
        return false;
    }
    const auto definitions = GetFuncParams(algorithm->GetAlgorithmInfo()->funcName);
    if (definitions.isEmpty()) {
        return false;
    }
    for (const RK_DETECTOR_PARAM_DEF& definition : definitions) {
        const RK_DETECTOR_PARAM param(definition.name, definition.type, definition.defaultValue);
        if (definition.kind == RK_KIND_INPUT) {
            algorithm->AddParam(&param, true);
        } else {
            algorithm->AddOutParam(&param, true);
        }
    }
    return m_Plugin.Call(&IAlgorithmPlugin::InitParams, task, algorithm);
}

bool CAlgorithmLib::Exec(const QString& funcName, IDetectorTask* task,
                         IDetectorAlgorithm* algorithm) {
    const auto function = m_Functions.constFind(funcName);
    return function != m_Functions.constEnd() &&
           m_Plugin.Guard([&] { return function->run(task, algorithm); });
}

void CAlgorithmLib::LoadUserParam(IDetectorTask* task, IDetectorAlgorithm* algorithm,
                                  const QString& name, QVariant& value) {
    m_Plugin.Call(&IAlgorithmPlugin::LoadUserParam, task, algorithm, name, value);
}

void CAlgorithmLib::SaveUserParam(IDetectorTask* task, IDetectorAlgorithm* algorithm,
                                  const QString& name) {
    m_Plugin.Call(&IAlgorithmPlugin::SaveUserParam, task, algorithm, name);
}

bool CAlgorithmLib::CallAlgoLib(IDetectorTask* task, IDetectorAlgorithm* algorithm, QString text,
                                int value) {
    return m_Plugin.Call(&IAlgorithmPlugin::CallAlgoLib, task, algorithm, text, value);
}
