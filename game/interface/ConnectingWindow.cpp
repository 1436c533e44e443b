/*
 * Shows a message in a single shared window that the static calls reach through `instance`. Show
 * uses a window already in the scene or else instantiates the template, then plays its animator
 * or, lacking one, activates the node; Hide never creates a window.
 */
#include "game/interface/ConnectingWindow.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Text.h"
#include "game/interface/IElementAnimator.h"

ENGINE_REGISTER_COMPONENT(ConnectingWindow)

void ConnectingWindow::GenerateWindow() {
    if (instance) return;
    instance.Reset(engine::FindObjectOfType<ConnectingWindow>(true));
    if (!instance)
        if (engine::Node* copy = engine::Resources::Get().Instantiate(TemplateName))
            instance.Reset(copy->GetComponentInChildren<ConnectingWindow>(true));
    // Both the search and the template can come up empty; Show then returns without showing
    // anything.
    if (!instance) return;
    auto* found = instance->GetNode()->GetComponent<IElementAnimator>();
    instance->animator.Reset(dynamic_cast<engine::Component*>(found));
    if (found) found->Init(false);
}

IElementAnimator* ConnectingWindow::Animator() const {
    return dynamic_cast<IElementAnimator*>(animator.Get());
}

void ConnectingWindow::Show(const std::string& message) {
    GenerateWindow();
    ConnectingWindow* window = instance.Get();
    if (!window) return;
    if (window->Message) window->Message->SetText(message);
    if (IElementAnimator* a = window->Animator())
        a->Show();
    else
        window->GetNode()->SetActive(true);
}

void ConnectingWindow::Hide() {
    ConnectingWindow* window = instance.Get();
    if (!window) return;
    if (IElementAnimator* a = window->Animator())
        a->Hide(nullptr);
    else
        window->GetNode()->SetActive(false);
}

void ConnectingWindow::OnDestroy() {
    // Another window being destroyed must not clear the reference to the one in use. Once that one
    // goes, the next Show finds or makes a new one.
    if (instance.Get() == this) instance.Reset();
}
