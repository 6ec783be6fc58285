// A host: it builds a recipe, inspects some parts, saves, and inspects them again with a new engine
// that has only the stored recipe.

#include <rkbengine/rkbengine.h>

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>
#include <cstdio>
#include <stdexcept>

#include "parts.h"

namespace {

const Part kParts[] = {
    {"master", {320, 250}, 0, 50, true},     {"shifted", {230, 330}, 0, 50, true},
    {"turned", {370, 260}, 35, 50, true},    {"undersize", {300, 260}, -25, 40, false},
    {"oversize", {340, 270}, 60, 60, false}, {"undrilled", {280, 240}, -10, 0, false},
};

enum AlgorithmId { kLocate = 1, kMeasure, kJudge };
constexpr int kLimitsGroup = 1;

void Require(bool succeeded, const char* step) {
    if (!succeeded) {
        throw std::runtime_error(step);
    }
}

/// The engine's library, loaded, and the engine, running for as long as this lives.
class Engine {
public:
    Engine() {
        const auto start = reinterpret_cast<decltype(&RkNewEngineInstance)>(
            m_Library.resolve("RkNewEngineInstance"));
        m_Stop = reinterpret_cast<decltype(m_Stop)>(m_Library.resolve("RkDeleteEngineInstance"));
        Require(start && m_Stop && start(&m_Engine, nullptr), "starting the engine");
    }
    ~Engine() { m_Stop(); }
    Q_DISABLE_COPY_MOVE(Engine)

    IDetectorEngine* operator->() const { return m_Engine; }

    template <typename Service>
    Service* Get(RK_DETECTOR_INTERFACE_TYPE type) const {
        void* service = nullptr;
        m_Engine->GetInterface(type, &service);
        return static_cast<Service*>(service);
    }

private:
    QLibrary m_Library{ENGINE_FILE};
    decltype(&RkDeleteEngineInstance) m_Stop = nullptr;
    IDetectorEngine* m_Engine = nullptr;
};

/// The host's side of a camera: it answers each request with a photograph of `part`.
struct CameraDriver final : IDetectorDeviceSink {
    void GrabImage(const QStringList& names) override {
        cv::Mat frame = Photograph(part);
        IDetectorDevice* device = devices->GetDeviceByName(names.first(), nullptr);
        static_cast<IDetectorCameraDevice*>(device)->OnImage(frame, 0);
    }
    bool DeviceCommand1(const QString&) override { return false; }
    bool DeviceCommand2(const QString&) override { return false; }
    bool DeviceCommand3(const QString&) override { return false; }
    bool DeviceCommand4(const QString&) override { return false; }

