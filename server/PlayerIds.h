#pragma once

#include <string>
#include <string_view>

namespace tbserver {

// Player ids and the handles that stand for other players in replies.
class PlayerIds {
public:
    // "w" and 32 hexadecimal digits: 128 bits from the system's generator. The id is the player's credential.
    static std::string NewId();

    // What a viewer sees in place of another player's id: "w" and 32 hexadecimal digits of a one-way hash of the
    // pair, so it names the player to that viewer alone and never leads back to the id. `scope` is the viewer's
    // id, or a clan for the member lists that are asked for without one.
    static std::string Handle(std::string_view scope, std::string_view player);
};

}  // namespace tbserver
