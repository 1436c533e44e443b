/*
 * Checks the preferences store through what it leaves on disk: a test usually fills one Prefs,
 * lets it go, and opens another on the same path to see what survived. Changes live in memory
 * until Save, which must write all of them or none. The tests then put trouble in the way, such as
 * damaged files, locks, blocked paths and a full disk, and check both the data and the level of
 * the log lines. The last test covers the default path, which depends on environment variables.
 */
#include "engine/data/Prefs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <variant>

#include "StoreLock.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary directory. The store sits one level down in a directory that
// is not created here, so the first save also has to create the missing parent.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so it needs a mutable buffer, and
        // pattern holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "store" / "prefs.sqlite";
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteFile(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Big-endian 32-bit field of the database header.
    static uint32_t HeaderField(const std::string& bytes, size_t offset) {
        // The cast to unsigned char matters where char is signed: a byte 0xff would otherwise
        // sign-extend and overwrite the bits already gathered. Bytes 00 00 01 02 give 258.
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
        return v;
    }
    // Writes the most significant byte first: i = 0 shifts by 24, i = 3 by 0. The field must lie
    // inside bytes, as there is no range check.
    static void SetHeaderField(std::string& bytes, size_t offset, uint32_t v) {
        for (size_t i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<char>((v >> (8 * (3 - i))) & 0xff);
    }
    // Collects the copies a store has set aside beside its file. The parent directory must exist,
    // or the iterator throws; the order of the result is unspecified.
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> moved;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) moved.push_back(entry.path());
        }
        return moved;
    }

    fs::path dir_;
    fs::path file_;
};

using Stored = std::variant<int32_t, float, std::string>;

// Picks the setter from the alternative the variant holds, so one table of cases can drive all
// three types.
void Store(Prefs& prefs, const std::string& key, const Stored& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>)
                prefs.SetInt(key, v);
            else if constexpr (std::is_same_v<T, float>)
                prefs.SetFloat(key, v);
            else
                prefs.SetString(key, v);
        },
        value);
}

// The defaults passed to the getters differ from the expected values, so falling back to the
// default cannot pass for a stored value. ~*i differs from *i for every integer.
void ExpectStored(const Prefs& prefs, const std::string& key, const Stored& value) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(prefs.HasKey(key));
    if (auto* i = std::get_if<int32_t>(&value)) {
        EXPECT_EQ(prefs.GetInt(key, ~*i), *i);
    }
    if (auto* f = std::get_if<float>(&value)) {
        // Compares bits, not values: NaN is unequal to itself, and -0.0f == 0.0f would hide a lost
        // sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(prefs.GetFloat(key, 12345.0f)), std::bit_cast<uint32_t>(*f));
    }
    if (auto* s = std::get_if<std::string>(&value)) {
        EXPECT_EQ(prefs.GetString(key, "default"), *s);
    }
}

TEST_F(PrefsTest, EveryTypeSurvivesARestartExactly) {
    std::string large(1 << 20, '\0');
    // A fixed seed gives the same megabyte of text on each run.
    std::mt19937 random(7);
    for (char& c : large)
        c = static_cast<char>('a' + random() % 26);
    const std::vector<std::pair<std::string, Stored>> cases = {
        {"int.zero", 0},
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"float.pi", 3.14159274f},
        {"float.negativeZero", -0.0f},
        {"float.smallestDenormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.infinity", -std::numeric_limits<float>::infinity()},
        {"float.quietNan", std::bit_cast<float>(0x7fc00001u)},
        {"float.negativeNan", std::bit_cast<float>(0xffc12345u)},
        {"float.signallingNan", std::bit_cast<float>(0x7f800001u)},
        {"text.empty", std::string()},
        {"text.withNul", std::string("a\0b", 3)},
        {"text.unicode", std::string("Танк 戦車 🚀 é")},
        {"text.large", large},
        {"Язык", std::string("русский")},
        {"言語 🎯", 42},
        {"", std::string("empty key")},
    };
    {
        Prefs prefs(file_);
        for (const auto& [key, value] : cases)
            Store(prefs, key, value);
        prefs.Save();
    }
    Prefs reopened(file_);
    for (const auto& [key, value] : cases)
        ExpectStored(reopened, key, value);

    std::vector<std::string> keys;
    for (const auto& [key, value] : cases)
        keys.push_back(key);
    // std::string orders by unsigned bytes, so the empty key comes first and the UTF-8 keys follow
    // the ASCII ones. Keys() has to return this same order.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(reopened.Keys(), keys);
}

