/*
 * Checks how parameter lists become JSON text and are read back, and how single values are shown
 * as text. Pixels don't go into the JSON: they are written to files in "images" and "paramfiles"
 * below the current directory, and reading a list loads them again. The fixture therefore makes
 * both folders and an algorithm that starts without inputs, to which Add gives the same parameter
 * on both sides. The last test needs no engine, as the function it calls is static.
 */
#include "algorithm.h"
#include "storage/files.h"
#include "support/fixture.h"

namespace {

class Lists : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        task = NewTask();
        algorithm = NewAlgorithm(task, 1, "a", "bare");
        QDir().mkdir("images");
        QDir().mkdir("paramfiles");
    }

    void Add(const RK_DETECTOR_PARAM& param) {
        algorithm->AddParam(&param, true);
        algorithm->AddOutParam(&param, true);
    }

    IDetectorTask* task = nullptr;
    IDetectorAlgorithm* algorithm = nullptr;
};

TEST_F(Lists, TheTextIsIndentedAndSorted) {
    EXPECT_EQ(algorithm->GetParamsJson(), "");
    Add({"width", RK_PARAM_INT, 5, "w"});
    Add({"at", RK_PARAM_POINT, QPoint(1, 2)});
    // Parameters are sorted by name and the keys within each as well, so "at" comes first though
    // it was added last. The point has no value in the text.
    EXPECT_EQ(algorithm->GetParamsJson(), R"([
    {
        "param_description": "",
        "param_name": "at",
        "param_type": 5
    },
    {
        "param_description": "w",
        "param_name": "width",
        "param_type": 0,
        "param_value": 5
    }
]
)");
}

TEST_F(Lists, AListReplacesOneSide) {
    Add({"old", RK_PARAM_INT, 5});
    // An empty list is accepted but replaces nothing.
    EXPECT_TRUE(algorithm->SetParamsJson({}));
    EXPECT_NE(algorithm->GetParam("old"), nullptr);

    const QJsonArray list = Json(R"([{'param_name':'p'}, 7,
        {'param_name':'p', 'param_type':3, 'param_value':2.5, 'param_description':'d'}])")
                                .toArray();
    EXPECT_TRUE(algorithm->SetParamsJson(list));
    EXPECT_EQ(algorithm->GetParam("old"), nullptr);
    // The number 7 counts as an entry without a name, and the second "p" displaces the first,
    // which leaves two.
    EXPECT_EQ(algorithm->GetParams(nullptr, 0), 2);
    const RK_DETECTOR_PARAM* input = algorithm->GetParam("p");
    // The inputs' ids start afresh, so the three entries get 1, 2 and 3, and the last is the "p"
    // that counts.
    EXPECT_EQ(std::tie(input->id, input->value, input->description), std::tuple(3, 2.5, "d"));

    EXPECT_TRUE(algorithm->SetOutParamsJson(list));
    const RK_DETECTOR_PARAM* output = algorithm->GetOutParam("p");
    // The outputs go on counting after "old", which had 1, so the same entry gets 4. Its
    // description isn't taken over.
    EXPECT_EQ(std::tie(output->id, output->value, output->description), std::tuple(4, 2.5, ""));
}

