#include "server/store/SqliteStore.h"

#include "server/store/Schema.h"

#include <sqlite3.h>

#include <filesystem>
#include <unordered_map>

namespace tbserver {
namespace {

// Another connection wrote since this transaction's snapshot, or holds the write lock past the busy wait.
struct Busy : StoreError {
    using StoreError::StoreError;
};

// Statements kept prepared per connection; the server's queries are a few dozen texts.
constexpr size_t kPreparedLimit = 256;

[[noreturn]] void Fail(sqlite3* db, int rc, const std::string& what) {
    const std::string why = "sqlite" + (what.empty() ? std::string() : " " + what) + ": " + sqlite3_errmsg(db);
    switch (rc & 0xff) {
        case SQLITE_BUSY:
            throw Busy(why);
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            throw StoreUnwritable(why);
        default:
            throw StoreError(why);
    }
}

}  // namespace

class SqliteStore::SqliteConnection : public Connection {
public:
    SqliteConnection(const std::string& path, bool first) {
        const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreError("sqlite: cannot open " + path + ": " + why);
        }
        // A file the process may read but not write opens read-only without a word; it is refused here, before
        // the first save would fail.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreUnwritable("sqlite: cannot write " + path + ": the file is read-only to this process");
        }
        sqlite3_busy_timeout(db_, 5000);
        if (!first) return;
        Execute("PRAGMA journal_mode=WAL");
        // In WAL mode NORMAL writes every commit to the log before it returns, so an acknowledged save survives a
        // crash of the process; the log is synced at checkpoints, so a power cut may lose the last commits. FULL
        // would sync at every commit and cost a disk flush per save.
        Execute("PRAGMA synchronous=NORMAL");
        Execute("BEGIN IMMEDIATE");
        Execute(SchemaStatements("INTEGER PRIMARY KEY AUTOINCREMENT").c_str());
        Execute("COMMIT");
    }

    ~SqliteConnection() override {
        for (auto& [sql, statement] : prepared_)
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    void Execute(const char* sql) {
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) Fail(db_, rc, "");
    }

    // Runs `sql` as is when it cannot fail for want of the lock (ROLLBACK), ignoring its outcome.
    void TryExecute(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    void EnableSynchronousNormal() { Execute("PRAGMA synchronous=NORMAL"); }

    QueryResult Run(std::string_view sql, const std::vector<Param>& params) override {
        sqlite3_stmt* statement = Prepared(sql);
        struct Resetter {
            sqlite3_stmt* s;
            bool owned;
            ~Resetter() {
                if (owned) {
                    sqlite3_finalize(s);
                } else {
                    sqlite3_reset(s);
                    sqlite3_clear_bindings(s);
                }
            }
        } resetter{statement, prepared_.size() >= kPreparedLimit && !prepared_.contains(std::string(sql))};
        for (size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            int rc = SQLITE_OK;
            if (const auto* number = std::get_if<int64_t>(&params[i])) {
                rc = sqlite3_bind_int64(statement, index, *number);
            } else if (const auto* text = std::get_if<std::string>(&params[i])) {
                rc = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
            } else {
                rc = sqlite3_bind_null(statement, index);
            }
            if (rc != SQLITE_OK) Fail(db_, rc, "bind");
        }
        QueryResult result;
        while (true) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) Fail(db_, rc, "");
            const int columns = sqlite3_column_count(statement);
            auto& row = result.rows.emplace_back();
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.emplace_back();
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c))));
                }
            }
        }
        result.affected = sqlite3_changes64(db_);
        return result;
    }

private:
    sqlite3_stmt* Prepared(std::string_view sql) {
        const std::string key(sql);
        if (const auto it = prepared_.find(key); it != prepared_.end()) return it->second;
        sqlite3_stmt* statement = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                          &statement, nullptr);
        if (rc != SQLITE_OK) Fail(db_, rc, "");
        if (prepared_.size() < kPreparedLimit) prepared_.emplace(key, statement);
        return statement;
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> prepared_;
};

SqliteStore::SqliteStore(const std::string& path, size_t connections) : path_(path) {
    const std::filesystem::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    for (size_t i = 0; i < std::max<size_t>(connections, 1); ++i) {
        auto connection = std::make_unique<SqliteConnection>(path, i == 0);
        // synchronous is a setting of each connection, not of the file.
        if (i > 0) connection->EnableSynchronousNormal();
        pool_.Add(std::move(connection));
    }
}

SqliteStore::~SqliteStore() = default;

void SqliteStore::Transact(const std::function<void(Connection&)>& work) {
    const auto connection = pool_.Acquire();
    // First as a reader, which takes no lock; a write from a stale snapshot is refused at once (busy), and the
    // work runs again holding the write lock from the start.
    for (bool writer : {false, true}) {
        try {
            connection->Execute(writer ? "BEGIN IMMEDIATE" : "BEGIN");
            work(*connection);
            connection->Execute("COMMIT");
            return;
        } catch (const Busy&) {
            connection->TryExecute("ROLLBACK");
            if (writer) throw;
        } catch (...) {
            connection->TryExecute("ROLLBACK");
            throw;
        }
    }
}

}  // namespace tbserver