TEST_F(PrefsTest, WrongTypeReadsGiveTheDefaultAndAWriteOfAnotherTypeReplaces) {
    {
        Prefs prefs(file_);
        prefs.SetInt("int", 3);
        prefs.SetFloat("float", 2.5f);
        prefs.SetString("text", "7");
        prefs.SetInt("changes", 1);
        prefs.SetString("changes", "now text");
        prefs.Save();
    }
    Prefs prefs(file_);
    // Nothing is converted between types: the integer 3 is not read as 3.0f, and the text "7"
    // further down is not parsed as 7.
    EXPECT_EQ(prefs.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("int", "d"), "d");
    EXPECT_EQ(prefs.GetInt("float", -1), -1);
    EXPECT_EQ(prefs.GetString("float", "d"), "d");
    EXPECT_EQ(prefs.GetInt("text", -1), -1);
    EXPECT_EQ(prefs.GetFloat("text", -1.0f), -1.0f);
    // The later SetString replaced the integer under the same key, so no integer is left to read.
    EXPECT_EQ(prefs.GetInt("changes", -1), -1);
    EXPECT_EQ(prefs.GetString("changes"), "now text");
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.GetString("missing"), "");
    EXPECT_FALSE(prefs.HasKey("missing"));
}

TEST_F(PrefsTest, OnlySavedChangesOutliveTheObject) {
    {
        Prefs prefs(file_);
        prefs.SetInt("kept", 1);
        prefs.SetInt("deletedAndSaved", 2);
        prefs.SetInt("deletedNotSaved", 3);
        prefs.Save();
        prefs.DeleteKey("deletedAndSaved");
        prefs.Save();
        // From here on nothing is saved. The three changes are visible in this object but must
        // vanish with it, which means that destroying a Prefs does not save.
        prefs.SetInt("kept", 10);
        prefs.SetInt("new", 4);
        prefs.DeleteKey("deletedNotSaved");
        EXPECT_FALSE(prefs.HasKey("deletedNotSaved"));
    }
    Prefs prefs(file_);
    EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"deletedNotSaved", "kept"}));
    // 1 is the last saved value; the 10 existed in memory alone.
    EXPECT_EQ(prefs.GetInt("kept"), 1);
    EXPECT_EQ(prefs.GetInt("deletedNotSaved"), 3);
}

TEST_F(PrefsTest, DeleteAllThenSaveEmptiesTheFile) {
    {
        Prefs prefs(file_);
        for (int i = 0; i < 20; ++i)
            prefs.SetInt("key" + std::to_string(i), i);
        prefs.Save();
        prefs.DeleteAll();
        EXPECT_TRUE(prefs.Keys().empty());
        prefs.Save();
    }
    {
        Prefs prefs(file_);
        // A fresh load shows that the deletion reached the file and did not just clear the memory.
        EXPECT_TRUE(prefs.Keys().empty());
        // Entries written after DeleteAll and before the save belong to the new content.
        prefs.SetInt("before", 1);
        prefs.Save();
        prefs.DeleteAll();
        prefs.SetString("after", "yes");
        prefs.Save();
    }
    Prefs prefs(file_);
    // "before" was already on disk when DeleteAll ran, so the save has to remove it while adding
    // "after".
    EXPECT_EQ(prefs.Keys(), std::vector<std::string>{"after"});
}

