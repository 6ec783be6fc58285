/*
 * Runs tasks whose algorithms feed each other through links, and checks the order, the values
 * passed on and the times. The fixture builds three algorithms, two that run through the shared
 * library and one with its own plug-in, and each test links them in its own way. The order is read
 * from the log, where the plug-in code writes a line when it runs. Further tests cover what
 * bypasses a run: pushing outputs to linked inputs, and setting results from a map.
 */
#include <QRegularExpression>

#include "support/fixture.h"
#include "task.h"

namespace {

class Running : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        task = NewTask();
        a = NewAlgorithm(task, 1, "a");
        b = NewAlgorithm(task, 2, "b");
        c = NewOwnAlgorithm(task, 3, "c");
    }

    /// The algorithms that one run of the task takes, in order.
    QString RunOrder() {
        // Drops what was logged before, so that only this run is seen.
        TakeLog();
        EXPECT_TRUE(task->Exec());
        return TakeLog("^I ran").replaceInStrings("I ran ", "").join(' ');
    }

    IDetectorTask* task = nullptr;
    IDetectorAlgorithm* a = nullptr;
    IDetectorAlgorithm* b = nullptr;
    IDetectorAlgorithm* c = nullptr;
};

// Ids alone would give "a b c". The links move c before a, and c runs once although two inputs of
// a depend on it.
TEST_F(Running, SourcesRunFirstAndOncePerRun) {
    Link(a, "in", 3);
    Link(a, "any", 3, kTextId);
    Link(b, "in", 1);
    EXPECT_EQ(RunOrder(), "c a b");
    EXPECT_EQ(RunOrder(), "c a b");
    // Each algorithm outputs its input plus 1: c makes 1 from 0, a makes 2 and b makes 3. The
    // second run gives the same, as nothing accumulates.
    EXPECT_EQ(b->GetOutParamValue("out"), 3);
    EXPECT_EQ(a->GetParamValue("any"), "made in the plug-in");
    EXPECT_GT(c->GetExecTime(), 0);
    // An algorithm's time includes that of the sources it had to run first, hence the order of
    // these bounds.
    EXPECT_GE(a->GetExecTime(), c->GetExecTime());
    EXPECT_GE(task->GetExecTime(), a->GetExecTime());

    // This runs c and a as well, and all three are marked as done. The next run of the task
    // honours those marks and uses them up, so only the run after it executes everything again.
    b->ExecOnce();
    EXPECT_EQ(RunOrder(), "") << "they ran before the task's run began";
    EXPECT_EQ(RunOrder(), "c a b");
}

// The order tells whether the link still counts as a dependency: with a missing output or another
// type, c runs first though nothing is copied. In the first three cases the link is passed over
// and id order remains, and a disabled source does not run at all.
TEST_F(Running, WhatKeepsAnInputFromBeingFed) {
    const struct {
        const char* why;
        int source, output;
        bool locked, sourceEnabled;
        const char* order;
    } cases[] = {{"locked", 3, kOutId, true, true, "a b c"},
                 {"half a link", 3, RK_NO_ID, false, true, "a b c"},
                 {"no such source", 9, kOutId, false, true, "a b c"},
                 {"no such output", 3, 9, false, true, "c a b"},
                 {"another type", 3, kTextId, false, true, "c a b"},
                 {"disabled source", 3, kOutId, false, false, "a b"}};
    // c would deliver 1, so a 40 that is still there proves that nothing was fed.
    a->SetParamValue("in", 40);
    for (const auto& test : cases) {
        Link(a, "in", test.source, test.output);
        // Both switches are set in every round, so no case inherits them from the one before.
        a->GetParam("in")->lock = test.locked;
        c->SetExecEnabled(test.sourceEnabled);
        EXPECT_EQ(RunOrder(), test.order) << test.why;
        EXPECT_EQ(a->GetParamValue("in"), 40) << test.why;
    }
}

