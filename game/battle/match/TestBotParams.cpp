/*
 * Formats one tuning bot as a single line of text for reading.
 */
#include "game/battle/match/TestBotParams.h"

#include "engine/text/NumberFormat.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"

std::string TestBotParams::ToString() const {
    using engine::text::FormatNumber;
    const MapActiveObject* tank = TankObject.Get();
    // Both the tank and its PlayerParams may be missing; the name is then empty and the line
    // starts "name: , diff: ".
    const std::string name = tank && tank->PlayerParams ? tank->PlayerParams->Name : std::string();
    return "name: " + name + ", diff: " + FormatNumber(Diffculty) + ", str: " + FormatNumber(Strenght) +
           ", min: " + FormatNumber(BotStrenghtParams.Min) + ", max: " + FormatNumber(BotStrenghtParams.Max) +
           ", addit: " + FormatNumber(BotStrenghtParams.AdditionValue);
}
