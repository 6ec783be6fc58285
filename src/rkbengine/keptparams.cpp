#include "keptparams.h"

#include "storage/files.h"
#include "storage/jsonvalues.h"
#include "storage/layout.h"

namespace {

constexpr auto kInputName = "param_name"_key;
constexpr auto kOutputName = "out_param_name"_key;
constexpr auto kMatrixFile = "param_file_path"_key;

/// The elements of both in the order of their names. Of a name in both, that of `declared` stays.
QJsonArray Merged(const QJsonArray& kept, const QJsonArray& declared, QLatin1String nameKey) {
    QMap<QString, QJsonValue> byName;
    for (const QJsonArray& array : {kept, declared}) {
        for (const QJsonValue element : array) {
            byName.insert(element[nameKey].toString(), element);
        }
    }
    QJsonArray merged;
    std::copy(byName.cbegin(), byName.cend(), std::back_inserter(merged));
    return merged;
}

void RemoveNamed(QJsonArray& array, QLatin1String nameKey, const QString& name) {
    for (int i = array.size() - 1; i >= 0; --i) {
        if (array.at(i)[nameKey].toString() == name) {
            array.removeAt(i);
        }
    }
}

/// Makes `fileName` that of the copy, unless it is not named for `fromId`.
bool CopyMatrixFile(QString& fileName, int fromId, int toId) {
    const QString prefix = QString::number(fromId) + '_';
    const auto original = storage::ParamFile(fileName);
    if (!original || !fileName.startsWith(prefix)) {
        return true;
    }
    const QString copy = QString::number(toId) + '_' + fileName.mid(prefix.size());
    const QString target = storage::ParamFilesFolder() + '/' + copy;
    const auto content = storage::ReadWhole(*original);
    // An input without a file must not get one that a deleted solution left under the new id.
    const bool mirrored = content
                              ? storage::WriteWhole(target, *content)
                              : storage::IsMissing(*original) && storage::RemoveIfPresent(target);
    if (!mirrored) {
        return false;
    }
    fileName = copy;
    return true;
}

}  // namespace

void KeptParams::KeepParams(const QJsonObject& algorithm, bool besideDeclared) {
    m_Inputs = algorithm["paramArray"_key].toArray();
    m_Outputs = algorithm["outParamArray"_key].toArray();
    m_BesideDeclared = besideDeclared;
}

void KeptParams::AddTo(QJsonArray& inputs, QJsonArray& outputs) const {
    if (m_BesideDeclared) {
        inputs = Merged(m_Inputs, inputs, kInputName);
        outputs = Merged(m_Outputs, outputs, kOutputName);
    } else if (inputs.isEmpty()) {
        // The tuning is in the inputs, so an output that a result map made does not supersede them.
        inputs = m_Inputs;
        outputs = outputs.isEmpty() ? m_Outputs : outputs;
    }
}

void KeptParams::KeepMatrixFile(const QString& inputName, const QString& fileName,
                                const QVariant& empty) {
    m_MatrixFiles.insert(inputName, {fileName, empty.userType()});
}

std::optional<QString> KeptParams::MatrixFileOf(const RK_DETECTOR_PARAM& input) const {
    const auto file = m_MatrixFiles.find(input.name);
    if (file == m_MatrixFiles.end() || input.value.userType() != file->emptyType ||
        !input.value.value<cv::Mat>().empty()) {
        return std::nullopt;
    }
    return file->name;
}

void KeptParams::ForgetMatrixFileIfSet(const RK_DETECTOR_PARAM& input) {
    if (m_MatrixFiles.contains(input.name) && !MatrixFileOf(input)) {
        m_MatrixFiles.remove(input.name);
    }
}

void KeptParams::Forget(ParamTable::Side side, const QString& name) {
    if (side == ParamTable::Side::Inputs) {
        RemoveNamed(m_Inputs, kInputName, name);
        m_MatrixFiles.remove(name);
    } else {
        RemoveNamed(m_Outputs, kOutputName, name);
    }
}

bool KeptParams::CopyMatrixFiles(int fromSolutionId, int toSolutionId) {
    bool copied = true;
    for (MatrixFile& file : m_MatrixFiles) {
        copied &= CopyMatrixFile(file.name, fromSolutionId, toSolutionId);
    }
    for (QJsonValueRef element : m_Inputs) {
        QJsonObject input = element.toObject();
        if (QString fileName = input.value(kMatrixFile).toString(); !fileName.isEmpty()) {
            copied &= CopyMatrixFile(fileName, fromSolutionId, toSolutionId);
            input.insert(kMatrixFile, fileName);
            element = input;
        }
    }
    return copied;
}
