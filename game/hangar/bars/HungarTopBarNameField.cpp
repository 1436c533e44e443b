/*
 * Keeps the player's name, premium time and online mark up to date on the top bar. The online
 * colour follows the ping event, the name is compared in each Update, and the premium time is read
 * again about once a second. RefreshTime passes the time left both to the premium look, which
 * changes only when premium starts or ends, and to the status text, which is rewritten each time.
 */
#include "game/hangar/bars/HungarTopBarNameField.h"

#include "engine/core/Time.h"
#include "engine/text/NumberFormat.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/DataBasePing.h"
#include "game/shared/NameTextField.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(HungarTopBarNameField)

namespace {
constexpr float kRefreshSeconds = 1.0f;
}

void HungarTopBarNameField::Awake() {
    // The event reports only later checks, so the mark takes its colour from the last known state
    // first.
    CheckOnlineStatus(DataBasePing::IsOnline());
    DataBasePing::OnCheck.AddListener({this, &HungarTopBarNameField::CheckOnlineStatus});
}

void HungarTopBarNameField::OnDestroy() {
    DataBasePing::OnCheck.RemoveListener({this, &HungarTopBarNameField::CheckOnlineStatus});
}

void HungarTopBarNameField::CheckOnlineStatus(bool status) {
    if (onlineStatus) onlineStatus->SetColor(status ? onlineStatusColor : offlineStatusColor);
}

void HungarTopBarNameField::Refresh() {
    if (name) name->text(StaticData::PlayerParams.Name);
    RefreshTime();
}

void HungarTopBarNameField::Update() {
    // The name changes from several places (the name screen, a generated name, a restored save); the bar follows
    // within the frame instead of waiting for its next show.
    if (name && name->text() != StaticData::PlayerParams.Name) name->text(StaticData::PlayerParams.Name);
    // Real time, so that the premium clock runs while the game time stands.
    _run->refreshTimer += engine::Time::UnscaledDeltaTime();
    // The timer goes back to zero instead of keeping the remainder, so the gap between refreshes
    // is one second plus up to a frame.
    if (_run->refreshTimer < kRefreshSeconds) return;
    RefreshTime();
    _run->refreshTimer = 0.0f;
}

std::string HungarTopBarNameField::PremiumText(engine::text::TimeSpan time) {
    // Time that is used up or negative counts as no premium, the same limit RefreshTime uses for
    // the premium look.
    if (time.TotalSeconds() <= 0.0) return Localizator::s("premium_not_active");
    std::string text = Localizator::s("premium") + " ";
    if (time.TotalDays() >= 1.0) {
        // Days are rounded up: 1.2 days left read as 2 days, and the singular appears only at
        // exactly one day.
        const auto days = static_cast<int32_t>(std::ceil(time.TotalDays()));
        return text + std::to_string(days) + " " + Localizator::s(days == 1 ? "day" : "days");
    }
    // Below a day the text has hours and minutes, so 3 hours 5 minutes read as 3:05. Below an hour
    // the same form holds minutes and seconds.
    if (time.TotalHours() >= 1.0)
        return text + std::to_string(time.Hours()) + ":" + engine::text::FormatNumber(time.Minutes(), "00");
    return text + std::to_string(time.Minutes()) + ":" + engine::text::FormatNumber(time.Seconds(), "00");
}

void HungarTopBarNameField::RefreshTime() {
    const engine::text::TimeSpan time = StaticData::PremiumTime();
    Refresh(time.TotalSeconds() > 0.0);
    if (premiumStatusText) premiumStatusText->SetText(PremiumText(time));
}

void HungarTopBarNameField::Refresh(bool premium) {
    // The stored state starts as false, so for a player without premium the first call changes
    // nothing and the crown and colours stay as they were set up. The normal colours are applied
    // only when premium ends.
    if (_run->premiumActive == premium) return;
    _run->premiumActive = premium;
    if (crown) crown->SetActive(premium);
    // The name field may lack a text component, in which case only its colour is left out.
    if (name)
        if (engine::ui::Text* text = name->TextComponent()) text->SetColor(premium ? premiumColor : nameNormalColor);
    if (premiumStatusText) premiumStatusText->SetColor(premium ? premiumColor : statusNormalColor);
}
