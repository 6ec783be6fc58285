/*
 * Checks how an algorithm keeps its input and output parameters, using a CDetectorAlgorithm that
 * has neither task nor engine. The tests call it through its interface and read back the records
 * it returns. The last argument of AddParam and AddOutParam decides the course: true makes a new
 * record, false updates one found by name. Inputs and outputs count their ids separately, from 1.
 */
#include "algorithm.h"

#include "support/fixture.h"

namespace {

class Parameters : public testing::Test {
protected:
    // Returns the algorithm's own record, so a test can change it in place.
    RK_DETECTOR_PARAM* AddInput(const QString& name, const QVariant& value = 0) {
        const RK_DETECTOR_PARAM param(name, RK_PARAM_INT, value);
        return algorithm->AddParam(&param, true);
    }

    QStringList InputNames() {
        QStringList names;
        for (const RK_DETECTOR_PARAM* input : Listed(algorithm, &IDetectorAlgorithm::GetParams)) {
            names.append(input->name);
        }
        return names;
    }

    CDetectorAlgorithm object;
    IDetectorAlgorithm* algorithm = &object;
};

TEST_F(Parameters, CreatingCountsIdsPerSideAndTakesNoProperties) {
    RK_DETECTOR_PARAM given("p", RK_PARAM_DOUBLE, 1.5, "about", 1, 2, 3, true, true, {{"k", 1}});
    // The given id of 40 must be ignored: the first record on either side gets 1. The lock flag
    // survives for the input only, and the property for neither.
    given.id = 40;
    for (const RK_DETECTOR_PARAM* made :
         {algorithm->AddParam(&given, true), algorithm->AddOutParam(&given, true)}) {
        EXPECT_EQ(std::tie(made->id, made->linkTaskID, made->linkAlgoID, made->linkParamID),
                  std::tuple(1, 1, 2, 3));
        EXPECT_EQ(made->description, "about");
        EXPECT_TRUE(made->save);
        EXPECT_THAT(made->property, IsEmpty());
    }
    EXPECT_TRUE(algorithm->GetParam("p")->lock);
    EXPECT_FALSE(algorithm->GetOutParam("p")->lock);
    EXPECT_EQ(algorithm->AddParam(nullptr, true), nullptr);
    // The refused null didn't use up an id.
    EXPECT_EQ(algorithm->GetParamBaseID(), 1);
}

TEST_F(Parameters, UpdatingTakesTheValueLinksAndFlagsOnly) {
    const RK_DETECTOR_PARAM given("p", RK_PARAM_STRING, "new", "other", 1, 2, 3, true, true);
    EXPECT_EQ(algorithm->AddParam(&given, false), nullptr);

    RK_DETECTOR_PARAM* input = AddInput("p");
    // Set by hand, since creation drops properties; it shows below that an update leaves them
    // alone.
    input->property.insert("k", 1);
    EXPECT_EQ(algorithm->AddParam(&given, false), input);
    EXPECT_EQ(input->value, "new");
    EXPECT_TRUE(input->lock && input->save && input->linkParamID == 3);
    EXPECT_TRUE(input->type == RK_PARAM_INT && input->description.isEmpty());
    EXPECT_EQ(input->property.size(), 1);

    // Setting an unknown output creates it, which gives the update a record to find.
    algorithm->SetOutParamValue("p", 0);
    EXPECT_FALSE(algorithm->AddOutParam(&given, false)->lock);
}

TEST_F(Parameters, ADisplacedRecordStaysValidButUnlisted) {
    const RK_DETECTOR_PARAM* first = AddInput("p", "first");
    // Takes over the name with id 2. The first record can no longer be found by name or id, and
    // deleting the second doesn't bring it back, but its pointer must stay readable.
    const RK_DETECTOR_PARAM* second = AddInput("p", "second");
    EXPECT_EQ(algorithm->GetParam("p"), second);
    EXPECT_EQ(algorithm->GetParam(1), nullptr);

    EXPECT_TRUE(algorithm->DeleteParam(2));
    EXPECT_FALSE(algorithm->DeleteParam(2));
    EXPECT_THAT(InputNames(), IsEmpty());
    EXPECT_EQ(first->value, "first");
}

TEST_F(Parameters, ListingsAreInNameOrderAndLeaveASmallBufferAlone) {
    AddInput("b");
    AddInput("a");
    AddInput("Z");
    EXPECT_THAT(InputNames(), ElementsAre("Z", "a", "b"));

    RK_DETECTOR_PARAM* buffer[2] = {};
    // Three records don't fit into two places, so nothing is written and the count is returned.
    // Listed relies on this when it first asks with no buffer.
    EXPECT_EQ(algorithm->GetParams(buffer, 2), 3);
    EXPECT_THAT(buffer, ElementsAre(nullptr, nullptr));
}

TEST_F(Parameters, ValuesOfUnknownNames) {
    EXPECT_EQ(algorithm->GetParamValue("none").type(), QVariant::Int);
    EXPECT_FALSE(algorithm->SetParamValue("none", 1));
    EXPECT_FALSE(algorithm->SetParamValue(1, 1));

    // False here means that the name was new, not that the value was lost: an output is created
    // with the type RK_PARAM_ANY. An unknown input is refused instead.
    EXPECT_FALSE(algorithm->SetOutParamValue("new", 0.5));
    EXPECT_EQ(algorithm->GetOutParamValue("new"), 0.5);
    EXPECT_EQ(algorithm->GetOutParam(1)->type, RK_PARAM_ANY);

    algorithm->GetOutParam(1)->type = RK_PARAM_IMAGE;
    // The value is brought to the record's type: 7 can't become a picture, yet what is stored is
    // of the kind QVariant::Image.
    EXPECT_TRUE(algorithm->SetOutParamValue("new", 7));
    EXPECT_EQ(algorithm->GetOutParamValue("new").type(), QVariant::Image);
}

TEST_F(Parameters, SwapExchangesContentsAndMoveOnlyChecks) {
    AddInput("a");
    AddInput("b");
    EXPECT_FALSE(algorithm->SwapParam(1, 9));
    EXPECT_TRUE(algorithm->SwapParam(1, 1));
    // With two inputs, the targets -1 and 2 are out of range. The id isn't checked, so 9 passes,
    // and nothing moves in either case.
    EXPECT_FALSE(algorithm->MoveParam(1, -1));
    EXPECT_FALSE(algorithm->MoveParam(1, 2));
    EXPECT_TRUE(algorithm->MoveParam(9, 1));
    EXPECT_THAT(InputNames(), ElementsAre("a", "b"));

    EXPECT_TRUE(algorithm->SwapParam(1, 2));
    EXPECT_THAT(InputNames(), ElementsAre("b", "a"));
    // The contents change places, id and name included, while the keys stay. Key "a" now leads to
    // id 2 with the name "b", so deleting id 2 leaves the record named "a".
    EXPECT_EQ(algorithm->GetParam("a")->id, 2);
    EXPECT_TRUE(algorithm->DeleteParam(2));
    EXPECT_THAT(InputNames(), ElementsAre("a"));
}

TEST_F(Parameters, AnAlgorithmWithoutATaskKeepsThem) {
    AddInput("a");
    EXPECT_FALSE(object.Init(nullptr, nullptr, nullptr));
    EXPECT_FALSE(algorithm->InitParams());
    EXPECT_EQ(algorithm->GetShareParam("a"), nullptr);
    EXPECT_THAT(InputNames(), ElementsAre("a"));
}

}  // namespace
