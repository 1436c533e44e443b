#pragma once

#include "engine/core/Runtime.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

// The engine's preference store: integers, floats and texts by key, held in memory and written to an SQLite file
// only by Save(), so that a crash loses at most what was changed since the last save and never leaves a
// half-written file. Main thread only.
class Prefs : public EngineService {
public:
    // Opens the file (creating it and its parent directories when missing) and loads every entry, waiting up to
    // busyWait in all for another process that holds the file locked. A file that is not a readable store of ours
    // is moved aside beside itself and the store starts empty; an entry that cannot be read is skipped with a
    // warning. A location that cannot be opened leaves the store working in memory: each Save() retries it, but
    // only while no file stands there, because a file whose entries were never loaded is never written over.
    explicit Prefs(std::filesystem::path file, std::chrono::milliseconds busyWait = DefaultBusyWait);
    ~Prefs() override;

    // The current runtime's store; the program and the test fixture add one at start.
    static Prefs& Get();

    // The store reaches the disk when the application pauses or quits.
    void OnPause(bool paused) override {
        if (paused) Save();
    }
    void OnQuit() override { Save(); }
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Writing a key that holds another type replaces it.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // A missing key, or one that holds another type, gives the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every key, in byte order.
    std::vector<std::string> Keys() const;

    // Writes the changes since the last save in one transaction; does nothing when nothing changed. A failure is
    // logged and the in-memory state kept for a later save; it never throws.
    void Save();

    // False while the store runs in memory over a file it could not read: then Save() leaves that file alone.
    bool Loaded() const { return loaded_; }

    // Long enough for another process's save (a few milliseconds) and for a backup or sync tool holding the file
    // for a second or two; short enough that a start-up never hangs on a file that stays locked.
    static constexpr std::chrono::milliseconds DefaultBusyWait{6000};
    static constexpr int OpenAttempts = 3;

    // $XDG_DATA_HOME/tankbattle/prefs.sqlite, else $HOME/.local/share/tankbattle/prefs.sqlite.
    static std::filesystem::path DefaultPath();

private:
    using Value = std::variant<int32_t, float, std::string>;
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    enum class OpenResult { Ready, Corrupt, Failed };

    void Put(std::string_view key, Value value);
    // Corrupt: the file is not a readable store of ours and is moved aside. Failed: the location cannot be used now.
    // `fresh` tells whether the file was empty (or just made) when opened, so that nothing of it can be lost.
    bool OpenDatabase(bool loadEntries, std::string& reason, bool& fresh);
    OpenResult TryOpen(bool loadEntries, std::string& reason, bool& fresh);
    OpenResult LoadEntries(std::string& reason);
    // Something (a file, a directory, a link) stands at the store's path.
    bool FileStands() const;
    bool MoveAside(std::filesystem::path& moved, std::string& error);
    bool WriteChanges(std::string& reason);

    std::filesystem::path file_;
    int busyTimeoutMs_;
    // The file's entries are in memory (or the file had none): only then may a save write into it.
    bool loaded_ = false;
    std::unique_ptr<sqlite3, DatabaseCloser> db_;
    std::map<std::string, Value, std::less<>> entries_;
    // Keys set or deleted since the last save, unless rewriteAll_ asks for the whole table to be replaced.
    std::set<std::string, std::less<>> changed_;
    bool rewriteAll_ = false;
};

}  // namespace engine
