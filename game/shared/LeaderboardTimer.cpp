/*
 * Counts down to a reset time against the synchronized clock. Show stores the time and draws at
 * once; Update then adds up unscaled frame time and calls Refresh when the interval has passed.
 * Refresh turns the remaining span into texts through Format and puts them into the fields.
 */
#include "game/shared/LeaderboardTimer.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/server/SynchronizedTime.h"

ENGINE_REGISTER_COMPONENT(LeaderboardTimer)

namespace {

std::string TwoDigits(int32_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// An empty optional hides the field and leaves its old text in place.
void Put(engine::ui::Text* field, const std::optional<std::string>& text) {
    if (!field) return;
    if (text) field->SetText(*text);
    field->GetNode()->SetActive(text.has_value());
}

}  // namespace

LeaderboardTimer::Countdown LeaderboardTimer::Format(engine::text::TimeSpan remaining, bool russian) {
    Countdown shown;
    // A span of exactly zero still shows, as "00h", "00m" and "00s".
    if (remaining.Ticks() < 0) return shown;
    shown.visible = true;
    if (remaining.Days() > 0) shown.day = std::to_string(remaining.Days()) + (russian ? "д" : "d");
    shown.hour = TwoDigits(remaining.Hours()) + (russian ? "ч" : "h");
    shown.min = TwoDigits(remaining.Minutes()) + (russian ? "м" : "m");
    // Days and seconds exclude each other: 1 day, 3 hours and 5 minutes give "1d", "03h", "05m",
    // while 3 hours, 5 minutes and 9 seconds give "03h", "05m", "09s".
    if (remaining.Days() <= 0) shown.sec = TwoDigits(remaining.Seconds()) + (russian ? "с" : "s");
    return shown;
}

void LeaderboardTimer::Show(engine::text::DateTime reset) {
    _run->nextReset = reset;
    Refresh();
    GetNode()->SetActive(true);
}

void LeaderboardTimer::Hide() {
    GetNode()->SetActive(false);
}

void LeaderboardTimer::Refresh() {
    const Countdown shown = Format(_run->nextReset - SynchronizedTime::Time(),
                                   Localizator::GetLanguage() == engine::SystemLanguage::Russian);
    if (!shown.visible) {
        Hide();
        return;
    }
    Put(day.Get(), shown.day);
    Put(hour.Get(), shown.hour);
    Put(min.Get(), shown.min);
    Put(sec.Get(), shown.sec);
    // Cleared at each redraw, including the one from Show, so the next comes a full interval
    // later.
    _run->delayTimer = 0.0f;
}

void LeaderboardTimer::Update() {
    _run->delayTimer += engine::Time::UnscaledDeltaTime();
    if (_run->delayTimer > 0.5f) Refresh();
}
