#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/common/Event.h"
#include "game/core/server/SQLCommand.h"

// Asks the game server for its newest version, once when it wakes and then every 10 seconds of game time while
// the player is signed in and no match runs. The answer tells whether the server is reachable, whether a newer
// version of the game exists and when the server last answered; listeners that show an online mark hear of each
// answer.
class DataBasePing : public engine::Component {
public:
    // Signed in and the last ping had rows.
    static bool IsOnline();
    static bool IsVerifiedUser() { return CheckVerified(); }
    static bool NewVersionAvaible() { return newVersionAvaible; }
    // Online, or the last good ping lies less than a day of the game clock back.
    static bool CheckVerified();
    // Copies the signed-in state; the start-up calls it once the version check has ended.
    static void GameCenterAutorized();
    // Pings at once when a ping component lives and the player is signed in.
    static void ForceCheck();

    void SendCommand();
    static void HandleCheck(const SQLCommand::Columns& columns, const SQLCommand::Rows& rows);

    // The plain engine preference entry of the last good ping's clock ticks is named by the hashed form of this.
    static constexpr const char* LastVerificationDateKey = "LastVerificationDate";
    static constexpr float PingInterval = 10.0f;

    // True while a match is in play: no ping goes out then. The match's own flag (GameController::isGame) is this
    // one, so the ping needs nothing of the battle.
    static inline bool matchInPlay = false;

    // Raised after every ping reply with IsOnline.
    static inline Event<bool> OnCheck;

    void Awake() override;
    void OnDestroy() override;

    // Offline, no newer version, no listeners, no component: as at the start of a run.
    static void ResetForTests();

private:
    engine::Routine PingRoutine();

    static inline bool isOnline = false;
    static inline bool newVersionAvaible = false;
    static inline engine::Ref<DataBasePing> instance;
};
