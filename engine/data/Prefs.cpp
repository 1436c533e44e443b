#include "engine/data/Prefs.h"

#include <stdexcept>

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Marks the file as ours in the SQLite header, so that a database another program left at our path is recognised as
// foreign rather than read as an empty store.
constexpr int32_t kApplicationId = 0x54425046;
constexpr int32_t kSchemaVersion = 1;

enum StoredType : int { kInt = 0, kFloat = 1, kText = 2 };

std::string CreateSchemaSql() {
    return "BEGIN IMMEDIATE;"
           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) + "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
}

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE; }
    int Code() const { return rc_; }
    std::string Error() const { return sqlite3_errmsg(db_); }
    sqlite3_stmt* Get() const { return stmt_; }

    // SQLITE_ROW, SQLITE_DONE or an error code, which is also kept for Code().
    int Step() { return rc_ = sqlite3_step(stmt_); }
    // Runs to completion; false on an error.
    bool Run() {
        Step();
        sqlite3_reset(stmt_);
        return rc_ == SQLITE_DONE;
    }
    int64_t ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string ColumnText(int column) const {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Result code and message of a statement list run without reading its rows.
std::pair<int, std::string> Exec(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return {rc, rc == SQLITE_OK ? std::string() : std::string(sqlite3_errmsg(db))};
}

// SQLite turns a NaN bound as REAL into NULL, so a NaN keeps its exact bits as an INTEGER instead; every other float
// widens to double and back without loss, the sign of zero included.
bool BindValue(sqlite3_stmt* stmt, int typeIndex, int valueIndex, const auto& value) {
    using T = std::decay_t<decltype(value)>;
    int rc;
    if constexpr (std::is_same_v<T, int32_t>) {
        rc = sqlite3_bind_int(stmt, typeIndex, kInt);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, valueIndex, value);
    } else if constexpr (std::is_same_v<T, float>) {
        rc = sqlite3_bind_int(stmt, typeIndex, kFloat);
        if (rc == SQLITE_OK) {
            rc = std::isnan(value) ? sqlite3_bind_int64(stmt, valueIndex, std::bit_cast<uint32_t>(value))
                                   : sqlite3_bind_double(stmt, valueIndex, static_cast<double>(value));
        }
    } else {
        rc = sqlite3_bind_int(stmt, typeIndex, kText);
        if (rc == SQLITE_OK) {
            rc = sqlite3_bind_text64(stmt, valueIndex, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    return rc == SQLITE_OK;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// The files SQLite keeps beside a database while a transaction is open or after a crash. A journal left beside a new
// file would be replayed into it, so these move with the database.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

}  // namespace

void Prefs::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

Prefs::Prefs(std::filesystem::path file, std::chrono::milliseconds busyWait)
    : file_(std::move(file)),
      busyTimeoutMs_(static_cast<int>(std::clamp<int64_t>(busyWait.count() / OpenAttempts, 1, 60'000))) {
    std::string reason;
    bool fresh = false;
    // The busy time-out covers a lock held by another process; a fresh connection per attempt also gets past a
    // lock that is dropped and retaken in between.
    for (int attempt = 0; attempt < OpenAttempts && !loaded_; ++attempt)
        loaded_ = OpenDatabase(true, reason, fresh);
    if (!loaded_) {
        Log::Error("Prefs: cannot open " + file_.string() + ": " + reason +
                   (FileStands() ? "; preferences are kept in memory and this run never writes over the file"
                                 : "; preferences are kept in memory until a save succeeds"));
    }
    // A store that was just started empty already matches the fresh file.
    rewriteAll_ = false;
}

bool Prefs::FileStands() const {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(file_, ec)) && !ec;
}

Prefs& Prefs::Get() {
    auto* prefs = Runtime::Current().FindService<Prefs>();
    if (!prefs) throw std::logic_error("The runtime has no preference store");
    return *prefs;
}

Prefs::~Prefs() = default;

void Prefs::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const auto* value = std::get_if<int32_t>(&it->second);
    return value ? *value : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const auto* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    changed_.emplace(it->first);
    entries_.erase(it);
}

void Prefs::DeleteAll() {
    entries_.clear();
    changed_.clear();
    rewriteAll_ = true;
}

std::vector<std::string> Prefs::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, value] : entries_)
        keys.push_back(key);
    return keys;
}

void Prefs::Put(std::string_view key, Value value) {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        // Floats compare by bits so that a NaN rewritten with the same bits is no change, and -0 replaces +0.
        bool same = it->second.index() == value.index() &&
                    (std::holds_alternative<float>(value) ? std::bit_cast<uint32_t>(std::get<float>(value)) ==
                                                                std::bit_cast<uint32_t>(std::get<float>(it->second))
                                                          : it->second == value);
        if (same) return;
        it->second = std::move(value);
    } else {
        entries_.emplace(std::string(key), std::move(value));
    }
    changed_.emplace(key);
}

