// Where they can be, keys are set in the order in which QJsonObject keeps them: appending is cheap.

#include <rkbengine/isolution.h>

#include "algorithm.h"
#include "storage/files.h"
#include "storage/jsonvalues.h"
#include "storage/layout.h"

// The object is appended only after every input has been written, so a failure leaves `algoArray`
// as it was. Matrix files that were written before the failure stay on disk.
bool CDetectorAlgorithm::SaveToJson(QJsonArray& algoArray) {
    QJsonArray inputs;
    QJsonArray outputs;
    for (const auto& [key, input] : m_Inputs) {
        if (!WriteInput(*input, inputs)) {
            return false;
        }
    }
    for (const auto& [key, output] : m_Outputs) {
        WriteOutput(*output, outputs);
    }
    // Has to come before the arrays are inserted below. QJsonObject takes them by value, so
    // entries added later would not reach the object.
    m_Kept.AddTo(inputs, outputs);

    QJsonObject object;
    // Capital "O" sorts before the small "b" of the next key, which is why the outputs' counter
    // comes first.
    object.insert("algo_OutParam_base_id"_key, m_Outputs.LastId());
    object.insert("algo_base_id"_key, m_Inputs.LastId());
    object.insert("algo_description"_key, m_Info.description);
    object.insert("algo_exec_enabled"_key, m_ExecEnabled);
    object.insert("algo_func_name"_key, m_Info.funcName);
    // The live id, not m_Info.id, which SetID leaves alone.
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
    // The pixels go to a file of their own and the object gets only its name. A failure here fails
    // the whole save.
    if (input.type == RK_PARAM_MAT && !WriteMatrix(input, object)) {
        return false;
    }
    // The plug-in stores a value of its own type. StoreUserValue gives no result, so trouble there
    // does not fail the save.
    if (input.type == RK_PARAM_USER) {
        StoreUserValue(input.name);
    }
    WriteParamProperties(&object, &input.property);
    array.append(object);
    return true;
}

// Stores less than WriteInput: no lock, no properties, no geometry and no matrix file. Without a
// file to write it has no failure to report.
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

/// Empty for an algorithm that belongs to no solution.
QString CDetectorAlgorithm::MatrixFilePrefix() const {
    IDetectorSolution* solution = m_Task ? m_Task->GetSolution() : nullptr;
    // Three ids make up the prefix: solution, task and algorithm. A change to any of them changes
    // which files the algorithm takes for its own.
    return solution ? storage::MatrixFilePrefix(solution->GetID(), m_Task->GetID(), m_Id)
                    : QString();
}

/// Ids can change after a load, and an empty input must not come to name another's matrix.
bool CDetectorAlgorithm::CanStillName(const QString& keptFile) const {
    const QString prefix = MatrixFilePrefix();
    // Under another prefix the name may stand only while its file is there. If the file is gone,
    // one that turns up later could hold another algorithm's matrix. WriteMatrix has already ruled
    // out an empty prefix, which every name would match.
    if (!keptFile.startsWith(prefix)) {
        return !storage::IsMissing(storage::ParamFilesFolder() + '/' + keptFile);
    }
    // Under the own prefix, the name is refused if a filled MAT input now owns that file. Say the
    // file of id 3 is kept for an empty input A: once an input B with a matrix has id 3, B's
    // matrix goes into that file, and A must not name it.
    return std::none_of(m_Inputs.begin(), m_Inputs.end(), [&](const auto& entry) {
        const RK_DETECTOR_PARAM& input = *entry.second;
        return input.type == RK_PARAM_MAT && !input.value.value<cv::Mat>().empty() &&
               storage::MatrixFileName(prefix, input.id) == keptFile;
    });
}

bool CDetectorAlgorithm::WriteMatrix(const RK_DETECTOR_PARAM& input, QJsonObject& object) {
    const QString prefix = MatrixFilePrefix();
    // Without a solution there is no name to store under, so a MAT input fails the save even when
    // it is empty.
    if (prefix.isEmpty()) {
        return false;
    }
    // A kept name belongs to a file that was absent or unreadable at the load. It is written again
    // as it was, and the file itself is neither written nor removed.
    if (const auto kept = m_Kept.MatrixFileOf(input)) {
        if (CanStillName(*kept)) {
            object.insert("param_file_path"_key, *kept);
            return true;
        }
        // For good: when the ids change back, the file may still hold the other input's matrix.
        m_Kept.ForgetMatrixFile(input.name);
    }
    const QString name = storage::MatrixFileName(prefix, input.id);
    // Stored for an empty matrix too, whose file is removed below. The next load then finds no
    // file and gives the input 0.
    object.insert("param_file_path"_key, name);

    const QString folder = storage::ParamFilesFolder();
    const QString path = folder + '/' + name;
    const auto matrix = input.value.value<cv::Mat>();
    const QByteArray content = storage::EncodeMatrix(matrix);
    // No content means that the matrix is empty or cannot be encoded. An unlinked input of the
    // second sort fails before the removal is tried, so its former file survives.
    if (content.isEmpty()) {
        // What a link feeds is only the last frame's intermediate, and is not worth a failed save.
        // The file goes, or else the next load would bring the former matrix back.
        return (matrix.empty() || IsFedByLink(input)) && storage::RemoveIfPresent(path);
    }
    if (!storage::EnsureFolder(folder) || !storage::WriteWhole(path, content)) {
        return false;
    }
    m_Kept.ForgetMatrixFileIfSet(input);
    // Registered so that DeleteFiles removes it with the task. A second save adds the same path
    // again; AddFile answers false, which does not matter here. m_Task is set, or the prefix would
    // have been empty.
    m_Task->AddFile(path);
    return true;
}

