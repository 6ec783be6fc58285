/*
 * Checks how a solution keeps its tasks and how it stores them, either as a folder with one file
 * per task and a header, or as one JSON file. Tasks are found by the name they were registered
 * with and by id, and ids also appear in file names, so many tests change one of the two and then
 * look at what is found, overwritten or removed. The folder tests compare complete listings,
 * because saving also deletes files.
 */
#include "storage/files.h"
#include "support/fixture.h"

namespace {

// The name goes into the JSON without escaping, so it must not contain quotes or backslashes.
QByteArray TaskText(int id, const QByteArray& name) {
    return Quoted("{'task_id':" + QByteArray::number(id) + ", 'task_name':'" + name + "'}");
}

class Solutions : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        solution = NewSolution("S");
    }

    IDetectorTask* Add(const QString& name) { return NewTask(solution, name); }

    IDetectorSolution* solution = nullptr;
};

TEST_F(Solutions, TasksStayUnderTheNameThatTheyWereRegisteredWith) {
    Add("A");
    IDetectorTask* later = Add("A");
    // Changing the info does not register the task anew, so lookups by "K" fail. Deleting an
    // unknown id returns true, while deleting an unknown name returns false.
    later->GetTaskInfo()->name = "K";
    EXPECT_THAT(solution->GetTaskNames(), ElementsAre("A"));
    EXPECT_FALSE(solution->DeleteTask("K"));
    EXPECT_FALSE(solution->SetKeyTask(1, "K"));
    EXPECT_TRUE(solution->DeleteTask(99));

    EXPECT_TRUE(solution->DeleteTask(1));
    // Two tasks had the name "A"; once the first is gone, the name leads to the second.
    EXPECT_EQ(solution->GetTask("A"), later);
    EXPECT_EQ(solution->CreateTask(nullptr), nullptr);
    EXPECT_EQ(solution->GetTaskBaseID(), 2);
}

TEST_F(Solutions, ADeletedTaskLeavesNoEntryOrFileEvenIfItsIdChanged) {
    Write("task.json", TaskText(9, "K"));
    // Loading gives the task id 9 and the name "K", yet it is still registered as "A". Deleting it
    // must clear both key entries and the file it came from, and leave nothing under its first id.
    Add("A")->LoadFile("task.json");
    solution->SetKeyTask(5, "A");
    solution->SetKeyTask(6, "A");

    EXPECT_TRUE(solution->DeleteTask("A"));
    EXPECT_EQ(solution->GetTask(1), nullptr);
    EXPECT_THAT(solution->GetTaskKeyMap(), IsEmpty());
    EXPECT_FALSE(QFile::exists("task.json"));
}

TEST_F(Solutions, ANewTaskNeverTakesAnIdInUse) {
    Add("A");
    Write("task.json", TaskText(3, "B"));
    Add("B")->LoadFile("task.json");
    // Copying the empty solution's header resets the base id to 0 but keeps the tasks. The next id
    // still has to clear B, which loaded id 3, hence 4.
    solution->Copy(NewSolution("empty"), false);
    EXPECT_EQ(solution->GetTaskBaseID(), 0);
    EXPECT_EQ(Add("C")->GetID(), 4);

    // This is the largest int, and adding 1 would overflow. The next task therefore continues from
    // the last id given out, 4, and gets 5.
    Write("all.json", Quoted("{'taskArray':[{'task_id':2147483647}]}"));
    ASSERT_TRUE(solution->LoadFile("all.json"));
    EXPECT_EQ(Add("D")->GetID(), 5);
}

TEST_F(Solutions, ALoadedTaskDisplacesTheOneWithItsId) {
    Add("old");
    solution->SetKeyTask(5, "old");
    Write("all.json", Quoted("{'taskArray':[") + TaskText(1, "new") + "]}");
    // The file brings in a task with id 1, which is taken. The old task goes, and its key entry
    // with it, so key 5 does not pass to the newcomer.
    ASSERT_TRUE(solution->LoadFile("all.json"));
    EXPECT_THAT(solution->GetTaskNames(), ElementsAre("new"));
    EXPECT_EQ(solution->GetKeyTask(5), nullptr);
}

