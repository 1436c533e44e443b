/*
 * Fills a fixed set of toggles with item texts and reports the one picked. Init collects the
 * toggles under Scroll once, and their order there gives the item indexes; SetItems calls it, then
 * fills and wires the rows. A toggle turning on leads to SelectItem, which updates the main text,
 * raises OnItemSelect and, with HideOnSelect, calls Show, which opens or closes the list depending
 * on its current state.
 */
#include "game/interface/DropDown.h"

#include "engine/core/Node.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

ENGINE_REGISTER_COMPONENT(DropDown)

DropDown::DropDown(const DropDown&) = default;

void DropDown::Init() {
    if (_found->initialized || !Scroll) return;
    // Fresh events discard earlier subscriptions, so listeners have to be added after the first
    // successful Init.
    OnItemSelect = Event<int32_t>();
    OnScrollOpen = Event<DropDown*>();
    OnScrollClose = Event<DropDown*>();
    engine::ui::ToggleGroup* group = Scroll->GetComponent<engine::ui::ToggleGroup>();
    _found->toggleGroup.Reset(group);
    if (group) group->SetAllowSwitchOff(false);
    _found->toggles.clear();
    _found->togglesText.clear();
    for (engine::ui::Toggle* toggle : Scroll->GetComponentsInChildren<engine::ui::Toggle>(true)) {
        toggle->SetIsOn(false);
        if (group) {
            group->RegisterToggle(*toggle);
            toggle->SetGroup(group);
        }
        _found->toggles.emplace_back(toggle);
        // Added even when the toggle has no text, to keep both lists on the same index.
        _found->togglesText.emplace_back(toggle->GetNode()->GetComponentInChildren<engine::ui::Text>(true));
    }
    if (auto* bar = GetNode()->GetComponentInChildren<engine::ui::Scrollbar>(true)) {
        if (auto* view = GetNode()->GetComponentInChildren<engine::ui::ScrollRect>(true)) {
            view->SetHorizontalScrollbar(nullptr);
            view->SetVerticalScrollbar(nullptr);
        }
        bar->GetNode()->SetActive(ShowScrollBar);
    }
    _found->initialized = true;
}

void DropDown::SetItems(const std::vector<std::string>& items, int32_t current) {
    Init();
    for (size_t i = 0; i < _found->toggles.size(); ++i) {
        engine::ui::Toggle* toggle = _found->toggles[i].Get();
        if (!toggle) continue;
        // Rows are never created: five toggles with three items hide rows 3 and 4, while three
        // toggles with five items leave the last two items out.
        if (i >= items.size()) {
            toggle->GetNode()->SetActive(false);
            continue;
        }
        if (engine::ui::Text* text = _found->togglesText[i].Get()) text->SetText(items[i]);
        // The listeners go first, so that marking the current item reports no selection, also on a later fill.
        toggle->onValueChanged.RemoveAllListeners();
        const int32_t index = static_cast<int32_t>(i);
        if (index == current) {
            toggle->Select();
            if (MainText) MainText->SetText(items[i]);
            toggle->SetIsOn(true);
        }
        toggle->GetNode()->SetActive(true);
        // The open list hangs outside the drop-down, so its toggles may outlive it.
        toggle->onValueChanged.AddListener([self = engine::Ref<DropDown>(this), index](bool on) {
            if (on && self) self->SelectItem(index);
        });
    }
    if (Scroll) Scroll->SetActive(false);
}

void DropDown::SelectItem(int32_t index) {
    // A negative index becomes a huge unsigned value and fails the bounds test, so the text stays,
    // though OnItemSelect still gets the index.
    const auto i = static_cast<size_t>(index);
    if (MainText && i < _found->togglesText.size() && _found->togglesText[i])
        MainText->SetText(_found->togglesText[i]->GetText());
    OnItemSelect.Invoke(index);
    // The list is open when the user picks a row, so this call closes it and raises OnScrollClose.
    if (HideOnSelect) Show();
}

void DropDown::Show() {
    if (!Scroll) return;
    const bool open = !Scroll->ActiveSelf();
    Scroll->SetActive(open);
    if (open) {
        // Under the drop-down's grandparent the list draws over the drop-down's neighbours.
        engine::Node* parent = GetNode()->Parent();
        Scroll->SetParent(parent ? parent->Parent() : nullptr, true);
        OnScrollOpen.Invoke(this);
    } else {
        Scroll->SetParent(GetNode(), true);
        OnScrollClose.Invoke(this);
    }
}

// Unlike Show, this raises no event and leaves a closed list closed.
void DropDown::Hide() {
    if (!Scroll) return;
    Scroll->SetActive(false);
    Scroll->SetParent(GetNode(), true);
}
