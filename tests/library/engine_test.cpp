/*
 * Drives the engine as a host does: it starts and stops it, builds recipes, saves, restarts and
 * compares the data folder before and after. The failure tests put damaged files or obstacles in
 * place and expect a refusal that leaves the disk unchanged. The last test loads the library by
 * hand, to see what outlives its unloading.
 */
#include <dlfcn.h>

#include "support/fixture.h"

namespace {

using Engine = EngineTest;
using Library = FolderTest;

TEST_F(Engine, ThereIsOneAndItStartsOnce) {
    IDetectorEngine* again = nullptr;
    EXPECT_FALSE(Entry().newEngine(nullptr, nullptr));
    EXPECT_TRUE(Entry().newEngine(&again, nullptr));
    EXPECT_EQ(again, engine);
    EXPECT_THAT(TakeLog(), IsEmpty());

    // Starts out pointing at something, so a write by the call would show. An unknown number gives
    // true and leaves it alone.
    void* untouched = &again;
    EXPECT_TRUE(engine->GetInterface(3, &untouched));
    EXPECT_EQ(untouched, &again);
    EXPECT_FALSE(engine->GetInterface(INTERFACE_SOLUTION_MGR, nullptr));

    // The unsaved solution has to be gone after the restart. Stopping twice shows that it also
    // succeeds when no engine is left.
    NewSolution("never saved");
    EXPECT_TRUE(Entry().deleteEngine() && Entry().deleteEngine());
    ASSERT_TRUE(Start());
    EXPECT_THAT(TakeLog("^W"), ElementsAre("W load engine success"));
    EXPECT_THAT(Recipes(), IsEmpty());
}

TEST_F(Engine, AStoredRecipeRunsTheSameAndSavesToTheSameBytes) {
    NewSolution("other");
    IDetectorTask* task = NewTask();
    task->GetTaskInfo()->image = Grey(3);
    // Linked to algorithm 2, which comes later in the list. The 40 given there has to arrive as 42
    // in the output of algorithm 1, so 2 must have run before it.
    Link(NewAlgorithm(task, 1, "last"), "in", 2);
    NewOwnAlgorithm(task, 2, "first")->SetParamValue("in", 40);
    NewAlgorithm(task, 3, "all", "every type")->SetParamValue("t10", QVariant::fromValue(Grey(4)));
    RK_DETECTOR_PARAM limit("limit", RK_PARAM_DOUBLE, 0.1);
    share->AddParam(&limit, 1);
    solutions->SetRunSolution(2);
    // The umlaut checks the codec: without one, Qt would write it as an escape.
    settings->SetValue("operator", "Jürgen");
    ASSERT_TRUE(engine->Save());
    Restart();
    const auto saved = Snapshot();
    EXPECT_TRUE(saved["systemInfo.ini"].contains("operator=Jürgen"));

    // Saves what was loaded, not what was built, so a value that the load dropped or changed would
    // alter the bytes.
    ASSERT_TRUE(engine->Save());
    EXPECT_EQ(Snapshot(), saved);
    task = solutions->GetRunSolution()->GetTask("T");
    task->Exec();
    EXPECT_EQ(task->GetAlgorithm(1)->GetOutParamValue("out"), 42);
    EXPECT_EQ(share->GetParam("limit", 1)->value, 0.1);
}

TEST_F(Engine, AFailedStartHoldsNothingAndWritesOverNothing) {
    NewTask();
    ASSERT_TRUE(engine->Save());
    Stop();
    const std::pair<const char*, const char*> faults[] = {
        {"systemInfo.ini", "[AlgoLibInfo]\nlib=missing\n"}, {"config/paramshare.json", "[{"}};
    for (const auto& [path, damaged] : faults) {
        const QByteArray whole = Read(path);
        Write(path, damaged);
        const auto before = Snapshot();
        EXPECT_FALSE(Start());
        // The second start shows that the first left nothing behind that would change the outcome.
        // Hence the two log lines.
        EXPECT_FALSE(Start());
        EXPECT_EQ(engine, nullptr);
        EXPECT_EQ(TakeLog("^W Initialize, m_AlgoLibMgr load failed$").size(), 2);
        EXPECT_EQ(Snapshot(), before);
        Write(path, whole);
    }
    ASSERT_TRUE(Start());
    EXPECT_THAT(Recipes(), ElementsAre("1 S: T"));
}

TEST_F(Engine, ADataFolderThatCannotBeMadeStopsTheSave) {
    NewTask();
    const std::pair<const char*, const char*> folders[] = {{"solutions", "solution"},
                                                           {"images", "images"},
                                                           {"paramfiles", "paramfiles"},
                                                           {"algorithmLib", "algorithmLib"}};
    for (const auto& [folder, word] : folders) {
        // A file with the folder's name keeps the folder from being made. rmdir removes only an
        // empty folder, so this has to come before anything is saved.
        QDir().rmdir(folder);
        Write(folder, "a file in the way");
        const auto before = Snapshot();
        EXPECT_FALSE(engine->Save());
        EXPECT_EQ(TakeLog(QString(R"(^W create %1 dir fail \(.+\)$)").arg(word)).size(), 1);
        // The new task is not on the disk either: the save stops before it writes anything.
        EXPECT_EQ(Snapshot(), before);
        QFile::remove(folder);
    }
}

TEST_F(Engine, SharedParametersAreSavedEvenAfterASolutionFailed) {
    RK_DETECTOR_PARAM limit("limit");
    share->AddParam(&limit, 1);
    NewTask()->GetTaskInfo()->image = Unwritable();
    // With no names given, the image that cannot be written does no harm, and the shared
    // parameters are not written either.
    EXPECT_TRUE(engine->SaveByNames({}));
    EXPECT_EQ(Read("config/paramshare.json"), "");

    // Fails because of the image, yet "limit" has to be there after the restart.
    EXPECT_FALSE(engine->Save());
    Restart();
    EXPECT_THAT(share->GetParamNames(1), ElementsAre("limit"));

    EngineBase::DeleteDir("config");
    EXPECT_FALSE(engine->Save());
}

TEST_F(Library, TheSharedTypesSurviveAHostThatUnloadsIt) {
    void* library = dlopen(ENGINE_FILE, RTLD_NOW);
    ASSERT_NE(library, nullptr);
    const auto start = dlsym(library, "RkNewEngineInstance");
    const auto stop = dlsym(library, "RkDeleteEngineInstance");
    IDetectorEngine* engine = nullptr;
    ASSERT_TRUE(reinterpret_cast<decltype(&RkNewEngineInstance)>(start)(&engine, nullptr));
    reinterpret_cast<decltype(&RkDeleteEngineInstance)>(stop)();
    dlclose(library);

    // A QVariant copies and destroys a cv::Mat through functions registered with its type. If
    // those lay in the unloaded library, this line would crash.
    EXPECT_EQ(LevelOf(QVariant::fromValue(Grey(3)).value<cv::Mat>()), 3);
}

}  // namespace
