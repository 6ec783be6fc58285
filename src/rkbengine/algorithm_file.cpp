// Where they can be, keys are set in the order in which QJsonObject keeps them: appending is cheap.

#include <rkbengine/isolution.h>

#include "algorithm.h"
#include "storage/files.h"
#include "storage/jsonvalues.h"
#include "storage/layout.h"

namespace {

/// The elements of `stored` that name no parameter of `table`.
QJsonArray NotIn(const ParamTable& table, const QJsonArray& stored, QLatin1String nameKey) {
    QJsonArray remaining;
    for (const QJsonValue element : stored) {
        if (!table.Find(element[nameKey].toString())) {
            remaining.append(element);
        }
    }
    return remaining;
}

}  // namespace

bool CDetectorAlgorithm::SaveToJson(QJsonArray& algoArray) {
    // The tuning is in the inputs, so an output that a result map created does not supersede them.
    QJsonArray inputs;
    QJsonArray outputs;
    if (m_Inputs.empty() || m_Undeclared.besideDeclared) {
        inputs = NotIn(m_Inputs, m_Undeclared.inputs, "param_name"_key);
    }
    if (!HasParams() || m_Undeclared.besideDeclared) {
        outputs = NotIn(m_Outputs, m_Undeclared.outputs, "out_param_name"_key);
    }
    for (const auto& [key, input] : m_Inputs) {
        if (!WriteInput(*input, inputs)) {
            return false;
        }
    }
    for (const auto& [key, output] : m_Outputs) {
        WriteOutput(*output, outputs);
    }

    QJsonObject object;
    object.insert("algo_OutParam_base_id"_key, m_Outputs.LastId());
    object.insert("algo_base_id"_key, m_Inputs.LastId());
    object.insert("algo_description"_key, m_Info.description);
    object.insert("algo_exec_enabled"_key, m_ExecEnabled);
    object.insert("algo_func_name"_key, m_Info.funcName);
    object.insert("algo_id"_key, m_Id);
    object.insert("algo_lib_name"_key, m_Info.libName);
    object.insert("algo_name"_key, m_Info.name);
    object.insert("algo_path"_key, m_Info.path);
    object.insert("algo_roi_id"_key, m_Info.roiID);
    storage::WriteUnlessEmpty(object, "outParamArray"_key, outputs);
    storage::WriteUnlessEmpty(object, "paramArray"_key, inputs);
    algoArray.append(object);
    return true;
}

bool CDetectorAlgorithm::WriteInput(const RK_DETECTOR_PARAM& input, QJsonArray& array) {
    QJsonObject object;
    storage::WriteParamFields(object, input);
    object.insert("param_lock"_key, input.lock);
    storage::WriteValue(object, "param_value"_key, input.type, input.value);
    storage::WriteGeometry(object, input.type, input.value);
    if (input.type == RK_PARAM_MAT && !WriteMatrix(input, object)) {
        return false;
    }
    if (input.type == RK_PARAM_USER) {
        StoreUserValue(input.name);
    }
    WriteParamProperties(&object, &input.property);
    array.append(object);
    return true;
}

void CDetectorAlgorithm::WriteOutput(const RK_DETECTOR_PARAM& output, QJsonArray& array) {
    QJsonObject object;
    object.insert("out_param_description"_key, output.description);
    object.insert("out_param_dest_algo_id"_key, output.linkAlgoID);
    object.insert("out_param_dest_param_id"_key, output.linkParamID);
    object.insert("out_param_dest_task_id"_key, output.linkTaskID);
    object.insert("out_param_id"_key, output.id);
    object.insert("out_param_name"_key, output.name);
    object.insert("out_param_save"_key, output.save);
    object.insert("out_param_type"_key, output.type);
    storage::WriteValue(object, "out_param_value"_key, output.type, output.value);
    if (output.type == RK_PARAM_USER) {
        StoreUserValue(output.name);
    }
    array.append(object);
}

bool CDetectorAlgorithm::WriteMatrix(const RK_DETECTOR_PARAM& input, QJsonObject& object) {
    IDetectorSolution* solution = m_Task ? m_Task->GetSolution() : nullptr;
    if (!solution) {
        return false;
    }
    const auto matrix = input.value.value<cv::Mat>();
    if (matrix.empty() && m_UnreadMatrixFiles.contains(input.name)) {
        // Nobody emptied it, and its file may only have been locked.
        object.insert("param_file_path"_key, m_UnreadMatrixFiles[input.name]);
        return true;
    }
    const QString name =
        storage::MatrixFileName(solution->GetID(), m_Task->GetID(), m_Id, input.id);
    object.insert("param_file_path"_key, name);

    const QString folder = storage::ParamFilesFolder();
    const QString path = folder + '/' + name;
    if (matrix.empty()) {
        // Or else the next load would bring the former matrix back.
        return storage::RemoveIfPresent(path);
    }
    if (!storage::EnsureFolder(folder) || !storage::WriteImage(path, matrix)) {
        return false;
    }
    m_UnreadMatrixFiles.remove(input.name);
    m_Task->AddFile(path);
    return true;
}

