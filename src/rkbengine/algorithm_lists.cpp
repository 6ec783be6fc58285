#include <QHash>

#include "algorithm.h"
#include "storage/files.h"
#include "storage/jsonvalues.h"
#include "storage/layout.h"

namespace {

constexpr int kTextDigits = 6;

bool WriteImageUnlessEmpty(const QString& path, const cv::Mat& image) {
    return image.empty() || storage::WriteImage(path, image);
}

/// Nothing if the parameter's pixels could not be written.
std::optional<QJsonObject> ListElementOf(const RK_DETECTOR_PARAM& param) {
    QJsonObject element;
    element.insert("param_description"_key, param.description);
    element.insert("param_name"_key, param.name);
    element.insert("param_type"_key, param.type);
    storage::WriteValue(element, "param_value"_key, param.type, param.value);

    bool written = true;
    if (param.type == RK_PARAM_ROI) {
        written = WriteImageUnlessEmpty(storage::ListImageFile(param.id),
                                        param.value.value<RK_DETECTOR_ROI_DATA>().image);
    } else if (param.type == RK_PARAM_MAT) {
        const QString path = storage::ListMatrixFile(param.id);
        element.insert("param_value"_key, path);
        written = WriteImageUnlessEmpty(path, param.value.value<cv::Mat>());
    }
    return written ? std::optional(element) : std::nullopt;
}

QByteArray ListTextOf(const ParamTable& table) {
    QJsonArray list;
    for (const auto& [key, param] : table) {
        const auto element = ListElementOf(*param);
        if (!element) {
            return {};
        }
        list.append(*element);
    }
    return list.isEmpty() ? QByteArray() : QJsonDocument(list).toJson();
}

QString NumberText(double number) {
    return QString::number(number, 'g', kTextDigits);
}

QString SizeText(int width, int height) {
    return QString("[%1*%2]").arg(width).arg(height);
}

/// The values of the first item that carries any.
std::optional<QString> RoiText(const RK_DETECTOR_ROI_DATA& roi) {
    for (const auto& region : roi.regions) {
        for (const RK_DETECTOR_ROI_ITEM& item : region) {
            QStringList values;
            for (int i = 0; i < storage::RoiValueCount(item.type); ++i) {
                values.append(NumberText(item.values.value(i)));
            }
            if (!values.isEmpty()) {
                return '(' + values.join(',') + ')';
            }
        }
    }
    return std::nullopt;
}

}  // namespace

QByteArray CDetectorAlgorithm::GetParamsJson() {
    return ListTextOf(m_Inputs);
}

QByteArray CDetectorAlgorithm::GetOutParamsJson() {
    return ListTextOf(m_Outputs);
}

bool CDetectorAlgorithm::SetParamsJson(QJsonArray array) {
    ReplaceFromList(m_Inputs, array);
    return true;
}

bool CDetectorAlgorithm::SetOutParamsJson(QJsonArray array) {
    ReplaceFromList(m_Outputs, array);
    return true;
}

void CDetectorAlgorithm::ReplaceFromList(ParamTable& table, const QJsonArray& list) {
    if (list.isEmpty()) {
        return;
    }
    const bool inputs = table.GetSide() == ParamTable::Side::Inputs;
    // A list carries no ids, yet the getter named the ROI images by them.
    QHash<QString, int> formerIds;
    for (const auto& [key, param] : table) {
        formerIds.insert(param->name, param->id);
        // A list hands back an empty matrix for one that never loaded. Nobody emptied that.
        if (const auto file = inputs ? m_Kept.MatrixFileOf(*param) : std::nullopt) {
            m_Kept.KeepMatrixFile(param->name, *file, QVariant::fromValue(cv::Mat()));
        }
    }
    table.Clear();
    if (inputs) {
        table.SetLastId(0);
    }

    for (const QJsonObject& element : storage::ObjectsIn(list)) {
        RK_DETECTOR_PARAM param(element["param_name"_key].toString(),
                                element["param_type"_key].toInt());
        if (inputs) {
            param.description = element["param_description"_key].toString();
        }
        cv::Mat roiImage;
        if (param.type == RK_PARAM_ROI && formerIds.contains(param.name)) {
            roiImage = storage::ReadImage(storage::ListImageFile(formerIds[param.name]));
        }
        param.value = param.type == RK_PARAM_MAT
                          ? ReadListMatrix(element["param_value"_key].toString(), table.GetSide())
                          : storage::ReadValue(element, "param_value"_key, param.type, roiImage);
        table.Add(&param, true);
    }
}

QVariant CDetectorAlgorithm::ReadListMatrix(const QString& path, ParamTable::Side side) {
    // A file elsewhere is the operator's own and must not go with the task.
    if (const auto owned = storage::WithinParamFiles(path); owned && m_Task) {
        m_Task->AddFile(*owned);
    }
    const auto mode = side == ParamTable::Side::Inputs ? cv::IMREAD_UNCHANGED : cv::IMREAD_COLOR;
    return QVariant::fromValue(storage::ReadImage(path, mode));
}

QString CDetectorAlgorithm::ParamValueText(int type, const QVariant& value) {
    switch (type) {
        case RK_PARAM_INT:
            return QString::number(value.toInt());
        case RK_PARAM_DOUBLE:
            return NumberText(value.toDouble());
        case RK_PARAM_IMAGE: {
            const auto image = value.value<QImage>();
            return image.isNull() ? value.toString() : SizeText(image.width(), image.height());
        }
        case RK_PARAM_POINT:
            return QString("(%1,%2)").arg(value.toPoint().x()).arg(value.toPoint().y());
        case RK_PARAM_POINTF:
            return QString("(%1,%2)").arg(NumberText(value.toPointF().x()),
                                          NumberText(value.toPointF().y()));
        case RK_PARAM_ROI:
            return RoiText(value.value<RK_DETECTOR_ROI_DATA>()).value_or(value.toString());
        case RK_PARAM_MAT: {
            const auto matrix = value.value<cv::Mat>();
            return SizeText(matrix.cols, matrix.rows);
        }
        default:
            return value.toString();
    }
}