TEST_F(Lists, PixelsTravelInFilesAndFindTheirWayBack) {
    const auto roi = [](int level) {
        return QVariant::fromValue(RK_DETECTOR_ROI_DATA{{{{1, {1, 2, 3}}}}, Grey(level)});
    };
    Add({"z", RK_PARAM_ROI, roi(10)});
    Add({"m", RK_PARAM_MAT, QVariant::fromValue(Grey(20))});
    Add({"a", RK_PARAM_ROI, roi(30)});
    QJsonArray list = Json(algorithm->GetParamsJson()).toArray();
    // Files are named by id: "z" is 1, "m" is 2 and "a" is 3. The matrix goes to the other folder.
    EXPECT_THAT(Entries("images"), ElementsAre("1.bmp", "3.bmp"));
    // Sorted by name, "m" stands between "a" and "z".
    EXPECT_EQ(list.at(1)["param_value"], QDir::currentPath() + "/paramfiles/2.bmp");

    // Shifts the others by one place, so pixels looked up by position or by newly given id would
    // end up with the wrong parameter. The new entry has no picture, hence -1 below.
    list.prepend(Json("{'param_name':'new', 'param_type':9}"));
    algorithm->SetParamsJson(list);
    algorithm->SetOutParamsJson(list);
    for (const auto& [name, level] : {std::pair("z", 10), {"a", 30}, {"new", -1}}) {
        for (const QVariant& value :
             {algorithm->GetParamValue(name), algorithm->GetOutParamValue(name)}) {
            EXPECT_EQ(LevelOf(value.value<RK_DETECTOR_ROI_DATA>().image), level) << name;
        }
    }
    // The same file is read with one channel for an input and with three for an output.
    EXPECT_EQ(algorithm->GetParamValue("m").value<cv::Mat>().type(), CV_8UC1);
    EXPECT_EQ(algorithm->GetOutParamValue("m").value<cv::Mat>().type(), CV_8UC3);

    EngineBase::DeleteDir("paramfiles");
    // With its folder gone the matrix can't be written, and the whole text comes out empty, not
    // just that entry.
    EXPECT_EQ(algorithm->GetOutParamsJson(), "");
}

TEST_F(Lists, OnlyAMatrixFileInParamfilesGoesWithTheTask) {
    QDir().mkdir("paramfiles2");
    QFile::link("../images", "paramfiles/link");
    // Only a file that really lies in "paramfiles" may go. The others would mislead a comparison
    // of path beginnings: a folder with a longer name, a step back out through "..", and a link
    // that leads to "images".
    const std::pair<const char*, bool> cases[] = {{"paramfiles/a.bmp", false},
                                                  {"template.bmp", true},
                                                  {"paramfiles2/a.bmp", true},
                                                  {"paramfiles/../b.bmp", true},
                                                  {"paramfiles/link/a.bmp", true}};
    for (const auto& [path, stays] : cases) {
        ASSERT_TRUE(storage::WriteImage(path, Grey(1)));
        algorithm->SetParamsJson(
            {QJsonObject{{"param_type", RK_PARAM_MAT}, {"param_value", path}}});
        // Shows that the matrix was loaded, so a file that stays wasn't merely overlooked.
        EXPECT_EQ(LevelOf(algorithm->GetParamValue("").value<cv::Mat>()), 1) << path;
        task->DeleteFiles();
        EXPECT_EQ(QFile::exists(path), stays) << path;
    }
}

TEST(ValueText, DependsOnTheType) {
    const auto roi = [](const QList<RK_DETECTOR_ROI_ITEM>& items) {
        return QVariant::fromValue(RK_DETECTOR_ROI_DATA{{{}, items}, {}});
    };
    const std::tuple<int, QVariant, const char*> cases[] = {
        {RK_PARAM_INT, 42.2, "42"},
        {RK_PARAM_BOOLEAN, true, "true"},
        {RK_PARAM_DOUBLE, 1000000.4, "1e+06"},
        {RK_PARAM_IMAGE, QImage(3, 2, QImage::Format_Mono), "[3*2]"},
        {RK_PARAM_IMAGE, QImage(), ""},
        {RK_PARAM_POINT, QPoint(3, 4), "(3,4)"},
        {RK_PARAM_POINTF, QPointF(1.5, 2.25), "(1.5,2.25)"},
        {RK_PARAM_RECT, QPolygonF(4), ""},
        {RK_PARAM_ROI, roi({{3, {9}}, {1, {1, 2, 3, 4}}}), "(1,2,3)"},
        {RK_PARAM_ROI, roi({{0, {0.1F}}}), "(0.1,0,0,0)"},
        {RK_PARAM_ROI, "text", "text"},
        {RK_PARAM_MAT, QVariant::fromValue(cv::Mat(480, 640, CV_8UC1)), "[640*480]"},
    };
    for (const auto& [type, value, text] : cases) {
        EXPECT_EQ(CDetectorAlgorithm::ParamValueText(type, value), text);
    }
}

}  // namespace