TEST_F(Solutions, CopiesAndClones) {
    Add("gone");
    IDetectorTask* source = Add("A");
    solution->DeleteTask("gone");
    source->GetTaskInfo()->cameraID = 8;
    NewAlgorithm(source, 1, "a");
    RK_DETECTOR_TASK_INFO wanted;
    wanted.name = "B";
    wanted.run = true;

    // Name and run state come from the wanted info and the camera from the source. The id follows
    // the highest one given out, 2, so the freed id 1 is not used again.
    IDetectorTask* copy = solution->CopyTask(source, wanted);
    const RK_DETECTOR_TASK_INFO* info = copy->GetTaskInfo();
    EXPECT_EQ(std::tuple(copy->GetID(), info->id, info->name, info->run, info->cameraID),
              std::tuple(3, 3, "B", true, 8));
    solution->SetKeyTask(5, "B");
    solution->SetUserFlag(true);

    IDetectorSolution* clone = solution->Clone();
    EXPECT_EQ(clone->GetID(), 1);
    EXPECT_EQ(clone->GetTaskBaseID(), 3);
    EXPECT_FALSE(clone->GetUserFlag());
    // The clone's key table has to point to its own tasks, or it would refer to tasks of the
    // original.
    EXPECT_EQ(clone->GetKeyTask(5), clone->GetTask(3));
    EXPECT_EQ(clone->GetTask(3)->GetSolution(), clone);
    EXPECT_NE(clone->GetTask("B")->GetAlgorithm(1), nullptr);
    // A clone is not listed by the manager, so the caller has to release it.
    clone->Release();

    // A copy made by the manager is listed under a new id. It takes over the base id, 3, but none
    // of the tasks.
    EXPECT_EQ(solutions->CopySolution(solution)->GetTaskBaseID(), 3);
    EXPECT_THAT(Recipes(), ElementsAre("1 S: A,B", "2 S: "));
}

TEST_F(Solutions, AFolderSaveRemovesStaleFilesAndKeepsTheHostsHeaderKeys) {
    Add("x.y");
    Add("a_b");
    Add("../c");
    Write("f/info.json", Quoted("{'line':4, 'solution_name':'old'}"));
    Write("f/7_x.y.json", TaskText(7, "x.y"));
    Write("f/.notes.txt", "x");

    // Saving by names leaves other files alone, even 7_x.y.json, whose task now has id 1. The
    // unknown name is no failure.
    EXPECT_TRUE(solution->SaveFileEx("f", {"a_b", "unknown"}));
    EXPECT_THAT(Entries("f"), ElementsAre(".notes.txt", "2_a_b.json", "7_x.y.json", "info.json"));
    EXPECT_EQ(ReadJson("f/info.json"), Json("{'line':4, 'solution_name':'S', 'solution_id':1,"
                                            "'solution_type':0, 'solution_description':''}"));

    // A full save owns the folder: it removes the file under the old id and the hidden notes too.
    // The slash in "../c" is encoded, so the file stays inside.
    EXPECT_TRUE(solution->SaveFileEx("f"));
    EXPECT_THAT(Entries("f"),
                ElementsAre("1_x.y.json", "2_a_b.json", "3_..%2Fc.json", "info.json"));
    EXPECT_EQ(ReadJson("f/3_..%2Fc.json")["task_name"], "../c");

    EXPECT_FALSE(solution->SaveFileEx(""));
    EXPECT_FALSE(solution->SaveFileEx("no/parent"));
    // Taking an empty folder name for the working directory would have deleted this file as stale.
    EXPECT_TRUE(QFile::exists("systemInfo.ini"));
}

TEST_F(Solutions, ARenamedTaskKeepsItsOldFileUntilItIsSaved) {
    Write("f/info.json", "{}");
    Write("f/by hand.json", TaskText(1, "A"));
    Write("f/2_B.json", TaskText(2, "B"));
    ASSERT_TRUE(solution->LoadFileEx("f"));
    Write("f/stale", "x");
    solution->GetTask(1)->GetTaskInfo()->image = Unwritable();
    solution->GetTask(2)->GetTaskInfo()->name = "K";

    // Task 1 cannot be saved, so its file, the only copy on disk, is kept. Task 2 was saved under
    // its new name, which makes 2_B.json stale.
    EXPECT_FALSE(solution->SaveFileEx("f"));
    EXPECT_THAT(TakeLog(), ElementsAre("W save task:A fail"));
    EXPECT_THAT(Entries("f"), ElementsAre("2_K.json", "by hand.json", "info.json"));

    solution->GetTask(1)->GetTaskInfo()->image.release();
    // A second file for id 2, with the number written differently, must go as well when the task
    // is saved as "L".
    Write("f/02_K.json", TaskText(2, "a second copy"));
    solution->GetTask(2)->GetTaskInfo()->name = "L";
    EXPECT_TRUE(solution->SaveFileEx("f"));
    EXPECT_THAT(Entries("f"), ElementsAre("1_A.json", "2_L.json", "info.json"));
    solution->DeleteTask(2);
    EXPECT_THAT(Entries("f"), ElementsAre("1_A.json", "info.json"));
}

TEST_F(Solutions, TheHeaderIsReadFirstAndOnlyJsonFilesAreTasks) {
    // Image names contain the solution id, so 12 must be known before task 2 can find
    // images/12_2.bmp. The header sorts after the task files by name and is larger than they are,
    // so neither order would put it first by chance.
    Write("f/info.json", Quoted("{'solution_id':12, 'pad':'" + QByteArray(500, 'x') + "'}"));
    Write("f/2_A.json", TaskText(2, "A"));
    Write("f/9_B.json", TaskText(9, "B"));
    Write("f/empty.txt", "");
    QDir().mkdir("images");
    ASSERT_TRUE(storage::WriteImage("images/12_2.bmp", Grey(5)));

    EXPECT_TRUE(solution->LoadFileEx("f"));
    EXPECT_THAT(Recipes(), ElementsAre("12 : A,B"));
    EXPECT_EQ(LevelOf(solution->GetTask(2)->GetTaskInfo()->image), 5);
    EXPECT_EQ(Add("C")->GetID(), 10);
}

