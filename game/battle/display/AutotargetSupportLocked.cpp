/*
 * Polls the aim controller once a frame and keeps a cursor on its current target. LateUpdate
 * compares that target with the remembered one: a change runs Show, which restarts the fly-in,
 * while a missing target or an active camera zoom runs Hide. Hide forgets the target, so even the
 * same one flies in afresh when it comes back. Nothing happens until Init has stored the
 * references and the pieces' resting places.
 */
#include "game/battle/display/AutotargetSupportLocked.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/FloatingMarker.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/tank/TankCameraControll.h"
#include "game/battle/world/weapons/AutoTargetController.h"

ENGINE_REGISTER_COMPONENT(FightUI::AutotargetSupportLocked)

namespace FightUI {

void AutotargetSupportLocked::Init(::AutoTargetController* autoTargetController, FightUI* fightUi,
                                   TankCameraControll* cameraControll) {
    _autoTargetController->Reset(autoTargetController);
    _fightUi->Reset(fightUi);
    _cameraControll->Reset(cameraControll);
    _myTransform->Reset(&engine::ui::RectTransform::Of(*GetNode()));
    // Colours and resting places are read once: at a later start the pieces may stand faded or in flight.
    if (!*_initialized) {
        if (!Cursors.empty() && Cursors.front()) _showColor = Cursors.front()->GetColor();
        _hideColor = FloatingMarker::WithAlpha(_showColor, 0.0f);
        _restPositions->clear();
        // An empty slot still gets a zero entry, so that index i means the same piece here and in
        // Show.
        for (const auto& cursor : Cursors)
            _restPositions->push_back(cursor ? cursor->GetRectTransform().AnchoredPosition() : engine::Vector2(0.0f));
    }
    // Hide returns early unless the cursor counts as shown, so the flag is raised first to force
    // the pieces off.
    _show = true;
    Hide();
    _initialized = true;
}

void AutotargetSupportLocked::Show() {
    _showSequence->Kill();
    _show = true;
    *_showSequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    for (size_t i = 0; i < Cursors.size(); ++i) {
        engine::ui::Image* cursor = Cursors[i].Get();
        if (!cursor) continue;
        auto& rect = cursor->GetRectTransform();
        const engine::Vector2 rest = (*_restPositions)[i];
        // Starts offset in y only: with a rest of (10, 5) and a distance of 30 the piece begins at
        // (10, 35) and moves back to (10, 5).
        rect.SetAnchoredPosition(rest + engine::Vector2(0.0f, CursorMoveDistance));
        cursor->SetColor(_hideColor);
        _showSequence->Join(engine::UiTweens::AnchoredMove(&rect, rest, CursorShowTime));
        // The tint takes half the move time, so with one second the piece has its full colour at
        // 0.5 s and is still moving.
        _showSequence->Join(engine::UiTweens::Tint(cursor, _showColor, CursorShowTime * 0.5f));
        cursor->GetNode()->SetActive(true);
    }
}

void AutotargetSupportLocked::Hide() {
    // LateUpdate calls this on every frame without a target; only the first call does the work.
    if (!*_show) return;
    _showSequence->Kill();
    _show = false;
    _currentTarget->Reset();
    // Only the pieces go: the cursor itself keeps watching for the next target.
    for (const auto& cursor : Cursors)
        if (cursor) cursor->GetNode()->SetActive(false);
}

void AutotargetSupportLocked::LateUpdate() {
    if (!*_initialized) return;
    ::AutoTargetController* service = _autoTargetController->Get();
    TankCameraControll* camera = _cameraControll->Get();
    MapActiveObject* target = service ? service->PlayerCurrentTarget.Get() : nullptr;
    if (!target || (camera && camera->ZoomIsActive())) {
        Hide();
        return;
    }
    if (_currentTarget->Get() != target) {
        // Stored before Show, so the following frames find no change and let the animation run on.
        _currentTarget->Reset(target);
        Show();
    }
    const engine::Vector3 centre = target->center();
    if (FightUI* display = _fightUi->Get(); display && *_myTransform)
        (*_myTransform)->SetAnchoredPosition(display->GetScreenPosition(centre));
    FloatingMarker::SetUniformScale(GetNode(), FloatingMarker::DistanceScale(FloatingMarker::DistanceFromPlayer(centre),
                                                                             MINSIZE, MAXSIZE, MAXDISTANCE));
}

}  // namespace FightUI
