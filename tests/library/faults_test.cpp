// What the engine promises about crashes, full disks and damaged files, tested by causing them.

#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "support/fixture.h"

namespace {

constexpr int kSolutions = 2;
constexpr int kTasks = 3;
constexpr int kImageSide = 128;

// The fixture leaves one whole saved edition on disk. A test then breaks a save or a file and
// starts the engine again, and the marks that Edit leaves tell whether the parts that load belong
// together.
class Faults : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (int i = 0; i < kSolutions; ++i) {
            Fill(NewSolution("S"));
        }
        RK_DETECTOR_PARAM region("region", RK_PARAM_ROI);
        share->AddParam(&region, 0);
        devices->CreateDevice(RK_DEVICE_CAMERA);
        Edit(1);
        ASSERT_TRUE(engine->Save() && devices->Save());
    }

    // Algorithm 2 takes its input from algorithm 1, and algorithm 3 carries a parameter of every
    // type. Edit and ExpectWhole rely on that 3, and on the task ids running from 1 to kTasks.
    static void Fill(IDetectorSolution* solution) {
        for (int i = 0; i < kTasks; ++i) {
            IDetectorTask* task = NewTask(solution, QString::number(i));
            NewOwnAlgorithm(task, 1, "own");
            Link(NewAlgorithm(task, 2, "add"), "in", 1);
            NewAlgorithm(task, 3, "all", "every type");
        }
    }

    /// Renames everything and marks every file, so that each shows which edition it is of.
    void Edit(int edition) {
        const QString mark = QString::number(edition);
        // The remainder keeps the grey level within a byte: edition 1000 gives 232.
        const cv::Mat image = Grey(edition % 256, kImageSide);
        const auto roi = QVariant::fromValue(RK_DETECTOR_ROI_DATA{{{{0, {1, 2, 3, 4}}}}, image});
        share->GetParam("region", 0)->value = roi;
        for (IDetectorSolution* solution : Listed(solutions, &IDetectorSolutionMgr::GetSolutions)) {
            solution->GetSolutionInfo()->name = "S" + mark;
            for (int id = 1; id <= kTasks; ++id) {
                IDetectorTask* task = solution->GetTask(id);
                // Task 2 of edition 5 becomes "2T5" while its t0 becomes 5. ExpectWhole compares
                // the two with the T included, so "2T15" does not pass for edition 5.
                task->GetTaskInfo()->name = QString::number(id) + "T" + mark;
                task->GetTaskInfo()->image = image;
                task->GetTaskInfo()->property = QVariantMap{{"edition", edition}};
                IDetectorAlgorithm* all = task->GetAlgorithm(3);
                all->SetParamValue("t0", edition);
                all->SetParamValue("t9", roi);
                all->SetParamValue("t10", QVariant::fromValue(image));
                all->SetParamValue("relative_roi", QPolygonF(QRectF(1, 2, 3, 4)));
            }
        }
    }

    // Asks only for a complete image, not for the level of a certain edition.
    static void ExpectWhole(const cv::Mat& image) {
        EXPECT_EQ(image.rows, kImageSide);
        EXPECT_NE(LevelOf(image), -1);
    }

    static void ExpectWhole(IDetectorSolution* solution) {
        // A wrong count returns from here, before the loop asks for tasks that may not exist.
        ASSERT_EQ(solution->GetTaskNames().size(), kTasks);
        for (int id = 1; id <= kTasks; ++id) {
            IDetectorTask* task = solution->GetTask(id);
            IDetectorAlgorithm* all = task->GetAlgorithm(3);
            EXPECT_TRUE(
                task->GetTaskInfo()->name.endsWith("T" + all->GetParamValue("t0").toString()));
            ExpectWhole(task->GetTaskInfo()->image);
            ExpectWhole(all->GetParamValue("t10").value<cv::Mat>());
        }
    }

    /// Starts afresh and expects the first solutions once each, and whatever loads to be whole.
    void ExpectEverythingLoads() {
        Stop();
        // Empties the log, so that the search for "fail" below sees only what the new start
        // reports.
        TakeLog();
        ASSERT_TRUE(Start());
        EXPECT_THAT(TakeLog("fail"), IsEmpty());
        for (int id = 1; id <= kSolutions; ++id) {
            // The anchor and the space keep id 1 from matching 10 or 21. Exactly one match rules
            // out both a lost solution and one that loads twice, say from an old and a new folder.
            // Solutions with higher ids may be there or not, but must be whole.
            EXPECT_EQ(Recipes().filter(QRegularExpression(QString("^%1 ").arg(id))).size(), 1);
        }
        for (IDetectorSolution* solution : Listed(solutions, &IDetectorSolutionMgr::GetSolutions)) {
            ExpectWhole(solution);
        }
        ExpectWhole(share->GetParam("region", 0)->value.value<RK_DETECTOR_ROI_DATA>().image);
        EXPECT_TRUE(devices->Load());
        EXPECT_EQ(devices->GetDevices(nullptr, 0), 1);
    }

    /// Each save also adds a solution and drops those that were added before.
    [[noreturn]] void SaveUntilKilled(int edition) {
        // Ends the child if the parent never gets to kill it. The parent would then see SIGALRM
        // instead of SIGKILL and fail the test.
        alarm(60);
        for (;; ++edition) {
            const auto held = Listed(solutions, &IDetectorSolutionMgr::GetSolutions);
            for (IDetectorSolution* solution : held) {
                // The first solutions must stay, since ExpectEverythingLoads looks for them after
                // the kill.
                if (solution->GetID() > kSolutions) {
                    solutions->DeleteSolution(solution->GetID());
                }
            }
            Fill(NewSolution("S"));
            Edit(edition);
            if (!engine->Save() || !devices->Save()) {
                // Skips the destructors and exit handlers that the child has inherited from the
                // test process. The parent recognises the failed save by the normal exit.
                _exit(1);
            }
        }
    }

    // Expects nothing of the results, since damaged content may rightly fail to run; it only has
    // to get through without a crash. Whatever it adds needs a new id next to damaged ones, which
    // may be as large as 2147483647.
    void UseWhatLoaded() {
        devices->Load();
        devices->CreateDevice(RK_DEVICE_CAMERA);
        for (IDetectorSolution* solution : Listed(solutions, &IDetectorSolutionMgr::GetSolutions)) {
            for (const QString& name : solution->GetTaskNames()) {
                IDetectorTask* task = solution->GetTask(name);
                task->Exec();
                for (IDetectorAlgorithm* algorithm : Listed(task, &IDetectorTask::GetAlgorithms)) {
                    algorithm->Exec();
                    algorithm->SetOutParamValue("takes the next id", 1);
                }
                NewAlgorithm(task, 9, "counts one more");
            }
            NewTask(solution, "takes the next id");
        }
        NewSolution("takes the next id");
    }

    // Gives 0 to limit - 1. The limit must be above 0, as a remainder by 0 is undefined.
    int Below(int limit) { return static_cast<int>(m_Random() % static_cast<unsigned>(limit)); }

    // Way 0 cuts the content short, by at least one byte and perhaps down to nothing. Way 1
    // overwrites one byte. Ways 2 and 3 replace values in text, but content with a zero byte
    // counts as binary and gets two or three bytes overwritten instead.
    QByteArray Damaged(QByteArray content, int way) {
        if (way == 0) {
            return content.left(Below(content.size()));
        }
        if (way == 1 || content.contains('\0')) {
            // In a BMP, only the header steers the reader.
            constexpr int kBmpHeaderSize = 54;
            const int reach = content.startsWith("BM") ? kBmpHeaderSize : content.size();
            for (int i = 0; i < way; ++i) {
                content[Below(reach)] = static_cast<char>(Below(256));
            }
            return content;
        }
        // The mistyped values are sound JSON of a kind the reader may not expect. The extreme ones
        // are mostly numbers at the limits of int and double, or small ones that can collide with
        // ids in use.
        const QStringList mistyped = {"null", "true", "\"x\"", "[]", "[[7]]", "{}", "0.5"};
        const QStringList extreme = {"2147483647", "-2147483648", "1e308", "-1e308",
                                     "5e-324",     "1",           "2",     "3",
                                     "9",          "10",          "22",    "\"nan,inf\""};
        return WithValuesReplaced(content, way == 2 ? mistyped : extreme);
    }

    /// Replaces about a third of the scalar values, and keeps the syntax intact.
    QByteArray WithValuesReplaced(const QByteArray& content, const QStringList& values) {
        // Finds what follows a JSON key or an equals sign up to the end of the line, and captures
        // a trailing comma to put it back. With null, the line "id": 7, keeps its key and comma.
        // Values that open a bracket or brace are left alone, or its partner further down would
        // stand unmatched.
        const QRegularExpression scalar(R"((": |=)[^[{].*?(,?)$)");
        QStringList lines = QString(content).split('\n');
        for (QString& line : lines) {
            if (Below(3) == 0) {
                line.replace(scalar, "\\1 " + values[Below(values.size())] + "\\2");
            }
        }
        return lines.join('\n').toUtf8();
    }

private:
    // The fixed seed gives each test the same draws on every run, so damage that crashed the
    // engine comes back.
    std::mt19937 m_Random{20261226};
};

