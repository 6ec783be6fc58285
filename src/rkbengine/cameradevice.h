#pragma once

#include <rkbengine/hostcallbacks.h>
#include <rkbengine/idevice.h>

#include <QJsonArray>
#include <QJsonObject>
#include <mutex>

class CDetectorCameraDevice : public IDetectorCameraDevice {
public:
    bool SetID(int id) override;
    int GetID() override { return m_Id; }
    bool SetType(int type) override;
    int GetType() override { return m_Type; }
    bool SetName(QString name) override;
    QString GetName() override { return m_Name; }
    bool SetDescription(QString description) override;
    QString GetDescription() override { return m_Description; }
    void Release() override { delete this; }

    void SetProperty(const QString& key, const QVariant& value) override;
    bool RemoveProperty(const QString& key) override;
    QMap<QString, QVariant> GetProperties() override { return m_Properties; }

    void GrabImage(void* context, ImageCallback callback) override;
    bool OnImage(cv::Mat& image, int arg) override;
    bool DeviceCommand1() override { return m_Sink && m_Sink->DeviceCommand1(m_Name); }
    bool DeviceCommand2() override { return m_Sink && m_Sink->DeviceCommand2(m_Name); }
    bool DeviceCommand3() override { return m_Sink && m_Sink->DeviceCommand3(m_Name); }
    bool DeviceCommand4() override { return m_Sink && m_Sink->DeviceCommand4(m_Name); }

    virtual void SetImageCallback(void* context, ImageCallback callback);
    virtual void ClearImageCallback();

    bool SetDeviceSink(IDetectorDeviceSink* sink);
    /// Appends the device's object.
    bool ToJson(QJsonArray& array) const;
    bool FromJson(const QJsonObject& object);

private:
    struct Request {
        void* context = nullptr;
        ImageCallback callback = nullptr;
    };

    Request ExchangeRequest(Request request);

    int m_Id = RK_NO_ID;
    int m_Type = RK_DEVICE_CAMERA;
    QString m_Name;
    QString m_Description;
    QMap<QString, QVariant> m_Properties;
    IDetectorDeviceSink* m_Sink = nullptr;

    // Two locks, so that arming never waits for a callback.
    std::recursive_mutex m_DeliveryLock;
    std::mutex m_RequestLock;
    Request m_Request;
};
