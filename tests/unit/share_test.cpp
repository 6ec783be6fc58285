/*
 * Checks the store of parameters that algorithms share by group number and name: adding and
 * deleting, its JSON file with separate image files, and the relay of requests to a source that
 * the host supplies. Tests reach the store through the fixture's share pointer, and file tests
 * either write the JSON by hand or save and then start again.
 */
#include "support/fixture.h"

namespace {

constexpr char kFile[] = "config/paramshare.json";

class SharedParams : public EngineTest {
protected:
    // The argument dies on return, so the pointer handed back belongs to the store's own copy.
    RK_DETECTOR_PARAM* Add(int group, RK_DETECTOR_PARAM param) {
        return share->AddParam(&param, group);
    }
};

TEST_F(SharedParams, NamesMayRepeatAndAGroupGoesWithItsLast) {
    const RK_DETECTOR_PARAM* first = Add(10, {"p", RK_PARAM_INT, 1, "dropped", 1, 2, 3});
    const RK_DETECTOR_PARAM* second = Add(10, {"p"});
    Add(2, {"z"});
    Add(2, {"a"});
    Add(-1, {"p"});
    EXPECT_TRUE(first->id == RK_NO_ID && first->linkAlgoID == RK_NO_ID);
    EXPECT_EQ(first->description, "");
    // Groups are ordered as numbers, since as text "10" would come before "2". Names within a
    // group keep the order in which they were added.
    EXPECT_THAT(share->GetGroupIDs(), ElementsAre("-1", "2", "10"));
    EXPECT_THAT(share->GetParamNames(2), ElementsAre("z", "a"));

    EXPECT_EQ(share->GetParam("p", 10), first);
    EXPECT_TRUE(share->DeleteParam("p", 10));
    // Of two equal names the older is found and deleted first, which brings up the second.
    // Deleting that one removes group 10 as well.
    EXPECT_EQ(share->GetParam("p", 10), second);
    EXPECT_TRUE(share->DeleteParam("p", 10));
    EXPECT_FALSE(share->DeleteParam("p", 10));
    EXPECT_EQ(share->AddParam(nullptr, 10), nullptr);
    EXPECT_THAT(share->GetGroupIDs(), ElementsAre("-1", "2"));
}

TEST_F(SharedParams, AHandWrittenFileLoadsAndIsWrittenBackWithItsDefaults) {
    const QByteArray full = R"({
        'param_id':4, 'param_src_task_id':5, 'param_src_algo_id':6, 'param_src_param_id':7,
        'param_name':'limit', 'param_type':3, 'param_value':2.5, 'param_description':'d'})";
    // The number 1 is no group and is skipped, and the second parameter has nothing but a type.
    // Writing back fills in its missing keys, yet leaves out param_value, as it has no value. Ids
    // from the file are kept, unlike those passed to AddParam.
    Write(kFile, Quoted("[1, {'group_id':3, 'paramArray':[" + full + ", {'param_type':5}]}]"));
    ASSERT_TRUE(share->Load());
    EXPECT_EQ(share->GetParam("limit", 3)->value, 2.5);

    ASSERT_TRUE(share->Save());
    EXPECT_EQ(ReadJson(kFile), Json("[{'group_id':3, 'paramArray':[" + full + R"(, {
        'param_id':0, 'param_src_task_id':-1, 'param_src_algo_id':0, 'param_src_param_id':0,
        'param_name':'', 'param_type':5, 'param_description':''}]}])"));
}

TEST_F(SharedParams, ARoiImageHasAFileOfItsOwnAndComesBackInColour) {
    const auto roi = [](const cv::Mat& image) {
        return QVariant::fromValue(RK_DETECTOR_ROI_DATA{{{{1, {1, 2, 3}}}}, image});
    };
    RK_DETECTOR_PARAM* param = Add(2, {"/../r", RK_PARAM_ROI, roi(Grey(9))});
    ASSERT_TRUE(share->Save());
    // The name is percent-encoded, so its slashes cannot lead out of the images folder.
    EXPECT_THAT(Entries("images"), ElementsAre("2_%2F..%2Fr.bmp"));
    param->value = roi(Unwritable());
    EXPECT_FALSE(share->Save());

    Restart();
    const auto loaded = share->GetParam("/../r", 2)->value.value<RK_DETECTOR_ROI_DATA>();
    EXPECT_THAT(loaded.regions.at(0).at(0).values, ElementsAre(1, 2, 3));
    // The image was saved with one channel and is read back with three. Level 9 also shows that
    // the failed second save left the first file in place.
    EXPECT_EQ(loaded.image.type(), CV_8UC3);
    EXPECT_EQ(LevelOf(loaded.image), 9);
}

TEST_F(SharedParams, MissingEmptyAndBadFiles) {
    EXPECT_EQ(Read(kFile), "") << "the start created it";
    // An empty or missing file means an empty store and loads well. An object in place of the
    // array, or broken JSON, does not.
    EXPECT_TRUE(share->Load());
    for (const char* content : {"{}", "[{"}) {
        Write(kFile, content);
        EXPECT_FALSE(share->Load());
    }
    EngineBase::DeleteDir("config");
    EXPECT_TRUE(share->Load());
    EXPECT_FALSE(share->Save());
    EXPECT_THAT(TakeLog(), IsEmpty());

    QDir().mkpath(kFile);
    // A stale error number is planted so that the message has to name the real cause, a folder in
    // the file's place.
    errno = EMLINK;
    EXPECT_FALSE(share->Load());
    EXPECT_EQ(TakeLog(R"(^W load algorithmshare: .*share.json fail \(not a plain file\)$)").size(),
              1);
}

TEST_F(SharedParams, RequestsAreRelayedToTheHostsSource) {
    // One object plays both source and item by returning itself for id 1. It overrides just these
    // three functions, so the rest of both interfaces must keep default bodies.
    struct Source final : IShareSource, IShareSourceItem {
        IShareSourceItem* GetItem(int id) override { return id == 1 ? this : nullptr; }
        char GetChar(void* key, int arg) override { return static_cast<char*>(key)[arg]; }
        QString GetText(void* key, void* arg) override {
            return QString::fromLatin1(static_cast<char*>(key)) + static_cast<char*>(arg);
        }
    } source;
    char key[] = "a\xe9";
    char arg[] = "!";
    QString text = "untouched";
    EXPECT_FALSE(share->GetSourceChar(1, key, text, 1));
    EXPECT_TRUE(share->SetSource(&source));
    // The null source is refused and the earlier one stays in use, as the requests below show.
    EXPECT_FALSE(share->SetSource(nullptr));
    EXPECT_FALSE(share->GetSourceText(2, key, text, arg));
    EXPECT_EQ(text, "untouched");

    EXPECT_TRUE(share->GetSourceChar(1, key, text, 1));
    // The byte 0xE9 is é in Latin-1, so the single char must be widened as Latin-1 and not read as
    // UTF-8.
    EXPECT_EQ(text, "é");
    EXPECT_TRUE(share->GetSourceText(1, key, text, arg));
    EXPECT_EQ(text, "aé!");
}

}  // namespace
