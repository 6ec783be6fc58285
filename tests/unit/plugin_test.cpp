/*
 * Checks how algorithm code enters and leaves the process by two routes: a library registered by
 * name with the manager, and a plug-in file bound to a single algorithm. Both suite names are
 * aliases of one engine fixture, which starts with a library named "lib" already loaded. The tests
 * provoke a load, a call or a removal, then compare return values, log lines and whether the file
 * is still mapped. A shared concern is that values made by plug-in code travel into parameters,
 * links and shared groups, and have to be dealt with before their file is unmapped.
 */
#include "algorithm.h"
#include "algorithmlibmgr.h"
#include "support/fixture.h"

namespace {

using Libraries = EngineTest;
using Plugins = EngineTest;

// Each name stands for a file that fails at another stage, from not existing to throwing while it
// initializes. A refusal has to undo whatever stage was reached, so the file may not stay mapped.
TEST_F(Libraries, ABrokenFileIsRefusedAndUnloaded) {
    for (const char* name :
         {"missing", "no_entry", "no_object", "entry_throws", "refuses", "initialize_throws"}) {
        EXPECT_FALSE(libs->AddLib(name, PluginFile(name))) << name;
        EXPECT_FALSE(IsMapped(name)) << name;
    }
    EXPECT_FALSE(libs->AddLib("unnamed", ""));
    // The file itself is sound here, and only the name is taken. The list on the next line shows
    // that the first registration survives.
    EXPECT_FALSE(libs->AddLib("lib", PluginFile("sound_own")));
    EXPECT_THAT(libs->GetLibNames(), ElementsAre("lib"));
    EXPECT_EQ(TakeLog("^W .*(no licence|unknown exception)$").size(), 2);
}

TEST_F(Libraries, LoadingStopsAtTheFirstThatFails) {
    // A second manager reads the same settings group. "m" fails before "z" is reached, so the
    // sound file under "z" is not registered, while "lib", loaded earlier, stays.
    settings->SetValue("AlgoLibInfo/m", "missing");
    settings->SetValue("AlgoLibInfo/z", PluginFile("sound_own"));
    CAlgorithmLibMgr manager;
    manager.SetSystemInfo(settings);

    EXPECT_FALSE(manager.Load());
    EXPECT_THAT(manager.GetLibNames(), ElementsAre("lib"));
    EXPECT_EQ(TakeLog(R"(^W load algorithmlib: m fail \(.*missing.*\)$)").size(), 1);
    // The full key resolves only from the root of the settings. If the failing load returned
    // without closing its group, this lookup would be made inside that group and miss.
    EXPECT_EQ(settings->GetValue("AlgoLibInfo/m", {}), "missing") << "the group was not left";
}

TEST_F(Libraries, FunctionsAndTheirDefinitions) {
    IAlgorithmLib* lib = libs->GetLib("lib");
    EXPECT_FALSE(lib->RegistFunc("new", nullptr));
    EXPECT_FALSE(lib->RegistParam("new", {}));
    EXPECT_THAT(lib->GetFuncNames(), ElementsAre("add", "bare", "every type"));
    EXPECT_FALSE(lib->Exec("new", nullptr, nullptr));
    EXPECT_FALSE(lib->Exec("bare", nullptr, nullptr));

    // Registering an existing name replaces its function. The new one ignores both null arguments,
    // so the call succeeds, and the five parameter definitions are kept apart from the function
    // and remain.
    EXPECT_TRUE(lib->RegistFunc("add", [](auto*, auto*) { return true; }));
    EXPECT_TRUE(lib->Exec("add", nullptr, nullptr));
    EXPECT_EQ(lib->GetFuncParams("add").size(), 5);
}

TEST_F(Libraries, DeclareParametersAfreshAndAnswerCalls) {
    IDetectorTask* task = NewTask();
    IDetectorAlgorithm* algorithm = NewAlgorithm(task, 1, "a");
    algorithm->SetOutParamValue("extra", 1);
    // Declaring starts from an empty set, which is why the output "extra" that was added by hand
    // is gone afterwards.
    EXPECT_TRUE(algorithm->InitParams());
    EXPECT_EQ(algorithm->GetOutParam("extra"), nullptr);
    EXPECT_EQ(algorithm->GetParam(1)->description, "completed");
    EXPECT_EQ(algorithm->GetParam(2)->value, "default");
    EXPECT_EQ(algorithm->GetOutParam(kTextId)->type, RK_PARAM_STRING);
    EXPECT_TRUE(algorithm->CallAlgoLib("5", 5));
    EXPECT_FALSE(algorithm->CallAlgoLib("5", 6));

    EXPECT_FALSE(NewAlgorithm(task, 2, "b", "bare")->InitParams());
    // An unknown library is no failure for InitParams: it returns true and leaves no parameters.
    // That differs from "bare", whose library is present but which reports false. GetParams with a
    // null buffer of size 0 just returns the count.
    algorithm->GetAlgorithmInfo()->libName = "absent";
    EXPECT_TRUE(algorithm->InitParams());
    EXPECT_EQ(algorithm->GetParams(nullptr, 0), 0);
    EXPECT_FALSE(algorithm->CallAlgoLib("5", 5));
}

TEST_F(Libraries, RemovingUnloadsAndTheSharedTypesOutliveTheFile) {
    EXPECT_EQ(libs->RemoveLib("lib"), 1);
    EXPECT_EQ(libs->RemoveLib("lib"), 0);
    EXPECT_FALSE(IsMapped("sound_library"));

    // Qt keeps converters between variant types in a process-wide registry. If they were
    // registered by library code, these conversions would jump into unmapped memory once the
    // library is gone.
    EXPECT_EQ(LevelOf(QVariant::fromValue(Grey(3)).value<cv::Mat>()), 3);
    EXPECT_TRUE(QVariant::fromValue(RK_DETECTOR_ROI_DATA()).isValid());
    const auto list = QVariant::fromValue(QList<RK_DETECTOR_TASK_OUT_PARAM>{{"a", 0, 1}});
    EXPECT_EQ(list.value<QVariantList>().size(), 1);
    EXPECT_THAT(QVariant::fromValue(QList<double>{0.5}).value<QVariantList>(), ElementsAre(0.5));
}

TEST_F(Plugins, AreFoundByRelativePathOrInTheAlgorithmFolder) {
    IDetectorAlgorithm* algorithm = NewAlgorithm(NewTask(), 1, "a", "bare");
    QDir().mkdir("algorithmLib");
    QFile::copy(PluginFile("sound_own"), "algorithmLib/own.so");
    QFile::copy(PluginFile("sound_own"), "here.so");
    EXPECT_TRUE(algorithm->LoadAlgoLib("here"));
    // The given folder does not exist, so only the base name "own" is used and found in
    // algorithmLib.
    EXPECT_TRUE(algorithm->LoadAlgoLib("C:/moved/own"));

    // A file at the relative path wins even if it cannot be loaded: there is no second try with
    // algorithmLib/own.so, which is sound.
    Write("own.so", "not a library");
    EXPECT_FALSE(algorithm->LoadAlgoLib("own"));
}

TEST_F(Plugins, AFailedBindingEndsUnbound) {
    IDetectorAlgorithm* algorithm = NewAlgorithm(NewTask(), 1, "a", "bare");
    for (const char* name : {"missing", "no_entry", "no_object", "entry_throws"}) {
        SCOPED_TRACE(name);
        // Binding a sound plug-in again in each round makes every failure start from a bound
        // state.
        ASSERT_TRUE(algorithm->LoadAlgoLib(PluginStem("sound_own")));
        EXPECT_FALSE(algorithm->LoadAlgoLib(PluginStem(name)));
        EXPECT_FALSE(IsMapped("sound_own"));
        // The old plug-in is already destroyed at this point, so the call takes the library route,
        // which logs "running new version". A plug-in of the algorithm's own would log "running
        // old version".
        algorithm->Exec();
        EXPECT_THAT(TakeLog("destroyed|running"),
                    ElementsAre("I destroyed own", "D running new version"));
    }
}

// Two algorithms share one file. Deleting the first must leave it mapped for the second, which
// still executes, and only the second deletion unloads it.
TEST_F(Plugins, AFileIsUnloadedWithItsLastAlgorithm) {
    IDetectorTask* task = NewTask();
    NewOwnAlgorithm(task, 1, "a");
    NewOwnAlgorithm(task, 2, "b");
    task->DeleteAlgorithm(1);
    EXPECT_TRUE(task->GetAlgorithm(2)->Exec());
    task->DeleteAlgorithm(2);
    EXPECT_FALSE(IsMapped("sound_own"));
}

TEST_F(Plugins, TeardownUnloadsOnlyAfterEveryValueIsGone) {
    IDetectorSolution* solution = NewSolution("S");
    // Spreads one byte array from the plug-in over an output, a linked input and the task's
    // property, and returns one more copy. The caller's copy dies at the end of its statement,
    // before anything is unloaded.
    const auto spreadValues = [&] {
        IDetectorTask* task = NewTask(solution, "T");
        NewOwnAlgorithm(task, 1, "bytes");
        Link(NewAlgorithm(task, 2, "bytes"), "any", 1, kTextId);
        task->Exec();
        task->GetTaskInfo()->property = task->GetAlgorithm(2)->GetParamValue("any");
        return task->GetTaskInfo()->property;
    };
    EXPECT_EQ(spreadValues(), QByteArray("still in the plug-in"));
    solution->DeleteTask("T");
    EXPECT_FALSE(IsMapped("sound_own"));

    spreadValues();
    // The shared group adds a holder outside the solution, so teardown has to empty both before it
    // unmaps the files.
    share->AddParam(solution->GetTask("T")->GetAlgorithm(2)->GetOutParam("text"), 1);
    TakeLog();
    Stop();
    // The log is taken unfiltered, so teardown may write nothing but these two lines, the library
    // before the plug-in.
    EXPECT_THAT(TakeLog(), ElementsAre("I destroyed library", "I destroyed own"));
    EXPECT_FALSE(IsMapped("sound_own") || IsMapped("sound_library"));
}

// A QString built from a literal can point straight into the read-only data of the file that holds
// it. Texts that stay in the engine must therefore be real copies, or reading them after the
// unload would touch unmapped memory.
TEST_F(Plugins, TextsOutliveTheFileThatTheyCameFrom) {
    IDetectorTask* task = NewTask();
    IDetectorAlgorithm* own = NewOwnAlgorithm(task, 1, "spreads");
    NewOwnAlgorithm(task, 2, "deleted");
    IDetectorAlgorithm* viaLibrary = NewAlgorithm(task, 3, "spreads");
    IDetectorAlgorithm* holder = NewAlgorithm(task, 4, "holder");
    Link(holder, "any", 2, kTextId);
    task->Exec();
    task->GetSolution()->LoadUserParams();

    task->DeleteAlgorithm(2);
    // No such file exists, and a failed binding ends unbound, so this releases the plug-in's last
    // user.
    own->LoadAlgoLib("replaced by none");
    libs->RemoveLib("lib");
    ASSERT_FALSE(IsMapped("sound_own") || IsMapped("sound_library"));

    // Saving reads the stored texts while both files are unmapped.
    EXPECT_TRUE(engine->Save());
    EXPECT_EQ(holder->GetParamValue("any"), "made in the plug-in");
    EXPECT_EQ(own->GetParamValue("user"), "own restored user");
    EXPECT_EQ(viaLibrary->GetOutParamValue("literal"), "literal");
    EXPECT_EQ(share->GetParam("literal", 1)->value, "literal");
}

TEST_F(Plugins, AnExceptionIsLoggedAndTakenAsFalse) {
    IDetectorTask* task = NewTask();
    IDetectorAlgorithm* viaLibrary = NewAlgorithm(task, 1, "a");
    IDetectorAlgorithm* own = NewOwnAlgorithm(task, 2, "b");
    NewAlgorithm(task, 3, "c");
    // The plug-in code goes by the algorithm's name: "throws" makes its entry points throw, and
    // another name lets them work again.
    viaLibrary->GetAlgorithmInfo()->name = own->GetAlgorithmInfo()->name = "throws";
    const auto exceptions = [] { return TakeLog("^W .*: out of order$").size(); };

    EXPECT_TRUE(task->Exec());
    EXPECT_EQ(exceptions(), 2);
    EXPECT_EQ(task->GetAlgorithm(3)->GetOutParamValue("out"), 1);
    // The executing mark has to be cleared although two algorithms threw during the run.
    EXPECT_FALSE(task->IsExecuting());

    EXPECT_FALSE(viaLibrary->CallAlgoLib("1", 1));
    EXPECT_TRUE(task->SaveFile("task.json"));
    // The library call and the save together account for these three; the save still succeeds.
    EXPECT_EQ(exceptions(), 3);
    EXPECT_TRUE(NewTask()->LoadFile("task.json"));
    EXPECT_EQ(exceptions(), 3) << "two declarations, and the one USER value that was declared";

    viaLibrary->GetAlgorithmInfo()->name = own->GetAlgorithmInfo()->name = "mended";
    task->Exec();
    EXPECT_THAT(TakeLog("^[IW]"), ElementsAre("I ran mended", "I ran mended", "I ran c"));

    viaLibrary->GetAlgorithmInfo()->name = own->GetAlgorithmInfo()->name = "throws";
    EXPECT_FALSE(viaLibrary->InitParams());
    EXPECT_FALSE(own->InitParams());
}

TEST_F(Plugins, UserValuesGoThroughOwnPluginsOnly) {
    IDetectorTask* task = NewTask();
    IDetectorAlgorithm* viaLibrary = NewAlgorithm(task, 1, "a");
    auto* own = static_cast<CDetectorAlgorithm*>(NewOwnAlgorithm(task, 2, "b"));

    task->GetSolution()->SaveUserParams();
    own->SaveUserParam(own->GetParam("in")->id);
    own->SaveUserParam(own->GetParam("user")->id);
    // One line comes from the solution-wide save and one from the direct call for "user". The
    // direct call for "in" stores nothing, and the algorithm that runs through the library adds no
    // line at all.
    EXPECT_THAT(TakeLog(), ElementsAre("I own stored user", "I own stored user"));

    task->GetSolution()->ClearUserParams();
    EXPECT_FALSE(own->GetParam("user")->value.isValid());
    task->GetSolution()->LoadUserParams();
    EXPECT_EQ(own->GetParam("user")->value, "own restored user");
    EXPECT_EQ(own->GetParam("any")->value, "default");
    // Neither clearing nor loading touched this value, as its algorithm has no plug-in of its own.
    EXPECT_EQ(viaLibrary->GetParamValue("user"), "default");
}

}  // namespace
