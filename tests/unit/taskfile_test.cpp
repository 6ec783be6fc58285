/*
 * Checks the JSON file of a task and the image and matrix files beside it. Most tests save the
 * fixture's task, look at the written keys, load the file into a second task and compare values.
 * Much of the care goes to matrices, which the JSON merely names by a path: they must survive
 * failed saves, missing code and files that are away for a while, and must not turn up in another
 * task. File names are built from ids, so a test that changes an id also changes which file
 * belongs to whom.
 */
#include <cfloat>
#include <functional>

#include "storage/files.h"
#include "support/fixture.h"

namespace {

QPolygonF Points(const QVector<QPointF>& points) {
    return {points};
}

// Gives the first element with that name. If there is none, the result is an empty object, which
// looks like an input without value keys.
QJsonObject Named(const QJsonValue& array, const QString& nameKey, const QString& name) {
    for (const QJsonValue element : array.toArray()) {
        if (element[nameKey] == name) {
            return element.toObject();
        }
    }
    return {};
}

// Fixture with task 1 of solution 1, whose algorithm 5 has an input and an output for each type
// number: "t0" for type 0, "t10" for type 10. Tests often replace `task` with a loaded one, so
// that Saved() and Loaded() go on from there.
class TaskFile : public EngineTest {
protected:
    void SetUp() override {
        // Has to come first, since NewTask() needs the engine that the base class sets up.
        EngineTest::SetUp();
        task = NewTask();
        algorithm = NewAlgorithm(task, 5, "a", "every type");
    }

    QJsonValue Saved() {
        EXPECT_TRUE(task->SaveFile("task.json"));
        return ReadJson("task.json");
    }

    /// The keys of a saved input that carry its value.
    QJsonValue SavedValueKeys(const QString& name) {
        QJsonObject input = Named(Saved()["algoArray"][0]["paramArray"], "param_name", name);
        // keys() returns a list of its own, so removing entries inside the loop does not disturb
        // the iteration.
        for (const QString& key : input.keys()) {
            if (!key.startsWith("param_value") && key != "param_file_path" && key != "property") {
                input.remove(key);
            }
        }
        return input;
    }

    // The new task joins the same solution and then takes its id from the file, so it shares the
    // file names of the task that was saved.
    IDetectorTask* Loaded() {
        IDetectorTask* loaded = NewTask(task->GetSolution(), "loaded");
        EXPECT_TRUE(loaded->LoadFile("task.json"));
        return loaded;
    }

    /// An algorithm that is read from one hand-written input.
    IDetectorAlgorithm* LoadedWith(const QByteArray& input) {
        Write("task.json", Quoted("{'algoArray':[{'algo_lib_name':'lib', 'algo_func_name':"
                                  "'every type', 'paramArray':[{" +
                                  input + "}]}]}"));
        // The text has no 'algo_id', so the algorithm gets id 0.
        return Loaded()->GetAlgorithm(0);
    }

    IDetectorTask* task = nullptr;
    IDetectorAlgorithm* algorithm = nullptr;
};

TEST_F(TaskFile, AHandWrittenFileLoadsAndIsWrittenBackTheSame) {
    const QByteArray text = R"({
        'task_name':'Top', 'task_cameraID':2, 'task_description':'d', 'task_default_dir':'dir',
        'task_group_param_id':3, 'task_run':false, 'task_id':4, 'task_base_id':5,
        'task_algo_base_id':6, 'task_algo_run_id':7,
        'property':[{'prop_name':'count', 'prop_type':2, 'prop_value':3}],
        'algoArray':[{
            'algo_name':'n', 'algo_description':'ad', 'algo_path':'p.dll', 'algo_roi_id':8,
            'algo_id':7, 'algo_base_id':9, 'algo_OutParam_base_id':10, 'algo_lib_name':'lib',
            'algo_func_name':'one each', 'algo_exec_enabled':false,
            'paramArray':[{
                'param_id':1, 'param_src_task_id':11, 'param_src_algo_id':12,
                'param_src_param_id':13, 'param_name':'i', 'param_type':3, 'param_lock':true,
                'param_value':2.5, 'param_description':'completed',
                'property':[{'prop_name':'unit', 'prop_type':10, 'prop_value':'mm'}]}],
            'outParamArray':[{
                'out_param_id':1, 'out_param_dest_task_id':14, 'out_param_dest_algo_id':15,
                'out_param_dest_param_id':16, 'out_param_name':'o', 'out_param_type':2,
                'out_param_description':'', 'out_param_save':true, 'out_param_value':'ok'}]}]})";
    // The function is registered with exactly the parameters of the text. Another declared one
    // would be added on loading and spoil the comparison with the written file.
    IAlgorithmLib* lib = libs->GetLib("lib");
    lib->RegistFunc("one each", [](auto*, auto*) { return true; });
    lib->RegistParam("one each", {"i", RK_PARAM_DOUBLE, RK_KIND_INPUT, 0});
    lib->RegistParam("one each", {"o", RK_PARAM_STRING, RK_KIND_OUTPUT, 0});
    Write("task.json", Quoted(text));
    task = Loaded();

    const RK_DETECTOR_TASK_INFO* info = task->GetTaskInfo();
    EXPECT_EQ(std::tuple(task->GetID(), info->cameraID, info->groupParamID, task->GetAlgoBaseID()),
              std::tuple(4, 2, 3, 6));
    const RK_DETECTOR_PARAM* input = task->GetRunAlgorithm()->GetParam("i");
    EXPECT_EQ(std::tie(input->linkTaskID, input->linkAlgoID, input->linkParamID),
              std::tuple(11, 12, 13));
    EXPECT_EQ(input->value, 2.5);
    // Parsed values are compared, so spacing and the order of keys do not matter.
    EXPECT_EQ(Saved(), Json(text));
}

