/*
 * Moves, scales or fades an element between a shown state and a waiting state, each worked out
 * once by DetectIfScreenOnCanvas. Show and Hide pick a target value and pass it to StartMotion,
 * which runs an ElementMotion routine that reads and writes the property through this object. When
 * the motion ends, InstantShow or InstantHide fixes the exact end state, and after that the
 * callbacks run. Both directions share _active and the two routine handles, which decide whether a
 * motion still running is stopped or its end ignored. The entry points for showing and hiding
 * prepare the element themselves, so Init may come late.
 */
#include "game/interface/ElementAnimator.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/ElementMotion.h"

#include <utility>

ENGINE_REGISTER_COMPONENT(ElementAnimator)

ElementAnimator::ElementAnimator(const ElementAnimator&) = default;

namespace {

engine::Vector2 MainCameraPixelSize() {
    if (const engine::Camera* camera = engine::Camera::Main())
        return {static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

// None falls under Position here, but Show and Hide both test for None before they start a motion.
ElementMotion::Property PropertyOf(ElementAnimator::HideSideType kind) {
    switch (kind) {
        case ElementAnimator::HideSideType::Scale:
            return ElementMotion::Property::Scale;
        case ElementAnimator::HideSideType::Alpha:
            return ElementMotion::Property::Alpha;
        default:
            return ElementMotion::Property::Position;
    }
}

}  // namespace

bool ElementAnimator::IsMoveType(HideSideType type) {
    return type == HideSideType::MoveTop || type == HideSideType::MoveBottom || type == HideSideType::MoveLeft ||
           type == HideSideType::MoveRight;
}

// MoveTop with MoveLeft gives false, because both write the position; Scale with Alpha, or MoveTop
// with Alpha, gives true.
bool ElementAnimator::KindsDiffer() const {
    return ShowType != HideType && !(IsMoveType(ShowType) && IsMoveType(HideType));
}

void ElementAnimator::Init(bool showNextAfterAnim) {
    _showNextAfterAnimation = showNextAfterAnim;
    DetectIfScreenOnCanvas();
}

// ---- preparation ----

void ElementAnimator::DetectIfScreenOnCanvas() {
    if (_initialized) return;
    engine::Node* node = GetNode();
    node->SetActive(true);
    engine::Node* moving = node;
    if (node->GetComponent<engine::ui::Canvas>()) {
        // The list is taken before MovingObject is created, so the new node is not in it and is
        // not made its own child.
        const std::vector<engine::Node*> children = node->Children();
        auto* rect = engine::ui::RectTransform::Create("MovingObject", node);
        // Anchors at opposite corners with a zero size delta make the rectangle fill its parent,
        // so the moved children keep the same area to lay out in.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
        moving = rect->GetNode();
        moving->SetLocalScale(engine::Vec3::One);
        for (engine::Node* child : children)
            child->SetParent(moving, false);
        engine::ui::Canvas::ForceUpdateCanvases();
    }
    _screenMovingTransfrom.Reset(moving);
    _screenMovingRectTransfrom.Reset(engine::ui::RectTransform::Find(*moving));
    // This has to come before the SidePosition calls, which start from _showPosition and change
    // one coordinate at most. Kinds that do not slide thus wait at the shown position.
    _showPosition = _hidePosition = _startPosition = GetPosition();
    _showSize = moving->LocalScale();

    const auto* scaler = moving->GetComponentInParent<engine::ui::CanvasScaler>(true);
    const engine::ui::RectTransform* canvasRect =
        scaler ? engine::ui::RectTransform::Find(*scaler->GetNode()) : nullptr;
    _hidePosition = SidePosition(HideType, canvasRect);
    _startPosition = SidePosition(ShowType, canvasRect);
    _initialized = true;
}

// Gives the place just outside the screen on the side of a slide. With a canvas 1920 high and an
// element as high, MoveTop gives y = 3840 and MoveBottom y = -1920. Without a canvas scaler or a
// rectangle it goes by pixels: a camera 1000 pixels high gives 1200 and -1200.
engine::Vector3 ElementAnimator::SidePosition(HideSideType kind, const engine::ui::RectTransform* canvasRect) {
    engine::Vector3 p = _showPosition;
    const engine::ui::RectTransform* rect = _screenMovingRectTransfrom.Get();
    const bool measured = canvasRect && rect;
    const engine::Vector2 pixels = measured ? engine::Vector2(0, 0) : MainCameraPixelSize();
    switch (kind) {
        case HideSideType::MoveTop:
            p.y = measured ? canvasRect->SizeDelta().y + rect->GetRect().height : pixels.y * 1.2f;
            break;
        case HideSideType::MoveBottom:
            p.y = measured ? -rect->GetRect().height : -(pixels.y * 1.2f);
            break;
        case HideSideType::MoveLeft:
            p.x = measured ? -rect->GetRect().width : -(pixels.x * 1.2f);
            break;
        case HideSideType::MoveRight:
            p.x = measured ? canvasRect->SizeDelta().x + rect->GetRect().width : pixels.x * 1.2f;
            break;
        case HideSideType::Alpha: {
            // For a fade the call also has a lasting effect: it finds or adds the group on the
            // element's own node and records its present alpha as the shown one. An element whose
            // alpha is 0.8 when prepared therefore fades in to 0.8, not to 1.
            engine::ui::CanvasGroup* group = GetNode()->GetComponent<engine::ui::CanvasGroup>();
            if (!group) group = GetNode()->AddComponent<engine::ui::CanvasGroup>();
            _canvasGroup.Reset(group);
            _startAlpha = group->Alpha();
            break;
        }
        case HideSideType::Scale:
        case HideSideType::None:
            break;
    }
    return p;
}

// Enters from the same place it leaves to. The first preparation overwrites all three positions,
// so this has to be called after it.
void ElementAnimator::SetShowHidePosition(const engine::Vector3& showPosition, const engine::Vector3& hidePosition) {
    _showPosition = showPosition;
    _hidePosition = hidePosition;
    _startPosition = hidePosition;
}

void ElementAnimator::SetShowHidePosition(const engine::Vector3& showPosition, const engine::Vector3& startPosition,
                                          const engine::Vector3& hidePosition) {
    _showPosition = showPosition;
    _startPosition = startPosition;
    _hidePosition = hidePosition;
}

// ---- the element's properties ----

engine::Vector3 ElementAnimator::GetPosition() const {
    if (const auto* rect = _screenMovingRectTransfrom.Get()) {
        const engine::Vector2 p = rect->AnchoredPosition();
        return {p.x, p.y, 0.0f};
    }
    const engine::Node* moving = _screenMovingTransfrom.Get();
    return moving ? moving->Position() : engine::Vec3::Zero;
}

void ElementAnimator::SetPosition(const engine::Vector3& position) {
    if (auto* rect = _screenMovingRectTransfrom.Get())
        rect->SetAnchoredPosition({position.x, position.y});
    else if (engine::Node* moving = _screenMovingTransfrom.Get())
        moving->SetPosition(position);
}

// An alpha travels in x so that every kind fits one vector type; SetValue unpacks it in the same
// way.
engine::Vector3 ElementAnimator::ShownValue(HideSideType kind) const {
    switch (kind) {
        case HideSideType::Scale:
            return _showSize;
        case HideSideType::Alpha:
            return {_startAlpha, 0.0f, 0.0f};
        default:
            return _showPosition;
    }
}

void ElementAnimator::SetValue(HideSideType kind, const engine::Vector3& value) {
    switch (kind) {
        case HideSideType::Scale:
            if (engine::Node* moving = _screenMovingTransfrom.Get()) moving->SetLocalScale(value);
            break;
        case HideSideType::Alpha:
            if (auto* group = _canvasGroup.Get()) group->SetAlpha(value.x);
            break;
        // None comes here too, so an element without a show animation still gets its position set
        // by InstantShow.
        default:
            SetPosition(value);
            break;
    }
}

// ---- animations ----

engine::RoutineHandle ElementAnimator::StartMotion(HideSideType kind, const engine::Vector3& target, bool show,
                                                   std::function<void()> onEnd) {
    ElementMotion motion;
    motion.property = PropertyOf(kind);
    // Reading the live value lets a motion start wherever an interrupted one stopped. The duration
    // stays ShowTime: a hide that begins 400 units from its target covers them in the same time as
    // a full 1000, only slower.
    motion.read = [this, kind]() -> engine::Vector3 {
        switch (kind) {
            case HideSideType::Scale:
                return _screenMovingTransfrom ? _screenMovingTransfrom->LocalScale() : engine::Vec3::Zero;
            case HideSideType::Alpha:
                return {_canvasGroup ? _canvasGroup->Alpha() : 0.0f, 0.0f, 0.0f};
            default:
                return GetPosition();
        }
    };
    motion.write = [this, kind](const engine::Vector3& value) { SetValue(kind, value); };
    motion.target = target;
    motion.duration = ShowTime;
    // A hide gets no swing even when Elastic is set, since it would bring the element back into
    // view.
    motion.elastic = Elastic && show;
    motion.elasticTime = ElasticTime;
    motion.onEnd = std::move(onEnd);
    return StartRoutine(ElementMotion::Run(std::move(motion)));
}

void ElementAnimator::StopAnimations() {
    StopRoutine(*_showAnimation);
    StopRoutine(*_hideAnimation);
}

void ElementAnimator::Show() {
    DetectIfScreenOnCanvas();
    GetNode()->SetActive(true);
    _active = true;
    StopAnimations();
    if (*OnStartShow) (*OnStartShow)();
    // An earlier hide may have been cut short with its property partly changed, for example a
    // half-faded element that shows by sliding. That property is brought back alongside the show,
    // under the hide handle so that StopAnimations reaches it as well.
    if (KindsDiffer() && HideType != HideSideType::None)
        *_hideAnimation = StartMotion(HideType, ShownValue(HideType), true, nullptr);
    auto end = [this] {
        // A hide of another kind may have started meanwhile and let this show run on; its end must not undo that
        // hide by showing the element again.
        if (!_active) return;
        // Also ends the hide kind's motion if it is still running and sets both properties to
        // their exact shown values.
        InstantShow();
        if (*_onShow) (*_onShow)();
    };
    if (ShowType == HideSideType::None)
        end();
    else
        *_showAnimation = StartMotion(ShowType, ShownValue(ShowType), true, end);
}

void ElementAnimator::Hide(std::function<void()> onHideCallback) {
    DetectIfScreenOnCanvas();
    _active = false;
    // The show is stopped only when it writes the same property as the hide, as the two would
    // otherwise pull against each other. A show of another kind runs on, and its end does nothing
    // because _active is already false.
    if (ShowType == HideType || (IsMoveType(ShowType) && IsMoveType(HideType))) StopRoutine(*_showAnimation);
    StopRoutine(*_hideAnimation);
    if (*OnStartHide) (*OnStartHide)();

    // The flag is copied so that a later Init cannot change it during the hide, which could run
    // the callback twice or not at all.
    const bool callbackAfterAnimation = _showNextAfterAnimation;
    std::function<void()> end = [this, callbackAfterAnimation, onHideCallback] {
        InstantHide();
        if (*_onHide) (*_onHide)();
        if (callbackAfterAnimation && onHideCallback) onHideCallback();
    };
    // An inactive element cannot be animated and None has nothing to animate, so both finish at
    // once through end.
    if (IsActiveAndEnabled() && HideType != HideSideType::None) {
        // Zero suits both scale and alpha; only a slide needs a target of its own.
        engine::Vector3 target{0.0f, 0.0f, 0.0f};
        if (IsMoveType(HideType)) {
            target = _hidePosition;
            // The capture copies the previous end before the assignment, so the new function wraps
            // the old one and does not call itself. The swap has to come before InstantHide, which
            // places the element at _startPosition. Entering from the top and leaving by the
            // right, the element then waits at the right, and its next hide leaves by the top.
            end = [this, end] {
                if (ShowFromHide) std::swap(_startPosition, _hidePosition);
                end();
            };
        }
        *_hideAnimation = StartMotion(HideType, target, false, end);
    } else {
        end();
    }
    if (!callbackAfterAnimation && onHideCallback) onHideCallback();
}

void ElementAnimator::InstantShow() {
    DetectIfScreenOnCanvas();
    _active = true;
    StopAnimations();
    SetValue(ShowType, ShownValue(ShowType));
    if (KindsDiffer()) SetValue(HideType, ShownValue(HideType));
}

// Leaves the element ready for its next show: the show kind's property goes to its starting value,
// the hide kind's back to its shown value. With MoveTop to show and Alpha to hide, it waits above
// the screen at full recorded alpha, and the inactive node keeps it out of sight.
void ElementAnimator::InstantHide() {
    DetectIfScreenOnCanvas();
    _active = false;
    StopAnimations();
    if (ShowType == HideSideType::Scale || ShowType == HideSideType::Alpha)
        SetValue(ShowType, engine::Vec3::Zero);
    else
        SetPosition(_startPosition);
    if (KindsDiffer()) SetValue(HideType, ShownValue(HideType));
    GetNode()->SetActive(false);
}