TEST_F(Running, ExecRunsEvenADisabledSourceOnceForEachInput) {
    Link(a, "in", 3);
    Link(a, "any", 3);
    c->SetExecEnabled(false);
    // Unlike a run of the task, Exec keeps no marks: it executes the source once for each of the
    // two linked inputs, and ignores that it is disabled.
    EXPECT_TRUE(a->Exec());
    EXPECT_EQ(a->GetOutParamValue("out"), 2);

    const QStringList source = {"W handle rely algo", "D running old version", "I ran c alone",
                                "D algo name:c, algo exec time: #"};
    const QStringList self = {"D running new version", "I ran a alone",
                              "D algo name:a, algo exec time: #"};
    EXPECT_EQ(TakeLog().replaceInStrings(QRegularExpression(R"(\d+\.\d{4}$)"), "#"),
              source + source + self);
}

TEST_F(Running, AFailingOrMissingFunctionDoesNotStopTheRun) {
    a->GetAlgorithmInfo()->funcName = "bare";
    b->GetAlgorithmInfo()->libName = "absent";
    // Linking c to both puts it behind an algorithm whose function fails and one whose library is
    // absent. Each still gets its time line, and c runs all the same.
    Link(c, "any", 1);
    Link(c, "in", 2);
    EXPECT_TRUE(task->Exec());
    EXPECT_THAT(
        TakeLog().replaceInStrings(QRegularExpression(R"(, \w+ exec time: \d+\.\d+$)"), ""),
        ElementsAre("D algo name:a", "D algo name:b", "I ran c", "D algo name:c", "D task name:T"));
}

TEST_F(Running, AnAlgorithmWithoutCodeIsVisitedOncePerRun) {
    constexpr int kLast = 12;
    for (int id = 4; id <= kLast; ++id) {
        IDetectorAlgorithm* next = NewAlgorithm(task, id, "next");
        Link(next, "in", id - 1);
        // The second link to the same source doubles the paths at every step. Without a mark per
        // run, the last algorithm would reach number 3 by 2^9 = 512 paths, where the test wants 12
        // visits in total.
        Link(next, "any", id - 1);
    }
    libs->RemoveLib("lib");
    EXPECT_TRUE(a->ExecOnce() && a->ExecOnce());
    EXPECT_EQ(TakeLog("^D algo name:a,").size(), 2) << "outside a run, it never counts as run";
    for (int run = 0; run < 2; ++run) {
        task->Exec();
        EXPECT_EQ(TakeLog("^D algo name").size(), kLast);
    }
}

TEST_F(Running, ACycleStopsItselfAndWhatFollowsItUntilItIsBroken) {
    Link(NewAlgorithm(task, 4, "downstream"), "in", 1);
    Link(a, "in", 2);
    Link(b, "in", 1);
    // Called directly, the cycle is an error with a single warning. A run of the task leaves out
    // a, b and downstream but still returns true, which RunOrder checks.
    EXPECT_FALSE(a->Exec());
    EXPECT_THAT(TakeLog("cycle|ran"), ElementsAre("W algo name:a, its links form a cycle"));
    EXPECT_EQ(RunOrder(), "c");

    // A locked input ignores its link, which is enough to open the cycle.
    a->GetParam("in")->lock = true;
    EXPECT_EQ(RunOrder(), "a b c downstream");
}

TEST_F(Running, ALinkCopiesNoPixels) {
    const cv::Mat frame = Grey(1);
    a->SetOutParamValue("frame", QVariant::fromValue(frame));
    Link(b, "any", 1, a->GetOutParam("frame")->id);
    task->Exec();
    // Assigning a cv::Mat shares its pixels, so equal data pointers mean that no deep copy was
    // made on the way.
    EXPECT_EQ(b->GetParamValue("any").value<cv::Mat>().data, frame.data);
}