TEST_F(TaskFile, MissingAndMistypedKeysTakeTheirDefaults) {
    // A fractional camera id is no int and gives 0, a number is no bool and leaves 'task_run' at
    // true, and an array element that is no object still makes an algorithm with defaults.
    Write("task.json", Quoted("{'task_cameraID':2.5, 'task_run':0, 'algoArray':[7]}"));
    task = Loaded();
    EXPECT_EQ(Saved(), Json(R"({
        'task_name':'', 'task_cameraID':0, 'task_description':'', 'task_default_dir':'',
        'task_group_param_id':-1, 'task_run':true, 'task_id':0, 'task_base_id':0,
        'task_algo_base_id':0, 'task_algo_run_id':0,
        'algoArray':[{
            'algo_name':'', 'algo_description':'', 'algo_path':'', 'algo_roi_id':0, 'algo_id':0,
            'algo_base_id':0, 'algo_OutParam_base_id':0, 'algo_lib_name':'', 'algo_func_name':'',
            'algo_exec_enabled':true}]})"));

    IDetectorAlgorithm* loaded = LoadedWith("'param_name':'t3', 'param_id':50, 'param_value':7");
    const RK_DETECTOR_PARAM* input = loaded->GetParam("t3");
    // The 50 from the file is ignored: t3 is the fourth declared input and keeps id 4. A missing
    // task link becomes -1, the two other link ids 0.
    EXPECT_EQ(std::tie(input->id, input->linkTaskID, input->linkAlgoID, input->linkParamID),
              std::tuple(4, -1, 0, 0));
    EXPECT_EQ(input->type, RK_PARAM_DOUBLE) << "the declaration decides the type";
    EXPECT_EQ(input->value.type(), QVariant::Int) << "the file decides how the value is read";
    // An input that the file does not mention keeps the value of its declaration.
    EXPECT_EQ(loaded->GetParamValue("t0"), 99);
    // With the function at hand, its declaration decides which inputs exist, so a name it does not
    // know is dropped.
    EXPECT_EQ(LoadedWith("'param_name':'undeclared'")->GetParam("undeclared"), nullptr);
}

TEST_F(TaskFile, WhatIsNoJsonObjectDoesNotLoad) {
    EXPECT_FALSE(task->LoadFile("task.json"));
    for (const char* content : {"", "[]", "text", "{\"task_name\":"}) {
        Write("task.json", content);
        EXPECT_FALSE(task->LoadFile("task.json")) << content;
    }
    // None of the failed loads has touched the task.
    EXPECT_EQ(task->GetTaskInfo()->name, "T");
}

