/*
 * Keeps the online state current by sending a version request through the shared request queue and
 * judging the reply. The routine started on waking, or a forced check, leads to SendCommand; the
 * reply comes back to the static HandleCheck, which updates the flags and tells the listeners. The
 * flags are static and the time of the last good reply is saved, so the queries need no live
 * component.
 */
#include "game/core/server/DataBasePing.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "game/core/common/NumberText.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/server/SQLCommandGetValues.h"
#include "game/core/server/SQLStatement.h"
#include "game/core/server/SynchronizedTime.h"
#include "game/core/store/SavePrefs.h"

#include <algorithm>
#include <memory>

ENGINE_REGISTER_COMPONENT(DataBasePing)

namespace {

// The game clock, or the device's UTC time while the clock is not made yet.
engine::text::DateTime Clock() {
    return SynchronizedTime::Initialized() ? SynchronizedTime::Time() : engine::text::DateTime::UtcNow();
}

}  // namespace

bool DataBasePing::IsOnline() {
    return GameCenterManager::Autorized() && isOnline;
}

// When offline, the stored ticks decide: a missing or non-numeric entry counts as not verified,
// and an age of exactly one day already fails.
bool DataBasePing::CheckVerified() {
    if (IsOnline()) return true;
    engine::Prefs& prefs = engine::Prefs::Get();
    const std::string key = Korvalde::SavePrefs::SHA1(LastVerificationDateKey);
    if (!prefs.HasKey(key)) return false;
    int64_t ticks = 0;
    try {
        ticks = NumberText::ParseInt64(prefs.GetString(key));
    } catch (const std::exception&) {
        return false;
    }
    return Clock().Ticks() - ticks < engine::text::TimeSpan::TicksPerDay;
}

void DataBasePing::GameCenterAutorized() {
    isOnline = GameCenterManager::Autorized();
}

void DataBasePing::ForceCheck() {
    if (instance && GameCenterManager::Autorized()) instance->SendCommand();
}

void DataBasePing::Awake() {
    instance = this;
    isOnline = GameCenterManager::Autorized();
    StartRoutine(PingRoutine());
}

void DataBasePing::OnDestroy() {
    // A component that woke later may have taken the slot, which must then stay.
    if (instance == this) instance.Reset();
}

engine::Routine DataBasePing::PingRoutine() {
    // The first ping goes out whatever the sign-in state; a later turn that is skipped waits
    // another full interval.
    SendCommand();
    while (true) {
        co_await engine::WaitSeconds(PingInterval);
        if (GameCenterManager::Autorized() && !matchInPlay) SendCommand();
    }
}

void DataBasePing::SendCommand() {
    std::string statement;
    try {
        statement = SQLStatement::SelectValue("GetVersion").Build();
    } catch (const std::exception& e) {
        engine::Log::Info("Exception: DataBasePing.SendCommand sql fail");
        engine::Log::Info(e.what());
        return;
    }
    DataBaseManager::ExecuteSQLCommand(
        std::make_shared<SQLCommandGetValues>(statement, &DataBasePing::HandleCheck, false, 2.0f, "ping"));
}

void DataBasePing::HandleCheck(const SQLCommand::Columns& columns, const SQLCommand::Rows& rows) {
    // Offline until proven otherwise, so an absent reply, no rows or an unreadable version all end
    // that way.
    isOnline = false;
    if (columns && rows && !rows->empty()) {
        try {
            int64_t highest = 0;
            // 1.10.0 counts as 11000 and 1.9.9 as 10909, so the newest version wins by number, not
            // by text order; empty cells are skipped.
            for (const auto& row : *rows)
                if (!row.empty() && !row.front().empty())
                    highest = std::max(highest, DataBaseManager::VersionToInt(row.front()));
            // No later reply clears this flag; it stays set until the reset.
            if (DataBaseManager::VersionToInt(engine::Application::Version()) < highest) newVersionAvaible = true;
            engine::Prefs::Get().SetString(Korvalde::SavePrefs::SHA1(LastVerificationDateKey),
                                           std::to_string(Clock().Ticks()));
            isOnline = true;
        } catch (const std::exception& e) {
            engine::Log::Info("SQL Check Version error");
            engine::Log::Info(e.what());
        }
    }
    OnCheck.Invoke(IsOnline());
}

void DataBasePing::ResetForTests() {
    isOnline = false;
    newVersionAvaible = false;
    instance.Reset();
    OnCheck.RemoveAllListeners();
}
