/*
 * Runs a name and health plate over a map object. Init caches the colours, Show fills in name,
 * clan, flag and an optional skull icon and fades them in, and Hide or InstantHide takes them
 * away. The work per frame is split: Refresh sets scale and health fill while Active, and
 * LateUpdate sets the position and keeps the plate below the display's ceiling. The skull is
 * passed in from outside and only borrowed, so Show and both hides give back the previous one.
 */
#include "game/battle/display/EnemyHealthBar.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/text/Utf16.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/AutotargetSupport.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/FloatingMarker.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/shared/CountryFlagsList.h"
#include "game/shared/NameTextField.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

ENGINE_REGISTER_COMPONENT(FightUI::EnemyHealthBar)

namespace FightUI {

namespace {

// Names and clans are other players' words: shown as typed, never read as markup.
void PlainText(engine::ui::Text* text) {
    if (text) text->SetSupportRichText(false);
}

}  // namespace

void EnemyHealthBar::Init(AutotargetSupport* owner, FightUI* fightUi) {
    _owner.Reset(owner);
    _fightUI.Reset(fightUi);
    _myTransform->Reset(&engine::ui::RectTransform::Of(*GetNode()));
    PlainText(Name.Get());
    PlainText(ClanName.Get());
    if (NameText) PlainText(NameText->GetNode()->GetComponent<engine::ui::Text>());
    // The shown colours are read from the widgets once: at a later level start they may stand faded out.
    if (*_prepared) return;
    _prepared = true;
    if (Bar) _showColor = Bar->GetColor();
    _hideColor = FloatingMarker::WithAlpha(_showColor, 0.0f);
    _showColorFlag = engine::Color::White();
    _hideColorFlag = FloatingMarker::WithAlpha(engine::Color::White(), 0.0f);
}

void EnemyHealthBar::Show(MapActiveObject* target, engine::ui::Image* skull) {
    StopSequence();
    // Comes after the kill, so no tint from the old sequence still runs on the skull when it is
    // handed back.
    ReleaseSkull();
    _target->Reset(target);
    Active = true;
    // Has to precede the tweens below, which take _showColor as their end value. Without a target
    // the plate is coloured as an enemy's.
    SetFactionColor(target ? target->faction() : DestroybleObject::Faction::Enemy);

    *_showSequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    // The bar and both texts share one colour, with the alpha read from the bar.
    for (engine::ui::Graphic* text : BarAndTexts()) {
        if (!text) continue;
        text->SetColor(_hideColor);
        _showSequence->Join(engine::UiTweens::Tint(text, _showColor, SHOW_SPEED));
    }
    if (Flag) {
        Flag->SetColor(_hideColorFlag);
        _showSequence->Join(engine::UiTweens::Tint(Flag.Get(), _showColorFlag, SHOW_SPEED));
    }
    // The skull is placed relative to the flag, so a plate without a flag widget ignores it.
    if (skull && Flag) {
        engine::Node* node = skull->GetNode();
        node->SetParent(Flag->GetNode()->Parent(), false);
        // Beside the flag, on the side away from the name.
        const auto& flagRect = Flag->GetRectTransform();
        auto& skullRect = skull->GetRectTransform();
        // With the flag's anchors, the two anchored positions are measured from the same point and
        // can be subtracted.
        skullRect.SetAnchors(flagRect.AnchorMin(), flagRect.AnchorMax());
        // Half of both widths separates the centres: a flag at x = 100 and 40 wide with a skull 20
        // wide gives 100 - 30 = 70, so with centred pivots their edges just touch.
        skullRect.SetAnchoredPosition(flagRect.AnchoredPosition() -
                                      engine::Vector2((flagRect.SizeDelta().x + skullRect.SizeDelta().x) * 0.5f, 0));
        FloatingMarker::SetUniformScale(node, 1.0f);
        skull->SetColor(_hideColor);
        node->SetActive(true);
        _showSequence->Join(engine::UiTweens::Tint(skull, _showColor, SHOW_SPEED));
        // Remembered only once it is attached, since ReleaseSkull acts on this reference.
        _skull->Reset(skull);
    }

    if (NameText) NameText->text(engine::text::TruncateUtf16(target ? target->Name : std::string(), MaxNameLength));
    if (ClanName) {
        const std::string clan = target ? target->ClanName : std::string();
        // An empty clan gives an empty string, not a bare pair of brackets, and ContentTop relies
        // on that. The length limit applies to the clan alone; the brackets come on top.
        ClanName->SetText(clan.empty() ? std::string()
                                       : "<" + engine::text::TruncateUtf16(clan, MaxClanNameLength) + ">");
    }
    if (Flag) {
        const bool profile = target && target->PlayerParams.has_value();
        if (profile) Flag->SetSprite(CountryFlagsList::GetFlag(engine::text::ToLower(target->PlayerParams->Region)));
        // Targets without player parameters show no flag. The skull is the flag's sibling, not its
        // child, so it stays visible.
        Flag->GetNode()->SetActive(profile);
    }
    GetNode()->SetActive(true);
}

void EnemyHealthBar::Refresh() {
    if (!Active) return;
    MapActiveObject* target = _target->Get();
    if (!target) return;
    const float d = FloatingMarker::DistanceFromPlayer(target->center());
    FloatingMarker::SetUniformScale(GetNode(), FloatingMarker::DistanceScale(d, MINSIZE, MAXSIZE, MAXDISTANCE));
    if (Bar) Bar->SetFillAmount(target->health());
}

// Does not look at Active: Hide keeps the target, so the plate goes on following it while it fades
// out.
void EnemyHealthBar::LateUpdate() {
    MapActiveObject* target = _target->Get();
    FightUI* display = _fightUI.Get();
    if (!target || !display || !*_myTransform) return;
    engine::ui::RectTransform& rect = **_myTransform;
    engine::Vector2 at = display->GetScreenPosition(target->center());
    // Placed before measuring, because ContentTop reads the world corners the plate has at this
    // position.
    rect.SetAnchoredPosition(at);
    // A tank near the horizon puts its plate high on the screen: the plate comes down until its top line clears the
    // top panel, so the clan line stays readable.
    const float over = ContentTop() - display->MarkerCeiling();
    const engine::Node* parent = GetNode()->Parent();
    const float unit = parent ? parent->LossyScale().y : 1.0f;
    // Dividing by the parent's scale turns the world overshoot into local units: 30 too high under
    // a scale of 1.5 lowers the plate by 20. A scale of zero or less skips the correction.
    if (over > 0.0f && unit > 0.0f) {
        at.y -= over / unit;
        rect.SetAnchoredPosition(at);
    }
}

float EnemyHealthBar::ContentTop() const {
    // Starting at minus infinity means that a plate with nothing visible never counts as too high.
    float top = -std::numeric_limits<float>::infinity();
    const auto reach = [&top](const engine::ui::Graphic* shown) {
        if (!shown || !shown->GetNode()->ActiveInHierarchy()) return;
        for (const engine::Vector3& corner : engine::ui::RectTransform::Of(*shown->GetNode()).GetWorldCorners())
            top = std::max(top, corner.y);
    };
    reach(Bar.Get());
    reach(Name.Get());
    // An empty clan line may still have an active widget; leaving it out avoids lowering the plate
    // for a blank line.
    if (ClanName && !ClanName->GetText().empty()) reach(ClanName.Get());
    reach(Flag.Get());
    return top;
}

void EnemyHealthBar::Hide() {
    StopSequence();
    *_showSequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    for (engine::ui::Graphic* text : BarAndTexts())
        if (text) _showSequence->Join(engine::UiTweens::Tint(text, _hideColor, SHOW_SPEED));
    if (Flag) _showSequence->Join(engine::UiTweens::Tint(Flag.Get(), _hideColorFlag, SHOW_SPEED));
    _showSequence->AppendCallback([this] { GetNode()->SetActive(false); });
    // Given back at once instead of after the fade, so the skull is free for another plate while
    // this one is still fading.
    ReleaseSkull();
    Active = false;
}

void EnemyHealthBar::InstantHide() {
    StopSequence();
    for (engine::ui::Graphic* text : BarAndTexts())
        if (text) text->SetColor(_hideColor);
    if (Flag) Flag->SetColor(_hideColorFlag);
    GetNode()->SetActive(false);
    ReleaseSkull();
    Active = false;
}

void EnemyHealthBar::SetFactionColor(DestroybleObject::Faction faction) {
    const engine::Color& color = faction == DestroybleObject::Faction::Friend ? FriendColor : EnemyColor;
    // Replaces only the hue; the alpha taken from the bar in Init survives every change of
    // faction.
    _showColor = {color.r, color.g, color.b, _showColor.a};
}

// Entries are null for widgets the template leaves out, so callers have to test each one.
std::array<engine::ui::Graphic*, 3> EnemyHealthBar::BarAndTexts() const {
    return {Bar.Get(), Name.Get(), ClanName.Get()};
}

// The reference alone is not enough: if the skull has since been moved under another parent, it no
// longer belongs to this plate.
bool EnemyHealthBar::HoldsSkull() const {
    const engine::ui::Image* skull = _skull->Get();
    return skull && Flag && skull->GetNode()->Parent() == Flag->GetNode()->Parent();
}

void EnemyHealthBar::ReleaseSkull() {
    if (HoldsSkull()) {
        engine::Node* node = (*_skull)->GetNode();
        // Moves the skull out of the plate to the plate's own parent, so that it no longer depends
        // on this plate's node. A skull that has gone elsewhere is left untouched and only
        // forgotten.
        node->SetParent(GetNode()->Parent(), false);
        node->SetActive(false);
    }
    _skull->Reset();
}

void EnemyHealthBar::StopSequence() {
    _showSequence->Kill();
}

}  // namespace FightUI