// Static, because the record is needed before the algorithm exists. A missing key gives 0 or an
// empty text, the same as the record's defaults.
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

// Gives true even if no plug-in could be bound: the stored parameters are then kept for the next
// save.
bool CDetectorAlgorithm::LoadFromJson(const QJsonObject& object) {
    // Comes first, because ReadMatrix compares file names with a prefix that contains this id.
    SetID(object["algo_id"_key].toInt());
    // `object` is not passed on, so the path and the library names must already be in m_Info, as
    // InfoFromJson yields them.
    BindPluginOfInfo();
    if (!m_DeclaredByLoad) {
        const bool declared = DeclareParams();
        // Stays false while nothing was declared, so a later load tries again. A declaration that
        // fails halfway can leave some parameters: these are read below, and the stored object is
        // kept as well.
        m_DeclaredByLoad = HasParams();
        if (!declared || !HasParams()) {
            m_Kept.KeepParams(object, HasParams());
        }
    }
    // Without parameters the matrix files stay unregistered: copies of this algorithm share them.
    if (HasParams()) {
        ReadParams(object);
    }
    // The counter is stored and not derived from the parameters present, since the one that got
    // the last id may have been deleted.
    m_Inputs.SetLastId(object["algo_base_id"_key].toInt());
    m_Outputs.SetLastId(object["algo_OutParam_base_id"_key].toInt());
    // Follows ReadParams, because the working ROI is derived from inputs.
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
    // The stored type, not the declared one, decides where the value comes from.
    if (stored.type == RK_PARAM_MAT) {
        stored.value = ReadMatrix(stored.name, object["param_file_path"_key].toString());
    } else if (stored.type == RK_PARAM_USER) {
        RestoreUserValue(stored.name, stored.value);
    } else if (const auto geometry = storage::ReadGeometry(object, stored.type)) {
        stored.value = *geometry;
    } else {
        // An ROI's image is not in the object but is the task's own, so the task must have its
        // image before its algorithms are loaded. Without a task this empty matrix serves; being a
        // named object, it lets the conditional below pass a reference without a copy.
        static const cv::Mat kNoImage;
        stored.value = storage::ReadValue(object, "param_value"_key, stored.type,
                                          m_Task ? m_Task->GetTaskInfo()->image : kNoImage);
    }
    // With `create` false, only a declared input is updated. Null means that there is none by this
    // name, and the stored properties are passed over.
    if (RK_DETECTOR_PARAM* input = AddParam(&stored, false)) {
        ReadParamProperties(&object, &input->property);
    }
}

// The stored "out_param_id" is not read: the declared output is found by name.
void CDetectorAlgorithm::ReadOutput(const QJsonObject& object) {
    RK_DETECTOR_PARAM stored;
    // A missing key must give RK_NO_ID. The plain default of 0 would count as a link to id 0.
    stored.linkTaskID = object["out_param_dest_task_id"_key].toInt(RK_NO_ID);
    stored.linkAlgoID = object["out_param_dest_algo_id"_key].toInt(RK_NO_ID);
    stored.linkParamID = object["out_param_dest_param_id"_key].toInt(RK_NO_ID);
    stored.name = object["out_param_name"_key].toString();
    stored.type = object["out_param_type"_key].toInt();
    stored.save = object["out_param_save"_key].toBool();
    stored.value = storage::ReadValue(object, "out_param_value"_key, stored.type);
    // Runs after ReadValue, so that the plug-in has the last word on the value.
    if (stored.type == RK_PARAM_USER) {
        RestoreUserValue(stored.name, stored.value);
    }
    AddOutParam(&stored, false);
}

QVariant CDetectorAlgorithm::ReadMatrix(const QString& inputName, const QString& fileName) {
    const auto path = storage::ParamFile(fileName);
    if (!path) {
        // An int does not convert to cv::Mat, so whoever asks this value for a matrix gets an
        // empty one.
        return 0;
    }
    if (!QFileInfo(*path).isFile()) {
        // An empty input from another task's export must not get what that task is taught later.
        if (fileName.startsWith(MatrixFilePrefix()) || !storage::TaskOfPixelFile(*path)) {
            // The next save can then write the same name again. Without a solution the prefix is
            // empty, and since every name starts with an empty text, the name is kept in that case
            // too.
            m_Kept.KeepMatrixFile(inputName, fileName, 0);
        }
        return 0;
    }
    // Registered before it is read, so that a file which cannot be decoded still goes with the
    // task.
    if (m_Task) {
        m_Task->AddFile(*path);
    }
    const cv::Mat matrix = storage::ReadImage(*path);
    if (matrix.empty()) {
        // Without the kept name, the next save would take this for an empty input and remove the
        // algorithm's own file, though it was only unreadable.
        m_Kept.KeepMatrixFile(inputName, fileName, QVariant::fromValue(matrix));
    }
    return QVariant::fromValue(matrix);
}

bool CDetectorAlgorithm::WriteParamProperties(QJsonObject* object, const QVariantMap* properties) {
    if (object && properties && !properties->isEmpty()) {
        storage::WriteProperties(*object, *properties);
    }
    return object != nullptr;
}

// If the object holds no properties, those that the plug-in declared stay as they are.
bool CDetectorAlgorithm::ReadParamProperties(const QJsonObject* object, QVariantMap* properties) {
    if (object && properties) {
        *properties = storage::ReadProperties(*object).value_or(*properties);
    }
    return object != nullptr;
}
