/*
 * Turns the text of one statement into a status and a body. Prepare parses and checks it and
 * yields either a Call or a finished refusal; Run executes the Call's handler inside a store
 * transaction; Finish maps the outcome to an answer. Handle takes these steps on the calling
 * thread, while Submit passes the work after Prepare to runRead or to the store's writers. Both
 * ways end in Finish, so the top cache and the unwritable reason are kept up in one place.
 */
#include "server/GameServer.h"

#include "server/functions/AccountFunctions.h"
#include "server/functions/ChatFunctions.h"
#include "server/functions/ClanFunctions.h"
#include "server/functions/TopFunctions.h"
#include "server/functions/VersionFunctions.h"

namespace tbserver {

// league_ is built from the members clock_ and settings_, since the parameters of those names are
// already moved from by then or differ in type. This works because the class declares both before
// league_; moving them below it would hand the league unbuilt objects.
GameServer::GameServer(Store& store, ServerSettings settings, Log& log, LeagueClock clock)
    : store_(store), settings_(std::move(settings)), log_(log), clock_(std::move(clock)), league_(clock_, settings_) {
    VersionFunctions::Register(table_, settings_);
    AccountFunctions::Register(table_, league_);
    TopFunctions::Register(table_, tops_);
    league_.Register(table_);
    ClanFunctions::Register(table_);
    ChatFunctions::Register(table_, clock_);
    store_.Transact([this](Connection& db) { league_.Initialize(db); });
}

GameServer::Answer GameServer::Handle(const std::string& statement) {
    auto prepared = Prepare(statement);
    if (auto* refusal = std::get_if<Answer>(&prepared)) return std::move(*refusal);
    return Run(std::get<Call>(prepared));
}

// A refusal is answered through `done` before Submit returns, and still counts as true: false is
// left to mean that runRead had no room.
bool GameServer::Submit(const std::string& statement, std::function<void(Answer)> done,
                        const std::function<bool(Job)>& runRead) {
    auto prepared = Prepare(statement);
    if (auto* refusal = std::get_if<Answer>(&prepared)) {
        done(std::move(*refusal));
        return true;
    }
    // The work can run after this frame has gone, and std::function needs a closure it can copy,
    // so the Call is held by a shared pointer instead of by reference.
    auto call = std::make_shared<const Call>(std::move(std::get<Call>(prepared)));
    if (call->entry->effect == FunctionTable::Effect::Reads)
        return runRead([this, call, done = std::move(done)] { done(Run(*call)); });
    // The handler fills this string in one closure and the completion takes it in the other;
    // sharing it keeps it alive between the two.
    auto body = std::make_shared<std::string>();
    store_.WriteLater([call, body](Connection& db) { *body = call->entry->handler(call->args, db); },
                      [this, call, body, done = std::move(done)](std::exception_ptr error) {
                          done(Finish(*call, std::move(*body), error));
                      });
    return true;
}

std::variant<GameServer::Call, GameServer::Answer> GameServer::Prepare(const std::string& statement) {
    try {
        SqlCall parsed = SqlCall::Parse(statement);
        const FunctionTable::Entry* entry = table_.Find(parsed.function);
        // The name comes from the sender, so the log line takes at most its first 64 bytes.
        if (!entry) throw Refused("no function " + parsed.function.substr(0, 64));
        Arguments args = Arguments::Read(parsed, entry->spec);
        return Call{entry, std::move(args), std::move(parsed.function)};
    } catch (const SqlSyntaxError& e) {
        // The statement itself is not logged: it may hold a player id.
        log_.Warning(std::string("refused: ") + e.what());
    } catch (const Refused& e) {
        log_.Warning(std::string("refused: ") + e.what());
    }
    return Answer{400, "error"};
}

GameServer::Answer GameServer::Run(const Call& call) {
    std::string body;
    std::exception_ptr error;
    try {
        const bool reads = call.entry->effect == FunctionTable::Effect::Reads;
        store_.Transact([&](Connection& db) { body = call.entry->handler(call.args, db); },
                        reads ? Store::Access::Read : Store::Access::Write);
    } catch (...) {
        error = std::current_exception();
    }
    return Finish(call, std::move(body), error);
}

GameServer::Answer GameServer::Finish(const Call& call, std::string body, std::exception_ptr error) {
    if (!error) {
        // Only once committed: a top read before this point is kept under the old generation.
        if (call.entry->effect == FunctionTable::Effect::ChangesTops) tops_.Invalidate();
        return {200, std::move(body)};
    }
    // Rethrowing lets the handlers below sort the error by type. The first match wins, so the
    // specific types must stay above std::exception.
    try {
        std::rethrow_exception(error);
    } catch (const RolledBackReply& reply) {
        // The handler threw to undo its changes, yet the game still gets a normal reply with the
        // code it carries. The tops stay cached, as nothing was committed.
        return {200, reply.body};
    } catch (const Refused& e) {
        log_.Warning(std::string("refused: ") + e.what());
        return {400, "error"};
    } catch (const StoreUnwritable& e) {
        log_.Warning("failed: " + call.function + ": " + e.what());
        std::lock_guard lock(failureMutex_);
        // The first reason is kept; later failures do not overwrite it.
        if (unwritable_.empty()) unwritable_ = e.what();
        return {500, "error"};
    } catch (const std::exception& e) {
        log_.Warning("failed: " + call.function + ": " + e.what());
        return {500, "error"};
    } catch (...) {
        log_.Warning("failed: " + call.function);
        return {500, "error"};
    }
}

std::string GameServer::Unwritable() const {
    std::lock_guard lock(failureMutex_);
    return unwritable_;
}

}  // namespace tbserver