    IDetectorDeviceMgr* devices = nullptr;
    Part part{};
};

void ConnectCameras(const Engine& engine, CameraDriver& driver) {
    driver.devices = engine.Get<IDetectorDeviceMgr>(INTERFACE_DEVICE_MGR);
    driver.devices->SetDeviceSink(&driver);  // First: a device takes the sink when it is made.
    Require(driver.devices->Load(), "loading the devices");
}

void RunOnFrame(void* context, QImage* image, int) {
    auto* task = static_cast<IDetectorTask*>(context);
    const cv::Mat view(image->height(), image->width(), CV_8UC1, image->bits(),
                       static_cast<size_t>(image->bytesPerLine()));
    task->GetTaskInfo()->image = view.clone();  // `image` ends with this call.
    task->Exec();
}

void Inspect(IDetectorTask* task, CameraDriver& driver, const Part& part) {
    driver.part = part;
    IDetectorDevice* camera = driver.devices->GetDevice(task->GetTaskInfo()->cameraID, nullptr);
    Require(camera != nullptr, "finding the camera");
    static_cast<IDetectorCameraDevice*>(camera)->GrabImage(task, RunOnFrame);
}

void Link(RK_DETECTOR_PARAM* input, IDetectorAlgorithm* source, const QString& output) {
    input->linkAlgoID = source->GetID();
    input->linkParamID = source->GetOutParam(output)->id;
}

void AddAlgorithms(IDetectorTask* task) {
    // id, name, description, own plug-in, library, function
    const RK_DETECTOR_ALGORITHM_INFO locateInfo{kLocate, "locate", "", "locator", "", ""};
    const RK_DETECTOR_ALGORITHM_INFO measureInfo{kMeasure, "measure", "", "", "gauges", "hole"};
    const RK_DETECTOR_ALGORITHM_INFO judgeInfo{kJudge, "judge", "", "", "gauges", "judge"};
    IDetectorAlgorithm* locate = task->CreateAlgorithm(&locateInfo);
    IDetectorAlgorithm* measure = task->CreateAlgorithm(&measureInfo);
    IDetectorAlgorithm* judge = task->CreateAlgorithm(&judgeInfo);
    Require(locate->LoadAlgoLib("locator"), "loading the locator");
    Require(locate->InitParams() && measure->InitParams() && judge->InitParams(),
            "declaring the parameters");

    Link(measure->GetParam("rely_coordinate"), locate, "pose");
    Link(judge->GetParam("found"), locate, "found");
    Link(judge->GetParam("value"), measure, "diameter");
}

void InstallLibraryAndLimits(const Engine& engine) {
    // AddLib serves this engine, and the setting every later one.
    Require(engine.Get<IAlgorithmLibMgr>(INTERFACE_ALGORITHM_LIB_MGR)->AddLib("gauges", "gauges"),
            "loading the gauges");
    engine.Get<IDetectorSystemInfo>(INTERFACE_SYSTEM_INFO)
        ->SetValue("AlgoLibInfo/gauges", "gauges");

    RK_DETECTOR_PARAM lowest("lowest", RK_PARAM_DOUBLE, 48.0);
    RK_DETECTOR_PARAM highest("highest", RK_PARAM_DOUBLE, 52.0);
    auto* share = engine.Get<IAlgorithmShare>(INTERFACE_ALGORITHM_SHARE);
    share->AddParam(&lowest, kLimitsGroup);
    share->AddParam(&highest, kLimitsGroup);
}

void BuildRecipe(const Engine& engine, CameraDriver& driver) {
    IDetectorDevice* camera = driver.devices->CreateDevice(RK_DEVICE_CAMERA);
    camera->SetName("above the belt");

    RK_DETECTOR_SOLUTION_INFO solutionInfo;
    solutionInfo.name = "Plate";
    auto* solutions = engine.Get<IDetectorSolutionMgr>(INTERFACE_SOLUTION_MGR);
    IDetectorSolution* solution = solutions->CreateSolution(&solutionInfo);
    solutions->SetRunSolution(solution->GetID());

    RK_DETECTOR_TASK_INFO taskInfo;
    taskInfo.name = "Hole";
    taskInfo.cameraID = camera->GetID();
    taskInfo.groupParamID = kLimitsGroup;
    IDetectorTask* task = solution->CreateTask(&taskInfo);
    AddAlgorithms(task);

    // Teach the region: a run on the master part ties it to the part's pose.
    task->GetAlgorithm(kMeasure)->SetParamValue("roi", RegionAroundHole(kParts[0]));
    Inspect(task, driver, kParts[0]);
}

void InspectParts(const Engine& engine, CameraDriver& driver) {
    auto* solutions = engine.Get<IDetectorSolutionMgr>(INTERFACE_SOLUTION_MGR);
    IDetectorSolution* solution = solutions->GetRunSolution();
    IDetectorTask* task = solution ? solution->GetTask("Hole") : nullptr;
    Require(task != nullptr, "finding the task");

    for (const Part& part : kParts) {
        Inspect(task, driver, part);
        IDetectorAlgorithm* measure = task->GetAlgorithm(kMeasure);
        const double diameter = measure->GetOutParamValue("diameter").toDouble();
        const bool good = task->GetAlgorithm(kJudge)->GetOutParamValue("good").toBool();

        const auto verdict =
            QString::asprintf("%s  hole %4.1f px", good ? "PASS" : "FAIL", diameter);
        std::printf("  %-10s %s  %5.2f ms\n", part.name, qPrintable(verdict), task->GetExecTime());
        Require(WritePicture(QString("pictures/%1.png").arg(part.name), task->GetTaskInfo()->image,
                             measure->GetRoiPolygon(), verdict, good),
                "writing a picture");
        Require(good == part.good, "judging the part as it was drawn");
    }
}

/// Works in the program's own folder, and clears away the recipe of an earlier run.
void PrepareFolder() {
    Require(QDir::setCurrent(QCoreApplication::applicationDirPath()), "entering the folder");
    QFile::remove("systemInfo.ini");
    Require(EngineBase::DeleteDir("solutions") && EngineBase::DeleteDir("config") &&
                QDir().mkpath("config") && QDir().mkpath("pictures"),
            "preparing the folder");
}

void RunExample() {
    PrepareFolder();
    CameraDriver driver;  // It outlives both engines, as a sink must.
    {
        const Engine engine;
        ConnectCameras(engine, driver);
        InstallLibraryAndLimits(engine);
        BuildRecipe(engine, driver);
        std::puts("With the recipe as it was built:");
        InspectParts(engine, driver);
        Require(engine->Save() && driver.devices->Save(), "saving");
    }
    const Engine engine;
    ConnectCameras(engine, driver);
    std::puts("With a new engine and the stored recipe:");
    InspectParts(engine, driver);
    std::printf("The pictures are in %s\n", qPrintable(QDir("pictures").absolutePath()));
}

}  // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules("default.debug=false");  // The engine logs each run's times.
    try {
        RunExample();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Failed at %s\n", error.what());
        return 1;
    }
}