TEST_F(TaskFile, EachTypeOfInputHasItsKeys) {
    const QPolygonF two = Points({{10.25, 3}, {1000000.4, -1}});
    // Points in a list are written as text with six significant digits, so 1000000.4 comes back as
    // 1e6, while 10.25 is unharmed. Single points are stored as numbers and keep their precision.
    const QPolygonF twoRounded = Points({{10.25, 3}, {1e6, -1}});
    const char* twoKeys = "'param_value_pt0':'10.25,3', 'param_value_pt1':'1e+06,-1'";
    const struct {
        int type;
        QVariant value;
        QByteArray keys;
        // What a load gives back, where that differs from the value saved. JSON has no infinity or
        // NaN, so those become the largest double and null, and null is read as 0. Three corners
        // of a rectangle are filled up to four with (0, 0).
        QVariant loaded = value;
    } cases[] = {
        {RK_PARAM_INT, 7, "'param_value':7"},
        {RK_PARAM_BOOLEAN, true, "'param_value':true"},
        {RK_PARAM_STRING, "Größe", "'param_value':'Größe'"},
        {RK_PARAM_DOUBLE, 2.0, "'param_value':2"},
        {RK_PARAM_DOUBLE, qInf(), "'param_value':1.7976931348623157e308", DBL_MAX},
        {RK_PARAM_DOUBLE, -qInf(), "'param_value':-1.7976931348623157e308", -DBL_MAX},
        {RK_PARAM_DOUBLE, qQNaN(), "'param_value':null", 0.0},
        {RK_PARAM_POINTF, QPointF(qInf(), 1),
         "'param_value_point_1':1.7976931348623157e308, 'param_value_point_2':1",
         QPointF(DBL_MAX, 1)},
        {RK_PARAM_POINT, QPoint(3, 4), "'param_value_point_1':3, 'param_value_point_2':4"},
        {RK_PARAM_POINTF, QPointF(1.5, -2), "'param_value_point_1':1.5, 'param_value_point_2':-2"},
        {RK_PARAM_RECT, Points({{1, 2}, {3, 4}, {5, 6}}),
         "'param_value_ptx0':1, 'param_value_pty0':2, 'param_value_ptx1':3, 'param_value_pty1':4,"
         "'param_value_ptx2':5, 'param_value_pty2':6, 'param_value_ptx3':0, 'param_value_pty3':0",
         Points({{1, 2}, {3, 4}, {5, 6}, {0, 0}})},
        {RK_PARAM_RECTF, two, twoKeys, twoRounded},
        {RK_PARAM_LIST_POINTF, two, twoKeys, twoRounded},
        {RK_PARAM_POLYGONF, two, twoKeys, twoRounded},
        {RK_PARAM_TRANSFORM, QTransform(1, 2, 3, 4, 5, 6, 7, 8, 9),
         "'param_value_m11':1, 'param_value_m12':2, 'param_value_m13':3, 'param_value_m21':4,"
         "'param_value_m22':5, 'param_value_m23':6, 'param_value_m31':7, 'param_value_m32':8,"
         "'param_value_m33':9"},
        {RK_PARAM_USER, 1, "", "library restored t15"},
        {RK_PARAM_IMAGE, QImage(1, 1, QImage::Format_Mono), "", 0},
        {RK_PARAM_LIST_INT, QVariantList{1}, "", 0},
        {RK_PARAM_ANY, 1, "", 0},
    };
    for (const auto& test : cases) {
        const QString name = "t" + QString::number(test.type);
        SCOPED_TRACE(qPrintable(name));
        algorithm->SetParamValue(name, test.value);
        algorithm->SetOutParamValue(name, test.value);
        EXPECT_EQ(SavedValueKeys(name), Json('{' + test.keys + '}'));
        // One line for the input and one for the output: t15 is stored through the library in each
        // round, whatever type the round is about.
        EXPECT_EQ(TakeLog("^I library stored t15$").size(), 2);

        IDetectorAlgorithm* loaded = Loaded()->GetAlgorithm(5);
        EXPECT_EQ(loaded->GetParamValue(name), test.loaded);
        // QVariant compares some values across types, so the types are checked separately.
        EXPECT_EQ(loaded->GetParamValue(name).type(), test.loaded.type());
        // Outputs keep their value just for the types up to double and for the library's own type;
        // the others load as 0.
        const bool outputIsKept = test.type <= RK_PARAM_DOUBLE || test.type == RK_PARAM_USER;
        EXPECT_EQ(loaded->GetOutParamValue(name), outputIsKept ? test.loaded : QVariant(0));
    }
}

TEST_F(TaskFile, GeometryWithGaps) {
    // An unreadable coordinate counts as 0 and text without a comma is skipped, so '1,x', '5',
    // '3,4' gives two points. A missing number ends the list: without pt1, pt2 is not read. A
    // rectangle without keys gets four zero points and a transform nine zeros.
    const std::pair<QByteArray, QVariant> cases[] = {
        {"21, 'param_value_pt0':'1,x', 'param_value_pt1':'5', 'param_value_pt2':'3,4'",
         Points({{1, 0}, {3, 4}})},
        {"21, 'param_value_pt0':'1,2', 'param_value_pt2':'3,4'", Points({{1, 2}})},
        {"7", QPolygonF(4)},
        {"22", QTransform(0, 0, 0, 0, 0, 0, 0, 0, 0)},
    };
    for (const auto& [keys, value] : cases) {
        EXPECT_EQ(LoadedWith("'param_name':'t0', 'param_type':" + keys)->GetParamValue("t0"),
                  value);
    }
}

