#include "game/core/server/GameCenterManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/text/Utf8.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/SQLCommandGetValues.h"
#include "game/core/server/SQLStatement.h"

#include <memory>

namespace {

// The id is a credential: log lines show only its first four characters. The id comes from a server reply, so a
// control character (a line break forging a log line, an escape sequence) or a malformed byte is shown as U+FFFD.
std::string MaskedId(const std::string& id) {
    std::string shown;
    size_t pos = 0;
    for (int n = 0; n < 4 && pos < id.size(); ++n) {
        char32_t c = engine::text::DecodeUtf8(id, pos);
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
        engine::text::AppendUtf8(shown, control ? engine::text::ReplacementCharacter : c);
    }
    return shown + "\u2026";
}

bool WellFormedId(const std::string& id) {
    if (id.size() > GameCenterManager::kMaxPlayerIdBytes) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

}  // namespace

const std::string& GameCenterManager::GooglePlayerID() {
    static const std::string none;
    return none;
}

void GameCenterManager::KorvaldeAuthenticate(std::function<void()> onDone) {
    // Shared by the reply handler and the abandon path, so that it runs exactly once.
    auto done = std::make_shared<std::function<void()>>(std::move(onDone));
    auto finish = [done] {
        if (auto call = std::exchange(*done, {})) call();
    };
    std::string statement;
    try {
        statement = SQLStatement::SelectAllFrom("Login")
                        .Text(GooglePlayerID())
                        .Text(engine::Device::UniqueIdentifier())
                        .Text("deviceid")
                        .Build();
    } catch (const std::exception& e) {
        engine::Log::Info("Exception: GameCenterManager.KorvaldeAuthenticate sql fail");
        engine::Log::Info(e.what());
        finish();
        return;
    }
    auto command = std::make_shared<SQLCommandGetValues>(
        statement, [finish](const SQLCommand::Columns& columns, const SQLCommand::Rows& rows) {
            OnKorvaldeAuthenticate(columns, rows);
            finish();
        });
    command->OnAbandoned = finish;
    DataBaseManager::ExecuteSQLCommand(command);
}

void GameCenterManager::OnKorvaldeAuthenticate(const SQLCommand::Columns& columns, const SQLCommand::Rows& rows) {
    if (!columns || !rows || rows->empty() || rows->front().empty() || rows->front().front().empty()) return;
    // The id goes back to the server in every request for the player: only what the server itself hands out is
    // taken (up to its 64 bytes, letters and digits), never a reply that would be carried along without bound.
    if (!WellFormedId(rows->front().front())) {
        engine::Log::Warning("GameCenterManager: the sign-in reply holds no id of at most " +
                             std::to_string(kMaxPlayerIdBytes) + " letters and digits; the player stays signed out");
        return;
    }
    playerID = rows->front().front();
    engine::Log::Info("Korvalde Authenticated as: " + MaskedId(playerID));
    if (playerID == "ERROR") {
        playerID.clear();
        autorized = false;
    } else {
        autorized = true;
    }
}

void GameCenterManager::Authenticate(std::function<void(bool)> callback) {
    authenticateCallback = std::move(callback);
    authenticateStep = 0;
}

void GameCenterManager::ResetForTests() {
    playerID.clear();
    autorized = false;
    authenticateCallback = {};
    authenticateStep = 0;
}
