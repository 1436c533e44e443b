#pragma once

#include "engine/core/TypeRegistry.h"
#include "game/interface/IScreen.h"
#include "game/interface/ScreenRef.h"

#include <string>
#include <vector>

namespace Korvalde::UI {

class AbstractScreen;

// Finds the one screen of an exact type and registers it, which initialises it. Sources in order: the registered
// screens, the loaded objects (scene objects, inactive ones and templates included), then the templates of the
// screens' resource folder; a template is copied into the active scene and the copy is used.
class ScreenLocator {
public:
    explicit ScreenLocator(std::string resourcesPath = "Screens") : _resourcesPath(std::move(resourcesPath)) {}

    // The screen, registered; none (after an error line) when no source holds one.
    IScreen* FindScreenOfType(const engine::TypeInfo& type);
    template <class T>
    T* FindScreenOfType() {
        return dynamic_cast<T*>(FindScreenOfType(engine::TypeRegistry::Get<T>()));
    }

    // Whether a source holds a screen of the type, without registering or copying it (and without an error line).
    bool Holds(const engine::TypeInfo& type);

    bool HasScreenInList(IScreen* screen) const;
    // Initialises and appends the screen, unless it is registered already.
    void AddScreenToCreated(IScreen* screen);
    IScreen* TryFindScreenInCreated(const engine::TypeInfo& type);
    void ResetCreated() { _createdScreenList.clear(); }

private:
    IScreen* FindInLoadedObjects(const engine::TypeInfo& type);
    IScreen* FindInResources(const engine::TypeInfo& type);
    static AbstractScreen* LoadedOfType(const engine::TypeInfo& type);
    AbstractScreen* TemplateOfType(const engine::TypeInfo& type) const;

    std::string _resourcesPath;
    std::vector<ScreenRef> _createdScreenList;
};

}  // namespace Korvalde::UI