TEST_F(Faults, KilledAtAnyMomentOfASave) {
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    ASSERT_TRUE(engine->Save());
    const auto oneSave = Clock::now() - begin;

    QSet<QStringList> outcomes;
    // Stops at the first failure, before another child writes over the files that show it.
    for (int round = 1; round <= 100 && !HasFailure(); ++round) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // Children start 1000 editions apart, so that the names they leave tell the rounds
            // apart.
            SaveUntilKilled(round * 1000);
        }
        // Waits from nothing to just under four times one save. If a save takes 20 ms, a draw of
        // 1500 waits 30 ms. Multiplying first keeps the fractions that an integer division would
        // drop.
        std::this_thread::sleep_for(oneSave * Below(4000) / 1000);
        kill(child, SIGKILL);
        int status = 0;
        // The signal is only sent above. The child must be gone before the files are read, or it
        // might still be writing them.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "a save failed";

        ExpectEverythingLoads();
        outcomes.insert(Recipes());
    }
    EXPECT_GT(outcomes.size(), 1) << "no kill came after a write";
}

TEST_F(Faults, TheDiskIsFull) {
    // Room for nothing, for the headers only, and for all but the task files.
    const int taskFileSize = Read("solutions/1_S1/1_1T1.json").size();
    // The last room lies just below the size of a task file. Were an image the larger of the two,
    // it would fail first and the task files would go untested.
    ASSERT_GT(taskFileSize, Read("images/1_1.bmp").size());
    for (const int room : {0, 1000, taskFileSize - 100}) {
        SCOPED_TRACE(room);
        Edit(2);
        bool saved = true;
        {
            const FullDisk full(static_cast<rlim_t>(room));
            saved =
                engine->Save() || engine->SaveByNames(solutions->GetSolution(1)->GetTaskNames());
            // These files are small enough that they might fit into the larger rooms, so their
            // failure is expected only with no room at all.
            saved |= room == 0 && (devices->Save() || share->Save());
        }
        EXPECT_FALSE(saved);
        ExpectEverythingLoads();
    }
}