TEST_F(Solutions, AFolderFailsWithoutItsHeaderOrWithABadTask) {
    EXPECT_FALSE(solution->LoadFileEx("f"));
    Write("f/2_A.json", TaskText(2, "A"));
    EXPECT_FALSE(solution->LoadFileEx("f"));

    Write("f/info.json", "{}");
    for (const char* content : {"", "[]", "text"}) {
        Write("f/3_B.json", content);
        EXPECT_FALSE(solution->LoadFileEx("f"));
        EXPECT_THAT(TakeLog(), ElementsAre("W load task: f/3_B.json fail"));
    }
    // Each bad file made the load report failure, but the sound task next to it was still taken
    // in.
    EXPECT_THAT(solution->GetTaskNames(), ElementsAre("A"));
}

TEST_F(Solutions, TheSingleFileFormHoldsEverythingButImages) {
    ASSERT_TRUE(solution->SaveFile("all.json"));
    EXPECT_EQ(ReadJson("all.json"), Json("{'solution_name':'S', 'solution_id':1,"
                                         "'solution_type':0, 'solution_description':''}"));
    Add("A")->GetTaskInfo()->image = Grey(1);
    NewAlgorithm(Add("B"), 1, "a")->SetParamValue("in", 5);
    ASSERT_TRUE(solution->SaveFile("all.json"));
    // The images are left out of this form altogether, so not even their folder is created.
    EXPECT_FALSE(QFile::exists("images"));

    IDetectorSolution* loaded = NewSolution("other");
    EXPECT_TRUE(loaded->LoadFile("all.json"));
    EXPECT_EQ(loaded->GetTask("B")->GetAlgorithm(1)->GetParamValue("in"), 5);
    for (const char* content : {"", "[]", "text"}) {
        Write("all.json", content);
        EXPECT_FALSE(loaded->LoadFile("all.json"));
    }
    // Loading took over the id and name of the saved solution, and the three failed loads after it
    // cost no tasks.
    EXPECT_THAT(Recipes(), ElementsAre("1 S: A,B", "1 S: A,B"));
}

TEST_F(Solutions, ByNamesASolutionReplacesOnlyFilesOfItsOwn) {
    IDetectorSolution* other = NewSolution("other");
    Add("A");
    NewTask(other, "B");
    EXPECT_TRUE(solution->SaveFileEx("f", {"A"}));
    // Both solutions have a task with id 1, so the id alone does not tell whose file it is. Saving
    // twice makes the second solution replace its own file.
    EXPECT_TRUE(other->SaveFileEx("f", {"B"}) && other->SaveFileEx("f", {"B"}));
    EXPECT_THAT(Entries("f"), ElementsAre("1_A.json", "1_B.json", "info.json"));

    solution->GetTask(1)->GetTaskInfo()->name = "K";
    // The folder is spelled differently but is the same, so the solution must still know that
    // 1_A.json is its own and 1_B.json is not.
    EXPECT_TRUE(solution->SaveFileEx("./f/", {"A"}));
    EXPECT_THAT(Entries("f"), ElementsAre("1_B.json", "1_K.json", "info.json"));

    // After a load, only the header tells whether a folder is the solution's alone.
    EXPECT_TRUE(solution->SaveFileEx("alone", {"A"}));
    solution->GetTask(1)->GetTaskInfo()->name = "L";
    ASSERT_TRUE(solutions->Save() && solutions->ReLoad());
    // Reloading builds the solutions anew, so the pointer has to be fetched again. The task is now
    // registered under "L".
    solution = solutions->GetSolution(1);
    EXPECT_TRUE(solution->SaveFileEx("alone", {"L"}) && solution->SaveFileEx("f", {"L"}));
    EXPECT_THAT(Entries("alone"), ElementsAre("1_L.json", "info.json"));
    EXPECT_THAT(Entries("f"), testing::Contains("1_B.json"));
}

TEST_F(Solutions, ADeletedTaskLeavesTheMatrixOfTheExportThatItWasLoadedFrom) {
    ASSERT_TRUE(Teach(Add("A"), 1)->SaveFile("task.json"));
    IDetectorSolution* other = NewSolution("other");
    ASSERT_TRUE(NewTask(other, "doomed")->LoadFile("task.json"));
    // The export refers to a matrix that belongs to the first solution's task. Deleting the task
    // that was loaded from it must not take that file away.
    other->DeleteTask("doomed");
    EXPECT_THAT(Entries("paramfiles"), ElementsAre("1_1_1_11_in.wsf"));
}

}  // namespace
