#pragma once

#include <QString>

class IDetectorDevice;
class IDetectorDeviceSink;

/// Owns the devices. Each lives until DeleteDevice or the end of the engine. Use it from one thread
/// at a time.
class IDetectorDeviceMgr {
public:
    virtual ~IDetectorDeviceMgr() = default;

    /// For RK_DEVICE_CAMERA, a new IDetectorCameraDevice under the next id. Null for other types.
    virtual IDetectorDevice* CreateDevice(int type) = 0;
    /// Destroys the first device with the id. False if there is none.
    virtual bool DeleteDevice(int id) = 0;

    /// The first device with the id, or null. Its type goes to `*type` unless `type` is null.
    virtual IDetectorDevice* GetDevice(int id, int* type) = 0;
    /// The same by name.
    virtual IDetectorDevice* GetDeviceByName(QString name, int* type) = 0;
    /// Lists the devices in the order of their creation and loading.
    virtual int GetDevices(IDetectorDevice** buffer, int size) = 0;

    /// Writes "config/devicemgr.json", whole or not at all. The engine's Save does not call this.
    /// False if the write fails, as it does without "config".
    virtual bool Save() = 0;
    /// Adds the stored devices to those held. The engine's start does not call this. A missing or
    /// empty file is no failure. False, with nothing changed, if the file cannot be read or does
    /// not hold a JSON object.
    virtual bool Load() = 0;

    /// Sets the sink for the devices that are created or loaded from now on, so call it first. The
    /// sink must outlive them. False, with nothing changed, for null.
    virtual bool SetDeviceSink(IDetectorDeviceSink* sink) = 0;
};
