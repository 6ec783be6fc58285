// These mean most under ThreadSanitizer.

#include <atomic>
#include <future>
#include <thread>

#include "support/fixture.h"

namespace {

constexpr int kRounds = 2000;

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
    auto delivering = meeting.delivering.get_future();
    std::thread cameraThread([&] { camera->OnImage(frame, 1); });

    delivering.wait();
    int received = 0;
    camera->GrabImage(&received, [](void* to, QImage*, int arg) { *static_cast<int*>(to) = arg; });
    meeting.armed.set_value();
    cameraThread.join();
    EXPECT_TRUE(camera->OnImage(frame, 2));
    EXPECT_EQ(received, 2);
}

}  // namespace
