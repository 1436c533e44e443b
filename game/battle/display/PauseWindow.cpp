/*
 * Opens the battle's pause menu and carries out its button presses. The static Show, IsActive and
 * Hide work on the shared instance, and Show creates the window through FindOrCreate when needed.
 * The controller handed to Show is kept in a static reference, which Retry and Home use to restart
 * or leave the battle. Showing and hiding go through the animator when there is one.
 */
#include "game/battle/display/PauseWindow.h"

#include "game/battle/display/FindOrCreateWindow.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Text.h"
#include "game/battle/match/FightMedals.h"
#include "game/battle/match/GameController.h"
#include "game/interface/ElementAnimator.h"
#include "game/shared/QualityWindow.h"

#include <string>
#include <utility>

ENGINE_REGISTER_COMPONENT(PauseWindow)

PauseWindow* PauseWindow::FindOrCreate() {
    return FindOrCreateWindow(instance, TemplateName, "PauseWindow");
}

void PauseWindow::Awake() {
    instance = this;
    if (TestObject) TestObject->SetActive(false);
    if (testBotParams)
        if (engine::Node* parent = testBotParams->GetNode()->Parent()) parent->SetActive(false);
    if (!animator) return;
    animator->Init(false);
    // Hidden until the pause button asks for it.
    animator->InstantHide();
}

void PauseWindow::OnDestroy() {
    // A window that is no longer the shared instance must leave the statics alone, or its end
    // would cut off the window that replaced it.
    if (instance.Get() != this) return;
    instance = nullptr;
    gameController = nullptr;
}

void PauseWindow::Show(GameController* controller) {
    PauseWindow* window = FindOrCreate();
    if (!window) return;
    // The window may be left over from an earlier Show, so the controller is replaced and the
    // leaving latch reopened before it appears.
    gameController.Reset(controller);
    *window->_leaving = false;
    window->ShowWindow();
}

bool PauseWindow::IsActive() {
    PauseWindow* window = instance.Get();
    return window && window->animator && window->animator->IsShown();
}

void PauseWindow::Hide() {
    if (PauseWindow* window = instance.Get()) window->Hide(nullptr);
}

void PauseWindow::Hide(std::function<void()> onHideCallback) {
    if (animator) animator->Hide(std::move(onHideCallback));
}

void PauseWindow::Play() {
    Hide();
}

void PauseWindow::Retry() {
    Hide();
    if (GameController* controller = gameController.Get()) controller->StartLevel();
}

void PauseWindow::Home() {
    if (*_leaving) return;
    *_leaving = true;
    // The quit event and the medals are written before the controller is told to leave the battle.
    FightMedals::SendBattleAnalitic("quit");
    FightMedals::WriteMedalsToStat();
    if (GameController* controller = gameController.Get()) controller->Hungar();
}

void PauseWindow::ShowQuality() {
    // Switched off first: a quality window that closes at once brings the pause window straight back.
    GetNode()->SetActive(false);
    // The callback holds a Ref, not a bare this, and looks the window up again when it runs, so a
    // window destroyed in the meantime is skipped.
    const engine::Ref<PauseWindow> self(this);
    QualityWindow::Show([self] {
        if (PauseWindow* window = self.Get()) window->ShowWindow();
    });
}

void PauseWindow::ShowWindow() {
    if (animator)
        animator->Show();
    else
        GetNode()->SetActive(true);
}
