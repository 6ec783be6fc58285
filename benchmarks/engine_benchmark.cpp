// What the engine adds to the work that it cannot avoid. Each benchmark takes turns between the
// engine and that floor, so that both see the same machine, and reports their ratio.

#include <benchmark/benchmark.h>
#include <rkbengine/rkbengine.h>
#include <unistd.h>

#include <QDirIterator>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>

namespace {

constexpr int kTasks = 50;
constexpr int kAlgorithmsPerTask = 20;
constexpr int kInputsPerAlgorithm = 20;

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "Not so: %s\n", what);
        std::abort();
    }
}

const QString kIn = QStringLiteral("in");
const QString kOut = QStringLiteral("out");

bool AddOne(IDetectorTask*, IDetectorAlgorithm* algorithm) {
    return algorithm->SetOutParamValue(kOut, algorithm->GetParamValue(kIn).toInt() + 1);
}

bool PassOn(IDetectorTask*, IDetectorAlgorithm* algorithm) {
    return algorithm->SetOutParamValue(kOut, algorithm->GetParamValue(kIn));
}

/// An engine in a folder of its own, with one solution and the functions that are measured.
class Bench {
public:
    Bench() {
        Require(m_Folder.isValid() && QDir::setCurrent(m_Folder.path()) && QDir().mkdir("config") &&
                    RkNewEngineInstance(&engine, nullptr),
                "the engine starts");
        solutions = Get<IDetectorSolutionMgr>(INTERFACE_SOLUTION_MGR);
        const RK_DETECTOR_SOLUTION_INFO info;
        m_Solution = solutions->CreateSolution(&info);

        auto* libs = Get<IAlgorithmLibMgr>(INTERFACE_ALGORITHM_LIB_MGR);
        Require(libs->AddLib("lib", LIBRARY_FILE), "the library loads");
        RegisterFunctions(libs->GetLib("lib"));
    }

    ~Bench() {
        RkDeleteEngineInstance();
        QDir::setCurrent(m_FormerDirectory);
    }
    Q_DISABLE_COPY_MOVE(Bench)

    /// A task of algorithms with ids from 1, each fed by the one before if it has an input for it.
    IDetectorTask* NewChain(const QString& function, int length) {
        RK_DETECTOR_TASK_INFO taskInfo;
        taskInfo.name = "task";
        IDetectorTask* task = m_Solution->CreateTask(&taskInfo);
        for (int id = 1; id <= length; ++id) {
            const RK_DETECTOR_ALGORITHM_INFO info{id, "algorithm", {}, {}, "lib", function};
            IDetectorAlgorithm* algorithm = task->CreateAlgorithm(&info);
            Require(algorithm->InitParams(), "the parameters are declared");
            if (RK_DETECTOR_PARAM* input = algorithm->GetParam(kIn); input && id > 1) {
                input->linkAlgoID = id - 1;
                input->linkParamID = 1;
            }
        }
        return task;
    }

    /// Saves a large recipe and gives the paths of its files.
    QStringList StoreRecipe() {
        for (int i = 0; i < kTasks; ++i) {
            NewChain("tuned", kAlgorithmsPerTask);
        }
        Require(engine->Save(), "the recipe is saved");
        QStringList paths;
        for (QDirIterator walk("solutions", QDir::Files, QDirIterator::Subdirectories);
             walk.hasNext();) {
            paths.append(walk.next());
        }
        return paths;
    }

    IDetectorEngine* engine = nullptr;
    IDetectorSolutionMgr* solutions = nullptr;

private:
    template <typename Service>
    Service* Get(int type) const {
        void* service = nullptr;
        engine->GetInterface(type, &service);
        return static_cast<Service*>(service);
    }

    static void RegisterFunctions(IAlgorithmLib* lib) {
        lib->RegistFunc("add one", AddOne);
        lib->RegistParam("add one", {kIn, RK_PARAM_INT, RK_KIND_INPUT, 0});
        lib->RegistParam("add one", {kOut, RK_PARAM_INT, RK_KIND_OUTPUT, 0});
        lib->RegistFunc("pass on", PassOn);
        lib->RegistParam("pass on", {kIn, RK_PARAM_MAT, RK_KIND_INPUT, 0});
        lib->RegistParam("pass on", {kOut, RK_PARAM_MAT, RK_KIND_OUTPUT, 0});
        lib->RegistFunc("tuned", PassOn);
        for (int i = 0; i < kInputsPerAlgorithm; ++i) {
            lib->RegistParam(
                "tuned", {QString("input %1").arg(i), RK_PARAM_DOUBLE, RK_KIND_INPUT, i + 0.25});
        }
    }

