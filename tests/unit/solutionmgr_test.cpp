/*
 * Checks how a solution manager keeps its recipes on disk: what a save writes, renames, leaves or
 * removes, and what a later load finds. A test edits solutions in memory, saves, loads again and
 * compares ids, names and tasks, so that it judges the disk and not the objects it edited. Many
 * tests provoke a clash, either two solutions with one id or a folder that cannot be read, and
 * check that no stored recipe is lost to it. Loops that store afresh in each round first clear the
 * folders they depend on, since leftovers would be taken for new results.
 */
#include <functional>

#include "support/fixture.h"

namespace {

// Records which solution it was told about, with RK_NO_ID for null, and can run one action from
// inside the call. The action lets a test change the manager while it is still telling its sinks.
struct Sink final : IDetectorEngineSink {
    void OnRunSolutionChanged(IDetectorSolution* solution) override {
        told.append(solution ? solution->GetID() : RK_NO_ID);
        // The member is emptied before the action runs, so a nested call finds nothing to run and
        // cannot recurse. The local variable keeps the function alive meanwhile.
        if (const auto action = std::exchange(onNextCall, nullptr)) {
            action();
        }
    }

    QList<int> told;
    std::function<void()> onNextCall;
};

// Fixture whose helpers bring the folder tree into a known state and read it back. They count on
// ids starting at 1 in an empty tree, which is why tests can spell out paths such as
// solutions/1_S.
class Manager : public EngineTest {
protected:
    /// A saved solution with the tasks A and B.
    IDetectorSolution* Stored(const QString& name) {
        IDetectorSolution* solution = NewSolution(name);
        NewTask(solution, "A");
        NewTask(solution, "B");
        // Save() writes the whole manager, so solutions that the test created earlier reach the
        // disk here too.
        EXPECT_TRUE(solutions->Save());
        return solution;
    }

    /// Solution 3 "Line" with the tasks A and B, loaded from a single file.
    IDetectorSolution* FromSingleFile() {
        Write("solutions/line.json",
              Quoted("{'solution_id':3, 'solution_name':'Line', 'taskArray':["
                     "{'task_id':1, 'task_name':'A'}, {'task_id':2, 'task_name':'B'}]}"));
        // The id comes from the file: the solution is number 3 although it may be the first one
        // there is.
        solutions->ReLoad();
        return solutions->GetSolution(3);
    }

    // Gives one line per loaded solution, such as "1 R: B,K". The task names are in alphabetical
    // order and not by id: in that example K is task 1 and B is task 2. ReLoad() is expected to
    // succeed even after a test has spoilt a folder, because such a folder is just left out.
    QStringList Reloaded() {
        EXPECT_TRUE(solutions->ReLoad());
        return Recipes();
    }

    /// Starts over with solution 1 "S" alone, saved, with its task A taught to level 1 and B to 2.
    IDetectorSolution* OnlyTaught() {
        // Files in images and paramfiles are named by ids alone, so those of an earlier round
        // would pass for files of the new solution 1. With the folders gone, the reload finds
        // nothing and the ids start at 1 again.
        for (const char* folder : {"solutions", "images", "paramfiles", "export"}) {
            EngineBase::DeleteDir(folder);
        }
        solutions->ReLoad();
        IDetectorSolution* solution = NewSolution("S");
        Teach(NewTask(solution, "A"), 1);
        Teach(NewTask(solution, "B"), 2);
        EXPECT_TRUE(solutions->Save());
        return solution;
    }

    /// Has `write` export solution 1 as another machine's first solution, "Import".
    void AsImport(const std::function<bool(IDetectorSolution*)>& write) {
        // The clone keeps id 1, so whatever is written from it clashes with the solution it came
        // from. It belongs to the caller, hence the Release() at the end.
        IDetectorSolution* clone = solutions->GetSolution(1)->Clone();
        clone->GetSolutionInfo()->name = "Import";
        EXPECT_TRUE(write(clone));
        clone->Release();
    }

