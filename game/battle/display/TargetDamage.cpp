/*
 * Hands each damage number to the next child element through a static Show. Init has to run first,
 * as it publishes the current instance and gathers the direct children that carry an element.
 */
#include "game/battle/display/TargetDamage.h"

#include "engine/core/Node.h"

#include <vector>

ENGINE_REGISTER_COMPONENT(TargetDamage)

void TargetDamage::Init() {
    _instance.Reset(this);
    std::vector<engine::Ref<TargetDamageElement>> elements;
    for (engine::Node* child : GetNode()->Children())
        if (auto* element = child->GetComponent<TargetDamageElement>()) {
            element->Init();
            elements.emplace_back(element);
        }
    *_elementsIterator = ListIterator<engine::Ref<TargetDamageElement>>(std::move(elements));
}

void TargetDamage::Show(const std::string& text, const engine::Vector3& position, float scaleKoef) {
    TargetDamage* self = _instance.Get();
    if (!self) return;
    if (TargetDamageElement* element = self->_elementsIterator->next().Get()) element->Show(text, position, scaleKoef);
}

void TargetDamage::OnDestroy() {
    // Clears the pointer only if it still names this object, so a replaced display cannot
    // unregister its successor.
    if (_instance.Get() == this) _instance.Reset();
}
