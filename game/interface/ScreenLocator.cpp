/*
 * Resolves a screen by its exact type, from the registered list outwards, and keeps weak
 * references to the screens it has found. Finding is kept apart from copying and registering: the
 * plain searches return a candidate, and FindInLoadedObjects and FindInResources turn it into a
 * usable screen. That lets Holds run the same searches as FindScreenOfType without creating
 * anything. A screen enters the list through AddScreenToCreated, which initialises it first.
 */
#include "game/interface/ScreenLocator.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "game/interface/AbstractScreen.h"

namespace Korvalde::UI {

namespace {

// A screen on a scene object is used as it is; one on a template (which belongs to no scene) is copied, and the
// copy's first screen is used.
IScreen* UsableScreen(AbstractScreen* candidate) {
    engine::Node* node = candidate->GetNode();
    if (node->GetScene() != nullptr) return candidate;
    engine::Node* copy = engine::Instantiate(node);
    return copy ? copy->GetComponent<AbstractScreen>() : nullptr;
}

// Compares the component's own type, so a screen derived from the requested one does not match.
bool IsExactly(const engine::Component& component, const engine::TypeInfo& type) {
    return component.Type().type == type.type;
}

}  // namespace

IScreen* ScreenLocator::FindScreenOfType(const engine::TypeInfo& type) {
    if (IScreen* registered = TryFindScreenInCreated(type)) return registered;
    IScreen* found = FindInLoadedObjects(type);
    if (!found) found = FindInResources(type);
    if (!found) {
        engine::Log::Error("Unable to find screen " + type.name);
        return nullptr;
    }
    AddScreenToCreated(found);
    return found;
}

IScreen* ScreenLocator::TryFindScreenInCreated(const engine::TypeInfo& type) {
    // Screens destroyed with their scene are dropped here, so a later request for the type goes on
    // to the other sources and registers a new object.
    std::erase_if(_createdScreenList, [](const ScreenRef& s) { return s.Get() == nullptr; });
    for (const ScreenRef& s : _createdScreenList)
        if (s.IsOfType(type.type)) return s.Get();
    return nullptr;
}

AbstractScreen* ScreenLocator::LoadedOfType(const engine::TypeInfo& type) {
    for (AbstractScreen* screen : engine::FindObjectsOfTypeAll<AbstractScreen>())
        if (IsExactly(*screen, type)) return screen;
    return nullptr;
}

AbstractScreen* ScreenLocator::TemplateOfType(const engine::TypeInfo& type) const {
    auto* resources = engine::Runtime::Current().FindService<engine::Resources>();
    if (!resources) return nullptr;
    for (const std::string& path : resources->ListFolder(_resourcesPath))
        if (engine::Node* root = resources->LoadTemplate(path))
            for (AbstractScreen* screen : root->GetComponents<AbstractScreen>())
                if (IsExactly(*screen, type)) return screen;
    return nullptr;
}

IScreen* ScreenLocator::FindInLoadedObjects(const engine::TypeInfo& type) {
    AbstractScreen* screen = LoadedOfType(type);
    return screen ? UsableScreen(screen) : nullptr;
}

IScreen* ScreenLocator::FindInResources(const engine::TypeInfo& type) {
    AbstractScreen* screen = TemplateOfType(type);
    return screen ? UsableScreen(screen) : nullptr;
}

bool ScreenLocator::Holds(const engine::TypeInfo& type) {
    // Short-circuits: templates are loaded only when neither the list nor the loaded objects have
    // the type.
    return TryFindScreenInCreated(type) || LoadedOfType(type) || TemplateOfType(type);
}

bool ScreenLocator::HasScreenInList(IScreen* screen) const {
    // The first test keeps a null argument from matching a reference whose object is gone.
    for (const ScreenRef& s : _createdScreenList)
        if (s.Get() && s.Get() == screen) return true;
    return false;
}

void ScreenLocator::AddScreenToCreated(IScreen* screen) {
    // A screen that is already listed stops here, before a second Init.
    if (!screen || HasScreenInList(screen)) return;
    screen->Init();
    _createdScreenList.emplace_back(screen);
}

}  // namespace Korvalde::UI
