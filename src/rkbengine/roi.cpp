#include "roi.h"

#include "storage/jsonvalues.h"

bool CDetectorROI::SetROIInfo(const RK_DETECTOR_ROI_INFO* info) {
    if (!info) {
        return false;
    }
    m_Info = *info;
    return true;
}

bool CDetectorROI::SetTask(IDetectorTask* task) {
    if (!task) {
        return false;
    }
    m_Task = task;
    return true;
}

bool CDetectorROI::Copy(IDetectorROI* source) {
    if (!source) {
        return false;
    }
    m_Id = source->GetID();
    return SetROIInfo(source->GetROIInfo());
}

bool CDetectorROI::ToJson(QJsonArray& array) const {
    QJsonObject object;
    object.insert("roi_base_id"_key, m_LastRecordId);
    object.insert("roi_description"_key, m_Info.description);
    object.insert("roi_id"_key, m_Id);
    object.insert("roi_name"_key, m_Info.name);
    object.insert("roi_rgb"_key, m_Info.rgb);
    array.append(object);
    return true;
}

bool CDetectorROI::FromJson(const QJsonObject& object) {
    m_LastRecordId = object["roi_base_id"_key].toInt();
    m_Info.description = object["roi_description"_key].toString();
    m_Id = object["roi_id"_key].toInt();
    m_Info.name = object["roi_name"_key].toString();
    m_Info.rgb = object["roi_rgb"_key].toInt();
    return true;
}
