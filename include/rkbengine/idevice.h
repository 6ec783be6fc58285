#pragma once

#include <rkbengine/rkbdefine.h>

/// Receives a camera's frame. `image` exists only during the call, so copy it to keep it; it is a
/// null image if the frame could not be converted.
using ImageCallback = void (*)(void* context, QImage* image, int arg);

/// A device as the device list stores it. The setters always give true.
class IDetectorDevice {
public:
    virtual ~IDetectorDevice() = default;

    /// The manager gives the id at creation. Nothing keeps it unique.
    virtual bool SetID(int id) = 0;
    virtual int GetID() = 0;
    /// Only a device of type RK_DEVICE_CAMERA is stored.
    virtual bool SetType(int type) = 0;
    virtual int GetType() = 0;
    /// The name is how the host's sink tells the devices apart.
    virtual bool SetName(QString name) = 0;
    virtual QString GetName() = 0;
    /// Free text.
    virtual bool SetDescription(QString description) = 0;
    virtual QString GetDescription() = 0;

    /// For the device's owner. A host uses IDetectorDeviceMgr::DeleteDevice.
    virtual void Release() = 0;
};

/// A relay between whoever wants a frame and the host, which drives the real camera.
class IDetectorCameraDevice : public IDetectorDevice {
public:
    /// Properties are the host's own and are not stored.
    virtual void SetProperty(const QString& key, const QVariant& value) = 0;
    /// True whether or not the property was there.
    virtual bool RemoveProperty(const QString& key) = 0;
    /// A copy of them all.
    virtual QMap<QString, QVariant> GetProperties() = 0;

    /// Arms `callback` for the next frame, in place of any that is armed, and asks the host's sink
    /// for one. `context` must live until then. Any thread may call this, a callback too, and it
    /// does not wait for a delivery that is under way.
    virtual void GrabImage(void* context, ImageCallback callback) = 0;

    /// Disarms the callback and calls it on this thread with a copy of `image` and with `arg`.
    /// Deliveries to one device take turns. False, and the frame is dropped, if none was armed.
    virtual bool OnImage(cv::Mat& image, int arg) = 0;

    /// Each gives the result of the sink's operation of the same name, or false without a sink.
    virtual bool DeviceCommand1() = 0;
    virtual bool DeviceCommand2() = 0;
    virtual bool DeviceCommand3() = 0;
    virtual bool DeviceCommand4() = 0;
};