void Prefs::Save() {
    if (!rewriteAll_ && changed_.empty()) return;
    std::string reason;
    if (!db_) {
        // The entries of a file that could not be read are not in memory: writing into it would replace them.
        if (!loaded_ && FileStands()) {
            Log::Error("Prefs: not saving " + file_.string() +
                       ": its entries could not be read at start, and a save would write over them");
            return;
        }
        bool fresh = false;
        if (!OpenDatabase(false, reason, fresh)) {
            Log::Error("Prefs: cannot save " + file_.string() + ": " + reason);
            return;
        }
        if (!loaded_) {
            if (!fresh) {
                // Another process made a store there since the check above.
                db_.reset();
                Log::Error("Prefs: not saving " + file_.string() + ": a store appeared there that was never read");
                return;
            }
            loaded_ = true;
            rewriteAll_ = true;
        }
    }
    if (!WriteChanges(reason)) {
        Log::Error("Prefs: cannot save " + file_.string() + ": " + reason);
        // The file still holds the last saved state and changed_ still describes the difference; a fresh connection
        // next time keeps a connection left in a bad state by the failure out of the retry.
        db_.reset();
        return;
    }
    changed_.clear();
    rewriteAll_ = false;
}

std::filesystem::path Prefs::DefaultPath() {
    const std::filesystem::path relative = std::filesystem::path("tankbattle") / "prefs.sqlite";
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / relative;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / relative;
    }
    return relative;
}

bool Prefs::OpenDatabase(bool loadEntries, std::string& reason, bool& fresh) {
    OpenResult result = TryOpen(loadEntries, reason, fresh);
    if (result == OpenResult::Corrupt) {
        db_.reset();
        std::filesystem::path moved;
        std::string moveError;
        if (!MoveAside(moved, moveError)) {
            reason = "the file is unreadable (" + reason + ") and cannot be moved aside: " + moveError;
            return false;
        }
        Log::Warning("Prefs: " + file_.string() + " is unreadable (" + reason + "); moved it to " + moved.string() +
                     " and started an empty store");
        // The new file is empty, so the next save must write everything held in memory.
        rewriteAll_ = true;
        result = TryOpen(false, reason, fresh);
    }
    if (result != OpenResult::Ready) {
        db_.reset();
        return false;
    }
    return true;
}

Prefs::OpenResult Prefs::TryOpen(bool loadEntries, std::string& reason, bool& fresh) {
    fresh = false;
    std::error_code ec;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) {
            reason = "cannot create " + file_.parent_path().string() + ": " + ec.message();
            return OpenResult::Failed;
        }
    }

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    sqlite3* db = db_.get();
    sqlite3_extended_result_codes(db, 1);
    // Without it a lock held by another process for a moment fails the open at once.
    sqlite3_busy_timeout(db, busyTimeoutMs_);

    auto failure = [&](int code, std::string message) {
        reason = std::move(message);
        return IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Failed;
    };

    // A rollback journal with full syncs: saves are rare (pause and quit), so the extra sync costs nothing that
    // matters, each save is on disk when Save returns, and at rest the store is this one file.
    auto [modeRc, modeError] = Exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;");
    if (modeRc != SQLITE_OK) return failure(modeRc, modeError);

    {
        Statement check(db, "PRAGMA integrity_check");
        if (!check.Ok()) return failure(check.Code(), check.Error());
        int step = check.Step();
        if (step != SQLITE_ROW) return failure(step, check.Error());
        std::string verdict = check.ColumnText(0);
        if (verdict != "ok") {
            // Keep the log line on one line.
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            reason = "integrity check failed: " + verdict;
            return OpenResult::Corrupt;
        }
    }

    auto readNumber = [&](const char* sql, int64_t& out) {
        Statement query(db, sql);
        if (!query.Ok() || query.Step() != SQLITE_ROW) return false;
        out = query.ColumnInt(0);
        return true;
    };
    int64_t applicationId = 0, schemaVersion = 0, objects = 0;
    if (!readNumber("PRAGMA application_id", applicationId) || !readNumber("PRAGMA user_version", schemaVersion) ||
        !readNumber("SELECT count(*) FROM sqlite_schema", objects)) {
        return failure(sqlite3_errcode(db), sqlite3_errmsg(db));
    }

    if (objects == 0 && applicationId == 0 && schemaVersion == 0) {
        auto [createRc, createError] = Exec(db, CreateSchemaSql().c_str());
        if (createRc != SQLITE_OK) {
            if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
            return failure(createRc, createError);
        }
        fresh = true;
        return OpenResult::Ready;
    }
    if (applicationId != kApplicationId || schemaVersion != kSchemaVersion) {
        reason = "not a preference store of this game (application id " + std::to_string(applicationId) +
                 ", schema version " + std::to_string(schemaVersion) + ")";
        return OpenResult::Corrupt;
    }
    return loadEntries ? LoadEntries(reason) : OpenResult::Ready;
}

