/*
 * Checks what a task does in memory, apart from its files: how it numbers and finds its regions
 * and algorithms, what a deletion or a copy does to links and marks, and how it reaches settings
 * and shared parameters. The tests work through the interfaces that the fixture hands out. Two of
 * them create the concrete classes directly, to see a task without surroundings and a region's
 * JSON.
 */
#include "task.h"

#include "support/fixture.h"

namespace {

using Tasks = EngineTest;

TEST_F(Tasks, RoisCountTheirIdsAndAlgorithmsBringTheirOwn) {
    IDetectorTask* task = NewTask();
    const RK_DETECTOR_ROI_INFO info;
    EXPECT_EQ(task->CreateROI(nullptr), nullptr);
    task->CreateROI(&info);
    // The number of a deleted region is not used again, so the next one is 2.
    EXPECT_TRUE(task->DeleteROI(1));
    EXPECT_FALSE(task->DeleteROI(1));
    EXPECT_EQ(task->CreateROI(&info)->GetID(), 2);

    EXPECT_EQ(task->CreateAlgorithm(nullptr), nullptr);
    // Both algorithms bring id 7, which the task accepts; the lookup then gives the earlier one.
    // The base id counts the algorithms made, so it is 2 and not 7.
    IDetectorAlgorithm* earlier = NewAlgorithm(task, 7, "a");
    NewAlgorithm(task, 7, "b");
    EXPECT_EQ(task->GetAlgorithm(7), earlier);
    EXPECT_EQ(task->GetAlgoBaseID(), 2);
}

TEST_F(Tasks, ALookupGivesTheFirstAlgorithmThatHasTheIdNow) {
    IDetectorTask* task = NewTask();
    IDetectorAlgorithm* first = NewAlgorithm(task, 1, "a");
    IDetectorAlgorithm* second = NewAlgorithm(task, 1, "b");
    IDetectorAlgorithm* third = NewAlgorithm(task, 3, "c");
    // Copying with true takes over the id as well. In list order the ids are now 3, 1, 3, so a
    // lookup that still went by the ids at creation would be wrong.
    first->Copy(third, true);
    EXPECT_EQ(task->GetAlgorithm(3), first);
    EXPECT_EQ(task->GetAlgorithm(1), second);

    // Each call removes one algorithm, the first with that id. Deleting 3 takes the first and
    // leaves the third, which then answers to 3.
    task->DeleteAlgorithm(3);
    task->DeleteAlgorithm(1);
    EXPECT_EQ(task->GetAlgorithm(3), third);
    EXPECT_EQ(task->GetAlgorithm(1), nullptr);
}

TEST_F(Tasks, DeletingAnAlgorithmUnlinksWhatItFedAndClearsItsMark) {
    IDetectorTask* task = NewTask();
    NewAlgorithm(task, 5, "doomed");
    IDetectorAlgorithm* other = NewAlgorithm(task, 6, "other");
    Link(other, "in", 5);
    // No algorithm has id 4. The failed deletion below must leave this link as it is.
    Link(other, "any", 4);
    RK_DETECTOR_PARAM* input = other->GetParam("in");
    input->linkTaskID = 1;
    task->SetRunAlgorithm(5);

    EXPECT_FALSE(task->DeleteAlgorithm(4));
    EXPECT_TRUE(task->DeleteAlgorithm(5));
    // The algorithm and parameter parts of the link are cleared, while the task part keeps its 1.
    EXPECT_EQ(std::tie(input->linkTaskID, input->linkAlgoID, input->linkParamID),
              std::tuple(1, RK_NO_ID, RK_NO_ID));
    EXPECT_EQ(other->GetParam("any")->linkAlgoID, 4);
    // The run mark went with the deleted algorithm, so a new one that happens to get id 5 does not
    // inherit it.
    NewAlgorithm(task, 5, "successor");
    EXPECT_EQ(task->GetRunAlgorithm(), nullptr);
}

TEST_F(Tasks, ACopyRunsLikeItsSourceButHasNoImageOrProperties) {
    IDetectorTask* source = NewTask();
    NewOwnAlgorithm(source, 4, "a")->SetParamValue("in", 10);
    IDetectorAlgorithm* original = NewAlgorithm(source, 8, "b");
    Link(original, "in", 4);
    original->GetParam("in")->property.insert("k", 1);
    original->GetParam("user")->lock = true;
    original->SetExecEnabled(false);
    source->SetRunAlgorithm(8);
    source->GetTaskInfo()->image = Grey(1);
    const RK_DETECTOR_ROI_INFO roi{0, "region", {}, 255};
    source->CreateROI(&roi);
    source->CreateROI(&roi);
    source->DeleteROI(1);

    IDetectorTask* copy = NewTask(source->GetSolution(), "other");
    copy->GetTaskInfo()->image = Grey(2);
    ASSERT_TRUE(copy->Copy(source, false));
    const QStringList locks = TakeLog("^W copy lock state : (true|false)$");
    // Two algorithms with three inputs each make six lines, and the one locked input gives the
    // single "true".
    EXPECT_EQ(locks.size(), 6);
    EXPECT_EQ(locks.filter("true").size(), 1);
    // Copying with false leaves the id alone, although the name is taken over and the copy's
    // earlier image is dropped.
    EXPECT_EQ(copy->GetID(), 2);
    EXPECT_EQ(copy->GetTaskInfo()->name, "T");
    EXPECT_TRUE(copy->GetTaskInfo()->image.empty());
    EXPECT_EQ(copy->GetROI(2)->GetROIInfo()->rgb, 255);

    IDetectorAlgorithm* marked = copy->GetRunAlgorithm();
    EXPECT_FALSE(marked->IsExecEnabled());
    EXPECT_THAT(marked->GetParam("in")->property, IsEmpty());
    EXPECT_EQ(std::pair(marked->GetParamBaseID(), marked->GetOutParamBaseID()), std::pair(3, 2));
    // Exec() runs the algorithm although it is disabled. The source's output stays 0, so the
    // copied link leads to the copy's own algorithm 4.
    marked->Exec();
    EXPECT_EQ(marked->GetOutParamValue("out"), 12);
    EXPECT_EQ(original->GetOutParamValue("out"), 0);
}

TEST_F(Tasks, ReachTheSettingsAndTheirGroupOfSharedParameters) {
    IDetectorTask* task = NewTask();
    settings->SetValue("line", 3);
    EXPECT_EQ(task->GetSystemValue("line"), 3);
    EXPECT_FALSE(task->GetSystemValue("none").isValid());
    // A task that belongs to no solution still gives an int, whereas an unknown key above gives an
    // invalid value.
    EXPECT_EQ(CDetectorTask().GetSystemValue("line").type(), QVariant::Int);

    RK_DETECTOR_PARAM limit("limit");
    const RK_DETECTOR_PARAM* shared = share->AddParam(&limit, 2);
    IDetectorAlgorithm* algorithm = NewAlgorithm(task, 1, "a");
    EXPECT_EQ(algorithm->GetShareParam("limit"), nullptr);
    // The parameter was shared in group 2, so it is found as soon as the task names that group.
    task->GetTaskInfo()->groupParamID = 2;
    EXPECT_EQ(algorithm->GetShareParam("limit"), shared);
}

TEST_F(Tasks, ARoiHasAJsonFormOfItsOwn) {
    const QJsonValue stored =
        Json("{'roi_name':'n', 'roi_description':'d', 'roi_rgb':255, 'roi_id':3, 'roi_base_id':4}");
    CDetectorROI roi;
    // ToJson() appends to an array, so the region is its element 0.
    QJsonArray written;
    EXPECT_TRUE(roi.FromJson(stored.toObject()) && roi.ToJson(written));
    EXPECT_EQ(written.at(0), stored);
    EXPECT_EQ(std::pair(roi.GetID(), roi.GetROIInfo()->rgb), std::pair(3, 255));
}

}  // namespace
