#include "devicemgr.h"

#include "collections.h"
#include "storage/files.h"
#include "storage/jsonvalues.h"
#include "storage/layout.h"

namespace {

IDetectorDevice* WithType(IDetectorDevice* device, int* type) {
    if (device && type) {
        *type = device->GetType();
    }
    return device;
}

}  // namespace

CDetectorCameraDevice* CDetectorDeviceMgr::CreateDevice(int type) {
    if (type != RK_DEVICE_CAMERA) {
        return nullptr;
    }
    auto camera = std::make_unique<CDetectorCameraDevice>();
    camera->SetID(NextId(m_LastDeviceId));
    camera->SetDeviceSink(m_Sink);
    return m_Devices.emplace_back(std::move(camera)).get();
}

bool CDetectorDeviceMgr::DeleteDevice(int id) {
    return EraseById(m_Devices, id);
}

void CDetectorDeviceMgr::ReleaseAll() {
    DestroyInOrder(m_Devices);
}

IDetectorDevice* CDetectorDeviceMgr::GetDevice(int id, int* type) {
    return WithType(FindById(m_Devices, id), type);
}

IDetectorDevice* CDetectorDeviceMgr::GetDeviceByName(QString name, int* type) {
    const auto found = std::find_if(m_Devices.begin(), m_Devices.end(),
                                    [&](const auto& device) { return device->GetName() == name; });
    return found == m_Devices.end() ? nullptr : WithType(found->get(), type);
}

int CDetectorDeviceMgr::GetDevices(IDetectorDevice** buffer, int size) {
    return FillListing(m_Devices, buffer, size);
}

bool CDetectorDeviceMgr::SetDeviceSink(IDetectorDeviceSink* sink) {
    if (!sink) {
        return false;
    }
    m_Sink = sink;
    return true;
}

bool CDetectorDeviceMgr::Save() {
    return storage::WriteWhole(storage::DeviceListFile(), ToJson());
}

QByteArray CDetectorDeviceMgr::ToJson() const {
    QJsonArray devices;
    for (const auto& device : m_Devices) {
        if (device->GetType() == RK_DEVICE_CAMERA) {
            device->ToJson(devices);
        }
    }
    QJsonObject root;
    root.insert("device_base_id"_key, m_LastDeviceId);
    storage::WriteUnlessEmpty(root, "deviceArray"_key, devices);
    return QJsonDocument(root).toJson();
}

bool CDetectorDeviceMgr::Load() {
    const auto text = storage::ReadOrCreate(storage::DeviceListFile());
    return text && FromJson(*text);
}

bool CDetectorDeviceMgr::FromJson(const QByteArray& text) {
    const auto document = QJsonDocument::fromJson(text);
    if (!document.isObject()) {
        return text.isEmpty();
    }
    for (const QJsonObject& element : storage::ObjectsIn(document["deviceArray"_key])) {
        if (CDetectorCameraDevice* camera = CreateDevice(element["device_type"_key].toInt())) {
            camera->FromJson(element);
        }
    }
    m_LastDeviceId = document["device_base_id"_key].toInt();
    return true;
}