    QString m_FormerDirectory = QDir::currentPath();
    QTemporaryDir m_Folder;
    IDetectorSolution* m_Solution = nullptr;
};

template <typename Work>
double Seconds(Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename EngineWork, typename FloorWork>
void Compare(benchmark::State& state, EngineWork engine, FloorWork floor) {
    double engineTotal = 0;
    double floorTotal = 0;
    for ([[maybe_unused]] const auto iteration : state) {
        const double seconds = Seconds(engine);
        state.SetIterationTime(seconds);
        engineTotal += seconds;
        floorTotal += Seconds(floor);
    }
    state.counters["floor_s"] = {floorTotal, benchmark::Counter::kAvgIterations};
    state.counters["ratio"] = engineTotal / floorTotal;
}

QJsonDocument Parse(const QString& path) {
    QFile file(path);
    Require(file.open(QIODevice::ReadOnly), "a stored file opens");
    return QJsonDocument::fromJson(file.readAll());
}

void WriteSafely(const QString& path, const QByteArray& text) {
    QSaveFile file(path);
    Require(file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush() &&
                file.commit(),
            "a file is written");
}

double ResidentBytes() {
    long size = 0;
    long residentPages = 0;
    std::ifstream("/proc/self/statm") >> size >> residentPages;
    return static_cast<double>(residentPages * sysconf(_SC_PAGESIZE));
}

void RunChain(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    Bench bench;
    IDetectorTask* task = bench.NewChain("add one", length);
    std::vector<IDetectorAlgorithm*> algorithms(static_cast<size_t>(length));
    task->GetAlgorithms(algorithms.data(), length);
    task->Exec();
    Require(algorithms.back()->GetOutParamValue(kOut) == length, "every link carries its value");

    const auto callDirectly = [&] {
        for (IDetectorAlgorithm* algorithm : algorithms) {
            const int64 start = cv::getTickCount();
            AddOne(task, algorithm);
            const auto ticks = static_cast<double>(cv::getTickCount() - start);
            qDebug("algo name:%s, algo exec time: %.4f",
                   qPrintable(algorithm->GetAlgorithmInfo()->name),
                   ticks / cv::getTickFrequency() * 1000);
        }
    };
    const auto run = [&] { task->Exec(); };
    Compare(state, run, callDirectly);
}

void Save(benchmark::State& state) {
    Bench bench;
    std::vector<QJsonDocument> documents;
    for (const QString& path : bench.StoreRecipe()) {
        documents.push_back(Parse(path));
    }
    const auto writeDirectly = [&] {
        for (size_t i = 0; i < documents.size(); ++i) {
            WriteSafely(QString::number(i), documents[i].toJson());
        }
    };
    const auto save = [&] { Require(bench.engine->Save(), "the recipe is saved"); };
    Compare(state, save, writeDirectly);
}

void ReLoad(benchmark::State& state) {
    Bench bench;
    const QStringList paths = bench.StoreRecipe();
    const auto parseDirectly = [&] {
        for (const QString& path : paths) {
            Require(Parse(path).isObject(), "a stored file parses");
        }
    };
    const auto reload = [&] { bench.solutions->ReLoad(); };
    Compare(state, reload, parseDirectly);
    Require(bench.solutions->GetRunSolution()->GetTask(kTasks), "every task is loaded");
}

void FrameAlongChain(benchmark::State& state) {
    constexpr int kLength = 10;
    Bench bench;
    IDetectorTask* task = bench.NewChain("pass on", kLength);
    const cv::Mat frame(2048, 2448, CV_8UC1, cv::Scalar(1));
    const auto run = [&] {
        task->GetAlgorithm(1)->SetParamValue(kIn, QVariant::fromValue(frame));
        task->Exec();
    };
    run();

    const double before = ResidentBytes();
    for ([[maybe_unused]] const auto iteration : state) {
        run();
    }
    state.counters["growth_bytes"] = ResidentBytes() - before;
    Require(task->GetAlgorithm(kLength)->GetOutParamValue(kOut).value<cv::Mat>().data == frame.data,
            "no pixel is copied");
}

}  // namespace

BENCHMARK(RunChain)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Save)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReLoad)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FrameAlongChain)->Iterations(1'000'000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
