#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"
#include "game/core/tables/TankStat.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class TankParamsManager;

// One stat bar: the current value in green, the compared value in orange behind it, and the difference as text.
// Values are fractions of the stat's scale, drawn as thousandths so that more is better on every bar.
class TechnoTankParamElem : public engine::Component {
public:
    engine::Ref<engine::ui::Image> FillGreen;
    engine::Ref<engine::ui::Image> FillOrange;
    engine::Color FillPositive{0.3f, 0.85f, 0.3f, 1.0f};
    engine::Color FillNegative{0.95f, 0.45f, 0.1f, 1.0f};
    engine::Ref<engine::ui::Text> Name;
    engine::Ref<engine::ui::Text> Value;
    engine::Ref<engine::ui::Text> DeltaValue;
    engine::Ref<engine::ui::Image> Icon;
    engine::Color PositiveDeltaColor{0.3f, 0.9f, 0.3f, 1.0f};
    engine::Color NegativeDeltaColor{0.95f, 0.3f, 0.2f, 1.0f};

    // `name` is a localisation key; `value` and `newValue` are fractions of the stat's scale.
    void Show(const std::string& name, float value, float newValue, std::shared_ptr<const engine::Sprite> icon);
    void Hide();

    // A stat as a bar fraction: the value over the stat's scale, reversed for the reload time (less is better).
    static float BarValue(TankStat::StatType type, float stat);
    // The difference of two bar fractions as shown, in thousandths truncated towards zero.
    static int32_t Delta(float value, float newValue);

    // The bars among the children of `parent`, in child order.
    static std::vector<engine::Ref<TechnoTankParamElem>> FindIn(engine::Node* parent);
    // Bar i compares stat kind i of the two sets; bars beyond the stat kinds are hidden.
    static void ShowComparison(const std::vector<engine::Ref<TechnoTankParamElem>>& bars,
                               const TankParamsManager& current, const TankParamsManager& compared);
};
