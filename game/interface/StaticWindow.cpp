/*
 * Keeps hold of one window: a check adopts an existing one or else copies the named template, and
 * Hide switches it off without destroying it, so that it can be used again.
 */
#include "game/interface/StaticWindow.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"

ENGINE_REGISTER_COMPONENT(StaticWindow)

void StaticWindow::CheckInstance(std::string_view templateName) {
    if (!instance || instance->IsDestroyed()) GenerateWindow(templateName);
}

void StaticWindow::GenerateWindow(std::string_view templateName) {
    instance.Reset(engine::FindObjectOfType<StaticWindow>());
    if (instance) return;
    if (engine::Node* copy = engine::Resources::Get().Instantiate(templateName))
        instance.Reset(copy->GetComponent<StaticWindow>());
}

void StaticWindow::Hide() {
    if (instance) instance->GetNode()->SetActive(false);
}

void StaticWindow::OnDestroy() {
    // Destroying some other window leaves the held one in place.
    if (instance.Get() == this) instance.Reset();
}