TEST_F(TaskFile, RoiValuesKeepTheirRegionsAndInputsGetTheTasksImage) {
    EXPECT_EQ(SavedValueKeys("t9"), Json("{}"));

    // The regions differ in what their type stores: type 1 writes three numbers and pads the
    // single 0.1F with zeros, type 2 writes four and drops the fifth, and type 7 writes none. The
    // long fraction is 0.1F widened to a double.
    const RK_DETECTOR_ROI_DATA roi{{{}, {{1, {0.1F}}, {2, {1, 2, 3, 4, 5}}, {7, {1}}}}, Grey(1)};
    algorithm->SetParamValue("t9", QVariant::fromValue(roi));
    algorithm->SetOutParamValue("t9", QVariant::fromValue(roi));
    task->GetTaskInfo()->image = Grey(200);
    EXPECT_EQ(SavedValueKeys("t9"), Json(R"({'param_value':[[], [
        {'roi_item_type':1, 'roi_item_value1':0.10000000149011612, 'roi_item_value2':0,
         'roi_item_value3':0},
        {'roi_item_type':2, 'roi_item_value1':1, 'roi_item_value2':2, 'roi_item_value3':3,
         'roi_item_value4':4},
        {'roi_item_type':7}]]})"));
    // There is one image file, that of the task. The image inside the region value is not stored.
    EXPECT_THAT(Entries("images"), ElementsAre("1_1.bmp"));

    IDetectorAlgorithm* loaded = Loaded()->GetAlgorithm(5);
    const auto input = loaded->GetParamValue("t9").value<RK_DETECTOR_ROI_DATA>();
    // The empty region is written but not loaded, so the second one is now at index 0.
    ASSERT_EQ(input.regions.size(), 1);
    EXPECT_THAT(input.regions[0][0].values, ElementsAre(0.1F, 0, 0));
    EXPECT_THAT(input.regions[0][2].values, IsEmpty());
    // The input gets the task's 200 and not the 1 it was saved with; the output below has no image
    // at all.
    EXPECT_EQ(LevelOf(input.image), 200);
    const auto output = loaded->GetOutParamValue("t9").value<RK_DETECTOR_ROI_DATA>();
    EXPECT_TRUE(output.regions.size() == 1 && output.image.empty());
}

TEST_F(TaskFile, TheWorkingRoiIsThereBeforeTheFirstRun) {
    algorithm->SetParamValue("rely_coordinate", QTransform::fromScale(2, 2));
    algorithm->SetParamValue("relative_roi", Points({{1, 2}}));
    Saved();
    // The loaded algorithm has not run, yet the region (1, 2) has already been scaled by 2 to (2,
    // 4).
    EXPECT_EQ(Loaded()->GetAlgorithm(5)->GetRoiPolygon(), Points({{2, 4}}));
}

TEST_F(TaskFile, PropertiesThatEqualZeroOrAreNoScalarsAreLost) {
    // Anything that equals zero is left out of the file, even false and the text "0". The empty
    // text below is kept.
    const QVariantMap zeros{{"z1", 0}, {"z2", false}, {"z3", 0.0}, {"z4", "0"}};
    QVariantMap properties{{"b", true}, {"d", 0.25}, {"p", QPoint(1, 1)}, {"s", ""}};
    properties.insert(zeros);
    algorithm->GetParam("t4")->property = properties;
    task->GetTaskInfo()->property = zeros;

    EXPECT_EQ(SavedValueKeys("t4"), Json(R"({'property':[
        {'prop_name':'b', 'prop_type':1, 'prop_value':true},
        {'prop_name':'d', 'prop_type':6, 'prop_value':0.25},
        {'prop_name':'p', 'prop_type':25},
        {'prop_name':'s', 'prop_type':10, 'prop_value':''}]})"));
    EXPECT_EQ(Saved()["property"], Json("[]"));
    // The point is missing: the file has its type number but no value to restore it from.
    EXPECT_EQ(Loaded()->GetAlgorithm(5)->GetParam("t4")->property,
              (QVariantMap{{"b", true}, {"d", 0.25}, {"s", ""}}));
}