Prefs::OpenResult Prefs::LoadEntries(std::string& reason) {
    sqlite3* db = db_.get();
    Statement query(db, "SELECT key, type, value FROM prefs");
    if (!query.Ok()) {
        // Our id on a file whose table is missing or misshapen is as unreadable as a foreign file.
        reason = "unexpected layout: " + query.Error();
        return OpenResult::Corrupt;
    }
    std::map<std::string, Value, std::less<>> loaded;
    sqlite3_stmt* stmt = query.Get();
    int step;
    while ((step = query.Step()) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
            Log::Warning("Prefs: " + file_.string() + ": skipped an entry whose key is not text");
            continue;
        }
        std::string key = query.ColumnText(0);
        int64_t type = query.ColumnInt(1);
        int storage = sqlite3_column_type(stmt, 2);
        std::optional<Value> value;
        if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) {
            // Left empty: reported below.
        } else if (type == kInt && storage == SQLITE_INTEGER) {
            int64_t number = query.ColumnInt(2);
            if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
                value = static_cast<int32_t>(number);
            }
        } else if (type == kFloat && storage == SQLITE_FLOAT) {
            value = static_cast<float>(sqlite3_column_double(stmt, 2));
        } else if (type == kFloat && storage == SQLITE_INTEGER) {
            int64_t bits = query.ColumnInt(2);
            if (bits >= 0 && bits <= std::numeric_limits<uint32_t>::max()) {
                float nan = std::bit_cast<float>(static_cast<uint32_t>(bits));
                if (std::isnan(nan)) value = nan;
            }
        } else if (type == kText && storage == SQLITE_TEXT) {
            value = query.ColumnText(2);
        }
        if (!value) {
            // One bad entry is no reason to set the others aside; it stays in the file until the key is written.
            Log::Warning("Prefs: " + file_.string() + ": skipped the entry \"" + key +
                         "\", which holds an unreadable value");
            continue;
        }
        loaded.emplace(std::move(key), std::move(*value));
    }
    if (step != SQLITE_DONE) {
        reason = query.Error();
        return IsCorruption(step) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    entries_ = std::move(loaded);
    return OpenResult::Ready;
}

bool Prefs::MoveAside(std::filesystem::path& moved, std::string& error) {
    std::string base = file_.string() + ".corrupt-" + UtcStamp();
    moved = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(moved, ec) || ec; ++n) {
        if (ec) {
            error = ec.message();
            return false;
        }
        moved = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(file_, moved, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : kCompanionSuffixes) {
        std::filesystem::path companion = file_.string() + suffix;
        if (!std::filesystem::exists(companion, ec)) continue;
        std::filesystem::rename(companion, moved.string() + suffix, ec);
        if (ec) {
            // The new store must not start beside a stray journal; deleting it is the lesser loss.
            Log::Warning("Prefs: cannot move " + companion.string() + " aside: " + ec.message() + "; removing it");
            std::filesystem::remove(companion, ec);
        }
    }
    return true;
}

bool Prefs::WriteChanges(std::string& reason) {
    sqlite3* db = db_.get();
    auto fail = [&](std::string message) {
        reason = std::move(message);
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
        return false;
    };

    if (auto [rc, error] = Exec(db, "BEGIN IMMEDIATE"); rc != SQLITE_OK) return fail(error);
    if (rewriteAll_) {
        if (auto [rc, error] = Exec(db, "DELETE FROM prefs"); rc != SQLITE_OK) return fail(error);
    }
    Statement upsert(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
    if (!upsert.Ok()) return fail(upsert.Error());
    Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
    if (!remove.Ok()) return fail(remove.Error());

    auto write = [&](const std::string& key, const Value& value) {
        sqlite3_stmt* stmt = upsert.Get();
        if (sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
            return false;
        }
        if (!std::visit([&](const auto& v) { return BindValue(stmt, 2, 3, v); }, value)) return false;
        return upsert.Run();
    };
    auto erase = [&](const std::string& key) {
        sqlite3_stmt* stmt = remove.Get();
        if (sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
            return false;
        }
        return remove.Run();
    };

    if (rewriteAll_) {
        for (const auto& [key, value] : entries_) {
            if (!write(key, value)) return fail(upsert.Error());
        }
    } else {
        for (const std::string& key : changed_) {
            auto it = entries_.find(key);
            if (it != entries_.end() ? !write(key, it->second) : !erase(key)) {
                return fail(it != entries_.end() ? upsert.Error() : remove.Error());
            }
        }
    }

    if (auto [rc, error] = Exec(db, "COMMIT"); rc != SQLITE_OK) return fail(error);
    return true;
}

}  // namespace engine