TEST_F(Running, ATaughtRegionFollowsItsReference) {
    IDetectorAlgorithm* follower = NewAlgorithm(task, 4, "follower", "every type");
    const auto point = [](double x, double y) { return QPolygonF(QVector<QPointF>{{x, y}}); };
    a->SetOutParamValue("pose", QTransform::fromTranslate(10, 20));
    a->GetOutParam("pose")->type = RK_PARAM_TRANSFORM;
    Link(follower, "rely_coordinate", 1, a->GetOutParam("pose")->id);

    // The region is taught in absolute coordinates. The run takes the pose out of it, (11, 22) -
    // (10, 20) = (1, 2), stores that as relative_roi and empties roi, so that it is not converted
    // again.
    follower->SetParamValue("roi", point(11, 22));
    task->Exec();
    EXPECT_EQ(follower->GetRoiPolygon(), point(11, 22));
    EXPECT_EQ(follower->GetParamValue("relative_roi"), point(1, 2));
    EXPECT_EQ(follower->GetParamValue("roi"), QPolygonF());

    // A quarter turn maps (x, y) to (-y, x), so the relative point (1, 2) lands on (-2, 1).
    a->SetOutParamValue("pose", QTransform().rotate(90));
    task->Exec();
    EXPECT_EQ(follower->GetRoiPolygon(), point(-2, 1));

    a->SetOutParamValue("pose", QTransform::fromScale(3, 3));
    // Pushing the outputs moves the region without a run: (1, 2) times 3 is (3, 6).
    a->UpdateRelyAlgos();
    EXPECT_EQ(follower->GetRoiPolygon(), point(3, 6));
}

TEST_F(Running, PushingOutputsIgnoresLocksAndTypes) {
    Link(b, "in", 1, kTextId);
    b->GetParam("in")->lock = true;
    Link(b, "any", 1);
    Link(c, "in", 1, 9);
    // Algorithm 2 is listed once for each linked input. The link of c names an output that does
    // not exist and does not count.
    EXPECT_THAT(a->GetRelyAlgos(), ElementsAre(2, 2));
    EXPECT_EQ(b->GetParamValue("in"), 0);
    EXPECT_THAT(a->UpdateRelyAlgos(), ElementsAre(2, 2));
    // Asking for the list changed nothing, but the push wrote a text into a locked number input. A
    // run would have respected both the lock and the type.
    EXPECT_EQ(b->GetParamValue("in"), "default");
}

TEST_F(Running, AResultMapSetsOutputsTimesAndRegions) {
    const QPolygonF region(QRectF(0, 0, 2, 2));
    const auto entries = QVariant::fromValue(QList<RK_DETECTOR_TASK_OUT_PARAM>{
        {"algotime", 0, 4.5}, {"roi", 0, region}, {"out", 0, 7}, {"score", 0, 0.5}});
    // Number 9 does not exist and the entry for 1 is no list. Both are passed over without making
    // the call fail.
    QVariantMap result{{"algoRlt", QVariantMap{{"2", entries}, {"9", entries}, {"1", "junk"}}},
                       {"tasktime", 12.5}};
    // Without the key originImage the whole map is refused before anything is set, so the time
    // stays 0. An empty value under that key is enough.
    EXPECT_FALSE(task->SetResult(result));
    EXPECT_EQ(task->GetExecTime(), 0);

    result.insert("originImage", {});
    EXPECT_TRUE(task->SetResult(result));
    EXPECT_EQ(b->GetExecTime(), 4.5);
    EXPECT_EQ(b->GetRoiPolygon(), region);
    EXPECT_EQ(b->GetOutParamValue("out"), 7);
    EXPECT_EQ(b->GetOutParamValue("score"), 0.5);
    // These are out, text and the newly added score; algotime and roi set the time and region and
    // become no outputs.
    EXPECT_EQ(b->GetOutParams(nullptr, 0), 3);

    result.remove("tasktime");
    EXPECT_TRUE(task->SetResult(result));
    // A map without a task time leaves the previous one.
    EXPECT_EQ(task->GetExecTime(), 12.5);
}

TEST_F(Running, TheFirstSavedListGivesTheResultCount) {
    const RK_DETECTOR_PARAM list("list", RK_PARAM_LIST_DOUBLE, QVariantList{1.0, 2.0, 3.0});
    RK_DETECTOR_PARAM* output = b->AddOutParam(&list, true);
    a->GetOutParam("out")->save = true;
    // The list is not marked for saving yet, and the saved output of a is a single number, so the
    // count is 1.
    EXPECT_EQ(static_cast<CDetectorTask*>(task)->GetListResultCount(), 1);
    output->save = true;
    EXPECT_EQ(static_cast<CDetectorTask*>(task)->GetListResultCount(), 3);
}

}  // namespace