TEST_F(Faults, TheDiskIsFullWhenTheSettingsAreWritten) {
    int argc = 0;
    // With 2000 characters in one value, the file cannot be written again within the 1000 bytes
    // allowed below.
    settings->SetValue("host", QString(2000, 'x'));
    Stop();
    const QByteArray whole = Read("systemInfo.ini");
    for (const bool fromEventLoop : {false, true}) {
        ASSERT_TRUE(Start());
        const QCoreApplication application(argc, nullptr);
        settings->SetValue("another", 1);
        {
            const FullDisk full(1000);
            if (fromEventLoop) {
                QCoreApplication::processEvents();
            }
            // Stops while the disk is still full, so that a last write on the way out fails as
            // well.
            Stop();
        }
        // The new key may be lost, but the earlier file must survive to the byte.
        EXPECT_EQ(Read("systemInfo.ini"), whole);
    }
    // No half-written temporary file may stay beside it either.
    EXPECT_THAT(Entries(".").filter("systemInfo"), ElementsAre("systemInfo.ini"));
}

TEST_F(Faults, SettingsThatWereEditedByHandAreNotTakenForCutShort) {
    Stop();
    // Four lines hold an equals sign, yet a single key is left after the save. A check that merely
    // compared such counts would take this for a loss.
    Write("systemInfo.ini", "; a=comment\n[General]\ntwice=1\ntwice=2\n;off=1\n");
    ASSERT_TRUE(Start());
    settings->SetValue("twice", 3);
    Stop();
    EXPECT_EQ(Read("systemInfo.ini"), "[General]\ntwice=3\n");
}

