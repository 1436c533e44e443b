/*
 * Checks how the store is read at launch and how it travels to the server and back. A test puts a
 * store text under "SavePrefsData" or scripts the server's replies, runs SavePrefs::Load as a
 * routine on a component, and then looks at the values, the log and the server calls. Load picks
 * the device or the server copy by version, converts the older layout, and starts the game even
 * when a copy cannot be read. The store is static, so tests that load more than once reset it in
 * between.
 */
#include "ServerFixture.h"
#include "engine/core/Node.h"
#include "engine/io/Base64.h"
#include "engine/io/NrbfWriter.h"
#include "engine/text/DateTime.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/settings/Settings.h"
#include "game/core/store/SPlayerPrefs.h"
#include "game/core/store/SavePrefs.h"

namespace {

using engine::io::NrbfValue;
using Korvalde::SavePrefs;

// Routines run on a component, and this empty one only carries them.
class Host : public engine::Component {};

class SavePrefsLoadTest : public servertest::ServerTest {
protected:
    // A store that is already loaded makes Load call back and do nothing else, so each test begins
    // with it reset.
    SavePrefsLoadTest() { SavePrefs::ResetForTests(); }

    // The persisted form of a store: a map written as NRBF and then as Base64 text.
    static std::string MapText(const std::vector<engine::io::NrbfEntry>& entries) {
        return engine::io::Base64::Encode(engine::io::NrbfWriter::Write(NrbfValue::Map(entries)));
    }
    static engine::io::NrbfEntry Entry(const std::string& key, NrbfValue value) {
        return {NrbfValue::String(key), std::move(value)};
    }
    // A current-layout store of that version, marked with where it comes from.
    static std::string Store(int64_t version, const std::string& origin) {
        // The "globalversion" of 2 marks the current layout; the conversion test leaves it out.
        // "version" is the number weighed against the server's.
        return MapText({Entry("version", NrbfValue::Int64(version)), Entry("globalversion", NrbfValue::Int32(2)),
                        Entry("origin", NrbfValue::String(origin))});
    }

    // Runs the load routine on a host; true once the callback ran.
    bool RunLoad(bool withDelays = false) {
        bool ended = false;
        auto* host = engine::Node::Create("Loader")->AddComponent<Host>();
        host->StartRoutine(SavePrefs::Load([&] { ended = true; }, withDelays));
        const bool done = FramesUntil([&] { return ended; });
        return done;
    }
    static std::string Origin() { return SavePrefs::GetString("origin", "none", false); }
};

TEST_F(SavePrefsLoadTest, NewDeviceWithoutPlayerIdStartsEmptyAndCallsBackAtOnce) {
    bool ended = false;
    auto* host = engine::Node::Create("Loader")->AddComponent<Host>();
    // Started by hand and not through RunLoad, which runs frames: the callback must already have
    // come when StartRoutine returns.
    host->StartRoutine(SavePrefs::Load([&] { ended = true; }, false));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(SavePrefs::Initialized());
    EXPECT_EQ(SavePrefs::Version(), 0);
    EXPECT_EQ(SavePrefs::LoadTry(), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "SavePrefs: current version is 0, sql version is 0"));
    // Without a player id there is nobody to ask about, so not even the version is requested.
    EXPECT_TRUE(server.Calls().empty());

    // A second run only calls back.
    int again = 0;
    host->StartRoutine(SavePrefs::Load([&] { ++again; }, false));
    EXPECT_EQ(again, 1);
}

TEST_F(SavePrefsLoadTest, AStoreWrittenUnderAnotherKeyIsSaidOnceInTheLog) {
    const char* warning =
        "SavePrefs: the encrypted entries of the store were written under another key; they cannot be read, and each "
        "is written again beside its old copy";
    auto& settings = Korvalde::Content::Settings::Current();
    const std::string before = settings.E_Key;
    settings.E_Key = "00112233445566778899aabbccddeeff";
    SavePrefs::ResetForTests();
    ASSERT_TRUE(RunLoad());
    // Three encrypted entries, so that the single warning further down proves it is given once per
    // store and not once per entry.
    for (const char* key : {"a", "b", "c"})
        SavePrefs::SetInt(key, 5, true);
    // Puts the entries into the engine store; the reset below drops what is held only in memory.
    SavePrefs::Save();

    // The same key reads the store and says nothing.
    SavePrefs::ResetForTests();
    ASSERT_TRUE(RunLoad());
    EXPECT_EQ(SavePrefs::GetInt("a", 0, true), 5);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, warning), 0u);

    settings.E_Key = "ffeeddccbbaa99887766554433221100";
    SavePrefs::ResetForTests();
    ASSERT_TRUE(RunLoad());
    // An entry under another key reads as absent and gives the default.
    EXPECT_EQ(SavePrefs::GetInt("a", 0, true), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, warning), 1u);
    // The settings are global, so the key is put back for whatever runs next.
    settings.E_Key = before;
}

