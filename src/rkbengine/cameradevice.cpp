#include "cameradevice.h"

#include "storage/jsonvalues.h"

bool CDetectorCameraDevice::SetID(int id) {
    m_Id = id;
    return true;
}

bool CDetectorCameraDevice::SetType(int type) {
    m_Type = type;
    return true;
}

bool CDetectorCameraDevice::SetName(QString name) {
    m_Name = std::move(name);
    return true;
}

bool CDetectorCameraDevice::SetDescription(QString description) {
    m_Description = std::move(description);
    return true;
}

void CDetectorCameraDevice::SetProperty(const QString& key, const QVariant& value) {
    m_Properties.insert(key, value);
}

bool CDetectorCameraDevice::RemoveProperty(const QString& key) {
    m_Properties.remove(key);
    return true;
}

bool CDetectorCameraDevice::SetDeviceSink(IDetectorDeviceSink* sink) {
    if (!sink) {
        return false;
    }
    m_Sink = sink;
    return true;
}

void CDetectorCameraDevice::GrabImage(void* context, ImageCallback callback) {
    SetImageCallback(context, callback);
    if (m_Sink) {
        m_Sink->GrabImage({m_Name});
    }
}

bool CDetectorCameraDevice::OnImage(cv::Mat& image, int arg) {
    const std::lock_guard lock(m_DeliveryLock);
    // Disarmed before the call, so that a request made during it waits for the next frame.
    const Request request = ExchangeRequest({});
    if (!request.callback) {
        return false;
    }
    QImage converted = EngineBase::convMat2QImage(image);
    request.callback(request.context, &converted, arg);
    return true;
}

void CDetectorCameraDevice::SetImageCallback(void* context, ImageCallback callback) {
    ExchangeRequest({context, callback});
}

void CDetectorCameraDevice::ClearImageCallback() {
    ExchangeRequest({});
}

CDetectorCameraDevice::Request CDetectorCameraDevice::ExchangeRequest(Request request) {
    const std::lock_guard lock(m_RequestLock);
    return std::exchange(m_Request, request);
}

bool CDetectorCameraDevice::ToJson(QJsonArray& array) const {
    QJsonObject object;
    object.insert("device_description"_key, m_Description);
    object.insert("device_id"_key, m_Id);
    object.insert("device_name"_key, m_Name);
    object.insert("device_type"_key, m_Type);
    array.append(object);
    return true;
}

bool CDetectorCameraDevice::FromJson(const QJsonObject& object) {
    m_Description = object["device_description"_key].toString();
    m_Id = object["device_id"_key].toInt();
    m_Name = object["device_name"_key].toString();
    m_Type = object["device_type"_key].toInt();
    return true;
}