TEST_F(TaskFile, AMatrixLivesInAFileThatGoesWithTheTask) {
    const auto loadedLevel = [&] {
        return LevelOf(Loaded()->GetAlgorithm(5)->GetParamValue("t10").value<cv::Mat>());
    };
    algorithm->SetParamValue("t10", QVariant::fromValue(Grey(7)));
    // The name reads solution 1, task 1, algorithm 5, parameter 11, then "in" for an input. The
    // content is a bitmap in spite of the extension.
    EXPECT_EQ(SavedValueKeys("t10"), Json("{'param_file_path':'1_1_5_11_in.wsf'}"));
    EXPECT_TRUE(Read("paramfiles/1_1_5_11_in.wsf").startsWith("BM"));

    algorithm->SetParamValue("t10", QVariant::fromValue(Unwritable()));
    EXPECT_FALSE(task->SaveFile("task.json"));
    // The failed save has left the earlier matrix file in place.
    EXPECT_EQ(loadedLevel(), 7);

    // An empty matrix is a valid value, unlike the one before: the save succeeds and the 7 must
    // not come back.
    algorithm->SetParamValue("t10", QVariant::fromValue(cv::Mat()));
    Saved();
    EXPECT_EQ(loadedLevel(), -1);

    algorithm->SetParamValue("t10", QVariant::fromValue(Grey(8)));
    task->GetTaskInfo()->image = Grey(1);
    Saved();
    // The second task did not write the files but has the same ids, so it removes the image, the
    // matrix and task.json itself.
    EXPECT_TRUE(Loaded()->DeleteFiles());
    EXPECT_THAT(Snapshot().keys(), ElementsAre("config/paramshare.json", "systemInfo.ini"));
}

TEST_F(TaskFile, AMatrixComesBackExactlyOrFailsTheSave) {
    // Matrices of these types go to a bitmap, those in the next set to a TIFF file. For the
    // remaining types the save must fail, since a conversion would change the data unnoticed.
    const QSet<int> asBmp = {CV_8UC1, CV_8UC3};
    const QSet<int> asTiff = {CV_8SC1, CV_16UC1, CV_16SC1, CV_32SC1, CV_32FC1, CV_64FC1,
                              CV_8UC4, CV_16UC3, CV_16UC4, CV_32FC3, CV_32FC4};
    // CV_8UC(6) is 40, so the loop covers eight depths with one to five channels each.
    for (int type = 0; type < CV_8UC(6); ++type) {
        SCOPED_TRACE(cv::typeToString(type));
        cv::Mat whole(9, 8, type);
        // Fills the same memory seen as plain bytes, which yields random bit patterns for
        // floating-point types too, including ones that are no number.
        cv::randu(cv::Mat(9, static_cast<int>(whole.step), CV_8UC1, whole.data), 0, 256);
        // A cut-out has gaps between its rows, so code that writes the memory as one block would
        // store wrong pixels.
        const cv::Mat matrix = whole(cv::Rect(1, 1, 5, 7));
        algorithm->SetParamValue("t10", QVariant::fromValue(matrix));
        const bool saved = task->SaveFile("task.json");
        ASSERT_EQ(saved, (asBmp + asTiff).contains(type));
        if (saved) {
            EXPECT_EQ(Read("paramfiles/1_1_5_11_in.wsf").startsWith("BM"), asBmp.contains(type));
            const auto loaded = Loaded()->GetAlgorithm(5)->GetParamValue("t10").value<cv::Mat>();
            const cv::Mat wanted = matrix.clone();
            ASSERT_TRUE(loaded.type() == type && loaded.size() == wanted.size());
            // Bytes are compared because a NaN differs from itself. The clone of the cut-out is
            // free of row gaps, as the comparison needs.
            EXPECT_TRUE(std::equal(loaded.datastart, loaded.dataend, wanted.datastart));
        }
    }
    task->GetTaskInfo()->image = cv::Mat::ones(2, 2, CV_16UC1);
    // The loop ends with a type that cannot be stored, which would fail this save. The task's
    // 16-bit image, in contrast, is stored as a bitmap.
    algorithm->SetParamValue("t10", QVariant::fromValue(Grey(7)));
    Saved();
    EXPECT_TRUE(Read("images/1_1.bmp").startsWith("BM"));
}

