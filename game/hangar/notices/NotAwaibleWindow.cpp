/*
 * Keeps one shared notice, made on first use and reused until destroyed; the warning sound plays
 * on each Show, even if no window could be made.
 */
#include "game/hangar/notices/NotAwaibleWindow.h"

#include "game/core/sound/SoundManager.h"

ENGINE_REGISTER_COMPONENT(NotAwaibleWindow)

void NotAwaibleWindow::GenerateWindow() {
    _instance.Reset(Generate<NotAwaibleWindow>(TemplateName));
}

void NotAwaibleWindow::Show() {
    if (!_instance) GenerateWindow();
    if (_instance) _instance->ShowWindow();
    Korvalde::SoundManager::Play("WarningWindowShow", false);
}

void NotAwaibleWindow::Hide() {
    HideWindow();
}

void NotAwaibleWindow::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}
