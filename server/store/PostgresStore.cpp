#include "server/store/PostgresStore.h"

#include "server/store/Schema.h"

#include <libpq-fe.h>

#include <algorithm>
#include <unordered_map>

namespace tbserver {
namespace {

// "?" placeholders become "$1", "$2"...; the server's own queries hold no "?" inside a literal.
std::string Numbered(std::string_view sql) {
    std::string out;
    int n = 0;
    for (char c : sql) {
        if (c == '?') {
            out += "$" + std::to_string(++n);
        } else {
            out += c;
        }
    }
    return out;
}

// Thrown for a failure that a fresh run of the transaction can get past.
struct Conflict : StoreError {
    using StoreError::StoreError;
};

class Result {
public:
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* get() const { return result_; }

private:
    PGresult* result_;
};

void Check(pg_conn* connection, const Result& result) {
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    const std::string why = std::string("postgresql: ") + PQerrorMessage(connection);
    const std::string_view code = state ? state : "";
    if (code == "40001" || code == "40P01") throw Conflict(why);
    // A database in read-only mode, a full disk, or a role that may not write: no request would get through.
    if (code == "25006" || code == "53100" || code == "42501") throw StoreUnwritable(why);
    throw StoreError(why);
}

void Execute(pg_conn* connection, const char* sql) {
    Result result(PQexec(connection, sql));
    Check(connection, result);
}

pg_conn* Connect(const std::string& address) {
    pg_conn* connection = PQconnectdb(address.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string why = PQerrorMessage(connection);
        PQfinish(connection);
        throw StoreError("postgresql: cannot connect: " + why);
    }
    // Notices (such as "relation already exists") are no concern of the log.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    return connection;
}

}  // namespace

// One connection of the pool with the statements it has prepared (by query text); a reset connection has lost
// them and prepares them again.
class PostgresStore::PostgresConnection : public Connection {
public:
    explicit PostgresConnection(pg_conn* connection) : connection_(connection) {}
    ~PostgresConnection() override { PQfinish(connection_); }
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    pg_conn* Raw() const { return connection_; }

    // Opens the connection again when the database dropped it (a restart).
    void Revive() {
        if (PQstatus(connection_) == CONNECTION_OK) return;
        PQreset(connection_);
        prepared_.clear();
    }

    QueryResult Run(std::string_view sql, const std::vector<Param>& params) override {
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            if (const auto* number = std::get_if<int64_t>(&params[i])) {
                texts[i] = std::to_string(*number);
                values[i] = texts[i].c_str();
            } else if (const auto* text = std::get_if<std::string>(&params[i])) {
                values[i] = text->c_str();
            }
        }
        const std::string& name = Prepared(sql, static_cast<int>(params.size()));
        Result result(PQexecPrepared(connection_, name.c_str(), static_cast<int>(params.size()), values.data(), nullptr,
                                     nullptr, 0));
        Check(connection_, result);
        QueryResult out;
        const int rows = PQntuples(result.get());
        const int columns = PQnfields(result.get());
        for (int r = 0; r < rows; ++r) {
            auto& row = out.rows.emplace_back();
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(result.get(), r, c)) {
                    row.emplace_back();
                } else {
                    row.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                                 static_cast<size_t>(PQgetlength(result.get(), r, c))));
                }
            }
        }
        const char* affected = PQcmdTuples(result.get());
        out.affected = affected && *affected ? std::stoll(affected) : 0;
        return out;
    }

private:
    // Statements kept prepared per connection; the server's queries are a few dozen texts.
    static constexpr size_t kPreparedLimit = 256;

    const std::string& Prepared(std::string_view sql, int count) {
        const std::string key(sql);
        if (const auto it = prepared_.find(key); it != prepared_.end()) return it->second;
        // Past the limit one name is reused, prepared afresh each time.
        const bool kept = prepared_.size() < kPreparedLimit;
        std::string name = kept ? "s" + std::to_string(prepared_.size()) : "overflow";
        if (!kept && !overflow_.empty()) Execute(connection_, "DEALLOCATE overflow");
        Result result(PQprepare(connection_, name.c_str(), Numbered(sql).c_str(), count, nullptr));
        Check(connection_, result);
        if (!kept) {
            overflow_ = std::move(name);
            return overflow_;
        }
        return prepared_.emplace(key, std::move(name)).first->second;
    }

    pg_conn* connection_;
    std::unordered_map<std::string, std::string> prepared_;
    std::string overflow_;
};

