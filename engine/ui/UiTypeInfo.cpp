#include "engine/ui/UiTypeInfo.h"

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace engine::ui {

const UiTypeInfo& UiTypeInfo::Of(const Component& component) {
    // Facts about types, the same for every runtime; filled on the main thread as types show up. A small
    // direct-mapped table in front of the map answers the few types of a widget tree in a couple of instructions.
    struct Slot {
        const TypeInfo* type = nullptr;
        const UiTypeInfo* info = nullptr;
    };
    static std::unordered_map<const TypeInfo*, UiTypeInfo> known;
    static std::array<Slot, 64> recent;
    const TypeInfo* type = &component.Type();
    Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recent.size()];
    if (slot.type == type) return *slot.info;
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, Examine(component)).first;
    slot = {type, &it->second};
    return it->second;
}

UiTypeInfo UiTypeInfo::Examine(const Component& component) {
    UiTypeInfo info;
    info.isGraphic = dynamic_cast<const Graphic*>(&component) != nullptr;
    info.isCanvas = dynamic_cast<const Canvas*>(&component) != nullptr;
    info.isCanvasGroup = dynamic_cast<const CanvasGroup*>(&component) != nullptr;
    info.isLayoutGroup = dynamic_cast<const LayoutGroup*>(&component) != nullptr;
    info.isRectMask = dynamic_cast<const RectMask*>(&component) != nullptr;
    if (auto* element = dynamic_cast<const ILayoutElement*>(&component)) {
        info.isLayoutElement = true;
        info.layoutElementOffset = reinterpret_cast<const char*>(element) - reinterpret_cast<const char*>(&component);
    }
    return info;
}

const ILayoutElement* UiTypeInfo::AsLayoutElement(const Component& component) {
    const UiTypeInfo& info = Of(component);
    if (!info.isLayoutElement) return nullptr;
    return reinterpret_cast<const ILayoutElement*>(reinterpret_cast<const char*>(&component) +
                                                   info.layoutElementOffset);
}

}  // namespace engine::ui