TEST_F(SavePrefsLoadTest, WithDelaysTheLoadSpansFrames) {
    Prefs().SetString("SavePrefsData", Store(3, "device"));
    bool ended = false;
    auto* host = engine::Node::Create("Loader")->AddComponent<Host>();
    host->StartRoutine(SavePrefs::Load([&] { ended = true; }, true));
    // With delays the load needs two frames: it is unfinished after the start and after the first
    // frame, and done after the second.
    EXPECT_FALSE(ended);
    Frames(1);
    EXPECT_FALSE(ended);
    Frames(1);
    EXPECT_TRUE(ended);
    EXPECT_EQ(Origin(), "device");
    EXPECT_EQ(SavePrefs::Version(), 3);
}

TEST_F(SavePrefsLoadTest, ServerCopyIsTakenOnlyWhenItIsNewer) {
    struct Case {
        // The version on the device, the version the server announces, and the version inside the
        // copy it then delivers.
        int64_t device, server, copy;
        bool fetched;
        const char* origin;
    };
    // A copy is fetched only if the announced version is higher, so 7 and 9 against 7 fetch
    // nothing. In the last case 7 is announced but the copy itself holds 5, no newer than the
    // device, so it is fetched and then not used.
    for (const Case& c : {Case{5, 7, 7, true, "server"}, Case{7, 7, 7, false, "device"}, Case{9, 7, 7, false, "device"},
                          Case{5, 7, 5, true, "device"}}) {
        // Each case stands for a fresh launch. SignIn follows the resets so that the player id is
        // there when Load looks for it.
        SavePrefs::ResetForTests();
        DataBaseManager::ResetForTests();
        GameCenterManager::ResetForTests();
        SignIn();
        log.Clear();
        // The server keeps counting through the whole loop, so each case looks at the difference.
        const size_t fetchesBefore = server.Calls("GetSave").size();
        Prefs().SetString("SavePrefsData", Store(c.device, "device"));
        server.On("GetSaveVersion", testsupport::ReplyText({"version"}, {{std::to_string(c.server)}}));
        server.On("GetSave", testsupport::ReplyText({"save"}, {{Store(c.copy, "server")}}));
        ASSERT_TRUE(RunLoad());
        EXPECT_EQ(server.Calls("GetSave").size() - fetchesBefore, c.fetched ? 1u : 0u) << c.device;
        EXPECT_EQ(Origin(), c.origin) << c.device;
        // True means that a server copy was read, not that it was used: the last case expects true
        // although the device copy stays.
        EXPECT_EQ(SavePrefs::LoadSucces(), c.fetched) << c.device;
        if (c.fetched)
            EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "SavePrefs: read from cloud success"));
        else
            EXPECT_TRUE(log.ContainsSubstring("SavePrefs: current version is " + std::to_string(c.device) +
                                              ", sql version is 7"));
    }
}

TEST_F(SavePrefsLoadTest, UnreadableServerCopyLeavesTheDeviceCopyInCharge) {
    SignIn();
    Prefs().SetString("SavePrefsData", Store(2, "device"));
    // Version 9 against 2 forces the fetch. The reply is valid Base64, but its four bytes are no
    // store.
    server.On("GetSaveVersion", testsupport::ReplyText({"version"}, {{"9"}}));
    server.On("GetSave",
              testsupport::ReplyText({"save"}, {{engine::io::Base64::Encode(std::vector<uint8_t>{1, 2, 3, 4})}}));
    ASSERT_TRUE(RunLoad());
    EXPECT_EQ(Origin(), "device");
    EXPECT_FALSE(SavePrefs::LoadSucces());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SavePrefs: read from cloud fail"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "rawData: 4 bytes"));
}

