/*
 * Checks the two stored forms of the player profile: JSON text, written by ToString and read by
 * the constructor, and an NRBF record, converted by NrbfConvert. In both, absent fields keep their
 * defaults and a level below 1 reads as 1. Text that is no JSON object, or a record of another
 * class, is refused with an exception.
 */
#include "game/core/player/PlayerParams.h"

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(PlayerParamsTest, WritesOneObjectWithTheKeysInOrder) {
    // Compared as one whole text, so the key order, the lack of spaces and the writing of empty
    // fields are all part of the format.
    EXPECT_EQ(
        PlayerParams().ToString(),
        R"({"Name":"","Level":1,"Region":"","EquipedCards":[0,1],"TankID":0,"League":0,"Clan":"","ClanName":""})");
    PlayerParams p;
    p.Name = "Ивan \"7\"";
    p.Level = 12;
    p.Region = "ru";
    p.EquipedCards = {3, 1, 2};
    p.TankID = 5;
    p.League = 2;
    p.Clan = "c1";
    p.ClanName = "Wolves";
    EXPECT_EQ(p.ToString(),
              R"({"Name":"Ивan \"7\"","Level":12,"Region":"ru","EquipedCards":[3,1,2],"TankID":5,"League":2,)"
              R"("Clan":"c1","ClanName":"Wolves"})");
    EXPECT_EQ(PlayerParams(p.ToString()), p) << "round trip";
}

TEST(PlayerParamsTest, ReadingKeepsTheDefaultsForWhatTheTextLacks) {
    struct Case {
        const char* json;
        std::vector<int32_t> cards;
        int32_t level;
        int32_t tank;
    };
    // A bad field falls back alone: with a level of 99999999999 the level becomes 1, yet TankID 2
    // is still read. The card list counts as a whole: [4,"x"] gives {0,1}, not {4,1}.
    const Case cases[] = {
        {R"({"EquipedCards":[3,1,2]})", {3, 1, 2}, 1, 0},
        {R"({"EquipedCards":[4]})", {0, 1}, 1, 0},  // one entry is not enough
        {R"({"EquipedCards":[]})", {0, 1}, 1, 0},
        {R"({"EquipedCards":[4,"x"]})", {0, 1}, 1, 0},
        {R"({"Level":0,"TankID":3})", {0, 1}, 1, 3},  // a level of 0 or less becomes 1
        {R"({"Level":-4})", {0, 1}, 1, 0},
        {R"({"Level":"7","TankID":4.5})", {0, 1}, 1, 0},        // fields of another type keep their defaults
        {R"({"Level":99999999999,"TankID":2})", {0, 1}, 1, 2},  // beyond 32 bits
        {R"({"Level":30,"Unknown":true})", {0, 1}, 30, 0},
    };
    for (const Case& c : cases) {
        const PlayerParams p(c.json);
        EXPECT_EQ(p.EquipedCards, c.cards) << c.json;
        EXPECT_EQ(p.Level, c.level) << c.json;
        EXPECT_EQ(p.TankID, c.tank) << c.json;
        EXPECT_EQ(p.Name, "") << c.json;
    }
}

TEST(PlayerParamsTest, TextThatIsNoObjectIsRefused) {
    // Valid JSON of another kind, such as an array or null, is refused just like empty or cut-off
    // text.
    for (const char* text : {"", "[1,2]", "{\"Name\":", "null", "\"text\""})
        EXPECT_THROW(PlayerParams{text}, std::invalid_argument) << text;
}

TEST(PlayerParamsTest, TheWholeObjectFormReadsBackAndToleratesMissingFields) {
    PlayerParams p;
    p.Name = "Old";
    p.Level = 0;  // written as stored; read back as 1
    // Repeated cards are not merged, and the list read back replaces the default pair instead of
    // being added to it.
    p.EquipedCards = {2, 2, 2};
    p.League = 3;
    const auto bytes = engine::io::NrbfWriter::Write(Korvalde::NrbfConvert<PlayerParams>::To(p));
    const PlayerParams back = Korvalde::NrbfConvert<PlayerParams>::From(engine::io::NrbfReader::Read(bytes));
    EXPECT_EQ(back.Name, "Old");
    EXPECT_EQ(back.Level, 1);
    EXPECT_EQ(back.EquipedCards, (std::vector<int32_t>{2, 2, 2}));
    EXPECT_EQ(back.League, 3);

    using engine::io::NrbfValue;
    // A Null name reads as empty text, and the card list this record lacks keeps its default.
    const NrbfValue partial =
        NrbfValue::Record("PlayerParams", {{"Name", NrbfValue::Null()}, {"TankID", NrbfValue::Int32(4)}});
    const PlayerParams read = Korvalde::NrbfConvert<PlayerParams>::From(partial);
    EXPECT_EQ(read.Name, "");
    EXPECT_EQ(read.TankID, 4);
    EXPECT_EQ(read.EquipedCards, (std::vector<int32_t>{0, 1}));
    // Fields may be missing but the class name must match, so a record named Other throws.
    EXPECT_THROW(Korvalde::NrbfConvert<PlayerParams>::From(NrbfValue::Record("Other", {})), engine::io::NrbfError);
}

}  // namespace
