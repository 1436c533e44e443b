/*
 * Answers a request to show by running the close callback at once, within the call.
 */
#include "game/hangar/QualityWindow.h"

void QualityWindow::Show(std::function<void()> onClose) {
    if (onClose) onClose();
}

void QualityWindow::Hide() {}
