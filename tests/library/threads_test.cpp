// These mean most under ThreadSanitizer.

#include <QCoreApplication>
#include <atomic>
#include <future>
#include <thread>

#include "support/fixture.h"

namespace {

constexpr int kRounds = 2000;

// Both camera tests share this one device, which is created before any thread starts.
class Threads : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        camera = static_cast<IDetectorCameraDevice*>(devices->CreateDevice(RK_DEVICE_CAMERA));
    }

    IDetectorCameraDevice* camera = nullptr;
    cv::Mat frame = Grey(1);
};

TEST_F(Threads, TwoTasksRunWhileAThirdThreadStartsTheEngineAndPushesFrames) {
    std::atomic<int> frames = 0;
    std::atomic<int> running = 2;
    // Each task adds 1 three times along its chain, so round 0 must give 3. A value that strayed
    // over from the other task would show as a different sum.
    const auto run = [&](IDetectorTask* task) {
        for (int round = 0; round < kRounds; ++round) {
            camera->GrabImage(&frames, [](void* count, QImage*, int) {
                ++*static_cast<std::atomic<int>*>(count);
            });
            task->GetAlgorithm(1)->SetParamValue("in", round);
            task->Exec();
            EXPECT_EQ(task->GetAlgorithm(3)->GetOutParamValue("out"), round + 3);
        }
        --running;
    };
    IDetectorSolution* solution = NewSolution("S");
    for (const char* name : {"left", "right"}) {
        IDetectorTask* task = NewTask(solution, name);
        NewAlgorithm(task, 1, "a");
        Link(NewOwnAlgorithm(task, 2, "b"), "in", 1);
        Link(NewAlgorithm(task, 3, "c"), "in", 2);
    }

    std::thread left(run, solution->GetTask("left"));
    std::thread right(run, solution->GetTask("right"));
    int delivered = 0;
    do {
        IDetectorEngine* again = nullptr;
        EXPECT_TRUE(Entry().newEngine(&again, nullptr) && again == engine);
        delivered += camera->OnImage(frame, 0) ? 1 : 0;
    } while (running > 0 || delivered == 0);
    left.join();
    right.join();
    EXPECT_EQ(frames, delivered);
}

// The callback holds the first delivery open until the main thread has armed the camera again. If
// arming waited for the delivery, both would be stuck, and the time limit turns that into a
// failure instead of a hang.
TEST_F(Threads, ArmingDuringADeliveryNeitherWaitsNorIsLost) {
    struct Meeting {
        std::promise<void> delivering;
        std::promise<void> armed;
    } meeting;
    camera->GrabImage(&meeting, [](void* context, QImage*, int) {
        auto& [delivering, armed] = *static_cast<Meeting*>(context);
        delivering.set_value();
        EXPECT_EQ(armed.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    });
    // Taken before the thread starts, so that the two threads share only the promise's own state.
    auto delivering = meeting.delivering.get_future();
    std::thread cameraThread([&] { camera->OnImage(frame, 1); });

    delivering.wait();
    int received = 0;
    camera->GrabImage(&received, [](void* to, QImage*, int arg) { *static_cast<int*>(to) = arg; });
    meeting.armed.set_value();
    cameraThread.join();
    // The frames carry 1 and 2 as arguments, so a 2 shows that the new request got the second
    // frame and not the one under way.
    EXPECT_TRUE(camera->OnImage(frame, 2));
    EXPECT_EQ(received, 2);
}

/// Learns who the event loop asks to write, so as to ask again. ThreadSanitizer does not see the
/// lock on Qt's queue of events, so that must not be what two threads share.
struct WriteRequests : QObject {
    bool eventFilter(QObject* object, QEvent* event) override {
        receiver = event->type() == QEvent::UpdateRequest ? object : receiver;
        // Lets the event pass, or the settings would not be written.
        return false;
    }

    QObject* receiver = nullptr;
};

TEST_F(Threads, NoKeyIsLostThatIsSetWhileTheEventLoopWritesTheSettings) {
    constexpr int kKeys = 1000;
    int argc = 0;
    QCoreApplication application(argc, nullptr);
    WriteRequests requests;
    application.installEventFilter(&requests);
    settings->SetValue("first", 1);
    QCoreApplication::processEvents();
    ASSERT_NE(requests.receiver, nullptr);

    std::atomic<bool> done = false;
    std::thread host([&] {
        for (int key = 0; key < kKeys; ++key) {
            settings->SetValue("host/" + QString::number(key), key);
            // Pauses of 0 to 99 microseconds shift the calls against the writes, so that they meet
            // at varying points.
            std::this_thread::sleep_for(std::chrono::microseconds(key % 100));
        }
        done = true;
    });
    while (!done) {
        QEvent request(QEvent::UpdateRequest);
        // Calls the receiver directly in this thread, without going through the queue.
        QCoreApplication::sendEvent(requests.receiver, &request);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    host.join();
    Stop();
    // Every key takes one equals sign: the 1000 from the host, "first", and one more that the file
    // holds besides.
    EXPECT_EQ(Read("systemInfo.ini").count('='), kKeys + 2);
}

}  // namespace