TEST_F(TaskFile, AMatrixThatIsTooLongToBeReadFailsTheSave) {
    // This is 2 to the power of 20, the longest side that OpenCV reads by default. A longer image
    // could be written but not loaded again, so the save has to report it.
    constexpr int kLongest = 1'048'576;
    const struct {
        int type;
        cv::Size longest;
        cv::Size tooLong;
    } cases[] = {
        {CV_8UC1, {kLongest, 1}, {kLongest + 1, 1}},
        {CV_8UC3, {1, kLongest}, {1, kLongest + 1}},
    };
    for (const auto& [type, longest, tooLong] : cases) {
        algorithm->SetParamValue("t10", QVariant::fromValue(cv::Mat(longest, type, cv::Scalar(7))));
        Saved();
        algorithm->SetParamValue("t10", QVariant::fromValue(cv::Mat(tooLong, type, cv::Scalar(8))));
        EXPECT_FALSE(task->SaveFile("task.json"));
        // The loaded size is still the permitted one, so the refused matrix did not replace the
        // stored file.
        EXPECT_EQ(Loaded()->GetAlgorithm(5)->GetParamValue("t10").value<cv::Mat>().size(), longest);
    }
}

TEST_F(TaskFile, AnIntermediateThatNoFileCanHoldIsStoredAsEmpty) {
    // The link makes the input a value that another algorithm supplies. As such it may be stored
    // as empty where a matrix of one's own would fail the save.
    Link(algorithm, "t10", 4);
    algorithm->SetParamValue("t10", QVariant::fromValue(Grey(7)));
    Saved();
    algorithm->SetParamValue("t10", QVariant::fromValue(Unwritable()));
    // The lock counts as a wish to keep the value, so now the save fails in spite of the link.
    algorithm->GetParam("t10")->lock = true;
    EXPECT_FALSE(task->SaveFile("task.json"));

    algorithm->GetParam("t10")->lock = false;
    Saved();
    // The 7 stored earlier is gone as well; left there, it would load as if it were the current
    // value.
    EXPECT_THAT(Entries("paramfiles"), IsEmpty());
}

TEST_F(TaskFile, AMatrixFileThatWasAwayAtTheLoadStaysUnlessTheHostEmptiesItsInput) {
    // The load finds no matrix file and leaves the input empty. A save after that keeps the file
    // unless the host has itself replaced the value or declared the inputs again; passing the
    // parameters through a list or exporting a copy does not count.
    const struct {
        const char* what;
        std::function<void(IDetectorAlgorithm*)> edit;
        bool stays;
    } cases[] = {
        {"nothing", [](auto*) {}, true},
        {"a list",
         [](auto* loaded) {
             loaded->SetParamsJson(QJsonDocument::fromJson(loaded->GetParamsJson()).array());
         },
         true},
        {"a clone's export",
         [&](auto*) {
             IDetectorTask* copy = NewTask(task->GetSolution(), "copy");
             EXPECT_TRUE(copy->Copy(task, true) && copy->SaveFile("export.json"));
         },
         true},
        {"emptied",
         [](auto* loaded) { loaded->SetParamValue("t10", QVariant::fromValue(cv::Mat())); }, false},
        {"taught and reset",
         [](auto* loaded) {
             loaded->SetParamValue("t10", QVariant::fromValue(Grey(1)));
             loaded->SetParamValue("t10", 0);
         },
         false},
        {"declared afresh", [](auto* loaded) { loaded->InitParams(); }, false},
    };
    IDetectorTask* taught = task;
    algorithm->SetParamValue("t10", QVariant::fromValue(Grey(7)));
    for (const auto& [what, edit, stays] : cases) {
        // The original task still holds the 7 and restores both files at the start of each round,
        // even after a round that removed the matrix. Renaming the folder hides the file during
        // the load and no longer.
        ASSERT_TRUE(taught->SaveFile("task.json") && QDir().rename("paramfiles", "away"));
        task = Loaded();
        ASSERT_TRUE(QDir().rename("away", "paramfiles"));
        edit(task->GetAlgorithm(5));
        Saved();
        EXPECT_EQ(LevelOf(Loaded()->GetAlgorithm(5)->GetParamValue("t10").value<cv::Mat>()),
                  stays ? 7 : -1)
            << what;
    }
}

