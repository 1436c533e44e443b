#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/data/Resources.h"

#include <memory>
#include <string>

class TextFieldSize;
class Timer;
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// One row of the kill feed: the target's name, an icon and the sender's name, hidden again after a delay of real
// time. Each part shows only when it has something to show.
class BattleLogField : public engine::Component {
public:
    BattleLogField() = default;
    BattleLogField(const BattleLogField&) = default;

    // ---- set in the template ----
    engine::Ref<TextFieldSize> RightText;
    engine::Ref<engine::ui::Image> Icon;
    engine::Ref<engine::ui::Text> LeftText;

    // The row becomes the newest (last) of its siblings.
    void Show(const std::string& rightText, std::shared_ptr<const engine::Sprite> icon, const std::string& leftText,
              float hideDelay);
    void Hide();

    void OnDestroy() override;

private:
    void StopHideTimer();

    engine::RunTimeState<std::shared_ptr<Timer>> hideTimer;
};