    // Leaves the manager with two solutions of id 1. The new solution starts with an id of its
    // own, which LoadFile() replaces by the 1 in the file; that first id counts as used, so a
    // later renumbering goes past it.
    IDetectorSolution* Imported() {
        AsImport([](auto* clone) { return clone->SaveFile("import.json"); });
        IDetectorSolution* import = NewSolution("new");
        EXPECT_TRUE(import->LoadFile("import.json"));
        return import;
    }

    /// The levels of the image and the matrix that the task has after a load.
    std::pair<int, int> StoredLevels(int solutionId, const QString& taskName) {
        // Reloading first makes the result speak for the files. A missing solution or task gives
        // (0, 0), which differs from the -1 that stands for a missing image or matrix.
        solutions->ReLoad();
        IDetectorSolution* solution = solutions->GetSolution(solutionId);
        IDetectorTask* task = solution ? solution->GetTask(taskName) : nullptr;
        return task ? std::pair(ImageLevel(task), MatrixLevel(task)) : std::pair(0, 0);
    }
};

TEST_F(Manager, TheOnlySolutionAnswersToEveryId) {
    IDetectorSolution* first = NewSolution("A");
    // Checked before and after the lookups, because it is a lookup that makes the lone solution
    // the default.
    EXPECT_FALSE(first->IsDefault());
    EXPECT_EQ(solutions->GetSolution(99), first);
    EXPECT_EQ(solutions->GetRunSolution(), first);
    EXPECT_TRUE(first->IsDefault());
    // Deletion does not share the leniency of the lookup: an unknown id must not remove the only
    // solution.
    EXPECT_FALSE(solutions->DeleteSolution(99));

    // With a second solution an unknown id has become ambiguous, so both lookups give null.
    NewSolution("B");
    EXPECT_EQ(solutions->GetSolution(99), nullptr);
    EXPECT_EQ(solutions->GetRunSolution(), nullptr);
}

TEST_F(Manager, SinksAreToldOnRegistrationAndOnEverySetting) {
    NewSolution("A");
    NewSolution("B");
    Sink twice;
    Sink late;
    solutions->RegistSink(nullptr);
    solutions->RegistSink(&twice);
    solutions->RegistSink(&twice);
    // Set after both registrations, so it runs inside the first call that SetRunSolution(2)
    // causes. The new sink joins while the manager is going through its list.
    twice.onNextCall = [&] { solutions->RegistSink(&late); };
    solutions->SetRunSolution(2);
    solutions->DeleteSolution(2);
    solutions->RegistSink(nullptr);

    // Each registration brings one -1, and the setting then reaches the sink once per
    // registration, which gives 2 twice. The deletion of solution 2 adds no call.
    EXPECT_THAT(twice.told, ElementsAre(-1, -1, 2, 2));
    // The sink that joined halfway hears of the setting exactly once: it is neither skipped nor
    // told again by the running loop.
    EXPECT_THAT(late.told, ElementsAre(2));
    EXPECT_THAT(TakeLog().replaceInStrings("W Current Run Solution ID: ", ""),
                ElementsAre("-1", "-1", "-1", "2", "-1"));
}

TEST_F(Manager, SavingRemovesTheFoldersOfNoSolution) {
    Stored("Cap.7_b");
    // The slash and the colon are stored as %2F and %3A, so the name stays a single folder below
    // solutions and comes back unchanged from a load.
    Stored("../x:y");
    Stored("Größe");
    Stored("gone");
    // Deleting takes the solution out of memory; its folder goes at the next save, which logs the
    // removal.
    solutions->DeleteSolution(4);
    Write("solutions/backup/file", "x");
    solutions->SetRunSolution(2);

    // An empty list of task names still sweeps the folder. Besides the deleted solution's folder
    // this takes "backup", which belongs to no solution.
    EXPECT_TRUE(solutions->SaveByNames({}));
    EXPECT_THAT(Entries("solutions"), ElementsAre("1_Cap.7_b", "2_..%2Fx%3Ay", "3_Größe"));
    EXPECT_EQ(TakeLog(R"re(^W SaveAll, remove solution file "(gone|backup)"$)re").size(), 2);
    EXPECT_THAT(Reloaded(), ElementsAre("1 Cap.7_b: A,B", "2 ../x:y: A,B", "3 Größe: A,B"));
    EXPECT_EQ(solutions->GetRunSolution()->GetID(), 2);
    // Number 4 is free again, as neither a solution nor a folder holds it any more.
    EXPECT_EQ(NewSolution("next")->GetID(), 4);
}

TEST_F(Manager, AnUnsavedTypeIsNeitherWrittenNorRemoved) {
    RK_DETECTOR_SOLUTION_INFO* info = Stored("S")->GetSolutionInfo();
    // The type changes after S was stored, so its folder exists while the solution no longer takes
    // part in saving. The save must neither rename the folder to the new name nor sweep it away as
    // an orphan.
    info->type = RK_SOLUTION_UNSAVED;
    info->name = "renamed";
    NewSolution("never stored", RK_SOLUTION_UNSAVED);
    const auto before = Snapshot("solutions");
    EXPECT_TRUE(solutions->Save());
    EXPECT_EQ(Snapshot("solutions"), before);
}

TEST_F(Manager, AFailureIsReportedAndTheRestIsSaved) {
    IDetectorSolution* failing = NewSolution("X");
    // One task that cannot be written fails the whole call, yet its neighbour A and the other
    // solution are still stored.
    NewTask(failing, "bad")->GetTaskInfo()->image = Unwritable();
    NewTask(failing, "A");
    NewTask(NewSolution("Y"), "A");

    EXPECT_FALSE(solutions->Save());
    EXPECT_THAT(TakeLog(), ElementsAre("W save task:bad fail", "W save solution:X error"));
    // The result covers just the tasks that were asked for: naming "bad" fails, while naming "A"
    // succeeds with "bad" as broken as before.
    EXPECT_FALSE(solutions->SaveByNames({"bad"}));
    EXPECT_TRUE(solutions->SaveByNames({"A"}));
    EXPECT_THAT(Reloaded(), ElementsAre("1 X: A", "2 Y: A"));
}

TEST_F(Manager, SavingByNamesAfterRenamingLosesNothing) {
    IDetectorSolution* solution = Stored("S");
    solution->GetSolutionInfo()->name = "R";
    solution->GetTask("A")->GetTaskInfo()->name = "K";
    solution->GetTask("B")->GetTaskInfo()->name = "not saved";
    // The list goes by the names from before the edit, so "A" selects the task now called K and
    // writes 1_K.json. B is not listed: its file moves to the new folder with its old content, and
    // the name "not saved" stays in memory.
    EXPECT_TRUE(solutions->SaveByNames({"A"}));
    EXPECT_THAT(Snapshot("solutions").keys(),
                ElementsAre("1_R/1_K.json", "1_R/2_B.json", "1_R/info.json"));
    EXPECT_THAT(Reloaded(), ElementsAre("1 R: B,K"));

    solution = solutions->GetSolution(1);
    solution->GetSolutionInfo()->name = "Q";
    EXPECT_TRUE(solutions->SaveByNames({}));
    // No save follows, so the deletion itself has to find 2_B.json in 1_Q, where the rename has
    // just taken it.
    solution->DeleteTask("B");
    EXPECT_THAT(Reloaded(), ElementsAre("1 Q: K")) << "the task knows where its file went";
}

TEST_F(Manager, AFailedSaveAfterRenamingLeavesOneWholeCopy) {
    // Three ways to break a save into the new folder 1_R: a task that cannot be written, a
    // directory where a task file should go, and a file where the folder itself should go.
    const std::function<void(IDetectorSolution*)> obstacles[] = {
        [](IDetectorSolution* s) { s->GetTask(1)->GetTaskInfo()->image = Unwritable(); },
        [](IDetectorSolution*) { QDir().mkpath("solutions/1_R/1_K.json"); },
        [](IDetectorSolution*) { Write("solutions/1_R", "a file in the way"); },
    };
    for (const auto& obstruct : obstacles) {
        EngineBase::DeleteDir("solutions");
        solutions->ReLoad();
        IDetectorSolution* solution = Stored("S");
        solution->GetSolutionInfo()->name = "R";
        solution->GetTask(1)->GetTaskInfo()->name = "K";
        obstruct(solution);

        EXPECT_FALSE(solutions->Save());
        // Either name would do, so just the count is checked. Two entries would mean that 1_S and
        // 1_R both load, and fewer than two tasks that a half-written copy has replaced the whole
        // one.
        ASSERT_EQ(Reloaded().size(), 1);
        EXPECT_EQ(solutions->GetSolution(1)->GetTaskNames().size(), 2);
    }
}

TEST_F(Manager, AFolderThatFailedToLoadIsLeftForRepair) {
    Stored("good");
    Stored("hurt");
    const QByteArray whole = Read("solutions/2_hurt/1_A.json");
    // The first 20 bytes are not a complete JSON object, so the task cannot be read. The next
    // folder lacks its info.json instead.
    Write("solutions/2_hurt/1_A.json", whole.left(20));
    Write("solutions/3_headless/1_A.json", whole);
    const auto before = Snapshot("solutions/2_hurt");

    EXPECT_THAT(Reloaded(), ElementsAre("1 good: A,B"));
    EXPECT_EQ(TakeLog("load solution: .*/solutions/(2_hurt|3_headless) fail").size(), 2);
    IDetectorSolution* fresh = NewSolution("hurt");
    // Ids 2 and 3 belong to folders that did not load. Handing them out again would make a new
    // solution compete with a folder that is awaiting repair.
    EXPECT_EQ(fresh->GetID(), 4);
    EXPECT_TRUE(solutions->Save());

    // Gives the new solution exactly the id and name of the damaged folder. The save has to fail,
    // since writing to 2_hurt would destroy what is left there.
    Write("imported.json", Quoted("{'solution_id':2, 'solution_name':'hurt'}"));
    fresh->LoadFile("imported.json");
    EXPECT_FALSE(solutions->Save());
    EXPECT_EQ(Snapshot("solutions/2_hurt"), before);
    EXPECT_TRUE(QFile::exists("solutions/3_headless/1_A.json"));

    Write("solutions/2_hurt/1_A.json", whole);
    EXPECT_TRUE(Reloaded().contains("2 hurt: A,B"));
    // Once the folder has loaded, it is an ordinary solution again, and deleting it does remove
    // the folder.
    solutions->DeleteSolution(2);
    EXPECT_TRUE(solutions->Save());
    EXPECT_FALSE(QFile::exists("solutions/2_hurt"));
}

TEST_F(Manager, OnlyAFailedSolutionsStoredIdClearsTheRunSolution) {
    Stored("A");
    Stored("B");
    Stored("C");
    // Empty folders that cannot load, with ids other than those stored below; 9 even occurs twice.
    // Their failure must not touch the setting.
    for (const char* name : {"0_x", "9_x", "9_y"}) {
        QDir("solutions").mkdir(name);
    }
    for (const int id : {1, 2, 3}) {
        settings->SetValue("RunSolution", id);
        solutions->ReLoad();
        ASSERT_NE(solutions->GetRunSolution(), nullptr);
    }
    // The loop has left 3 in the setting, so now the solution that fails is the one the setting
    // refers to.
    Write("solutions/3_C/1_A.json", "");
    solutions->ReLoad();
    solutions->Save();
    EXPECT_EQ(settings->GetValue("RunSolution", {}), -1);
}

TEST_F(Manager, AFolderSupersedesItsSingleFileOnlyWhenItIsWhole) {
    FromSingleFile()->GetTask("A")->GetTaskInfo()->image = Unwritable();
    EXPECT_FALSE(solutions->Save());
    // The failed save may have left an incomplete folder behind. The load must still take both
    // tasks from line.json.
    EXPECT_THAT(Reloaded(), ElementsAre("3 Line: A,B"));

    solutions->GetSolution(3)->GetTask("A")->GetTaskInfo()->name = "edited";
    // B is not named, yet the folder has to receive it as well, or it would be short of a task
    // that line.json has.
    EXPECT_TRUE(solutions->SaveByNames({"A"}));
    EXPECT_THAT(Entries("solutions"), ElementsAre("3_Line", "line.json"));
    // Both forms are on disk and the solution appears once, with the edited name: the complete
    // folder wins.
    EXPECT_THAT(Reloaded(), ElementsAre("3 Line: B,edited"));

    solutions->GetSolution(3)->GetSolutionInfo()->name = "renamed";
    EXPECT_TRUE(solutions->Save());
    EXPECT_THAT(Reloaded(), ElementsAre("3 renamed: B,edited"));
    // After the rename the single file is put away inside the solution's folder and not deleted.
    EXPECT_THAT(Entries("solutions/3_renamed/superseded"), ElementsAre("line.json"));
}

TEST_F(Manager, ACopyOfAFolderNeverRunsInItsPlace) {
    Stored("S");
    // One copy sorts before 1_S and one after it, so the outcome cannot depend on the order in
    // which folders are read.
    for (const char* copy : {"0 copy", "z copy"}) {
        Write(QString("solutions/%1/info.json").arg(copy), Read("solutions/1_S/info.json"));
    }
    EXPECT_THAT(Reloaded(), ElementsAre("1 S: A,B"));

    Write("solutions/1_S/1_A.json", "");
    // Even with the original unreadable, a copy does not step in, and the save below leaves all
    // three folders alone.
    EXPECT_THAT(Reloaded(), IsEmpty());
    EXPECT_TRUE(solutions->Save());
    EXPECT_THAT(Entries("solutions"), ElementsAre("0 copy", "1_S", "z copy"));
}

TEST_F(Manager, ASecondLoadAddsAgainAndNewIdsPassThoseHeld) {
    Stored("S");
    NewSolution("unsaved");
    // Load() does not clear first, so S is now held twice under id 1, next to "unsaved" with 2.
    // The next new id is therefore 3.
    EXPECT_TRUE(solutions->Load());
    EXPECT_EQ(NewSolution("new")->GetID(), 3);

    solutions->GetSolution(1)->GetSolutionInfo()->name = "R";
    EXPECT_TRUE(solutions->SaveByNames({}));
    // The solution renamed to R keeps id 1. The other holder of that id moves to 4, the first
    // number past 3, and is stored whole although no task was named.
    EXPECT_THAT(Reloaded(), ElementsAre("1 R: A,B", "2 unsaved: ", "3 new: ", "4 S: A,B"));
}

TEST_F(Manager, AFolderThatTheHostSavedIsTheSolutionsOwn) {
    IDetectorSolution* solution = NewSolution("S");
    NewTask(solution, "A");
    NewTask(solution, "B");
    // The host writes the solution's own folder itself and then an export elsewhere. The later
    // export must not be mistaken for the solution's home, or B, which is not named below, would
    // be lost in the rename.
    ASSERT_TRUE(solution->SaveFileEx("solutions/1_S/") && solution->SaveFileEx("export"));
    solution->GetSolutionInfo()->name = "R";
    EXPECT_TRUE(solutions->SaveByNames({"A"}));
    EXPECT_THAT(Reloaded(), ElementsAre("1 R: A,B"));
}

TEST_F(Manager, ATaskThatTookAnothersIdFailsToSave) {
    IDetectorSolution* solution = Stored("S");
    Write("import.json", Quoted("{'task_id':2, 'task_name':'imported'}"));
    // A now has id 2, the same as B. Files are named by id, so neither an export nor a save can
    // keep the two apart, and the stored state has to survive.
    solution->GetTask("A")->LoadFile("import.json");
    EXPECT_FALSE(solution->SaveFile("export.json"));
    EXPECT_FALSE(solutions->Save());
    EXPECT_THAT(Reloaded(), ElementsAre("1 S: A,B"));
}

TEST_F(Manager, NothingIsStaleInAFolderThatCouldNotBeListed) {
    Stored("S");
    QDir().rename("solutions", "share down");
    // The link points to a folder that does not exist yet, so the listing fails as a whole, unlike
    // a single folder that fails to load.
    QFile::link("share", "solutions");
    EXPECT_THAT(Reloaded(), IsEmpty());
    EXPECT_EQ(TakeLog("load solution: .*/solutions fail").size(), 1);

    QDir().rename("share down", "share");
    // The folder is back, but the manager holds no solutions. Sweeping now would delete 1_S as an
    // orphan; the save refuses until a load has seen the folder.
    EXPECT_FALSE(solutions->Save());
    EXPECT_THAT(Reloaded(), ElementsAre("1 S: A,B"));
    EXPECT_TRUE(solutions->Save());
}

TEST_F(Manager, AnImportWithAnotherRecipesIdGetsItsOwnAtTheNextSave) {
    const auto exportTo = [&](const char* folder) {
        AsImport([&](auto* clone) { return clone->SaveFileEx(folder); });
    };
    // Four ways to end up with a second solution of id 1: loading a file or a folder into a new
    // solution, and placing a folder or a file among the stored solutions before a reload.
    const std::function<void()> ways[] = {
        [&] { Imported(); },
        [&] { exportTo("export"), NewSolution("new")->LoadFileEx("export"); },
        [&] { exportTo("solutions/1_Import"), solutions->ReLoad(); },
        [&] {
            AsImport([](auto* clone) { return clone->SaveFile("solutions/import.json"); });
            solutions->ReLoad();
        },
    };
    for (const auto& bringIn : ways) {
        OnlyTaught();
        bringIn();
        const auto held = Listed(solutions, &IDetectorSolutionMgr::GetSolutions);
        ASSERT_EQ(held.at(1)->GetID(), 1);
        // Both solutions would use the same image and matrix files, since those carry just ids.
        // Teaching S to 7 shows whether its save overwrites what the import still needs.
        Teach(held[0]->GetTask("A"), 7);
        // The run id 1 fits both solutions at this point. After the renumbering it has to mean S,
        // the one that keeps the id.
        solutions->SetRunSolution(1);

        TakeLog();
        EXPECT_TRUE(solutions->SaveByNames({"A"}));
        // The number depends on the way in, so it is asked for and not spelled out. It is read
        // before Reloaded() replaces the solutions.
        const int id = held[1]->GetID();
        EXPECT_EQ(TakeLog(QString("^W .*Import.* %1$").arg(id)).size(), 1);
        EXPECT_THAT(Reloaded(), ElementsAre("1 S: A,B", QString("%1 Import: A,B").arg(id)));
        EXPECT_EQ(solutions->GetRunSolution()->GetSolutionInfo()->name, "S");
        EXPECT_EQ(StoredLevels(1, "A"), std::pair(7, 7));
        EXPECT_EQ(StoredLevels(id, "A"), std::pair(1, 1));
        EXPECT_EQ(StoredLevels(id, "B"), std::pair(2, 2));
    }
}

TEST_F(Manager, NothingIsWrittenUnderASharedIdUntilTheImportIsSafe) {
    // S would now be stored as 1_K.json in place of 1_A.json, so the old file tells whether
    // anything of S was written.
    Teach(OnlyTaught()->GetTask("A"), 7)->GetTaskInfo()->name = "K";
    IDetectorSolution* import = Imported();
    import->GetTask("B")->GetTaskInfo()->image = Unwritable();
    EXPECT_FALSE(solutions->Save());
    EXPECT_FALSE(solutions->SaveByNames({"A"}));
    EXPECT_TRUE(QFile::exists("solutions/1_S/1_A.json"));

    import->GetTask("B")->GetTaskInfo()->image = Grey(3);
    EXPECT_TRUE(solutions->SaveByNames({"A"}));
    // Id 2 went to the new solution before the import gave it id 1, so the import becomes 3.
    EXPECT_THAT(Reloaded(), ElementsAre("1 S: B,K", "3 Import: B,K"));
}

TEST_F(Manager, AnImportWhoseCodeIsMissingGetsMatricesOfItsOwnToo) {
    OnlyTaught();
    AsImport([](auto* clone) { return clone->SaveFileEx("solutions/1_Import"); });
    // This clears memory alone. Both 1_S and 1_Import are still on disk, and the reload finds them
    // without the library that declares their parameters.
    solutions->DeleteSolution(1);
    libs->RemoveLib("lib");
    solutions->ReLoad();
    EXPECT_TRUE(solutions->Save());

    Restart();
    Teach(solutions->GetSolution(1)->GetTask("A"), 7);
    EXPECT_TRUE(solutions->SaveByNames({"A"}));
    // The level 1 proves that the import had its own matrix file, made when its parameters were
    // not even declared. A shared file would show the 7.
    EXPECT_EQ(StoredLevels(2, "A"), std::pair(1, 1));
}

TEST_F(Manager, ARenumberedImportDoesNotInheritADeletedRecipesMatrix) {
    for (const bool hasItsCode : {true, false}) {
        // Task A gets no matrix, while the deleted solution 2 had one of level 9 for the same task
        // and algorithm ids. The import is about to become solution 2, so a leftover file would
        // bear just the name it looks for.
        OnlyTaught()->GetTask("A")->GetAlgorithm(1)->SetParamValue("t10", 0);
        Teach(NewTask(NewSolution("deleted"), "A"), 9);
        ASSERT_TRUE(solutions->Save() && solutions->DeleteSolution(2) && solutions->Save());
        AsImport([](auto* clone) { return clone->SaveFile("solutions/import.json"); });
        if (!hasItsCode) {
            libs->RemoveLib("lib");
        }
        solutions->ReLoad();
        EXPECT_TRUE(solutions->Save());

        Restart();
        // The image level 1 shows that the task did arrive; -1 says that it has no matrix, as
        // before the import.
        EXPECT_EQ(StoredLevels(2, "A"), std::pair(1, -1)) << hasItsCode;
        EXPECT_EQ(StoredLevels(2, "B"), std::pair(2, 2)) << hasItsCode;
    }
}

TEST_F(Manager, WhoElseHasAnIdDecidesWhetherAnImportKeepsIt) {
    // An import with id 1 keeps it if the holder has the same name, and so counts as the same
    // recipe, or has nothing on disk. It gives way where a folder 1_S exists, even if that
    // solution is no longer saved or cannot be loaded.
    const struct {
        const char* other;
        std::function<void()> make;
        bool keepsId;
    } cases[] = {
        {"has the same name", [&] { NewSolution("Import"), solutions->Save(); }, true},
        {"is never saved", [&] { NewSolution("S", RK_SOLUTION_UNSAVED); }, true},
        {"is no longer saved", [&] { Stored("S")->GetSolutionInfo()->type = RK_SOLUTION_UNSAVED; },
         false},
        {"awaits repair", [&] { Write("solutions/1_S/1_A.json", ""), solutions->ReLoad(); }, false},
    };
    Write("import.json", Quoted("{'solution_id':1, 'solution_name':'Import'}"));
    for (const auto& [other, make, keepsId] : cases) {
        EngineBase::DeleteDir("solutions");
        solutions->ReLoad();
        make();
        IDetectorSolution* import = NewSolution("new");
        ASSERT_TRUE(import->LoadFile("import.json"));
        EXPECT_TRUE(solutions->Save()) << other;
        EXPECT_EQ(import->GetID() == 1, keepsId) << other;
    }
}

TEST_F(Manager, DeletingATaskRemovesItsLiveFilesAndLeavesTheBackup) {
    // What happens between the backup and the deletion: nothing, loading the backup back into the
    // solution, or restoring it to a new solution that replaces the first. In each case the task
    // last dealt with the export folder, and the deletion must still act on the live files.
    const std::function<IDetectorSolution*(IDetectorSolution*)> afterTheBackup[] = {
        [](auto* solution) { return solution; },
        [](auto* solution) { return solution->LoadFileEx("export"), solution; },
        [&](auto*) {
            IDetectorSolution* restored = NewSolution("new");
            restored->LoadFileEx("export");
            solutions->DeleteSolution(1);
            return restored;
        },
    };
    for (const auto& goOn : afterTheBackup) {
        IDetectorSolution* solution = OnlyTaught();
        // The live file is still 1_A.json while the backup has the new name, so the current name
        // does not lead to the file that has to go.
        solution->GetTask("A")->GetTaskInfo()->name = "renamed since";
        ASSERT_TRUE(solution->SaveFileEx("export"));
        const auto backup = Snapshot("export");

        goOn(solution)->DeleteTask(1);
        EXPECT_EQ(Snapshot("export"), backup);
        EXPECT_THAT(Reloaded(), ElementsAre("1 S: B"));
        // What remains belongs to task 2. The matrix name reads solution 1, task 2, algorithm 1,
        // parameter 11; t10 is the eleventh parameter because t0 has id 1.
        EXPECT_THAT(Entries("images") + Entries("paramfiles"),
                    ElementsAre("1_2.bmp", "1_2_1_11_in.wsf"));
    }
}

TEST_F(Manager, DeletingATaskLeavesWhatAnotherStores) {
    const auto loadAndDelete = [](IDetectorSolution* solution, const QString& path) {
        EXPECT_TRUE(NewTask(solution, "doomed")->LoadFile(path));
        solution->DeleteTask("doomed");
    };
    // Each case deletes a task that shares its ids, its name or its source file with task A of the
    // stored solution. None of them owns A's files, so A must still load with its image and
    // matrix.
    const std::function<void(IDetectorSolution*)> deletions[] = {
        [&](auto* solution) { loadAndDelete(solution, "task.json"); },
        [&](auto*) { loadAndDelete(NewSolution("other"), "task.json"); },
        [&](auto*) { loadAndDelete(NewSolution("other"), "solutions/1_S/1_A.json"); },
        [&](auto*) { Imported()->DeleteTask("A"); },
        [&](auto*) {
            IDetectorSolution* namesake = Imported();
            namesake->GetSolutionInfo()->name = "S";
            namesake->DeleteTask("A");
        },
        [&](auto*) {
            IDetectorSolution* duplicate = NewSolution("new");
            duplicate->LoadFileEx("solutions/1_S");
            duplicate->DeleteTask("A");
        },
        [](auto* solution) {
            IDetectorSolution* clone = solution->Clone();
            clone->SaveFileEx("export");
            clone->DeleteTask("A");
            clone->Release();
        },
    };
    for (const auto& deleteAnother : deletions) {
        IDetectorSolution* solution = OnlyTaught();
        ASSERT_TRUE(solution->GetTask("A")->SaveFile("task.json"));
        deleteAnother(solution);
        // The pointer difference is the index of the case, which names the failing one in the
        // message.
        EXPECT_EQ(StoredLevels(1, "A"), std::pair(1, 1)) << &deleteAnother - deletions;
    }

    // A copy that was made without the code names the matrix file of its original.
    OnlyTaught();
    // The copied text keeps the matrix file name of task 1 and changes just the task id to 3.
    Write("solutions/1_S/3_copy.json",
          Read("solutions/1_S/1_A.json").replace("\"task_id\": 1", "\"task_id\": 3"));
    solutions->ReLoad();
    solutions->GetSolution(1)->DeleteTask(1);
    // Task 1 and its image are gone, and the copy, which is also called A, has no image of its
    // own. The matrix file remains because the copy still refers to it.
    EXPECT_EQ(StoredLevels(1, "A"), std::pair(-1, 1));
}

}  // namespace
