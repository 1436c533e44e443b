/*
 * Tracks whether the right bar is hidden, shown or in chat, and opens the chat and clan windows.
 * Each show or hide runs Init first, so the clan window's leaderboard tab is registered once per
 * bar, at the latest on first use. The state changes without any animation.
 */
#include "game/hangar/bars/HungarRightBar.h"

#include "game/hangar/chat/HungarChat.h"
#include "game/hangar/clans/ClanWindow.h"
#include "game/interface/ScreenController.h"

ENGINE_REGISTER_COMPONENT(HungarRightBar)

void HungarRightBar::Init() {
    if (_run->initialized) return;
    _run->initialized = true;
    ClanWindow::RegisterLeaderboardTab();
}

void HungarRightBar::Show() {
    Init();
    _run->currentState = StateType::Show;
}

void HungarRightBar::Hide() {
    Init();
    _run->currentState = StateType::Hide;
}

void HungarRightBar::InstantShow() {
    Init();
    _run->currentState = StateType::Show;
    // The instant changes also close the chat panel, which the plain Show and Hide leave alone.
    if (chatWindow) chatWindow->GetNode()->SetActive(false);
}

void HungarRightBar::InstantHide() {
    Init();
    _run->currentState = StateType::Hide;
    if (chatWindow) chatWindow->GetNode()->SetActive(false);
}

void HungarRightBar::ShowChat() {
    // The state moves to Chat even when no chat window is linked, so the next press of the button
    // takes it back to Show.
    _run->currentState = StateType::Chat;
    if (!chatWindow) return;
    chatWindow->GetNode()->SetActive(true);
    chatWindow->Show();
}

void HungarRightBar::ShowClan() {
    Korvalde::UI::ScreenController::Show<ClanWindow>();
}

void HungarRightBar::ShowHideChat() {
    switch (_run->currentState) {
        case StateType::Chat:
            _run->currentState = StateType::Show;
            break;
        case StateType::Show:
            ShowChat();
            break;
        // A hidden bar ignores the chat button.
        case StateType::Hide:
            break;
    }
}
