// What a host implements for the engine to call.
//
// The engine calls these by position, on the thread of the host's own call, and never destroys
// them. ReservedN holds position N and is never called. There is no virtual destructor, because it
// would shift every position.

#pragma once

#include <QStringList>

class IDetectorSolution;

/// See IDetectorSolutionMgr::RegistSink.
class IDetectorEngineSink {
public:
    /// `solution` may be null. The solution manager's lock is held: a sink may call the manager,
    /// but must not wait for another thread that does.
    virtual void OnRunSolutionChanged(IDetectorSolution* solution) = 0;

protected:
    ~IDetectorEngineSink() = default;
};

/// See IDetectorDeviceMgr::SetDeviceSink.
class IDetectorDeviceSink {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    virtual void Reserved7() {}
    virtual void Reserved8() {}

    /// Asks for a frame of the one device in `names`. Answer, now or later and from any thread,
    /// with IDetectorCameraDevice::OnImage.
    virtual void GrabImage(const QStringList& names) = 0;

    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    virtual void Reserved13() {}
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    virtual void Reserved19() {}
    virtual void Reserved20() {}
    virtual void Reserved21() {}
    virtual void Reserved22() {}
    virtual void Reserved23() {}
    virtual void Reserved24() {}

    /// What the commands mean is the host's affair. The device's caller gets the result.
    virtual bool DeviceCommand1(const QString& name) = 0;
    virtual bool DeviceCommand2(const QString& name) = 0;
    virtual bool DeviceCommand3(const QString& name) = 0;
    virtual bool DeviceCommand4(const QString& name) = 0;

protected:
    ~IDetectorDeviceSink() = default;
};

/// An item of an IShareSource. The engine passes `key` and `arg` through unread.
class IShareSourceItem {
public:
    virtual void Reserved0() {}
    /// Answers IAlgorithmShare::GetSourceChar.
    virtual char GetChar(void* key, int arg) = 0;
    virtual void Reserved2() {}
    /// Answers IAlgorithmShare::GetSourceText.
    virtual QString GetText(void* key, void* arg) = 0;

protected:
    ~IShareSourceItem() = default;
};

/// See IAlgorithmShare::SetSource.
class IShareSource {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    virtual void Reserved7() {}
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    virtual void Reserved13() {}

    /// The item, or null. The host keeps it alive for the one call that follows.
    virtual IShareSourceItem* GetItem(int id) = 0;

protected:
    ~IShareSource() = default;
};
