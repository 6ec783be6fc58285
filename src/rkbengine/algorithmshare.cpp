#include "algorithmshare.h"

#include <algorithm>

#include "ownedtext.h"
#include "storage/files.h"
#include "storage/jsonvalues.h"
#include "storage/layout.h"

namespace {

auto PositionOfName(const CAlgorithmShare::Group& group, const QString& name) {
    return std::find_if(group.begin(), group.end(),
                        [&](const auto& param) { return param->name == name; });
}

bool WriteRoiImage(int groupId, const RK_DETECTOR_PARAM& param) {
    const cv::Mat image = param.value.value<RK_DETECTOR_ROI_DATA>().image;
    return storage::EnsureFolder(storage::ImagesFolder()) &&
           (image.empty() ||
            storage::WriteImage(storage::SharedImageFile(groupId, param.name), image));
}

}  // namespace

RK_DETECTOR_PARAM* CAlgorithmShare::AddParam(RK_DETECTOR_PARAM* param, int groupId) {
    if (!param) {
        return nullptr;
    }
    auto record = std::make_unique<RK_DETECTOR_PARAM>(param->name, param->type, param->value);
    MakeOwned(*record);
    return m_Groups[groupId].emplace_back(std::move(record)).get();
}

bool CAlgorithmShare::DeleteParam(QString name, int groupId) {
    if (!GetParam(name, groupId)) {
        return false;
    }
    Group& group = m_Groups.at(groupId);
    group.erase(PositionOfName(group, name));
    if (group.empty()) {
        m_Groups.erase(groupId);
    }
    return true;
}

RK_DETECTOR_PARAM* CAlgorithmShare::GetParam(QString name, int groupId) {
    const auto group = m_Groups.find(groupId);
    if (group == m_Groups.end()) {
        return nullptr;
    }
    const auto found = PositionOfName(group->second, name);
    return found == group->second.end() ? nullptr : found->get();
}

QStringList CAlgorithmShare::GetGroupIDs() {
    QStringList ids;
    for (const auto& [id, group] : m_Groups) {
        ids.append(QString::number(id));
    }
    return ids;
}

QStringList CAlgorithmShare::GetParamNames(int groupId) {
    QStringList names;
    if (const auto group = m_Groups.find(groupId); group != m_Groups.end()) {
        for (const auto& param : group->second) {
            names.append(param->name);
        }
    }
    return names;
}

bool CAlgorithmShare::Save() {
    QJsonArray groups;
    for (const auto& [id, group] : m_Groups) {
        if (!WriteGroupJson(groups, id, group)) {
            return false;
        }
    }
    return storage::WriteWhole(storage::SharedParamsFile(), QJsonDocument(groups).toJson());
}

bool CAlgorithmShare::WriteGroupJson(QJsonArray& array, int groupId, const Group& group) {
    QJsonArray params;
    for (const auto& param : group) {
        if (param->type == RK_PARAM_ROI && !WriteRoiImage(groupId, *param)) {
            return false;
        }
        QJsonObject element;
        storage::WriteParamFields(element, *param);
        storage::WriteValue(element, "param_value"_key, param->type, param->value);
        params.append(element);
    }
    QJsonObject object;
    object.insert("group_id"_key, groupId);
    storage::WriteUnlessEmpty(object, "paramArray"_key, params);
    array.append(object);
    return true;
}

bool CAlgorithmShare::Load() {
    const QString path = storage::SharedParamsFile();
    QString reason;
    const auto content = storage::ReadOrCreate(path, &reason);
    if (!content) {
        qWarning("load algorithmshare: %s fail (%s)", qPrintable(path), qPrintable(reason));
        return false;
    }
    const auto document = QJsonDocument::fromJson(*content);
    for (const QJsonObject& group : storage::ObjectsIn(document.array())) {
        ReadGroupJson(group);
    }
    return document.isArray() || content->isEmpty();
}

bool CAlgorithmShare::ReadGroupJson(const QJsonObject& object) {
    const int groupId = object["group_id"_key].toInt();
    for (const QJsonObject& element : storage::ObjectsIn(object["paramArray"_key])) {
        auto param = std::make_unique<RK_DETECTOR_PARAM>(storage::ReadParamFields(element));
        cv::Mat roiImage;
        if (param->type == RK_PARAM_ROI) {
            roiImage = storage::ReadImage(storage::SharedImageFile(groupId, param->name),
                                          cv::IMREAD_COLOR);
        }
        param->value = storage::ReadValue(element, "param_value"_key, param->type, roiImage);
        m_Groups[groupId].push_back(std::move(param));
    }
    return true;
}

bool CAlgorithmShare::SetSource(IShareSource* source) {
    if (!source) {
        return false;
    }
    m_Source = source;
    return true;
}

IShareSourceItem* CAlgorithmShare::SourceItem(int id) const {
    return m_Source ? m_Source->GetItem(id) : nullptr;
}

bool CAlgorithmShare::GetSourceChar(int id, void* key, QString& text, int arg) {
    IShareSourceItem* item = SourceItem(id);
    if (!item) {
        return false;
    }
    text = QChar::fromLatin1(item->GetChar(key, arg));
    return true;
}

bool CAlgorithmShare::GetSourceText(int id, void* key, QString& text, void* arg) {
    IShareSourceItem* item = SourceItem(id);
    if (!item) {
        return false;
    }
    text = item->GetText(key, arg);
    return true;
}
