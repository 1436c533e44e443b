#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <functional>

struct Weapon;
namespace engine {
class Node;
namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// The binoculars overlay: a frame that rides at reduced size on the special gun's aim cursor and, while the camera
// is zoomed, grows to full size at its base position with the tank's health, the special gun's reload and a darkened
// zoom frame.
class BinocularsPanel : public engine::Component {
public:
    BinocularsPanel() = default;
    BinocularsPanel(const BinocularsPanel&) = default;

    // ---- set in the template ----
    engine::Ref<engine::ui::Image> healthFill;
    engine::Ref<engine::ui::Image> reloadFill;
    engine::Ref<engine::ui::Image> reloadIcon;
    engine::Ref<engine::ui::Text> healthCount;
    engine::Ref<engine::ui::CanvasGroup> healthInfo;
    engine::Ref<engine::ui::CanvasGroup> reloadInfo;
    engine::Ref<engine::ui::CanvasGroup> mainCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> zoomShadow;
    engine::Ref<engine::Node> movablePanel;
    // The scale of the moving part while not zoomed.
    float zoomSize = 0.5f;

    // `weapon` (the special gun) gives the reload icon; without one the icon is hidden. `cursorTransform` is that
    // gun's aim cursor; without one the overlay stays at its base position.
    void Init(std::function<float()> health, std::function<float()> reload, const Weapon* weapon,
              engine::Node* cursorTransform);
    void Show(bool zoom);
    void Refresh();
    void ResetPosition();
    // Fades the whole overlay out on real time; the next Show fades it in again.
    void ForceHide();

    bool zoomActive() const { return *_zoomActive; }
    const engine::Vector3& basePosition() const { return *_basePosition; }

private:
    void Update() override;

    engine::RunTimeState<std::function<float()>> health;
    engine::RunTimeState<std::function<float()>> reload;
    engine::RunTimeState<bool> _zoomActive;
    engine::RunTimeState<engine::Vector3> _basePosition;
    engine::RunTimeState<bool> _baseTaken;
    engine::RunTimeState<engine::Ref<engine::Node>> cursorTransform;
    engine::RunTimeState<engine::Sequence> zoomSequence;
    engine::RunTimeState<engine::Sequence> showSequence;
};
