#include "algorithm.h"
#include "collections.h"
#include "ownedtext.h"
#include "platform/paths.h"
#include "storage/layout.h"

bool CDetectorAlgorithm::LoadAlgoLib(QString path) {
    // Made absolute, so that the system's loader does not search for another file of that name.
    const QString file = platform::WithLibrarySuffix(path);
    const QString asGiven = QDir::current().absoluteFilePath(file);
    const QString inAppFolder = storage::AlgorithmLibFolder() + '/' + file.section('/', -1);

    m_Plugin.Unload();
    for (const QString& candidate : {asGiven, inAppFolder}) {
        if (QFile::exists(candidate)) {
            return m_Plugin.Load(candidate);
        }
    }
    return false;
}

bool CDetectorAlgorithm::BindPluginOfInfo() {
    const QString& path = m_Info.path;
    return LoadAlgoLib(path.isEmpty() ? m_Info.name : path.left(path.lastIndexOf('.')));
}

bool CDetectorAlgorithm::UnloadAlgoLib() {
    m_Inputs.Clear();
    m_Outputs.Clear();
    return m_Plugin.Unload();
}

IAlgorithmLib* CDetectorAlgorithm::Library() const {
    return m_LibMgr ? m_LibMgr->GetLib(m_Info.libName) : nullptr;
}

bool CDetectorAlgorithm::InitParams() {
    if (!m_Task) {
        return false;
    }
    for (ParamTable* table : {&m_Inputs, &m_Outputs}) {
        table->SetLastId(0);
        table->Clear();
    }
    const bool declared = DeclareParams();
    // Without its code an algorithm declares nothing, and its tuning still has to be kept.
    if (declared && HasParams()) {
        m_Kept = {};
    }
    return declared;
}

bool CDetectorAlgorithm::DeclareParams() {
    bool declared = true;
    if (m_Plugin.HasObject()) {
        declared = m_Plugin.Call(&IAlgorithmPlugin::InitParams, m_Task, this);
    } else if (IAlgorithmLib* library = Library()) {
        declared = library->InitParams(m_Task, this);
    }
    // A library has no other way to describe a parameter than to write into its record.
    for (const ParamTable* table : {&m_Inputs, &m_Outputs}) {
        for (const auto& [key, param] : *table) {
            MakeOwned(*param);
        }
    }
    return declared;
}

bool CDetectorAlgorithm::Copy(IDetectorAlgorithm* source, bool copyId) {
    if (!source) {
        return false;
    }
    if (copyId) {
        SetID(source->GetID());
    }
    if (!SetAlgorithmInfo(source->GetAlgorithmInfo())) {
        return false;
    }
    m_ExecEnabled = source->IsExecEnabled();

    for (const RK_DETECTOR_PARAM* input : ListOf(source, &IDetectorAlgorithm::GetParams)) {
        m_Inputs.AddCopy(*input);
        qWarning() << "copy lock state :" << input->lock;
    }
    for (const RK_DETECTOR_PARAM* output : ListOf(source, &IDetectorAlgorithm::GetOutParams)) {
        m_Outputs.AddCopy(*output);
    }
    m_Inputs.SetLastId(source->GetParamBaseID());
    m_Outputs.SetLastId(source->GetOutParamBaseID());
    if (const auto* original = dynamic_cast<const CDetectorAlgorithm*>(source)) {
        m_Kept = original->m_Kept;
        if (MatrixFilePrefix() != original->MatrixFilePrefix()) {
            m_Kept.ForgetMatrixFiles();  // Or else teaching the original would teach the copy.
        }
    }

    if (m_Info.libName.isEmpty() || m_Info.funcName.isEmpty()) {
        BindPluginOfInfo();
    }
    return true;
}

bool CDetectorAlgorithm::CallAlgoLib(QString text, int value) {
    IAlgorithmLib* library = Library();
    return library && library->CallAlgoLib(m_Task, this, std::move(text), value);
}

std::vector<RK_DETECTOR_PARAM*> CDetectorAlgorithm::UserInputs(int id) const {
    std::vector<RK_DETECTOR_PARAM*> inputs;
    if (!m_Plugin.HasObject()) {
        return inputs;
    }
    const RK_DETECTOR_PARAM* chosen = m_Inputs.Find(id);
    for (const auto& [key, input] : m_Inputs) {
        if (input->type == RK_PARAM_USER && (id == kAllUserParams || input.get() == chosen)) {
            inputs.push_back(input.get());
        }
    }
    return inputs;
}

void CDetectorAlgorithm::SaveUserParam(int id) {
    for (const RK_DETECTOR_PARAM* input : UserInputs(id)) {
        StoreUserValue(input->name);
    }
}

void CDetectorAlgorithm::LoadUserParam(int id) {
    for (RK_DETECTOR_PARAM* input : UserInputs(id)) {
        RestoreUserValue(input->name, input->value);
    }
}

void CDetectorAlgorithm::ClearUserParam(int id) {
    for (RK_DETECTOR_PARAM* input : UserInputs(id)) {
        input->value.clear();
    }
}

void CDetectorAlgorithm::StoreUserValue(const QString& name) {
    if (m_Plugin.HasObject()) {
        m_Plugin.Call(&IAlgorithmPlugin::SaveUserParam, m_Task, this, name);
    } else if (IAlgorithmLib* library = Library()) {
        library->SaveUserParam(m_Task, this, name);
    }
}

void CDetectorAlgorithm::RestoreUserValue(const QString& name, QVariant& value) {
    if (m_Plugin.HasObject()) {
        m_Plugin.Call(&IAlgorithmPlugin::LoadUserParam, m_Task, this, name, value);
    } else if (IAlgorithmLib* library = Library()) {
        library->LoadUserParam(m_Task, this, name, value);
    }
    MakeOwned(value);
}
