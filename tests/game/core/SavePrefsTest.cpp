/*
 * Checks SavePrefs, a key-value store that holds its entries in one NrbfMap and, on Save, writes
 * that map as Base64 text under a single key of the engine's Prefs. With default settings a plain
 * entry keeps its own name, while a crypto entry is named by SHA1 and holds the serialised value
 * encrypted with Rijndael. A read that finds nothing in the map falls back to a legacy entry in
 * Prefs, which for a crypto key is named by md5 and holds DES-encrypted text. SavePrefs is static,
 * so tests that run several cases in one body start the store again for each.
 */
#include "game/core/store/SavePrefs.h"

#include "SavePrefsFixture.h"
#include "engine/io/Base64.h"
#include "engine/io/Crypto.h"
#include "engine/io/NrbfWriter.h"
#include "game/core/common/ValueTriple.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::io::NrbfMap;
using engine::io::NrbfValue;
using Korvalde::SavePrefs;
using savetest::SavePrefsTest;
using Bytes = std::vector<uint8_t>;

// Accepts exactly `digits` characters from 0-9 and a-f. Upper-case letters are refused because
// names are written in lower case; the 20 bytes of a SHA-1 digest make 40 digits.
bool IsHexName(const std::string& s, size_t digits) {
    if (s.size() != digits) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Exact outputs are pinned because names and ciphertexts already on a device must still be found
// and read later. A round trip alone would pass even if both directions changed together.
TEST_F(SavePrefsTest, NamesAndCiphersGiveKnownAnswers) {
    // SHA-1 over the MS-NRBF serialisation of the joined text; MD5 over key, salt and device identifier.
    EXPECT_EQ(SavePrefs::SHA1("PlayerInfo_Money"), "d857a5626f7a2ce119968875bc862ddb392a31ca");
    EXPECT_EQ(SavePrefs::md5("PlayerInfo_Money"), "496d7f3a688902cedec3bcec7abd8593");
    // The ciphertext can be compared as a constant because nothing random enters it: the same
    // bytes under the same key encrypt alike. Three bytes grow to 16, a whole padded block.
    EXPECT_EQ(SavePrefs::ConvertToHex(SavePrefs::EncryptByRijndael({1, 2, 3})), "62031ba11a85cdcc487ff4c5d21fdfa2");
    EXPECT_EQ(SavePrefs::DecryptByRijndael(SavePrefs::ConvertFromHex("62031ba11a85cdcc487ff4c5d21fdfa2")),
              (Bytes{1, 2, 3}));
    // This pair works on text with Base64 outside, unlike the Rijndael pair, which takes and gives
    // bytes. A number comes back as its decimal text and still has to be parsed.
    EXPECT_EQ(SavePrefs::encrypt("hi"), "ao03jSn/ZGA=");
    EXPECT_EQ(SavePrefs::decrypt("PgmH1QF8H24="), "125");
    // Cyrillic and an emoji outside the Basic Multilingual Plane show that text beyond ASCII
    // survives the round trip.
    EXPECT_EQ(SavePrefs::decrypt(SavePrefs::encrypt("Привет, 🙂")), "Привет, 🙂");
    EXPECT_EQ(SavePrefs::EncryptByRijndael({}), Bytes{}) << "an empty array passes unchanged";
    EXPECT_EQ(SavePrefs::DecryptByRijndael({}), Bytes{});
}

// Shows that hashed names depend on E_Key as well as on the text. Within one key a name must be
// stable, or a stored entry could not be found again.
TEST_F(SavePrefsTest, HashedNamesFollowEKey) {
    const std::string name = SavePrefs::SHA1("Fuel");
    EXPECT_TRUE(IsHexName(name, 40));
    EXPECT_EQ(SavePrefs::SHA1("Fuel"), name);
    // Without a setting, E_Key comes from the "SecurityKey" asset.
    Korvalde::Content::Settings::Current().E_Key.clear();
    // Init runs on the cleared setting. "PlayerInfo_Money" hashes to d857... under the configured
    // key and to d8d1... from here on, so entries written under one key are not found under the
    // other.
    SavePrefs::Init();
    EXPECT_NE(SavePrefs::SHA1("Fuel"), name);
    EXPECT_EQ(SavePrefs::SHA1("PlayerInfo_Money"), "d8d103dfd49e01c823ca03daabc66e33efae4d46");
}

TEST_F(SavePrefsTest, HexDigitsFollowTheDigitRule) {
    // Each byte is the first digit times 16 plus the second, cut to 8 bits, with no check of the
    // digit range. For "zz" each digit is 35, and 35 * 16 + 35 = 595, which is 83 or 0x53 mod 256.
    const std::pair<std::string, Bytes> cases[] = {
        {"00abff", {0x00, 0xab, 0xff}},
        {"", {}},
        {"AB", {0x8b}},  // upper-case letters are not hex digits by the rule: (-22 * 16 - 21) mod 256
        {"zz", {0x53}},
    };
    for (const auto& [hex, bytes] : cases)
        EXPECT_EQ(SavePrefs::ConvertFromHex(hex), bytes) << hex;
    EXPECT_EQ(SavePrefs::ConvertToHex({0x00, 0xab, 0xff}), "00abff");
    EXPECT_EQ(SavePrefs::GetHexVal('7'), 7);
    EXPECT_EQ(SavePrefs::GetHexVal('f'), 15);
    // Lower-case letters simply count on past 'f', so 'g' gives 16 rather than an error.
    EXPECT_EQ(SavePrefs::GetHexVal('g'), 16);
    // Caught by hand because the message is checked too. ADD_FAILURE is reached only if the call
    // returns without throwing.
    try {
        SavePrefs::ConvertFromHex("abc");
        ADD_FAILURE() << "an odd length must fail";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The binary key cannot have an odd number of digits");
    }
}

TEST_F(SavePrefsTest, EveryWriteAndDeleteRaisesTheVersion) {
    // `op` is stored as a function so that it runs after the store has been started for its case.
    // `entriesAdded` counts beyond the two entries of an empty store, "version" and
    // "globalversion".
    struct Case {
        const char* what;
        std::function<void()> op;
        int64_t versionRise;
        int entriesAdded;
    };
    // The version counts operations, not differences: two writes of one key raise it by 2 but add
    // one entry, and deleting a missing key still raises it by 1. Reads and HasKey leave it alone.
    const Case cases[] = {
        {"two writes of one key", [] { SavePrefs::SetInt("a", 1, false), SavePrefs::SetInt("a", 2, false); }, 2, 1},
        {"encrypted writes", [] { SavePrefs::SetFloat("f", 1, true), SavePrefs::SetString("s", "x", true); }, 2, 2},
        {"a generic write", [] { SavePrefs::Set("list", std::vector<int32_t>{1}, true); }, 1, 1},
        {"deleting a missing key", [] { SavePrefs::DeleteKey("missing", true); }, 1, 0},
        {"a read that misses", [] { EXPECT_EQ(SavePrefs::GetInt("missing", 5, true), 5); }, 0, 0},
        {"asking for a key", [] { SavePrefs::HasKey("missing", true); }, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh store starts at version 0, so the absolute version checked below equals the
        // rise.
        SavePrefs::StartForTests();
        c.op();
        EXPECT_EQ(SavePrefs::Version(), c.versionRise) << c.what;
        EXPECT_EQ(PersistedMap().entries.size(), 2u + c.entriesAdded) << c.what;
    }
    // The last case changed nothing, so the count starts from 0 here: one write and one delete
    // make 2.
    SavePrefs::SetInt("b", 1, false);
    SavePrefs::DeleteKey("b", false);
    EXPECT_EQ(SavePrefs::Version(), 2);
    EXPECT_FALSE(SavePrefs::HasKey("b", false));
}

TEST_F(SavePrefsTest, EveryKindReadsBackPlainAndEncrypted) {
    const ValueTriple<int32_t, int64_t, int32_t> delivery(3, 638000000000000000LL, 1);
    // The plain pass must come first: its HasKey check expects no encrypted "int" yet, and the
    // second pass creates one.
    for (bool crypto : {false, true}) {
        SavePrefs::SetInt("int", -7, crypto);
        SavePrefs::SetFloat("float", 0.1f, crypto);
        SavePrefs::SetString("text", "Танк №1", crypto);
        SavePrefs::Set("levels", std::vector<int32_t>{0, 3, 2}, crypto);
        SavePrefs::Set("delivery", delivery, crypto);
        EXPECT_EQ(SavePrefs::GetInt("int", 0, crypto), -7);
        // Exact comparison is right for 0.1f, since the value is kept as a float and does not pass
        // through decimal text.
        EXPECT_EQ(SavePrefs::GetFloat("float", 0, crypto), 0.1f);
        EXPECT_EQ(SavePrefs::GetString("text", "", crypto), "Танк №1");
        EXPECT_EQ(SavePrefs::Get("levels", std::vector<int32_t>{}, crypto), (std::vector<int32_t>{0, 3, 2}));
        EXPECT_EQ(SavePrefs::Get("delivery", ValueTriple<int32_t, int64_t, int32_t>{}, crypto), delivery);
        EXPECT_TRUE(SavePrefs::HasKey("int", crypto));
        if (!crypto) {
            EXPECT_FALSE(SavePrefs::HasKey("int", true)) << "the encrypted key is another entry";
        }
    }

    // Both passes used the same keys, yet the plain entries are still there unchanged, because the
    // encrypted ones went under hashed names.
    const NrbfMap map = PersistedMap();
    EXPECT_EQ(*Entry(map, "int"), NrbfValue::Int32(-7));
    EXPECT_EQ(*Entry(map, "float"), NrbfValue::Float(0.1f));
    EXPECT_EQ(*Entry(map, "text"), NrbfValue::String("Танк №1"));
    EXPECT_EQ(*Entry(map, "levels"), NrbfValue::Bytes(SavePrefs::SerializeToBytes(std::vector<int32_t>{0, 3, 2})))
        << "a plain generic value is kept as its serialisation";
    // An encrypted integer is no Int32 entry but bytes: decrypting them gives a serialisation, and
    // deserialising that gives -7.
    const NrbfValue* hidden = Entry(map, SavePrefs::SHA1("int"));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(SavePrefs::DeserializeFromBytes<int32_t>(SavePrefs::DecryptByRijndael(hidden->AsBytes())), -7);
    // Five writes in each of two passes make 10; the reads in between add nothing.
    EXPECT_EQ(*Entry(map, "version"), NrbfValue::Int64(10));
}

TEST_F(SavePrefsTest, ReadingAnotherKindIsATypeError) {
    SavePrefs::SetFloat("plainFloat", 1.5f, false);
    SavePrefs::SetFloat("secretFloat", 1.5f, true);
    SavePrefs::SetInt("plainInt", 4, false);
    SavePrefs::Set("secretList", std::vector<int32_t>{1}, true);
    // A readable value of the wrong kind throws instead of giving the default. Get<int32_t> on
    // "plainInt" fails as well, since SetInt keeps a plain Int32 while a plain generic value is
    // kept as serialised bytes. The last case shows the same rule without the store.
    const std::function<void()> reads[] = {
        [] { SavePrefs::GetInt("plainFloat", 0, false); },
        [] { SavePrefs::GetString("plainFloat", "", false); },
        [] { SavePrefs::GetInt("secretFloat", 0, true); },
        [] { SavePrefs::Get<int32_t>("plainInt", 0, false); },
        [] { SavePrefs::Get<std::string>("secretList", "", true); },
        [] { SavePrefs::Deserialize<float>(SavePrefs::Serialize(std::string("x"))); },
    };
    for (const auto& read : reads)
        EXPECT_THROW(read(), SavePrefs::TypeError);
    EXPECT_EQ(SavePrefs::GetFloat("secretFloat", 0, true), 1.5f) << "nothing written before is lost";
}

TEST_F(SavePrefsTest, UnreadableStoredValuesGiveTheDefaultAndStayAsTheyAre) {
    const Bytes validInt = engine::io::NrbfWriter::Write(NrbfValue::Int32(9));
    // Half of a valid serialisation encrypts and decrypts without trouble, so the failure comes at
    // the later step of deserialising it.
    const Bytes truncated(validInt.begin(), validInt.begin() + static_cast<long>(validInt.size() / 2));
    struct Case {
        const char* what;
        NrbfValue stored;
        bool crypto;
    };
    // Each case breaks at a different stage. The first has 16 bytes, the size of a real ciphertext
    // block, so its length alone does not give it away.
    const Case cases[] = {
        {"not a ciphertext", NrbfValue::Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), true},
        {"a ciphertext of no serialisation", NrbfValue::Bytes(SavePrefs::EncryptByRijndael({1, 2, 3})), true},
        {"a ciphertext of a truncated one", NrbfValue::Bytes(SavePrefs::EncryptByRijndael(truncated)), true},
        {"an empty array", NrbfValue::Bytes({}), true},
        {"plain bytes of no serialisation", NrbfValue::Bytes({0, 1, 2}), false},
    };
    for (const Case& c : cases) {
        const std::string name = c.crypto ? SavePrefs::SHA1("k") : "k";
        NrbfMap store;
        // Version 3 is a value no fresh store has, so a reset or a rise during the read would show
        // in the final comparison of the whole map.
        store.entries = {{NrbfValue::String("version"), NrbfValue::Int64(3)}, {NrbfValue::String(name), c.stored}};
        SavePrefs::StartForTests(store);
        log.Clear();
        EXPECT_EQ(SavePrefs::Get<int32_t>("k", 42, c.crypto), 42) << c.what;
        // For a crypto key GetInt and Get<int32_t> read the same stored form, so both must fall
        // back. A plain integer is kept as Int32, not bytes, so the plain case goes through Get
        // alone.
        if (c.crypto) {
            EXPECT_EQ(SavePrefs::GetInt("k", 43, true), 43) << c.what;
        }
        EXPECT_TRUE(log.ContainsSubstring("SavePrefs: the stored value of \"k\" cannot be read")) << c.what;
        EXPECT_EQ(PersistedMap(), store) << c.what << ": the entry stays and the version with it";
    }
}

TEST_F(SavePrefsTest, LegacyEntriesAreCarriedOverOnRead) {
    struct Case {
        const char* what;
        bool crypto;
        std::function<void()> putLegacy;  // as an older build wrote the entry "k"
        std::function<void()> read;       // reads "k" and checks the value
    };
    // Builds a legacy crypto entry straight in the engine store, past SavePrefs: the name is md5
    // of the key and the value is encrypted text, numbers included.
    auto legacyText = [this](const std::string& text) {
        Prefs().SetString(SavePrefs::md5("k"), SavePrefs::encrypt(text));
    };
    // Legacy numbers are parsed leniently: " 125 " loses its spaces and "0,25" reads as 0.25.
    // Plain legacy entries keep the engine store's own types, except generic values, which are
    // serialised text.
    const Case cases[] = {
        {"encrypted integer", true, [&] { legacyText(" 125 "); },
         [] { EXPECT_EQ(SavePrefs::GetInt("k", 0, true), 125); }},
        {"encrypted float", true, [&] { legacyText("2.5"); },
         [] { EXPECT_EQ(SavePrefs::GetFloat("k", 0, true), 2.5f); }},
        {"encrypted float, decimal comma", true, [&] { legacyText("0,25"); },
         [] { EXPECT_EQ(SavePrefs::GetFloat("k", 0, true), 0.25f); }},
        {"encrypted text", true, [&] { legacyText("Иван"); },
         [] { EXPECT_EQ(SavePrefs::GetString("k", "", true), "Иван"); }},
        {"encrypted record", true, [&] { legacyText(SavePrefs::Serialize(ValuePair<int32_t, int32_t>(2, 5))); },
         [] {
             EXPECT_EQ(SavePrefs::Get("k", ValuePair<int32_t, int32_t>{}, true), (ValuePair<int32_t, int32_t>(2, 5)));
         }},
        {"plain integer", false, [this] { Prefs().SetInt("k", 77); },
         [] { EXPECT_EQ(SavePrefs::GetInt("k", 0, false), 77); }},
        {"plain float", false, [this] { Prefs().SetFloat("k", 0.5f); },
         [] { EXPECT_EQ(SavePrefs::GetFloat("k", 0, false), 0.5f); }},
        {"plain text", false, [this] { Prefs().SetString("k", "hello"); },
         [] { EXPECT_EQ(SavePrefs::GetString("k", "", false), "hello"); }},
        {"plain generic", false,
         [this] {
             Prefs().SetString("k", SavePrefs::Serialize(std::vector<int32_t>{4, 4}));
         },
         [] {
             EXPECT_EQ(SavePrefs::Get("k", std::vector<int32_t>{}, false), (std::vector<int32_t>{4, 4}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavePrefs::StartForTests();
        // The engine store is emptied as well, or the legacy entry of the previous case could
        // answer for this one.
        Prefs().DeleteAll();
        c.putLegacy();
        const std::string legacyName = c.crypto ? SavePrefs::md5("k") : "k";
        const std::string storeName = c.crypto ? SavePrefs::SHA1("k") : "k";
        EXPECT_TRUE(SavePrefs::HasKey("k", c.crypto)) << "a legacy entry counts";
        // HasKey finds the legacy entry but does not carry it over; that happens on the read
        // below.
        EXPECT_EQ(Entry(PersistedMap(), storeName), nullptr);

        c.read();
        EXPECT_EQ(SavePrefs::Version(), 0) << "carrying over is no change";
        EXPECT_NE(Entry(PersistedMap(), storeName), nullptr) << "now in the store";
        EXPECT_TRUE(Prefs().HasKey(legacyName)) << "the legacy entry stays";
        if (c.crypto) {
            EXPECT_EQ(Entry(PersistedMap(), "k"), nullptr) << "encrypted under its hashed name only";
        }

        // With the legacy entry gone, the second read can succeed only from the copy the first one
        // made.
        Prefs().DeleteKey(legacyName);
        c.read();  // from the store now
    }
}

TEST_F(SavePrefsTest, UnreadableLegacyEntriesGiveTheDefaultAndAddNothing) {
    // The cases fail one step later each: decoding, decrypting, parsing, then fitting the range,
    // as 99999999999 exceeds the int32 maximum of 2147483647. The last has the right name but
    // holds an integer where encrypted text is expected.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"not Base64", [this] { Prefs().SetString(SavePrefs::md5("k"), "%%%"); }},
        {"not a DES ciphertext", [this] { Prefs().SetString(SavePrefs::md5("k"), "AAECAwQFBgc="); }},
        {"not a number", [this] { Prefs().SetString(SavePrefs::md5("k"), SavePrefs::encrypt("12a")); }},
        {"out of range", [this] { Prefs().SetString(SavePrefs::md5("k"), SavePrefs::encrypt("99999999999")); }},
        {"an integer entry", [this] { Prefs().SetInt(SavePrefs::md5("k"), 5); }},
    };
    for (const auto& [what, putLegacy] : cases) {
        SavePrefs::StartForTests();
        putLegacy();
        log.Clear();
        EXPECT_EQ(SavePrefs::GetInt("k", 8, true), 8) << what;
        EXPECT_TRUE(log.ContainsSubstring("SavePrefs: the legacy value of \"k\" cannot be read")) << what;
        // Just "version" and "globalversion" remain: the default must not be stored, or it would
        // hide the legacy entry from later reads.
        EXPECT_EQ(PersistedMap().entries.size(), 2u) << what;
        EXPECT_TRUE(Prefs().HasKey(SavePrefs::md5("k"))) << what;
    }
}

TEST_F(SavePrefsTest, DeleteKeyTakesTheLegacyEntryToo) {
    Prefs().SetString(SavePrefs::md5("k"), SavePrefs::encrypt("1"));
    Prefs().SetString("plain", "x");
    SavePrefs::SetInt("k", 2, true);
    SavePrefs::DeleteKey("k", true);
    // False requires both entries to be gone, since HasKey also counts a legacy entry. Were that
    // one left behind, the next read would bring the deleted value back.
    EXPECT_FALSE(SavePrefs::HasKey("k", true));
    EXPECT_FALSE(Prefs().HasKey(SavePrefs::md5("k")));
    EXPECT_TRUE(Prefs().HasKey("plain")) << "only the key's own legacy entry goes";
    // One for SetInt and one for DeleteKey; the direct writes to Prefs do not count.
    EXPECT_EQ(SavePrefs::Version(), 2);
}

TEST_F(SavePrefsTest, DeleteAllLeavesOnlyTheVersions) {
    SavePrefs::SetInt("a", 1, true);
    SavePrefs::SetString("b", "x", false);
    Prefs().SetInt("Language", 30);
    Prefs().SetString(SavePrefs::md5("a"), SavePrefs::encrypt("1"));
    // This also removes keys SavePrefs did not write, such as "Language", and sets the version
    // back to 0 instead of raising it.
    SavePrefs::DeleteAll();
    EXPECT_EQ(Prefs().Keys(), std::vector<std::string>{}) << "the whole engine store is emptied";
    NrbfMap expected;
    expected.entries = {{NrbfValue::String("version"), NrbfValue::Int64(0)},
                        {NrbfValue::String("globalversion"), NrbfValue::Int32(2)}};
    EXPECT_EQ(PersistedMap(), expected);
}

TEST_F(SavePrefsTest, SettingsComeFromTheAsset) {
    struct Case {
        const char* json;
        bool hashedNames;      // UseCryptoToKeys
        bool readsLegacy;      // ReplasePlayerPrefs
        const char* entryKey;  // PlayerPrefsKey
    };
    // Each case changes one or two settings and leaves the others at their defaults. A string
    // where a boolean belongs leaves UseCryptoToKeys at its default, true.
    const Case cases[] = {
        {R"({"Preferences": {"UseCryptoToKeys": false}})", false, true, "SavePrefsData"},
        {R"({"Preferences": {"ReplasePlayerPrefs": false, "PlayerPrefsKey": "Other"}})", true, false, "Other"},
        {R"({"Preferences": {"UseCryptoToKeys": "yes"}})", true, true, "SavePrefsData"},  // malformed: defaults
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        StartRuntime(AssetsWith("Korvalde/SavePreferences", c.json));
        Prefs().DeleteAll();
        SavePrefs::SetInt("secret", 3, true);
        SavePrefs::Save();
        ASSERT_TRUE(Prefs().HasKey(c.entryKey));
        // Undoes what Save does, Base64 first and then NRBF, to look at the entry under the
        // configured key itself.
        const auto map =
            engine::io::NrbfReader::Read(engine::io::Base64::Decode(Prefs().GetString(c.entryKey))).AsMap();
        // UseCryptoToKeys affects the name alone: when false, the entry is called "secret" but its
        // value is still encrypted.
        const NrbfValue* stored = Entry(map, c.hashedNames ? SavePrefs::SHA1("secret") : "secret");
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetKind(), NrbfValue::Kind::Bytes) << "encrypted either way";
        EXPECT_EQ(SavePrefs::GetInt("secret", 0, true), 3);

        // The legacy name follows the same setting, so without hashing the old entry is looked up
        // as "old".
        const std::string legacyName = c.hashedNames ? SavePrefs::md5("old") : "old";
        Prefs().SetString(legacyName, SavePrefs::encrypt("6"));
        EXPECT_EQ(SavePrefs::HasKey("old", true), c.readsLegacy);
        // With ReplasePlayerPrefs off, the legacy 6 is present but ignored, and the default 0
        // comes back.
        EXPECT_EQ(SavePrefs::GetInt("old", 0, true), c.readsLegacy ? 6 : 0);
    }
}

TEST_F(SavePrefsTest, TheStoreMustBeLoadedFirst) {
    // Puts SavePrefs back to the state before loading. Reads throw here just as writes do, so a
    // default cannot be mistaken for a stored value.
    SavePrefs::ResetForTests();
    EXPECT_THROW(SavePrefs::SetInt("a", 1, false), std::logic_error);
    EXPECT_THROW(SavePrefs::GetInt("a", 1, false), std::logic_error);
    // Unlike reads and writes, Save does not throw; it logs and leaves Prefs alone.
    SavePrefs::Save();
    EXPECT_FALSE(Prefs().HasKey("SavePrefsData")) << "an unloaded store never overwrites the device copy";
    EXPECT_TRUE(log.ContainsSubstring("nothing is saved before the store has been loaded"));
}

TEST_F(SavePrefsTest, APersistedStoreReadsBackInANewRun) {
    const ValueTriple<int32_t, int64_t, int32_t> delivery(5, 1234567890123LL, 2);
    SavePrefs::SetInt("int", 12, false);
    SavePrefs::SetFloat("float", 0.3f, false);
    SavePrefs::SetString("text", "ёж", false);
    SavePrefs::Set("list", std::vector<ValuePair<int32_t, int32_t>>{{1, 2}}, false);
    // The keys repeat those above with other values, so a mix-up of plain and encrypted entries
    // would show after the restart.
    SavePrefs::SetInt("int", 13, true);
    SavePrefs::SetFloat("float", 4.25f, true);
    SavePrefs::SetString("text", "секрет", true);
    SavePrefs::Set("delivery", delivery, true);
    SavePrefs::Save();

    // A new run: nothing of this one is left in memory; the engine store is read from its file.
    StopRuntime();
    // Drops the static state that StopRuntime does not own; otherwise the values could come from
    // memory instead of the file.
    SavePrefs::ResetForTests();
    StartRuntime(testsupport::SourceDir() / "assets");
    ASSERT_TRUE(Prefs().HasKey("SavePrefsData"));
    const NrbfMap map =
        engine::io::NrbfReader::Read(engine::io::Base64::Decode(Prefs().GetString("SavePrefsData"))).AsMap();
    // Finding an entry by SHA1 requires the new run to arrive at the same E_Key. A missing entry
    // throws with its key, as dereferencing null would end the whole test program.
    auto secret = [&](const std::string& key) {
        const NrbfValue* v = Entry(map, SavePrefs::SHA1(key));
        if (v == nullptr) throw std::runtime_error("no entry for " + key);
        return SavePrefs::DecryptByRijndael(v->AsBytes());
    };
    // Four plain and four encrypted writes; neither saving nor loading raises the version.
    EXPECT_EQ(*Entry(map, "version"), NrbfValue::Int64(8));
    EXPECT_EQ(*Entry(map, "globalversion"), NrbfValue::Int32(2));
    EXPECT_EQ(*Entry(map, "int"), NrbfValue::Int32(12));
    EXPECT_EQ(*Entry(map, "float"), NrbfValue::Float(0.3f));
    EXPECT_EQ(*Entry(map, "text"), NrbfValue::String("ёж"));
    using Pairs = std::vector<ValuePair<int32_t, int32_t>>;
    EXPECT_EQ(SavePrefs::DeserializeFromBytes<Pairs>(Entry(map, "list")->AsBytes()), (Pairs{{1, 2}}));
    EXPECT_EQ(SavePrefs::DeserializeFromBytes<int32_t>(secret("int")), 13);
    EXPECT_EQ(SavePrefs::DeserializeFromBytes<float>(secret("float")), 4.25f);
    EXPECT_EQ(SavePrefs::DeserializeFromBytes<std::string>(secret("text")), "секрет");
    using Delivery = ValueTriple<int32_t, int64_t, int32_t>;
    EXPECT_EQ(SavePrefs::DeserializeFromBytes<Delivery>(secret("delivery")), delivery);
}

}  // namespace
