/*
 * Shows the player's weekly league place and compares it with the one kept in Prefs. Awake
 * subscribes Refresh, draws the place already known and schedules a request for a newer one; later
 * places arrive through OnLeagueGet. Refresh picks the field, tint and text, then stores the place
 * as the base for the next comparison.
 */
#include "game/hangar/league/LeagueButton.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Prefs.h"
#include "game/core/common/Timer.h"
#include "game/core/player/StaticData.h"
#include "game/core/tables/LeagueList.h"
#include "game/shared/LeaderboardWindow.h"

ENGINE_REGISTER_COMPONENT(LeagueButton)

namespace {

constexpr float kRequestDelay = 1.0f;
constexpr float kGrowScale = 3.0f;
constexpr float kGrowTime = 0.6f;
constexpr float kTextChangeDelay = 0.1f;
constexpr float kShrinkDelay = 0.3f;
constexpr float kShrinkTime = 0.4f;

void SetShown(engine::ui::Image* image, bool shown) {
    if (image) image->GetNode()->SetActive(shown);
}

}  // namespace

void LeagueButton::Awake() {
    LeaderboardWindow::OnLeagueGet.AddListener({this, &LeagueButton::Refresh});
    *_listening = true;
    Refresh(LeaderboardWindow::GetWeekLeaguePlace());
    *_requestTimer = Timer::StartTimer(
        kRequestDelay, [] { LeaderboardWindow::RequestWeekLeague(); }, true);
    engine::Prefs& prefs = engine::Prefs::Get();
    // Runs after Refresh, which may just have stored a place. The dashes appear only when none has
    // been stored yet.
    if (place) place->SetText(prefs.HasKey(LastPlaceKey) ? std::to_string(prefs.GetInt(LastPlaceKey)) : "--");
}

void LeagueButton::OnDestroy() {
    if (*_listening) LeaderboardWindow::OnLeagueGet.RemoveListener({this, &LeagueButton::Refresh});
    *_listening = false;
    // A request still waiting out its delay is dropped with the button.
    Timer::Stop(*_requestTimer);
}

void LeagueButton::Refresh(int32_t newPlace) {
    // Without a place the stored one is left alone, so the next known place is still compared with
    // the last real one.
    if (newPlace < 0) {
        SetShown(fieldOn.Get(), false);
        SetShown(fieldOff.Get(), true);
    } else {
        engine::Prefs& prefs = engine::Prefs::Get();
        // Must be read before SetInt below replaces it. With nothing stored, a first place of 10
        // is compared with 25 and tinted as a climb. An unchanged place gets upColor on the first
        // call and later keeps the tint it has.
        const int32_t last = prefs.GetInt(LastPlaceKey, AssumedLastPlace);
        if (newPlace == last) {
            _placeSequence->Kill();
            if (place) place->SetText(std::to_string(newPlace));
        } else {
            PlaceAnimation(std::to_string(newPlace));
        }
        // A larger number is a worse place.
        if ((!*_colorPlaced || last != newPlace) && fieldOn) fieldOn->SetColor(last < newPlace ? downColor : upColor);
        SetShown(fieldOn.Get(), true);
        SetShown(fieldOff.Get(), false);
        *_colorPlaced = true;
        prefs.SetInt(LastPlaceKey, newPlace);
    }
    if (icon) icon->SetSprite(LeagueList::GetLeague(StaticData::PlayerParams.League).Icon);
}

void LeagueButton::PlaceAnimation(std::string newPlace) {
    // Two sequences must not scale the same text, so a running one ends first.
    _placeSequence->Kill();
    if (!place) return;
    engine::Node* text = place->GetNode();
    engine::Ref<engine::ui::Text> shown(place.Get());
    engine::Sequence sequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    sequence.SetUpdateMode(engine::UpdateMode::RealTime);
    // The text grows until 0.6 seconds, changes at 0.7 while it is largest, starts to shrink at
    // 1.0 and is back to normal size at 1.4.
    sequence.Append(engine::NodeTweens::Scale(text, kGrowScale, kGrowTime))
        .AppendInterval(kTextChangeDelay)
        .AppendCallback([shown, newPlace] {
            if (shown) shown->SetText(newPlace);
        })
        .AppendInterval(kShrinkDelay)
        .Append(engine::NodeTweens::Scale(text, 1.0f, kShrinkTime));
    *_placeSequence = sequence;
}
