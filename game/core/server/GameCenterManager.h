#pragma once

#include "game/core/server/SQLCommand.h"

#include <functional>
#include <string>

// The player's identity on the game server: the player id that every per-player request needs, and whether the
// sign-in succeeded. Only a sign-in reply changes them.
class GameCenterManager {
public:
    // The longest id the game server hands out; a longer one, or one of anything but letters and digits, is refused.
    static constexpr size_t kMaxPlayerIdBytes = 64;

    static const std::string& PlayerID() { return playerID; }
    static bool Autorized() { return autorized; }
    // The platform's own player id: there is no platform sign-in, so it is always empty.
    static const std::string& GooglePlayerID();

    // Signs in with the device's unique identifier (server function Login). `onDone` runs once the reply has been
    // handled, also when the request failed or timed out, so the caller can go on either way.
    static void KorvaldeAuthenticate(std::function<void()> onDone = {});
    static void OnKorvaldeAuthenticate(const SQLCommand::Columns& columns, const SQLCommand::Rows& rows);

    // Kept from the platform sign-in, which this game does not have: nothing calls them.
    static void Authenticate(std::function<void(bool)> callback);
    static void NextAuthenticateStep() {}
    static void InitGooglePlayServices() {}
    static void OnGPAuthenticate(bool) {}

    // Signed out with an empty id, as at the start of a run.
    static void ResetForTests();

private:
    static inline std::string playerID;
    static inline bool autorized = false;
    static inline std::function<void(bool)> authenticateCallback;
    static inline int authenticateStep = 0;
};
