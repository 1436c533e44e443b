#pragma once

#include "server/FunctionTable.h"

#include <optional>
#include <string>

namespace tbserver {

// Clans: the player's clan, the clan top, member lists, and joining, leaving, founding and expelling. The rules
// are the server's: at most 50 members, unique names, only the owner expels, and the owner leaving disbands.
// Owners and members appear as handles, except the viewer's own id where the game compares it.
class ClanFunctions {
public:
    static void Register(FunctionTable& table);

    // The number in a wire clan id ("clan12"), or none.
    static std::optional<int64_t> ClanNumber(const std::string& clanId);
};

}  // namespace tbserver