TEST_F(SavePrefsLoadTest, UnreadableDeviceCopyIsKeptAsideAndTheGameStarts) {
    Prefs().SetString("SavePrefsData", "not a store");
    ASSERT_TRUE(RunLoad());
    // The text is put under the backup key before the game goes on with an empty store.
    EXPECT_EQ(Prefs().GetString(SavePrefs::BackupKey()), "not a store");
    EXPECT_EQ(Origin(), "none");
    EXPECT_EQ(SavePrefs::Version(), 0);
    // Save now replaces the unreadable text with a new store, and the backup must come through
    // that unchanged.
    SavePrefs::Save();
    EXPECT_EQ(Prefs().GetString(SavePrefs::BackupKey()), "not a store");
}

TEST_F(SavePrefsLoadTest, LegacyLayoutIsConvertedToTheCurrentOne) {
    SavePrefs::Init();
    using Stat = PlayerStatsCounter::StatType;
    const auto firstStat = PlayerStatsCounter::StatTypes().front();
    // The number 9999 belongs to no member. Converting the old map drops it, so only the first
    // statistic is expected in the text below.
    const PlayerStatsCounter::StatCounter stats{{firstStat, 4.0f}, {static_cast<Stat>(9999), 1.0f}};
    const std::string statsText = engine::io::Base64::Encode(
        engine::io::NrbfWriter::Write(Korvalde::NrbfConvert<PlayerStatsCounter::StatCounter>::To(stats)));
    // Numbers were encrypted as plain digits, but this 64-bit value was first written as NRBF and
    // Base64, so the conversion has one more layer to undo.
    const std::string ticks =
        engine::io::Base64::Encode(engine::io::NrbfWriter::Write(NrbfValue::Int64(638000000000000000)));
    // The old layout has no "globalversion". Encrypted entries are named by the md5 of their key,
    // the others by the key itself.
    Prefs().SetString(
        "SavePrefsData",
        MapText({Entry("version", NrbfValue::Int64(4)), Entry("Sound", NrbfValue::Int32(1)),
                 Entry("junk", NrbfValue::String("dropped")),
                 Entry(SavePrefs::md5("PlayerInfo_Money"), NrbfValue::String(SavePrefs::encrypt("150.5"))),
                 Entry(SavePrefs::md5("PlayedDays"), NrbfValue::String(SavePrefs::encrypt("12"))),
                 Entry(SavePrefs::md5("LastSynchroTime"), NrbfValue::String(SavePrefs::encrypt(ticks))),
                 Entry(SavePrefs::md5("PlayerInfo_Fuel"), NrbfValue::String("not legacy text")),
                 Entry("PlayerStatsCounter_StatCounter", NrbfValue::String(statsText))}));
    ASSERT_TRUE(RunLoad());
    EXPECT_EQ(SavePrefs::Version(), 4);
    EXPECT_EQ(SavePrefs::GetInt("globalversion", 0, false), 2);
    EXPECT_EQ(SavePrefs::GetInt("Sound", 0, false), 1);
    // Entries the conversion does not know are left out of the new store.
    EXPECT_FALSE(SavePrefs::HasKey("junk", false));
    EXPECT_FLOAT_EQ(SavePrefs::GetFloat("PlayerInfo_Money", 0.0f, true), 150.5f);
    EXPECT_EQ(SavePrefs::GetInt("PlayedDays", 0, true), 12);
    EXPECT_EQ(SavePrefs::Get<int64_t>("LastSynchroTime", 0, true), 638000000000000000);
    // A value that cannot be decrypted is dropped, not stored as 0, so later reads get their own
    // default.
    EXPECT_FALSE(SavePrefs::HasKey("PlayerInfo_Fuel", true));
    EXPECT_EQ(SavePrefs::GetString("PlayerStatsCounter_StatCounter_str", "", false),
              PlayerStatsCounter::ToString({{firstStat, 4.0f}}));
}

TEST_F(SavePrefsLoadTest, UploadSendsWhenForcedAndAlwaysCallsBack) {
    SavePrefs::StartForTests();
    int ended = 0;
    SavePrefs::SaveToCloud([&] { ++ended; }, true);  // no player id: nothing to send to
    EXPECT_EQ(ended, 1);

    SignIn();
    server.On("SetSave", testsupport::ReplyText({"ok"}, {{"1"}}));
    SavePrefs::SaveToCloud([&] { ++ended; }, true);
    SavePrefs::SaveToCloud([&] { ++ended; }, false);  // the forced upload was just sent
    // The callbacks have all run before the queue is drained, so a callback does not mean that the
    // upload has arrived.
    EXPECT_EQ(ended, 3);
    ASSERT_TRUE(UntilQueueEmpty());
    // Only the forced upload after the sign-in reached the server. The call without a player id
    // and the one that followed too soon sent nothing.
    EXPECT_EQ(server.Calls("SetSave").size(), 1u);
}

