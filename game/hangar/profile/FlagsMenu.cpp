/*
 * Scrolls a long flag list with a few rows used as a ring. Show measures the row pitch, finds the
 * profile's region and places consecutive flags around it; ContentMove then carries rows from one
 * end to the other as the content scrolls. topRow and bottomRow are positions in Elements, while
 * the flag index is kept by each row, so the ring turns without reordering Elements.
 */
#include "game/hangar/profile/FlagsMenu.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/core/player/StaticData.h"
#include "game/hangar/profile/FlagsMenuElement.h"
#include "game/hangar/profile/PlayerNameWindow.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(FlagsMenu)

FlagsMenu::FlagsMenu(const FlagsMenu&) = default;

float FlagsMenu::StartPosition(size_t current, size_t count, float pitch, float centre) {
    // Near the end the content's bottom meets the view's bottom. With 20 flags, pitch 50 and
    // centre 150, flag 18 gives 1000 - 300 = 700, flag 10 gives 500 - 150 = 350 and flag 1 gives
    // 0. Adding 3 to current avoids count - 3, which would wrap for short lists.
    if (current + 3 > count) return pitch * static_cast<float>(count) - 2.0f * centre;
    if (current > 2) return static_cast<float>(current) * pitch - centre;
    return 0.0f;
}

int32_t FlagsMenu::TopFlagIndex() const {
    const FlagsMenuElement* row = _state->topRow < Elements.size() ? Elements[_state->topRow].Get() : nullptr;
    return row ? row->FlagIndex : 0;
}

int32_t FlagsMenu::BottomFlagIndex() const {
    const FlagsMenuElement* row = _state->bottomRow < Elements.size() ? Elements[_state->bottomRow].Get() : nullptr;
    return row ? row->FlagIndex : 0;
}

float FlagsMenu::ContentY() const {
    return ContentField ? ContentField->AnchoredPosition().y : 0.0f;
}

void FlagsMenu::PlaceRow(size_t row, size_t flagIndex) {
    FlagsMenuElement* element = Elements[row].Get();
    if (!element) return;
    const State& state = *_state;
    element->Show(state.flags[flagIndex], static_cast<int32_t>(flagIndex), -static_cast<float>(flagIndex) * state.pitch,
                  flagIndex == state.current ? SelectedColor : NormalColor);
}

void FlagsMenu::Show(PlayerNameWindow* window) {
    FlagsMenuElement::menu.Reset(this);
    State& state = *_state;
    state.window.Reset(window);
    state.flags = CountryFlagsList::GetAllFlags();
    const size_t count = state.flags.size();
    const size_t rows = Elements.size();

    auto* firstRect =
        rows > 0 && Elements[0] ? Elements[0]->GetNode()->GetComponent<engine::ui::RectTransform>() : nullptr;
    state.pitch = (firstRect ? firstRect->Size().y : 0.0f) + 2.0f;
    auto* ownRect = GetNode()->GetComponent<engine::ui::RectTransform>();
    state.centre = (ownRect ? ownRect->Size().y : 0.0f) / 2.0f;
    state.current = 0;
    // An unknown region leaves the first flag current; among equal names the last one wins.
    for (size_t i = 0; i < count; ++i)
        if (state.flags[i].Name == StaticData::PlayerParams.Region) state.current = i;

    state.lastPosition = StartPosition(state.current, count, state.pitch, state.centre);
    if (ContentField) {
        ContentField->SetSizeDelta({ContentField->SizeDelta().x, state.pitch * static_cast<float>(count)});
        ContentField->SetAnchoredPosition({ContentField->AnchoredPosition().x, state.lastPosition});
    }

    // With fewer flags than rows the list starts at the first flag and the spare rows stay off.
    const auto half = static_cast<ptrdiff_t>(rows / 2);
    const ptrdiff_t last = static_cast<ptrdiff_t>(count) - static_cast<ptrdiff_t>(rows);
    // Signed arithmetic lets the start go below zero before it is clamped. With 20 flags and 8
    // rows, flag 10 starts at 6, flag 18 at 12 and flag 1 at 0.
    const auto first =
        static_cast<size_t>(std::max<ptrdiff_t>(0, std::min(static_cast<ptrdiff_t>(state.current) - half, last)));
    for (size_t i = 0; i < rows; ++i) {
        if (!Elements[i]) continue;
        const bool used = first + i < count;
        Elements[i]->GetNode()->SetActive(used);
        if (used) PlaceRow(i, first + i);
    }
    state.topRow = 0;
    // With 3 flags and 8 rows this is row 2, holding the last flag, so ContentMove has nothing to
    // recycle. With no flags it wraps, but ContentMove returns before using it.
    state.bottomRow = rows == 0 ? 0 : std::min(rows, count - first) - 1;
    ElementAnimator::Show();
}

void FlagsMenu::ContentMove(engine::Vector2 /*value*/) {
    State& state = *_state;
    const size_t rows = Elements.size();
    const auto count = static_cast<int32_t>(state.flags.size());
    if (rows == 0 || count == 0) return;
    const float y = ContentY();
    if (y < state.lastPosition) {
        while (TopFlagIndex() >= 1 && y < state.pitch * static_cast<float>(TopFlagIndex())) {
            const size_t row = state.bottomRow;
            // The new index is read from the old top row, so topRow may change only afterwards.
            PlaceRow(row, static_cast<size_t>(TopFlagIndex() - 1));
            state.topRow = row;
            state.bottomRow = (row + rows - 1) % rows;
        }
    } else {
        // A row moves down once it is wholly above the view: at pitch 50 with top flag 4, y = 260
        // exceeds 250 and moves it. The loop repeats to catch up after a large jump.
        while (BottomFlagIndex() < count - 1 && y > state.pitch * static_cast<float>(TopFlagIndex() + 1)) {
            const size_t row = state.topRow;
            PlaceRow(row, static_cast<size_t>(BottomFlagIndex() + 1));
            state.bottomRow = row;
            state.topRow = (row + 1) % rows;
        }
    }
    state.lastPosition = y;
}

void FlagsMenu::Choose(int32_t flagIndex) {
    State& state = *_state;
    if (flagIndex < 0 || static_cast<size_t>(flagIndex) >= state.flags.size()) return;
    StaticData::PlayerParams.Region = state.flags[static_cast<size_t>(flagIndex)].Name;
    ElementAnimator::Hide();
    // Row colours otherwise come from state.current, which is set in Show, so the chosen row is
    // tinted directly.
    for (const auto& row : Elements)
        if (row && row->FlagIndex == flagIndex) row->SetColor(SelectedColor);
    if (state.window) state.window->RefreshFlag();
}