TEST_F(Faults, SettingsThatTheHostRemovedAreNotTakenForLost) {
    Stop();
    Write("systemInfo.ini", "[General]\nOld=1\nRunSolution=1\noperator=Jürgen\n");
    ASSERT_TRUE(Start());
    QSettings hosts("systemInfo.ini", QSettings::IniFormat);
    // Without a codec, QSettings escapes letters beyond ASCII, and the comparisons below expect
    // the name in plain UTF-8.
    hosts.setIniCodec("UTF-8");
    solutions->SetRunSolution(2);
    ASSERT_TRUE(engine->Save());
    hosts.remove("Old");
    Stop();
    EXPECT_EQ(Read("systemInfo.ini"), "[General]\nRunSolution=2\noperator=Jürgen\n");

    // From the event loop, and with a key that was not there at the start.
    int argc = 0;
    ASSERT_TRUE(Start());
    const QCoreApplication application(argc, nullptr);
    settings->SetValue("New", 1);
    // Lets the new key be written first, so that its removal below concerns a key that the engine
    // itself has added.
    QCoreApplication::processEvents();
    settings->SetValue("RunSolution", 3);
    hosts.remove("New");
    QCoreApplication::processEvents();
    EXPECT_EQ(Read("systemInfo.ini"), "[General]\nRunSolution=3\noperator=Jürgen\n");
}

TEST_F(Faults, EveryKindOfFileIsDamaged) {
    // A BMP cannot hold 64-bit floating-point samples, so this image takes another format. As t10
    // is the eleventh input counted from t0, it belongs to paramfiles/2_1_3_11_in.wsf: solution 2,
    // task 1, algorithm 3, parameter 11.
    const cv::Mat asTiff(3, 3, CV_64FC1, cv::Scalar(0.5));
    IDetectorAlgorithm* all = solutions->GetSolution(2)->GetTask(1)->GetAlgorithm(3);
    all->SetParamValue("t10", QVariant::fromValue(asTiff));
    ASSERT_TRUE(solutions->GetSolution(2)->SaveFile("solutions/single.json"));
    Stop();
    // Leaves single.json as the source for solution 2, so that no sound folder hides the damage to
    // it.
    EngineBase::DeleteDir("solutions/2_S1");
    for (const char* path : {"solutions/1_S1/info.json", "solutions/1_S1/1_1T1.json",
                             "solutions/single.json", "images/1_1.bmp", "images/0_region.bmp",
                             "paramfiles/1_1_3_11_in.wsf", "paramfiles/2_1_3_11_in.wsf",
                             "config/paramshare.json", "config/devicemgr.json", "systemInfo.ini"}) {
        const QByteArray whole = Read(path);
        int started = 0;
        for (int round = 0; round < 40; ++round) {
            // Each round damages the whole content afresh, so damage does not pile up. The 40
            // rounds try each of the four ways ten times.
            Write(path, Damaged(whole, round % 4));
            if (Start()) {
                ++started;
                UseWhatLoaded();
            }
            Stop();
            TakeLog();
        }
        // The engine may refuse a damaged file, but if it refused every time, UseWhatLoaded would
        // never have run.
        EXPECT_GT(started, 0) << path;
        Write(path, whole);
    }
}

}  // namespace