TEST_F(SavePrefsLoadTest, TheOldSignInIdMovesToTheEngineStoreWhetherPlainOrEncrypted) {
    SavePrefs::Init();
    // The entry has the same hashed name in the old store and in the engine store.
    const std::string key = SavePrefs::SHA1("GooglePlayID");
    struct Case {
        const char* what;
        NrbfValue stored;
        std::string moved;  // empty: the entry stays in the store
    };
    // The id may be stored as a plain string, or as bytes that hold an encrypted NRBF string.
    // Three arbitrary bytes stand for an entry that cannot be decrypted.
    const std::vector<Case> cases{
        {"plain", NrbfValue::String("g-plain-1"), "g-plain-1"},
        {"encrypted",
         NrbfValue::Bytes(SavePrefs::EncryptByRijndael(engine::io::NrbfWriter::Write(NrbfValue::String("g-enc-2")))),
         "g-enc-2"},
        {"unreadable", NrbfValue::Bytes({1, 2, 3}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavePrefs::ResetForTests();
        // Removes the id moved by the case before, which could otherwise pass for this one's
        // result.
        Prefs().DeleteAll();
        Prefs().SetString("SavePrefsData",
                          MapText({Entry("version", NrbfValue::Int64(3)), Entry("globalversion", NrbfValue::Int32(2)),
                                   Entry(key, c.stored)}));
        ASSERT_TRUE(RunLoad());
        EXPECT_EQ(Prefs().GetString(key), c.moved);
        // A moved id leaves the store, while an unreadable one stays where it was. Neither changes
        // the store's version.
        EXPECT_EQ(SavePrefs::HasKey("GooglePlayID", true), c.moved.empty());
        EXPECT_EQ(SavePrefs::Version(), 3);
    }
}

TEST_F(SavePrefsLoadTest, TheFirstUploadOfARunGoesAndTheIntervalCountsOnlyFromAnUploadThatWasSent) {
    engine::text::DateTime now(2026, 3, 1, 12, 0, 0, engine::text::DateTimeKind::Utc);
    // The clock reads the local variable by reference: changing it moves the time, and the source
    // has to be removed before the variable goes out of scope.
    engine::text::DateTime::SetUtcNowSource([&] { return now.Ticks(); });
    SavePrefs::StartForTests();
    server.On("SetSave", testsupport::ReplyText({"ok"}, {{"1"}}));
    // Forced, but nothing is sent, so the interval must not start here. If it did, the upload 30
    // seconds later would be held back.
    SavePrefs::SaveToCloud(nullptr, true);  // no player id: nothing leaves the device
    SignIn();
    now = now.AddSeconds(30);
    SavePrefs::SaveToCloud(nullptr, false);
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(server.Calls("SetSave").size(), 1u) << "a short session still leaves its copy on the server";
    // One second short of the interval, counted from the upload that was sent. The two seconds
    // added below go one second past it.
    now = now.AddSeconds(SavePrefs::UploadIntervalSeconds - 1);
    SavePrefs::SaveToCloud(nullptr, false);
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(server.Calls("SetSave").size(), 1u) << "within five minutes of the last upload";
    now = now.AddSeconds(2);
    SavePrefs::SaveToCloud(nullptr, false);
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(server.Calls("SetSave").size(), 2u);
    engine::text::DateTime::SetUtcNowSource({});
}

TEST_F(SavePrefsLoadTest, LegacyWrapperRoundTripsAndReadsBadEntriesAsEmpty) {
    SPlayerPrefs::SetString("Nick", "Танкист 'one'");
    EXPECT_TRUE(SPlayerPrefs::HasKey("Nick"));
    EXPECT_EQ(SPlayerPrefs::GetString("Nick"), "Танкист 'one'");
    EXPECT_EQ(SPlayerPrefs::GetString("Missing"), "");
    // The wrapper keeps its values in the engine store under the md5 of the name, so this plants a
    // broken value behind its back.
    Prefs().SetString(SavePrefs::md5("Bad"), "%%% not base64");
    EXPECT_EQ(SPlayerPrefs::GetString("Bad"), "");
}

}  // namespace
