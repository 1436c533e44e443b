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
// The log is copied into the database once it holds this many pages (SQLite's own default), or once a second.
constexpr int kCheckpointPages = 1000;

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
    SqliteConnection(const std::string& path, bool first, std::mutex& writer) : writer_(writer) {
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

    // False once SQLite has rolled the whole transaction back by itself (a full disk, an I/O error).
    bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

    // Commits only append to the log; copying it into the database file, with its disk flushes, is the
    // checkpointer's work, so that a writer never holds the write lock through a flush. `full` is called once the
    // log has grown past a checkpoint's worth of pages.
    void LeaveCheckpointsTo(std::function<void()>* full) {
        Execute("PRAGMA wal_autocheckpoint=0");
        sqlite3_wal_hook(
            db_,
            [](void* hook, sqlite3*, const char*, int pages) {
                if (pages >= kCheckpointPages) (*static_cast<std::function<void()>*>(hook))();
                return SQLITE_OK;
            },
            full);
    }

    // Copies what it can of the log into the database without waiting for readers or writers.
    void Checkpoint() { sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); }

    // The process's writer turn, taken before a writer's transaction begins, and given up when one ends.
    void TakeWriterTurn() { writing_ = std::unique_lock(writer_); }
    void EndTurn() {
        if (writing_.owns_lock()) writing_.unlock();
    }

    QueryResult Run(std::string_view sql, const std::vector<Param>& params) override {
        sqlite3_stmt* statement = Prepared(sql);
        // Writers of this process take their turn here rather than in SQLite's busy wait, which sleeps in steps of
        // milliseconds; the first write of a reader may still find its snapshot stale, and then it runs again.
        if (!writing_.owns_lock() && sqlite3_stmt_readonly(statement) == 0) writing_ = std::unique_lock(writer_);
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
    std::mutex& writer_;
    // Held from a transaction's first write (or its start, for a writer) to its end.
    std::unique_lock<std::mutex> writing_;
};

SqliteStore::SqliteStore(const std::string& path, size_t connections) : path_(path) {
    const std::filesystem::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    for (size_t i = 0; i < std::max<size_t>(connections, 1); ++i) {
        auto connection = std::make_unique<SqliteConnection>(path, i == 0, writer_);
        // synchronous is a setting of each connection, not of the file.
        if (i > 0) connection->EnableSynchronousNormal();
        connection->LeaveCheckpointsTo(&logFull_);
        pool_.Add(std::move(connection));
    }
    writerConnection_ = std::make_unique<SqliteConnection>(path, false, writer_);
    writerConnection_->EnableSynchronousNormal();
    writerConnection_->LeaveCheckpointsTo(&logFull_);
    checkpoints_ = std::make_unique<SqliteConnection>(path, false, writer_);
    checkpoints_->EnableSynchronousNormal();
    checkpointer_ = std::thread([this] { CheckpointLoop(); });
}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointDue_.notify_one();
    checkpointer_.join();
}

void SqliteStore::CheckpointLoop() {
    std::unique_lock lock(checkpointMutex_);
    while (!stopping_) {
        checkpointDue_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_ || logIsFull_; });
        logIsFull_ = false;
        lock.unlock();
        checkpoints_->Checkpoint();
        lock.lock();
    }
}

void SqliteStore::Transact(const std::function<void(Connection&)>& work, Access access) {
    // A reader takes no lock; should it write after all, and its snapshot turn out stale (busy), the work runs
    // again as a writer.
    struct TurnEnd {
        SqliteConnection& connection;
        ~TurnEnd() { connection.EndTurn(); }
    };
    if (access == Access::Read) {
        const auto connection = pool_.Acquire();
        const TurnEnd turnEnd{*connection};
        try {
            connection->Execute("BEGIN");
            work(*connection);
            connection->Execute("COMMIT");
            return;
        } catch (const Busy&) {
            connection->TryExecute("ROLLBACK");
        } catch (...) {
            connection->TryExecute("ROLLBACK");
            throw;
        }
    }
    batches_.Run(work);
}

void SqliteStore::WriteLater(std::function<void(Connection&)> work, std::function<void(std::exception_ptr)> done) {
    batches_.Submit(std::move(work), std::move(done));
}

void SqliteStore::WriteBatch(const std::vector<GroupCommit::Entry*>& batch) {
    SqliteConnection& connection = *writerConnection_;
    struct BatchEnd {
        SqliteConnection& connection;
        ~BatchEnd() {
            if (connection.InTransaction()) connection.TryExecute("ROLLBACK");
            connection.EndTurn();
        }
    } const batchEnd{connection};
    connection.TakeWriterTurn();
    // Each work in a savepoint of its own, so that one that fails is undone without its neighbours. When SQLite
    // drops the whole transaction instead, the works that had run are written again in a fresh one.
    while (true) {
        connection.Execute("BEGIN IMMEDIATE");
        bool lost = false;
        for (GroupCommit::Entry* entry : batch) {
            if (entry->error) continue;
            connection.Execute("SAVEPOINT work");
            try {
                entry->work(connection);
                connection.Execute("RELEASE work");
            } catch (...) {
                entry->error = std::current_exception();
                if (!connection.InTransaction()) {
                    lost = true;
                    break;
                }
                connection.Execute("ROLLBACK TO work");
                connection.Execute("RELEASE work");
            }
        }
        if (!lost) {
            connection.Execute("COMMIT");
            return;
        }
    }
}

}  // namespace tbserver
