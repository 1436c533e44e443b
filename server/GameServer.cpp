#include "server/GameServer.h"

#include "server/functions/AccountFunctions.h"
#include "server/functions/ChatFunctions.h"
#include "server/functions/ClanFunctions.h"
#include "server/functions/TopFunctions.h"
#include "server/functions/VersionFunctions.h"

namespace tbserver {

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
    std::string function;
    try {
        const SqlCall call = SqlCall::Parse(statement);
        function = call.function;
        const FunctionTable::Entry* entry = table_.Find(call.function);
        if (!entry) throw Refused("no function " + call.function.substr(0, 64));
        const Arguments args = Arguments::Read(call, entry->spec);
        Answer answer;
        try {
            const bool reads = entry->effect == FunctionTable::Effect::Reads;
            store_.Transact([&](Connection& db) { answer.body = entry->handler(args, db); },
                            reads ? Store::Access::Read : Store::Access::Write);
            // Only once committed: a top read before this point is kept under the old generation.
            if (entry->effect == FunctionTable::Effect::ChangesTops) tops_.Invalidate();
        } catch (const RolledBackReply& reply) {
            answer.body = reply.body;
        }
        return answer;
    } catch (const SqlSyntaxError& e) {
        // The statement itself is not logged: it may hold a player id.
        log_.Warning(std::string("refused: ") + e.what());
        return {400, "error"};
    } catch (const Refused& e) {
        log_.Warning(std::string("refused: ") + e.what());
        return {400, "error"};
    } catch (const StoreUnwritable& e) {
        log_.Warning("failed: " + function + ": " + e.what());
        std::lock_guard lock(failureMutex_);
        if (unwritable_.empty()) unwritable_ = e.what();
        return {500, "error"};
    } catch (const std::exception& e) {
        log_.Warning("failed: " + function + ": " + e.what());
        return {500, "error"};
    }
}

std::string GameServer::Unwritable() const {
    std::lock_guard lock(failureMutex_);
    return unwritable_;
}

}  // namespace tbserver
