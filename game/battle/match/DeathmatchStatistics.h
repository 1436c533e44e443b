#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

class GameController;
class MapActiveObject;

// The match scoreboard (static) and its window (the component): score, damage, kills and deaths of every
// participant, the winner, and the window's five situations.
class DeathmatchStatistics : public engine::Component {
public:
    enum class StatParamType : int32_t { Score = 0, Damage = 1, Kill = 2, Death = 3 };
    enum class ShowTypeEnum : int32_t { None = 0, Result = 1, Restore = 2, Info = 3, Connect = 4 };

    static void Init(const std::vector<MapActiveObject*>& participants, GameController* gameController);
    static void AddValue(MapActiveObject* target, StatParamType paramType, float value);
    static float GetValue(MapActiveObject* target, StatParamType paramType);
    static float GetScoreToSecond();

    static void ShowResult();
    static void ShowRestore();
    static void ShowInfo();
    static void ShowConnect();
    static void HideStatic();
    static void SetTimerText(float time);
};