TEST_F(TaskFile, AnEmptyMatrixFromAnotherTaskDoesNotNameThatTasksFile) {
    Saved();
    IDetectorTask* original = Loaded();
    // The copy becomes task 3: number 2 went to the task that Loaded() made, before the file gave
    // it id 1.
    IDetectorTask* copy = task->GetSolution()->CopyTask(original, {});
    task = NewTask();
    ASSERT_TRUE(task->LoadFile("task.json"));
    original->GetAlgorithm(5)->SetParamValue("t10", QVariant::fromValue(Grey(7)));
    // Now a matrix of level 7 lies under the name that task.json mentions. The other two tasks
    // were empty when they were made and would pick it up if they went on naming that file.
    ASSERT_TRUE(original->SaveFile("taught since.json"));

    EXPECT_EQ(SavedValueKeys("t10"), Json("{'param_file_path':'2_1_5_11_in.wsf'}"));
    task = copy;
    EXPECT_EQ(SavedValueKeys("t10"), Json("{'param_file_path':'1_3_5_11_in.wsf'}"));
}

TEST_F(TaskFile, AnEmptyMatrixStaysEmptyWhileListsAndLoadsSwapTheIds) {
    IAlgorithmLib* lib = libs->GetLib("lib");
    lib->RegistFunc("match", [](auto*, auto*) { return true; });
    // Two matrix inputs, one with a value and one without. Their files are named by parameter id,
    // so if the inputs trade ids, the name of the empty one becomes that of the stored matrix.
    lib->RegistParam("match", {"model", RK_PARAM_MAT, RK_KIND_INPUT, 0});
    lib->RegistParam("match", {"aux", RK_PARAM_MAT, RK_KIND_INPUT, 0});
    algorithm = NewAlgorithm(task, 6, "b", "match");
    algorithm->SetParamValue("model", QVariant::fromValue(Grey(7)));
    Saved();

    for (const bool savesBeforeTheList : {false, true}) {
        task = Loaded();
        algorithm = task->GetAlgorithm(6);
        // Runs the round trip both directly after a load and after a save in between, as the save
        // may change which file an input remembers.
        if (savesBeforeTheList) {
            Saved();
        }
        algorithm->SetParamsJson(QJsonDocument::fromJson(algorithm->GetParamsJson()).array());
        Saved();
    }
    algorithm = Loaded()->GetAlgorithm(6);
    EXPECT_EQ(LevelOf(algorithm->GetParamValue("model").value<cv::Mat>()), 7);
    // The matrix has stayed with "model" and was not picked up by "aux" under a traded id.
    EXPECT_TRUE(algorithm->GetParamValue("aux").value<cv::Mat>().empty());
}

TEST_F(TaskFile, AMatrixPathCannotLeadOutOfItsFolder) {
    // The folder has to exist, or "../victim.bmp" would lead nowhere and the check would prove
    // nothing. For the same reason the victim is a readable image.
    QDir().mkdir("paramfiles");
    ASSERT_TRUE(storage::WriteImage("victim.bmp", Grey(1)));
    for (const QByteArray& path : {QByteArray("../victim.bmp"), QByteArray(".."), QByteArray()}) {
        LoadedWith("'param_name':'t10', 'param_type':10, 'param_file_path':'" + path + "'");
        IDetectorTask* loaded = Loaded();
        // The path is refused and the input keeps the int of its declaration. DeleteFiles() below
        // must not follow the path either.
        EXPECT_EQ(loaded->GetAlgorithm(0)->GetParamValue("t10").type(), QVariant::Int);
        loaded->DeleteFiles();
    }
    EXPECT_TRUE(QFile::exists("victim.bmp"));
}

TEST_F(TaskFile, TuningOutlastsTheAbsenceOfItsCode) {
    // Algorithm 6 gets its code from a file that can be moved away, algorithm 5 from a library
    // that can be removed, so both kinds of absence are covered.
    QFile::copy(PluginFile("sound_own"), "own.so");
    NewOwnAlgorithm(task, 6, "b")->SetParamValue("in", 42);
    task->GetAlgorithm(6)->GetAlgorithmInfo()->path = "own.so";
    algorithm->SetParamValue("t10", QVariant::fromValue(Grey(7)));
    const QJsonValue tuned = Saved();

    solutions->DeleteSolution(1);
    libs->RemoveLib("lib");
    QFile::rename("own.so", "away");
    task = NewTask();
    ASSERT_TRUE(task->LoadFile("task.json"));
    EXPECT_EQ(task->GetAlgorithm(6)->GetParams(nullptr, 0), 0);
    // Without code the algorithm has no parameters to show, but what was read is kept aside and
    // written back unchanged.
    EXPECT_EQ(Saved(), tuned);
    task = task->GetSolution()->CopyTask(task, {});
    task->GetSolution()->DeleteTask("T");
    // The copy writes the same entries, including the path of the original's matrix file. That
    // file must therefore outlive the deletion of the original, as the 7 further down confirms.
    EXPECT_EQ(Saved()["algoArray"], tuned["algoArray"]);
    // An output that is set in the meantime must not make the algorithm write its bare state in
    // place of the kept tuning.
    task->GetAlgorithm(6)->SetOutParamValue("from a result map", 1);
    Saved();

    libs->AddLib("lib", PluginFile("sound_library"));
    QFile::rename("away", "own.so");
    IDetectorTask* restored = Loaded();
    EXPECT_EQ(restored->GetAlgorithm(6)->GetParamValue("in"), 42);
    EXPECT_EQ(LevelOf(restored->GetAlgorithm(5)->GetParamValue("t10").value<cv::Mat>()), 7);

    // With the code back, a declaration replaces what was kept, so the next save stores the
    // default and not the 7.
    task->GetAlgorithm(5)->InitParams();
    Saved();
    EXPECT_EQ(Loaded()->GetAlgorithm(5)->GetParamValue("t10"), 0) << "its own parameters now hold";
}

