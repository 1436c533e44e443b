#pragma once

#include "engine/core/Math.h"

class ClanRow;

namespace engine {
class Node;
class Resources;
}  // namespace engine

namespace Korvalde::Content {

// The hangar's clan screen and the popup that founds a clan.
void RegisterClanTemplates(engine::Resources& resources);

// One hidden clan row under `parent`; the leaderboard's clans tab lists clans in the same rows.
ClanRow* BuildClanRow(engine::Node* parent, engine::Vector2 size);

}  // namespace Korvalde::Content
