#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <vector>

class AutoTargetController;
class MapActiveObject;
class TankCameraControll;
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace FightUI {

class FightUI;

// The locked-target cursor over the aim assistant's current target. The display never initialises it, so in a
// battle it stays hidden; once initialised it follows the target as the brackets do.
class AutotargetSupportLocked : public engine::Component {
public:
    static constexpr float MAXSIZE = 1.0f;
    static constexpr float MINSIZE = 0.4f;
    static constexpr float MAXDISTANCE = 1000.0f;

    AutotargetSupportLocked() = default;
    AutotargetSupportLocked(const AutotargetSupportLocked&) = default;

    // ---- set in the template ----
    std::vector<engine::Ref<engine::ui::Image>> Cursors;
    float CursorMoveDistance = 30.0f;
    float CursorShowTime = 1.0f;

    void Init(::AutoTargetController* autoTargetController, FightUI* fightUi, TankCameraControll* cameraControll);
    void Show();
    void Hide();

    bool Shown() const { return *_show; }

private:
    void LateUpdate() override;

    engine::Color _showColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _hideColor{1.0f, 1.0f, 1.0f, 0.0f};
    engine::RunTimeState<engine::Ref<::AutoTargetController>> _autoTargetController;
    engine::RunTimeState<engine::Ref<TankCameraControll>> _cameraControll;
    engine::RunTimeState<engine::Sequence> _showSequence;
    engine::RunTimeState<bool> _show;
    engine::RunTimeState<engine::Ref<MapActiveObject>> _currentTarget;
    engine::RunTimeState<engine::Ref<engine::ui::RectTransform>> _myTransform;
    engine::RunTimeState<engine::Ref<FightUI>> _fightUi;
    engine::RunTimeState<bool> _initialized;
    // Where each corner piece rests, taken at Init.
    engine::RunTimeState<std::vector<engine::Vector2>> _restPositions;
};

}  // namespace FightUI