TEST_F(PrefsTest, SaveWithoutChangesWritesNothing) {
    // The database header's change counter moves with every committed write.
    constexpr size_t kChangeCounter = 24;
    Prefs prefs(file_);
    prefs.SetInt("a", 1);
    prefs.SetFloat("nan", std::bit_cast<float>(0x7fc00001u));
    prefs.SetString("s", "x");
    prefs.Save();
    // Baseline taken after the first real write; the counter must stay here as long as saves have
    // nothing new to store.
    uint32_t counter = HeaderField(ReadFile(file_), kChangeCounter);

    prefs.Save();
    // Setting a value equal to the stored one does not count as a change. The NaN is the hard
    // case: compared with ==, it would look changed every time.
    prefs.SetInt("a", 1);
    prefs.SetFloat("nan", std::bit_cast<float>(0x7fc00001u));
    prefs.SetString("s", "x");
    prefs.DeleteKey("never there");
    prefs.Save();
    EXPECT_EQ(HeaderField(ReadFile(file_), kChangeCounter), counter);

    // One payload bit differs, which is a real change even though both values are NaN.
    prefs.SetFloat("nan", std::bit_cast<float>(0x7fc00002u));
    prefs.Save();
    EXPECT_NE(HeaderField(ReadFile(file_), kChangeCounter), counter);
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideKeptAndReplacedByAnEmptyStore) {
    // A valid store of ours to damage in different ways.
    std::string valid;
    {
        Prefs prefs(file_);
        for (int i = 0; i < 200; ++i)
            prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
        prefs.Save();
    }
    valid = ReadFile(file_);
    // Ensures that the third 4096-byte block, damaged below, exists.
    ASSERT_GT(valid.size(), 4096u * 3);

    std::string randomBytes(8192, '\0');
    std::mt19937 random(11);
    for (char& c : randomBytes)
        c = static_cast<char>(random());
    // This copy and the next two remain well-formed databases with one header field altered, so
    // they must be turned away for whose they are or which layout they claim, not for being
    // unreadable.
    std::string otherProgram = valid;
    SetHeaderField(otherProgram, 68, 0x12345678);  // application id
    std::string plainDatabase = valid;
    SetHeaderField(plainDatabase, 68, 0);
    std::string newerSchema = valid;
    SetHeaderField(newerSchema, 60, 2);  // user version
    std::string damagedPage = valid;
    // Overwrites bytes 8192 to 8255 and leaves the header intact, so the damage lies beyond what a
    // look at the header can show.
    for (size_t i = 4096 * 2; i < 4096 * 2 + 64; ++i)
        damagedPage[i] = '\x5a';

    const std::vector<std::pair<const char*, std::string>> cases = {
        {"random bytes", randomBytes},
        {"text file", "language=en\nsound=1\n"},
        {"another program's database", otherProgram},
        {"database without an owner", plainDatabase},
        {"newer layout", newerSchema},
        {"damaged page", damagedPage},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Clears the copies set aside by the previous case, so exactly one is expected below.
        fs::remove_all(file_.parent_path());
        WriteFile(file_, bytes);
        {
            // Declared before the store so that lines logged by its constructor are captured.
            LogCapture log;
            Prefs prefs(file_);
            EXPECT_TRUE(prefs.Keys().empty());
            bool warned = false;
            for (const LogLine& line : log.Lines()) {
                // The warning has to name the path, since that is how a user finds the file
                // concerned.
                warned |= line.level == LogLevel::Warning && line.text.find(file_.string()) != std::string::npos;
                EXPECT_NE(line.level, LogLevel::Error) << line.text;
            }
            EXPECT_TRUE(warned);
            prefs.SetInt("fresh", 5);
            prefs.Save();
        }
        auto moved = MovedAside();
        ASSERT_EQ(moved.size(), 1u);
        // The copy must match byte for byte: the store may move the file but not alter it.
        EXPECT_EQ(ReadFile(moved[0]), bytes);

        LogCapture log;
        Prefs reopened(file_);
        EXPECT_EQ(reopened.Keys(), std::vector<std::string>{"fresh"});
        EXPECT_EQ(reopened.GetInt("fresh"), 5);
        // The replacement is an ordinary store, so opening it again has nothing to report.
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(PrefsTest, RepeatedCorruptionKeepsEveryCopy) {
    // The same path goes bad three times. Each copy needs a name of its own, or a later one would
    // overwrite an earlier one.
    for (int i = 0; i < 3; ++i) {
        WriteFile(file_, "not a database " + std::to_string(i));
        Prefs prefs(file_);
    }
    std::vector<std::string> contents;
    for (const auto& path : MovedAside())
        contents.push_back(ReadFile(path));
    // Directory order is unspecified, so the contents are sorted before the comparison.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"not a database 0", "not a database 1", "not a database 2"}));
}

// Tells whether a line of exactly this level contains part; without a part, any line of the level
// counts.
bool LoggedAtLevel(const LogCapture& log, LogLevel level, const std::string& part = "") {
    for (const LogLine& line : log.Lines())
        if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(PrefsTest, FileLockedByAnotherProcessForASecondIsWaitedForAndLoaded) {
    {
        Prefs prefs(file_);
        prefs.SetString("DeviceUniqueIdentifier", "0123456789abcdef0123456789abcdef");
        prefs.SetInt("coins", 1500);
        prefs.Save();
    }
    testsupport::StoreLock lock(file_, std::chrono::milliseconds(1000));
    LogCapture log;
    // Uses the default waiting time, which has to outlast the lock's 1000 ms.
    Prefs prefs(file_);
    EXPECT_TRUE(lock.Release());
    EXPECT_TRUE(prefs.Loaded());
    EXPECT_EQ(prefs.GetString("DeviceUniqueIdentifier"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(prefs.GetInt("coins"), 1500);
    EXPECT_FALSE(LoggedAtLevel(log, LogLevel::Error));
    // A busy file is not a damaged one: moving it aside would take good data away from its owner.
    EXPECT_TRUE(MovedAside().empty());
}

TEST_F(PrefsTest, FileThatCouldNotBeLoadedIsNeverWrittenOver) {
    {
        Prefs prefs(file_);
        prefs.SetInt("coins", 1500);
        prefs.Save();
    }
    // The whole file is kept for comparison, so any write shows up, not just a changed "coins".
    const std::string before = ReadFile(file_);
    {
        testsupport::StoreLock lock(file_, std::chrono::milliseconds(1500));
        LogCapture log;
        // Waits 300 ms against a lock of 1500 ms, so the constructor gives up while the file is
        // still locked.
        Prefs prefs(file_, std::chrono::milliseconds(300));
        EXPECT_FALSE(prefs.Loaded());
        EXPECT_TRUE(LoggedAtLevel(log, LogLevel::Error, file_.string()));
        // A store that failed to load still works in memory, but these values must not replace the
        // saved ones.
        prefs.SetInt("coins", 0);
        prefs.SetString("fresh", "in memory");
        EXPECT_TRUE(lock.Release());
        // The lock is gone now, yet what this store holds was never the file's: saving it would lose the file's.
        prefs.Save();
        // Quitting is a second way to a save, so it has to hold back too; the comparison below
        // would show a write by either call.
        prefs.OnQuit();
        EXPECT_TRUE(LoggedAtLevel(log, LogLevel::Error, "not saving"));
        EXPECT_EQ(prefs.GetString("fresh"), "in memory");
    }
    EXPECT_EQ(ReadFile(file_), before);
    Prefs reopened(file_);
    EXPECT_EQ(reopened.GetInt("coins"), 1500);
    EXPECT_FALSE(reopened.HasKey("fresh"));
}

TEST_F(PrefsTest, AnEntryOfTheWrongTypeIsSkippedWithAWarningAndTheRestLoads) {
    {
        Prefs prefs(file_);
        prefs.SetInt("coins", 1500);
        prefs.SetString("name", "Ann");
        prefs.SetInt("bad int", 1);
        prefs.Save();
    }
    {
        // Goes around Prefs and edits the table directly, as its setters cannot produce such rows.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        // The columns are key, type and value. 4294967296 is 2^32, one past what 32 unsigned bits
        // hold; cut down to an int32_t it would read as 0, so it has to be refused, not narrowed.
        const char* damage =
            "UPDATE prefs SET value = 'text' WHERE key = 'bad int';"
            "INSERT INTO prefs VALUES('unknown type', 7, 1);"
            "INSERT INTO prefs VALUES('wide int', 0, 4294967296);"
            "INSERT INTO prefs VALUES(X'00ff', 2, 'blob key');";
        EXPECT_EQ(sqlite3_exec(db, damage, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    {
        LogCapture log;
        Prefs prefs(file_);
        EXPECT_TRUE(prefs.Loaded());
        EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"coins", "name"}));
        for (const char* key : {"bad int", "unknown type", "wide int"})
            EXPECT_TRUE(LoggedAtLevel(log, LogLevel::Warning, key)) << key;
        // The blob key has no readable name to log, so its warning is recognised by its reason.
        EXPECT_TRUE(LoggedAtLevel(log, LogLevel::Warning, "not text"));
        EXPECT_FALSE(LoggedAtLevel(log, LogLevel::Error));
        // Bad rows cost just themselves; the file as a whole is still a valid store and stays in
        // place.
        EXPECT_TRUE(MovedAside().empty());
        // Writing the key replaces the unreadable row.
        prefs.SetInt("bad int", 2);
        prefs.SetInt("coins", 1600);
        prefs.Save();
    }
    LogCapture log;
    Prefs reopened(file_);
    EXPECT_EQ(reopened.GetInt("bad int"), 2);
    EXPECT_EQ(reopened.GetInt("coins"), 1600);
    // Looks for this key alone, as the test did not rewrite the other damaged rows.
    EXPECT_FALSE(LoggedAtLevel(log, LogLevel::Warning, "bad int"));
}

// Runs the same sequence against three obstacles: open and save while blocked, clear the way, then
// save again from the same object.
TEST_F(PrefsTest, UnwritableLocationLogsOnSaveAndKeepsTheValuesForALaterSave) {
    const fs::path store = file_.parent_path();
    struct Case {
        const char* name;
        fs::path file;
        fs::path blocker;  // in the way of the file; removing it makes the location usable
        bool blockerIsDirectory;
    };
    const std::vector<Case> cases = {
        {"parent is a regular file", file_, store, false},
        {"an ancestor is a regular file", store / "a" / "b" / "prefs.sqlite", store / "a", false},
        {"path is a directory", file_, file_, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(store);
        // Makes just the directories above the blocker. For the second case that is the store
        // directory itself; for the first it is the test's directory, since the blocker takes the
        // store's place.
        fs::create_directories(c.blocker.parent_path());
        if (c.blockerIsDirectory)
            fs::create_directories(c.blocker);
        else
            WriteFile(c.blocker, "in the way");

        Prefs prefs(c.file);
        prefs.SetString("name", "value");
        {
            LogCapture log;
            EXPECT_NO_THROW(prefs.Save());
            bool error = false;
            for (const LogLine& line : log.Lines())
                error |= line.level == LogLevel::Error;
            EXPECT_TRUE(error);
        }
        EXPECT_EQ(prefs.GetString("name"), "value");
        // Something in the way is not a damaged store: it is left alone.
        EXPECT_EQ(fs::is_directory(c.blocker), c.blockerIsDirectory);
        EXPECT_TRUE(fs::exists(c.blocker));

        fs::remove_all(c.blocker);
        {
            LogCapture log;
            // Retries without setting anything again: the failed save must have kept the change
            // pending, and any missing directories must now be created.
            prefs.Save();
            EXPECT_TRUE(log.Lines().empty());
        }
        Prefs reopened(c.file);
        EXPECT_EQ(reopened.GetString("name"), "value");
    }
}

// A file-size limit stands in for a full disk: it stops writes even for root.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, because the default action of SIGXFSZ ends the
    // process; ignored, an oversized write just fails with an error. The limit covers the whole
    // process, so keep the scope short.
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Lowers the soft limit alone. The hard limit stays, which lets the destructor raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in reverse order, so the old handler returns when the limit is no longer in
        // force.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

TEST_F(PrefsTest, SaveThatRunsOutOfSpaceLeavesTheOldStoreAndCanBeRetried) {
    Prefs prefs(file_);
    prefs.SetInt("old", 1);
    prefs.SetString("replaced", "old");
    prefs.Save();
    std::string saved = ReadFile(file_);

    prefs.SetString("replaced", "new");
    // Sorted last, so that the write that fails comes after the others.
    prefs.SetString("z.large", std::string(1 << 20, 'x'));
    prefs.DeleteKey("old");
    {
        // 64 KiB holds the old content but not the 1 MiB value, so the save fails partway through.
        FileSizeLimit limit(64 * 1024);
        LogCapture log;
        prefs.Save();
        bool error = false;
        for (const LogLine& line : log.Lines())
            error |= line.level == LogLevel::Error;
        EXPECT_TRUE(error);
    }
    {
        LogCapture log;
        Prefs onDisk(file_);
        EXPECT_TRUE(log.Lines().empty());
        // None of the three changes may show: "old" is still there, "replaced" has its former text
        // and "z.large" is absent.
        EXPECT_EQ(onDisk.Keys(), (std::vector<std::string>{"old", "replaced"}));
        EXPECT_EQ(onDisk.GetString("replaced"), "old");
    }
    EXPECT_EQ(prefs.GetString("replaced"), "new");

    // The same object saves again with the limit lifted and must write the pending deletion as
    // well as the new values.
    prefs.Save();
    Prefs onDisk(file_);
    EXPECT_EQ(onDisk.Keys(), (std::vector<std::string>{"replaced", "z.large"}));
    EXPECT_EQ(onDisk.GetString("replaced"), "new");
    EXPECT_EQ(onDisk.GetString("z.large").size(), 1u << 20);
}

// Restores an environment variable at the end of the scope, so changes do not leak into other
// tests. It keeps the name as a pointer, which must outlive the object; string literals do.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {
        // Copied because a later setenv may invalidate the pointer from getenv. An empty optional
        // means the variable was unset, which differs from set but empty.
        if (const char* v = std::getenv(name)) previous_ = v;
    }
    ~ScopedEnv() {
        if (previous_)
            setenv(name_, previous_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A null value removes the variable.
    void Set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> previous_;
};

TEST(PrefsDefaultPath, FollowsTheUserDataDirectory) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // XDG_DATA_HOME counts when it holds an absolute path. Unset, empty or relative, it gives way
    // to .local/share under HOME; when it does count, HOME may be missing.
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/u", "/data/xdg/tankbattle/prefs.sqlite"},
        {nullptr, "/home/u", "/home/u/.local/share/tankbattle/prefs.sqlite"},
        {"", "/home/u", "/home/u/.local/share/tankbattle/prefs.sqlite"},
        {"relative/xdg", "/home/u", "/home/u/.local/share/tankbattle/prefs.sqlite"},
        {"/data/xdg", nullptr, "/data/xdg/tankbattle/prefs.sqlite"},
    };
    ScopedEnv xdg("XDG_DATA_HOME"), home("HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(Prefs::DefaultPath(), c.expected);
    }
}

}  // namespace
}  // namespace engine
