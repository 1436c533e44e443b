#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/core/common/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
namespace ui {
class Text;
class Toggle;
class ToggleGroup;
}  // namespace ui
}  // namespace engine

// A drop-down list built from toggles: the main label shows the chosen item, opening the list shows one toggle per
// item, and choosing one reports its index.
class DropDown : public engine::Component {
public:
    DropDown() = default;
    // A copy has the settings; it finds its own toggles when it wakes.
    DropDown(const DropDown&);

    Event<int32_t> OnItemSelect;
    Event<DropDown*> OnScrollOpen;
    // Raised when DropDown::Show closes the list.
    Event<DropDown*> OnScrollClose;
    bool HideOnSelect = true;
    bool ShowScrollBar = false;
    engine::Ref<engine::ui::Text> MainText;
    // The opening list; it carries the toggle group, the toggles are under it.
    engine::Ref<engine::Node> Scroll;

    void Init();
    // Fills the toggles with the items (toggles beyond them switched off), marks `current` and closes the list.
    void SetItems(const std::vector<std::string>& items, int32_t current);
    // Opens the list when closed, closes it when open.
    void Show();
    // Closes the list and puts it back under the drop-down; raises nothing.
    void Hide();
    void SelectItem(int32_t index);

    void Awake() override { Init(); }

private:
    // What Init found under the list.
    struct Found {
        engine::Ref<engine::ui::ToggleGroup> toggleGroup;
        std::vector<engine::Ref<engine::ui::Toggle>> toggles;
        std::vector<engine::Ref<engine::ui::Text>> togglesText;
        bool initialized = false;
    };
    engine::RunTimeState<Found> _found;
};