TEST_F(TaskFile, TuningOutlastsAnUnreadableMatrixAndADeclarationThatThrows) {
    NewOwnAlgorithm(task, 6, "b")->GetParam("user")->lock = true;
    algorithm->SetParamValue("t10", QVariant::fromValue(Grey(7)));
    Saved();
    const QString matrixFile = "paramfiles/1_1_5_11_in.wsf";
    Write(matrixFile, "unreadable for now");
    // While this file exists, the declaration of algorithm 6 breaks off: "in" is declared by then,
    // "user" is not.
    Write("licence expired", "");
    task = Loaded();
    EXPECT_EQ(task->GetAlgorithm(6)->GetParam("user"), nullptr);
    task->GetAlgorithm(6)->SetParamValue("in", 42);
    Saved();

    // The matrix could not be read at the load, so the save leaves the file as it is.
    EXPECT_EQ(Read(matrixFile), "unreadable for now");
    QFile::remove("licence expired");
    IDetectorAlgorithm* restored = Loaded()->GetAlgorithm(6);
    // The save has merged two sources: the 42 set after the load, and the lock of an input that
    // did not even exist at that time.
    EXPECT_TRUE(restored->GetParam("user")->lock);
    EXPECT_EQ(restored->GetParamValue("in"), 42);
}

TEST_F(TaskFile, WhatABadLoadKeptIsWrittenInOrderUntilItIsDeletedOrDeclared) {
    // Names the inputs of algorithm 6, the second in the file, in the order in which they are
    // written.
    const auto savedInputs = [&] {
        QStringList names;
        for (const QJsonValue input : Saved()["algoArray"][1]["paramArray"].toArray()) {
            names.append(input["param_name"].toString());
        }
        return names.join(' ');
    };
    const RK_DETECTOR_PARAM extra("extra");
    // Added by the host and unknown to the declaration, so it shows whether an input comes from
    // the kept data or from the code.
    NewOwnAlgorithm(task, 6, "b")->AddParam(&extra, true);
    algorithm->SetParamValue("t10", QVariant::fromValue(Grey(7)));
    Saved();
    Write("paramfiles/1_1_5_11_in.wsf", "unreadable for now");
    Write("licence expired", "");
    task = Loaded();
    IDetectorAlgorithm* own = task->GetAlgorithm(6);
    // The kept inputs are sorted in among the declared ones and not appended.
    EXPECT_EQ(savedInputs(), "any extra in user");

    own->DeleteParam(own->GetParam("in")->id);
    // A deleted input must not return from the kept data.
    EXPECT_EQ(savedInputs(), "any extra user");
    EXPECT_FALSE(own->InitParams());
    // The declaration fails halfway but brings "in" back. As it did not finish, the rest is still
    // written from the kept data.
    EXPECT_EQ(savedInputs(), "any extra in user");
    QFile::remove("licence expired");
    EXPECT_TRUE(own->InitParams());
    // A complete declaration ends the keeping, so "extra", which just the file knew, disappears.
    EXPECT_EQ(savedInputs(), "any in user");

    algorithm = task->GetAlgorithm(5);
    // A copy, since DeleteParam() ends the life of the original.
    const RK_DETECTOR_PARAM matrix = *algorithm->GetParam("t10");
    algorithm->DeleteParam(matrix.id);
    algorithm->AddParam(&matrix, true);
    // The input returns under a new id, 29 in place of 11. It names a file of its own and no
    // longer the unreadable one.
    EXPECT_EQ(SavedValueKeys("t10"), Json("{'param_file_path':'1_1_5_29_in.wsf'}"));
}

}  // namespace
