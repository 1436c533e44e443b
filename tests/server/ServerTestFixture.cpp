/*
 * Gives each server test its own database and a game server that is called directly, without HTTP.
 * SetUp builds database, store and server in that order, and TearDown releases them in reverse.
 * Call hands a statement to the server and splits the answer into columns and rows; Login, First
 * and the profile helpers are built on it. A database that could not be made leaves its address
 * empty, which skips the test before a store is opened.
 */
#include "ServerTestFixture.h"

#include "EngineFixture.h"
#include "game/core/server/SQLCommandGetValues.h"
#include "game/core/server/SQLStatement.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <random>

namespace servertest {
namespace {

// Runs one command on the PostgreSQL server; the error text, or "" on success.
std::string Admin(const std::string& address, const std::string& sql) {
    PGconn* connection = PQconnectdb(address.c_str());
    std::string error;
    if (PQstatus(connection) != CONNECTION_OK) {
        error = PQerrorMessage(connection);
    } else {
        PGresult* result = PQexec(connection, sql.c_str());
        // PGRES_COMMAND_OK is the status of commands that return no rows, so a SELECT passed here
        // would count as an error.
        if (PQresultStatus(result) != PGRES_COMMAND_OK) error = PQerrorMessage(connection);
        PQclear(result);
    }
    // libpq wants PQfinish even after a failed connection; the message was copied first because it
    // belongs to the connection.
    PQfinish(connection);
    return error;
}

}  // namespace

// The result becomes the last part of the test's name, where googletest accepts no spaces or
// punctuation.
std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

TestDatabase::TestDatabase(Backend backend) : backend_(backend) {
    if (backend == Backend::Sqlite) {
        folder_ = testsupport::MakeTempDir("tbserver");
        address_ = "sqlite:" + (folder_ / "server.sqlite").string();
        return;
    }
    const char* base = std::getenv("TB_TEST_POSTGRES");
    if (!base || !*base) {
        skip_ = "TB_TEST_POSTGRES is not set: no PostgreSQL server to test against (.ci/run starts one)";
        return;
    }
    std::random_device random;
    name_ = "tbtest_" + std::to_string(random()) + std::to_string(random());
    // CREATE and DROP DATABASE cannot be run from within the database concerned, so they go
    // through "postgres".
    admin_ = std::string(base) + "/postgres";
    if (const std::string error = Admin(admin_, "CREATE DATABASE " + name_); !error.empty()) {
        skip_ = "PostgreSQL at $TB_TEST_POSTGRES is not reachable: " + error;
        // An empty name keeps the destructor from dropping a database that was never created.
        name_.clear();
        return;
    }
    address_ = std::string(base) + "/" + name_;
}

TestDatabase::~TestDatabase() {
    if (backend_ == Backend::Sqlite && !folder_.empty()) std::filesystem::remove_all(folder_);
    // FORCE ends connections still open to the database, which would otherwise make the DROP fail.
    if (!name_.empty()) Admin(admin_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
}

const std::string& ClientReply::Cell(size_t row, const std::string& column) const {
    // An unknown column or a row out of range throws std::out_of_range, and a reply without rows
    // throws std::bad_optional_access.
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c] == column) return rows.value().at(row).at(c);
    throw std::out_of_range("no column " + column);
}

void ServerTest::SetUp() {
    database = std::make_unique<TestDatabase>(GetParam());
    if (database->Address().empty()) GTEST_SKIP() << database->SkipReason();
    store = tbserver::OpenStore(database->Address());
    // The clock reads `now` whenever it is asked, so a test can move time after the server is
    // built.
    server = std::make_unique<tbserver::GameServer>(*store, tbserver::ServerSettings{}, log,
                                                    tbserver::LeagueClock([this] { return now.load(); }));
}

void ServerTest::TearDown() {
    // The server refers to the store, so it goes first; the store goes before its database is
    // deleted. After a skip both pointers are null and reset does nothing.
    server.reset();
    store.reset();
    database.reset();
}

ClientReply ServerTest::Call(const std::string& statement) {
    const tbserver::GameServer::Answer answer = server->Handle(statement);
    ClientReply reply;
    reply.status = answer.status;
    SQLCommand::Columns columns;
    SQLCommandGetValues::Split(answer.body, columns, reply.rows);
    reply.columns = columns.value_or(std::vector<std::string>{});
    return reply;
}

std::string ServerTest::Login(const std::string& device) {
    return First(SQLStatement::SelectAllFrom("Login").Text("").Text(device).Text("deviceid").Build());
}

void ServerTest::Profile(const std::string& id, const std::string& name, int64_t exp, const std::string& region) {
    // A failed ASSERT leaves only this helper: the test is marked as failed, but its body goes on.
    const ClientReply reply = UploadProfile(id, name, exp, region);
    ASSERT_EQ(reply.status, 200);
    ASSERT_EQ(reply.Cell(0, "result"), "OK");
}

ClientReply ServerTest::UploadProfile(const std::string& id, const std::string& name, int64_t exp,
                                      const std::string& region) {
    return Call(SQLStatement::SelectAllFrom("updateUser")
                    .Text(id)
                    .Text(name)
                    .Integer(exp)
                    .Text(region)
                    .Text("0|1")
                    .Integer(1)
                    .Text("2|3")
                    .Integer(10)
                    .Integer(4)
                    .Integer(3)
                    .Integer(7)
                    .Number(0.333f, "##0.0##")
                    .Integer(500)
                    .Build());
}

// Every case of the suite runs on both backends.
INSTANTIATE_TEST_SUITE_P(Backends, ServerTest, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

std::string ServerTest::First(const std::string& statement) {
    const ClientReply reply = Call(statement);
    // No rows and an empty first cell both give "", so tests that must tell them apart use
    // RowCount.
    if (!reply.rows || reply.rows->empty() || reply.rows->front().empty()) return "";
    return reply.rows->front().front();
}

}  // namespace servertest
