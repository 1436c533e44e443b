#pragma once

#include <cstdint>
#include <string>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class NameTextField;

// What the own profile screen and another player's profile popup both show, and how: flag, name, rank, level and
// experience bar, battle statistics and tank. Either may lack any element.
class PlayerProfileView {
public:
    struct Elements {
        engine::ui::Image* flag = nullptr;
        NameTextField* name = nullptr;
        engine::ui::Image* rankIcon = nullptr;
        engine::ui::Text* rankName = nullptr;
        engine::ui::Image* tankIcon = nullptr;
        engine::ui::Text* tankName = nullptr;
        engine::ui::Text* levelText = nullptr;
        engine::ui::Text* expText = nullptr;
        engine::ui::Text* expLeft = nullptr;
        engine::ui::Image* expFill = nullptr;
        engine::ui::Text* fights = nullptr;
        engine::ui::Text* deaths = nullptr;
        engine::ui::Text* kills = nullptr;
        engine::ui::Text* wins = nullptr;
        engine::ui::Text* accus = nullptr;
        engine::ui::Text* effecs = nullptr;
    };
    struct Values {
        std::string region;
        std::string name;
        int32_t level = 1;
        // Experience within the level, and the experience the level's bar holds.
        int32_t exp = 0;
        int32_t need = 0;
        float fights = 0, deaths = 0, kills = 0, wins = 0;
        // Hits per shot; 0 when nothing was fired.
        float accuracy = 0;
        int32_t tankId = 0;
    };

    static void Draw(const Elements& elements, const Values& values);
    // Kills per death with one decimal, "0.0" without deaths.
    static std::string Efficiency(float kills, float deaths);
};