RK_DETECTOR_ALGORITHM_INFO CDetectorAlgorithm::InfoFromJson(const QJsonObject& object) {
    RK_DETECTOR_ALGORITHM_INFO info;
    info.id = object["algo_id"_key].toInt();
    info.name = object["algo_name"_key].toString();
    info.description = object["algo_description"_key].toString();
    info.path = object["algo_path"_key].toString();
    info.libName = object["algo_lib_name"_key].toString();
    info.funcName = object["algo_func_name"_key].toString();
    info.roiID = object["algo_roi_id"_key].toInt();
    return info;
}

bool CDetectorAlgorithm::LoadFromJson(const QJsonObject& object) {
    m_Id = object["algo_id"_key].toInt();
    BindPluginOfInfo();
    if (!m_DeclaredByLoad) {
        const bool declared = DeclareParams();
        m_DeclaredByLoad = HasParams();
        if (!declared || !HasParams()) {
            m_Undeclared = {object["paramArray"_key].toArray(),
                            object["outParamArray"_key].toArray(), HasParams()};
        }
    }
    // Without parameters the matrix files stay unregistered: copies of this algorithm share them.
    if (HasParams()) {
        ReadParams(object);
    }
    m_Inputs.SetLastId(object["algo_base_id"_key].toInt());
    m_Outputs.SetLastId(object["algo_OutParam_base_id"_key].toInt());
    RestoreWorkingRoi();
    return true;
}

void CDetectorAlgorithm::ReadParams(const QJsonObject& object) {
    for (const QJsonObject& input : storage::ObjectsIn(object["paramArray"_key])) {
        ReadInput(input);
    }
    for (const QJsonObject& output : storage::ObjectsIn(object["outParamArray"_key])) {
        ReadOutput(output);
    }
}

void CDetectorAlgorithm::ReadInput(const QJsonObject& object) {
    RK_DETECTOR_PARAM stored = storage::ReadParamFields(object);
    stored.lock = object["param_lock"_key].toBool();
    if (stored.type == RK_PARAM_MAT) {
        stored.value = ReadMatrix(stored.name, object["param_file_path"_key].toString());
    } else if (stored.type == RK_PARAM_USER) {
        RestoreUserValue(stored.name, stored.value);
    } else if (const auto geometry = storage::ReadGeometry(object, stored.type)) {
        stored.value = *geometry;
    } else {
        stored.value = storage::ReadValue(object, "param_value"_key, stored.type,
                                          m_Task ? m_Task->GetTaskInfo()->image : cv::Mat());
    }
    if (RK_DETECTOR_PARAM* input = AddParam(&stored, false)) {
        ReadParamProperties(&object, &input->property);
    }
}

void CDetectorAlgorithm::ReadOutput(const QJsonObject& object) {
    RK_DETECTOR_PARAM stored;
    stored.linkTaskID = object["out_param_dest_task_id"_key].toInt(RK_NO_ID);
    stored.linkAlgoID = object["out_param_dest_algo_id"_key].toInt(RK_NO_ID);
    stored.linkParamID = object["out_param_dest_param_id"_key].toInt(RK_NO_ID);
    stored.name = object["out_param_name"_key].toString();
    stored.type = object["out_param_type"_key].toInt();
    stored.save = object["out_param_save"_key].toBool();
    stored.value = storage::ReadValue(object, "out_param_value"_key, stored.type);
    if (stored.type == RK_PARAM_USER) {
        RestoreUserValue(stored.name, stored.value);
    }
    AddOutParam(&stored, false);
}

QVariant CDetectorAlgorithm::ReadMatrix(const QString& inputName, const QString& fileName) {
    const auto path = storage::ParamFile(fileName);
    if (!path || !QFileInfo(*path).isFile()) {
        return 0;
    }
    if (m_Task) {
        m_Task->AddFile(*path);
    }
    const cv::Mat matrix = storage::ReadImage(*path);
    if (matrix.empty()) {
        m_UnreadMatrixFiles.insert(inputName, fileName);
    }
    return QVariant::fromValue(matrix);
}

bool CDetectorAlgorithm::WriteParamProperties(QJsonObject* object, const QVariantMap* properties) {
    if (object && properties && !properties->isEmpty()) {
        storage::WriteProperties(*object, *properties);
    }
    return object != nullptr;
}

bool CDetectorAlgorithm::ReadParamProperties(const QJsonObject* object, QVariantMap* properties) {
    if (object && properties) {
        *properties = storage::ReadProperties(*object).value_or(*properties);
    }
    return object != nullptr;
}
