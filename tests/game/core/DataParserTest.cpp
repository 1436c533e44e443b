/*
 * Checks the text form of number, truth-value and map collections, in which a '|' follows each
 * piece, and the repeated loading of the tank catalogue. The parser tests pass literals to static
 * functions and share no state. The download test uses the engine fixture for its log and resets
 * the catalogue singleton on both sides.
 */
#include "game/core/tables/DataParser.h"

#include "EngineFixture.h"
#include "engine/core/Node.h"
#include "game/core/tables/TankParamsList.h"
#include "game/startup/DownloadRemoteParams.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Ints = std::vector<int32_t>;

TEST(DataParserTest, IntegersRoundTripWithATrailingSeparator) {
    EXPECT_EQ(DataParser::IntMassToString({3, 0, 12}), "3|0|12|");
    EXPECT_EQ(DataParser::StringToIntMass("3|0|12|"), (Ints{3, 0, 12}));
    EXPECT_EQ(DataParser::ListToString(Ints{-5, 2147483647}), "-5|2147483647|");
    EXPECT_EQ(DataParser::StringToList("-5|2147483647|"), (Ints{-5, 2147483647}));
    EXPECT_EQ(DataParser::IntMassToString({}), "");
}

// The array reader drops an empty piece and goes on, while the list reader stops there, so a
// leading separator gives an empty list.
TEST(DataParserTest, EmptyPiecesAreSkippedByArraysButEndLists) {
    EXPECT_EQ(DataParser::StringToIntMass("3||12"), (Ints{3, 12}));
    EXPECT_EQ(DataParser::StringToList("3||12"), (Ints{3}));
    EXPECT_EQ(DataParser::StringToIntMass(""), Ints{});
    EXPECT_EQ(DataParser::StringToList("|4"), Ints{});
}

TEST(DataParserTest, TruthValuesReadOneAsTrueAndAnythingElseAsFalse) {
    EXPECT_EQ(DataParser::BoolMassToString({true, false, true}), "1|0|1|");
    // Of the five pieces the empty one is skipped and "x" reads as false, which leaves four
    // values.
    EXPECT_EQ(DataParser::StringToBoolMass("1|0||x|1|"), (std::vector<bool>{true, false, false, true}));
}

TEST(DataParserTest, MapsRoundTripInKeyOrder) {
    const std::map<int32_t, int32_t> map{{2, 7}, {1, 5}};
    EXPECT_EQ(DataParser::DictionaryToString(map), "1|5|2|7|");
    EXPECT_EQ(DataParser::StringToDictionary("1|5|2|7|"), map);
    // An empty piece in key position ends the reading, so the pair 9, 9 behind it is lost.
    EXPECT_EQ(DataParser::StringToDictionary("1|5||9|9|"), (std::map<int32_t, int32_t>{{1, 5}}));
}

// The whole piece must be a number that fits int32_t: a leading space or trailing letter fails, as
// does 99999999999, which is above 2147483647. A map key without a value fails too.
TEST(DataParserTest, PiecesThatAreNoNumbersFailTheReading) {
    for (const char* text : {"3|x|", "1.5|", "12a|", " 3|", "99999999999|"}) {
        EXPECT_ANY_THROW(DataParser::StringToIntMass(text)) << text;
        EXPECT_ANY_THROW(DataParser::StringToList(text)) << text;
    }
    EXPECT_THROW(DataParser::StringToDictionary("1|"), std::invalid_argument);
    EXPECT_THROW(DataParser::StringToDictionary("1|y|"), std::invalid_argument);
    EXPECT_THROW(DataParser::StringToIntMass("99999999999"), std::out_of_range);
}

class DownloadRemoteParamsTest : public testsupport::EngineTest {
protected:
    DownloadRemoteParamsTest() { TankParamsList::ResetForTests(); }
    ~DownloadRemoteParamsTest() override { TankParamsList::ResetForTests(); }
};

TEST_F(DownloadRemoteParamsTest, EveryCallLogsAndTheCataloguesStayLoaded) {
    auto* download = engine::Node::Create("Download")->AddComponent<DownloadRemoteParams>();
    download->Download();
    // Fetched after the first download, so an equal address after the second one shows that the
    // singleton was not replaced.
    const auto* catalogue = &TankParamsList::Instant();
    download->Download();
    EXPECT_EQ(&TankParamsList::Instant(), catalogue);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "downloaded"), 2u);
}

}  // namespace
