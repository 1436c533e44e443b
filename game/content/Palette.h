#pragma once

#include "engine/core/Math.h"

// The colours the interface templates share, by the role they play; a colour only one template uses stays with it.
namespace Korvalde::Content::Palette {

// Backgrounds.
constexpr engine::Color Screen{0.13f, 0.16f, 0.20f, 1.0f};   // a whole hangar screen
constexpr engine::Color Window{0.11f, 0.14f, 0.17f, 0.94f};  // a hangar window or shop over the scene
constexpr engine::Color BattleWindow{0.08f, 0.1f, 0.12f, 0.94f};
constexpr engine::Color RowTint{1.0f, 1.0f, 1.0f, 0.08f};  // a light band under a row of a list
constexpr engine::Color Shade{0.0f, 0.0f, 0.0f, 0.6f};     // dims what lies behind a window
constexpr engine::Color Lock{0.0f, 0.0f, 0.0f, 0.75f};     // covers what cannot be chosen yet

// Buttons and marks.
constexpr engine::Color Green{0.25f, 0.7f, 0.3f, 1.0f};     // go, done, a bonus
constexpr engine::Color Confirm{0.25f, 0.62f, 0.3f, 1.0f};  // accept, equip
constexpr engine::Color Blue{0.2f, 0.5f, 0.9f, 1.0f};       // an ordinary action, a tab
constexpr engine::Color Close{0.62f, 0.22f, 0.2f, 1.0f};    // close, back
constexpr engine::Color Red{0.9f, 0.25f, 0.2f, 1.0f};       // a loss, a badge that wants attention

// What the player owns.
constexpr engine::Color Silver{0.78f, 0.8f, 0.84f, 1.0f};
constexpr engine::Color Crystal{0.35f, 0.85f, 1.0f, 1.0f};
constexpr engine::Color Gold{1.0f, 0.82f, 0.2f, 1.0f};  // gold, premium time
constexpr engine::Color Experience{0.45f, 0.9f, 0.35f, 1.0f};
constexpr engine::Color Fuel{1.0f, 0.6f, 0.1f, 1.0f};

}  // namespace Korvalde::Content::Palette
