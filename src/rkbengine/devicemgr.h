#pragma once

#include <rkbengine/idevicemgr.h>

#include <memory>
#include <vector>

#include "cameradevice.h"

class CDetectorDeviceMgr : public IDetectorDeviceMgr {
public:
    CDetectorDeviceMgr() = default;
    ~CDetectorDeviceMgr() override { ReleaseAll(); }
    Q_DISABLE_COPY_MOVE(CDetectorDeviceMgr)

    CDetectorCameraDevice* CreateDevice(int type) override;
    bool DeleteDevice(int id) override;
    IDetectorDevice* GetDevice(int id, int* type) override;
    IDetectorDevice* GetDeviceByName(QString name, int* type) override;
    int GetDevices(IDetectorDevice** buffer, int size) override;
    bool Save() override;
    bool Load() override;
    bool SetDeviceSink(IDetectorDeviceSink* sink) override;

    virtual bool Initialize() { return true; }

    /// The text of the device file.
    QByteArray ToJson() const;
    bool FromJson(const QByteArray& text);
    void ReleaseAll();

private:
    int m_LastDeviceId = 0;
    std::vector<std::unique_ptr<CDetectorCameraDevice>> m_Devices;
    IDetectorDeviceSink* m_Sink = nullptr;
};
