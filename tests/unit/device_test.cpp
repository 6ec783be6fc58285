/*
 * Checks the devices of a running engine: their registry, the relay to a sink, the delivery of
 * frames and the file that keeps them. Cameras are made through the manager, which numbers them
 * from 1. Sink writes down what reaches it, so that a test can compare the calls and their order.
 * Frames are pushed in by OnImage and reach a callback only after GrabImage has asked for one.
 */
#include "support/fixture.h"

namespace {

constexpr char kFile[] = "config/devicemgr.json";

struct Sink final : IDetectorDeviceSink {
    void GrabImage(const QStringList& names) override { calls.append("grab " + names.join(',')); }
    bool DeviceCommand1(const QString& name) override { return Note("1 " + name); }
    // The one command that answers false, to show that the sink's answer is passed on.
    bool DeviceCommand2(const QString& name) override { return !Note("2 " + name); }
    bool DeviceCommand3(const QString& name) override { return Note("3 " + name); }
    bool DeviceCommand4(const QString& name) override { return Note("4 " + name); }

    bool Note(const QString& call) {
        calls.append(call);
        return true;
    }

    QStringList calls;
};

class Devices : public EngineTest {
protected:
    IDetectorCameraDevice* NewCamera(const QString& name) {
        IDetectorDevice* device = devices->CreateDevice(RK_DEVICE_CAMERA);
        device->SetName(name);
        // The cast holds because the device was created with the camera's type code.
        return static_cast<IDetectorCameraDevice*>(device);
    }
};

TEST_F(Devices, AreCreatedFoundAndDeleted) {
    EXPECT_EQ(devices->CreateDevice(1), nullptr);
    NewCamera("left");
    IDetectorCameraDevice* right = NewCamera("right");
    // A marker: a failed search must leave the type untouched, and a successful one overwrites it.
    int type = 9;
    EXPECT_EQ(devices->GetDevice(3, &type), nullptr);
    EXPECT_EQ(type, 9);
    EXPECT_EQ(devices->GetDeviceByName("right", &type), right);
    EXPECT_EQ(type, RK_DEVICE_CAMERA);
    EXPECT_EQ(devices->GetDevice(2, nullptr), right);

    right->SetProperty("gain", 1);
    right->SetProperty("gain", 2);
    // Removing a property that isn't there counts as success.
    EXPECT_TRUE(right->RemoveProperty("none"));
    EXPECT_EQ(right->GetProperties(), (QVariantMap{{"gain", 2}}));

    EXPECT_TRUE(devices->DeleteDevice(1));
    EXPECT_FALSE(devices->DeleteDevice(1));
    EXPECT_THAT(Listed(devices, &IDetectorDeviceMgr::GetDevices), ElementsAre(right));
}

TEST_F(Devices, RelayToTheSinkThatTheyWereCreatedWith) {
    Sink sink;
    IDetectorCameraDevice* early = NewCamera("early");
    EXPECT_TRUE(devices->SetDeviceSink(&sink));
    // Null is refused and the earlier sink stays in force, as the camera created next still
    // reaches it.
    EXPECT_FALSE(devices->SetDeviceSink(nullptr));
    IDetectorCameraDevice* camera = NewCamera("c");

    // Created before there was a sink, this camera has none: its command fails, and its grab is
    // missing from the calls below.
    EXPECT_FALSE(early->DeviceCommand1());
    early->GrabImage(nullptr, nullptr);
    camera->GrabImage(nullptr, nullptr);
    EXPECT_TRUE(camera->DeviceCommand1() && !camera->DeviceCommand2() && camera->DeviceCommand3() &&
                camera->DeviceCommand4());
    EXPECT_THAT(sink.calls, ElementsAre("grab c", "1 c", "2 c", "3 c", "4 c"));
}

TEST_F(Devices, EachRequestGetsOneFrameEvenIfMadeDuringADelivery) {
    struct Receiver {
        static void OnFrame(void* context, QImage* image, int arg) {
            auto* self = static_cast<Receiver*>(context);
            self->frames.append({arg, image->width()});
            // Asks again only during the first delivery; without the condition, each frame would
            // lead to a further request.
            if (self->frames.size() == 1) {
                self->camera->GrabImage(self, OnFrame);
            }
        }
        IDetectorCameraDevice* camera;
        QList<QPair<int, int>> frames;
    } receiver{NewCamera("c"), {}};
    cv::Mat frame = Grey(1);
    cv::Mat unconvertible = Unwritable();

    EXPECT_FALSE(receiver.camera->OnImage(frame, 1));
    receiver.camera->GrabImage(&receiver, Receiver::OnFrame);
    EXPECT_TRUE(receiver.camera->OnImage(frame, 2));
    EXPECT_TRUE(receiver.camera->OnImage(unconvertible, 3));
    EXPECT_FALSE(receiver.camera->OnImage(frame, 4));
    // Frame 1 came before any request. Frame 2 serves the first one, 4 pixels wide, and the
    // request made meanwhile waits for frame 3, which can't be converted and arrives with width 0.
    // Frame 4 finds no request left.
    EXPECT_THAT(receiver.frames, ElementsAre(qMakePair(2, 4), qMakePair(3, 0)));
}

TEST_F(Devices, TheFileHoldsCamerasAndTheCounter) {
    ASSERT_TRUE(devices->Save());
    // Without cameras the array is left out altogether.
    EXPECT_EQ(ReadJson(kFile), Json("{'device_base_id':0}"));

    const QByteArray camera =
        "{'device_id':7, 'device_type':0, 'device_name':'n', 'device_description':'d'}";
    Write(kFile, Quoted("{'device_base_id':9, 'deviceArray':[" + camera + ", {'device_type':2}]}"));
    ASSERT_TRUE(devices->Load());
    EXPECT_EQ(devices->GetDevice(7, nullptr)->GetName(), "n");
    // Uses up id 10 but is no longer a camera when saved, so only the counter shows it. The loaded
    // entry of type 2 isn't written back either.
    NewCamera("no camera after all")->SetType(1);
    ASSERT_TRUE(devices->Save());
    EXPECT_EQ(ReadJson(kFile), Json("{'device_base_id':10, 'deviceArray':[" + camera + "]}"));
}

TEST_F(Devices, MissingEmptyAndBadFiles) {
    EXPECT_TRUE(devices->Load());
    // Loading a missing file succeeds and leaves an empty one behind, which then loads as well.
    EXPECT_EQ(Read(kFile), "");
    EXPECT_TRUE(devices->Load());
    // The first is valid JSON but not an object, the second isn't JSON.
    for (const char* content : {"[]", "text"}) {
        Write(kFile, content);
        EXPECT_FALSE(devices->Load());
    }
    // Without its folder the file can't be created: loading still succeeds, saving doesn't.
    EngineBase::DeleteDir("config");
    EXPECT_TRUE(devices->Load());
    EXPECT_FALSE(devices->Save());
}

}  // namespace
