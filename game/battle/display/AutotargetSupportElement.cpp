/*
 * Drives one marker over a map object through a tween sequence and a per-refresh placement. Init
 * caches the transform and the widgets' own colours, Show sets the start values and begins the
 * fly-in, Refresh then places and scales the marker from the target's centre, and Hide or
 * InstantHide takes it away. Show and both hides kill the running sequence first, so two
 * animations do not pull at the same widgets. Active gates Refresh, so a marker stops following as
 * soon as a hide begins.
 */
#include "game/battle/display/AutotargetSupportElement.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Node.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/AutotargetSupport.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/FloatingMarker.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"

ENGINE_REGISTER_COMPONENT(FightUI::AutotargetSupportElement)

namespace FightUI {

namespace {

constexpr float kHideSeconds = 0.5f;

// Takes the hue from the faction and the opacity from the widget: a shown alpha of 0.8 with a
// faction colour of (1, 0.25, 0.2, 1) gives (1, 0.25, 0.2, 0.8).
engine::Color Tinted(const engine::Color& shown, const engine::Color& faction) {
    return {faction.r, faction.g, faction.b, shown.a};
}

}  // namespace

void AutotargetSupportElement::Init(AutotargetSupport* owner, FightUI* fightUi) {
    // Both references are static, so the latest Init of any bracket sets them for all brackets.
    _owner.Reset(owner);
    _fightUI.Reset(fightUi);
    _myTransform->Reset(&engine::ui::RectTransform::Of(*GetNode()));
    // The shown colours are read from the widgets once: at a later level start they may stand faded out.
    if (*_prepared) return;
    _prepared = true;
    if (!Cursors.empty() && Cursors.front()) _showColor = Cursors.front()->GetColor();
    _hideColor = FloatingMarker::WithAlpha(_showColor, 0.0f);
    if (Distance) _showTextColor = Distance->GetColor();
    _hideTextColor = FloatingMarker::WithAlpha(_showTextColor, 0.0f);
}

void AutotargetSupportElement::Show(MapActiveObject* target) {
    StopSequence();
    _target->Reset(target);
    Active = true;
    // Must run before the tweens are built, because they take the shown colours as their end
    // values. A null target is coloured as an enemy.
    SetFactionColor(target ? target->faction() : DestroybleObject::Faction::Enemy);

    *_showSequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    if (Distance) {
        Distance->SetColor(_hideTextColor);
        _showSequence->Join(engine::UiTweens::Tint(Distance.Get(), _showTextColor, SHOW_SPEED));
    }
    for (const auto& cursor : Cursors) {
        if (!cursor) continue;
        cursor->SetColor(_hideColor);
        auto& rect = cursor->GetRectTransform();
        // Each piece is put back at (-30, 30) and travels to (0, 0) in one second, wherever an
        // interrupted animation had left it.
        rect.SetAnchoredPosition(HIDE_POSITION);
        _showSequence->Join(engine::UiTweens::AnchoredMove(&rect, SHOW_POSITION, SHOW_SPEED));
        _showSequence->Join(engine::UiTweens::Tint(cursor.Get(), _showColor, SHOW_SPEED));
    }
    GetNode()->SetActive(true);
}

void AutotargetSupportElement::Refresh() {
    if (!Active) return;
    MapActiveObject* target = _target->Get();
    if (!target) return;
    const engine::Vector3 centre = target->center();
    const float d = FloatingMarker::DistanceFromPlayer(centre);
    if (FightUI* display = _fightUI.Get(); display && *_myTransform)
        (*_myTransform)->SetAnchoredPosition(display->GetScreenPosition(centre));
    const float s = FloatingMarker::DistanceScale(d, MINSIZE, MAXSIZE, MAXDISTANCE);
    FloatingMarker::SetUniformScale(GetNode(), s);
    if (Distance) {
        Distance->SetText(engine::text::FormatNumber(d, "F0") + " m");
        // The inverse scale cancels the one just put on the node: at s = 0.4 the label gets 2.5,
        // and 0.4 * 2.5 = 1, so a label under this node keeps its size at any distance.
        FloatingMarker::SetUniformScale(Distance->GetNode(), 1.0f / s);
    }
}

void AutotargetSupportElement::Hide() {
    StopSequence();
    *_showSequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    for (const auto& cursor : Cursors)
        if (cursor) _showSequence->Join(engine::UiTweens::Tint(cursor.Get(), _hideColor, kHideSeconds));
    if (Distance) _showSequence->Join(engine::UiTweens::Tint(Distance.Get(), _hideTextColor, kHideSeconds));
    // Appended after the joined tints, so the node goes inactive only when the half-second fade is
    // over. The kill at the start of Show drops this step if the bracket is shown again in the
    // meantime.
    _showSequence->AppendCallback([this] { GetNode()->SetActive(false); });
    Active = false;
}

void AutotargetSupportElement::InstantHide() {
    StopSequence();
    for (const auto& cursor : Cursors)
        if (cursor) cursor->SetColor(_hideColor);
    if (Distance) Distance->SetColor(_hideTextColor);
    GetNode()->SetActive(false);
    Active = false;
}

void AutotargetSupportElement::SetFactionColor(DestroybleObject::Faction faction) {
    const engine::Color& color = faction == DestroybleObject::Faction::Friend ? FriendColor : EnemyColor;
    _showColor = Tinted(_showColor, color);
    _showTextColor = Tinted(_showTextColor, color);
}

void AutotargetSupportElement::StopSequence() {
    _showSequence->Kill();
}

}  // namespace FightUI