PostgresStore::PostgresStore(const std::string& address, size_t connections) : address_(address) {
    for (size_t i = 0; i < std::max<size_t>(connections, 1); ++i) {
        pool_.Add(std::make_unique<PostgresConnection>(Connect(address_)));
    }
    // Several servers may start at once on an empty database: one creates the schema, the others wait.
    pg_conn* first = pool_.Front().Raw();
    Execute(first, "BEGIN");
    Execute(first, "SELECT pg_advisory_xact_lock(7714)");
    Execute(first, SchemaStatements("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY").c_str());
    Execute(first, "COMMIT");
    batches_ =
        std::make_unique<GroupCommit>(std::max<size_t>(connections, 2) - 1,
                                      [this](const std::vector<GroupCommit::Entry*>& batch) { WriteBatch(batch); });
}

PostgresStore::~PostgresStore() = default;

void PostgresStore::Transact(const std::function<void(Connection&)>& work, Access access) {
    if (access == Access::Write) {
        batches_->Run(work);
        return;
    }
    const auto pooled = pool_.Acquire();
    for (int attempt = 1;; ++attempt) {
        // A connection the database dropped (a restart) is opened again before the transaction starts.
        pooled->Revive();
        pg_conn* connection = pooled->Raw();
        try {
            Execute(connection, "BEGIN");
            work(*pooled);
            Execute(connection, "COMMIT");
            return;
        } catch (const Conflict&) {
            Execute(connection, "ROLLBACK");
            if (attempt == 5) throw;
        } catch (...) {
            if (PQstatus(connection) == CONNECTION_OK) {
                Result result(PQexec(connection, "ROLLBACK"));
            }
            throw;
        }
    }
}

void PostgresStore::WriteLater(std::function<void(Connection&)> work, std::function<void(std::exception_ptr)> done) {
    batches_->Submit(std::move(work), std::move(done));
}

void PostgresStore::WriteBatch(const std::vector<GroupCommit::Entry*>& batch) {
    const auto pooled = pool_.Acquire();
    pooled->Revive();
    pg_conn* connection = pooled->Raw();
    try {
        // Each work in a savepoint of its own: one that fails is undone alone, one that loses a deadlock to
        // another transaction is undone and run again. The savepoint's statements go in the same round trip as
        // the statement before them (COMMIT releases the last one): most batches hold one or two writes, and
        // these round trips were half of each one's.
        bool first = true;
        for (GroupCommit::Entry* entry : batch) {
            Execute(connection, first ? "BEGIN; SAVEPOINT work" : "RELEASE work; SAVEPOINT work");
            first = false;
            for (int attempt = 1;; ++attempt) {
                try {
                    entry->work(*pooled);
                    break;
                } catch (...) {
                    // A dropped connection fails the whole batch.
                    if (PQstatus(connection) != CONNECTION_OK) throw;
                    Execute(connection, "ROLLBACK TO work");
                    try {
                        throw;
                    } catch (const Conflict&) {
                        if (attempt < 5) continue;
                        entry->error = std::current_exception();
                    } catch (...) {
                        entry->error = std::current_exception();
                    }
                    break;
                }
            }
        }
        if (first) Execute(connection, "BEGIN");
        Execute(connection, "COMMIT");
    } catch (...) {
        if (PQstatus(connection) == CONNECTION_OK) {
            Result result(PQexec(connection, "ROLLBACK"));
        }
        throw;
    }
}

}  // namespace tbserver
