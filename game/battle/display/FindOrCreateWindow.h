#pragma once

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"

#include <string>

// A battle window on first use: the live instance, else one found in the scene, else one made from its template.
// The made object's window sets `instance` itself when it wakes.
template <class T>
T* FindOrCreateWindow(engine::Ref<T>& instance, const char* templateName, const char* owner) {
    if (T* window = instance.Get()) return window;
    if (T* found = engine::FindObjectOfType<T>(true)) {
        instance.Reset(found);
        return found;
    }
    engine::Node* copy = engine::Resources::Get().Instantiate(templateName);
    T* created = copy ? copy->GetComponentInChildren<T>(true) : nullptr;
    if (!created) engine::Log::Error(std::string(owner) + ": no window template \"" + templateName + "\"");
    return created;
}
