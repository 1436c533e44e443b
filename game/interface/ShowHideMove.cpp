/*
 * Shows and hides an element by moving, scaling or fading it between two recorded poses. Each
 * operation first calls Prepare, which records the poses once, then stops the running animation,
 * so that one motion at a time drives the element. Show and Hide hand a target to StartMotion,
 * which binds it to the property of the chosen kind; the instant forms write the final value
 * directly. The node is switched on before a show begins and switched off after a hide has ended.
 */
#include "game/interface/ShowHideMove.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/ElementMotion.h"

ENGINE_REGISTER_COMPONENT(ShowHideMove)

ShowHideMove::ShowHideMove(const ShowHideMove&) = default;

namespace {

// Without a main camera the screen's own size stands in.
engine::Vector2 MainCameraPixelSize() {
    if (const engine::Camera* camera = engine::Camera::Main())
        return {static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

}  // namespace

bool ShowHideMove::IsMove() const {
    return ShowHideType != HideSideType::Scale && ShowHideType != HideSideType::Alpha;
}

void ShowHideMove::Init() {
    Prepare();
}

void ShowHideMove::Prepare() {
    // The pose is recorded a single time. Recording it again while the element is hidden would
    // make the hidden pose the shown one.
    if (_initialized) return;
    engine::Node* node = GetNode();
    // Both positions start equal, so a slide changes one axis of the hidden position and keeps the
    // others.
    _showPosition = _hidePosition = node->Position();
    _showSize = node->LocalScale();

    const auto* scaler = node->GetComponentInParent<engine::ui::CanvasScaler>(true);
    const engine::ui::RectTransform* canvas = scaler ? engine::ui::RectTransform::Find(*scaler->GetNode()) : nullptr;
    // An element without a rectangle of its own is taken as a point with its pivot in the middle.
    const engine::ui::RectTransform* rect = engine::ui::RectTransform::Find(*node);
    const engine::Vector2 size = rect ? rect->SizeDelta() : engine::Vector2(0, 0);
    const engine::Vector2 pivot = rect ? rect->Pivot() : engine::Vector2(0.5f, 0.5f);
    const engine::Vector3 canvasScale = canvas ? canvas->GetNode()->LocalScale() : engine::Vec3::One;
    const engine::Vector2 canvasSize = canvas ? canvas->SizeDelta() : engine::Vector2(0, 0);
    // Matters only without a canvas: the hidden coordinate is then 1.2 times the pixel size plus
    // the element's size. With 1000 pixels of height and an element 50 high, the top kind gives
    // 1250 and the bottom kind -1250.
    const engine::Vector2 pixels = MainCameraPixelSize();

    switch (ShowHideType) {
        case HideSideType::MoveTop:
            _hidePosition.y = canvas ? (canvasSize.y + size.y) * canvasScale.y * pivot.y : pixels.y * 1.2f + size.y;
            break;
        case HideSideType::MoveBottom:
            // With a canvas, the pivot lands where the element's top edge touches y = 0. For a
            // height of 100, a canvas scale of 2 and a pivot of 0.25 this is -100 * 2 * 0.75 =
            // -150, and the top edge lies 150 above the pivot.
            _hidePosition.y = canvas ? -size.y * canvasScale.y * (1.0f - pivot.y) : -(pixels.y * 1.2f) - size.y;
            break;
        case HideSideType::MoveLeft:
            _hidePosition.x = canvas ? -size.x * canvasScale.x * (1.0f - pivot.x) : -(pixels.x * 1.2f) - size.x;
            break;
        case HideSideType::MoveRight:
            _hidePosition.x = canvas ? (canvasSize.x + size.x) * canvasScale.x * pivot.x : pixels.x * 1.2f + size.x;
            break;
        case HideSideType::Scale:
            // Nothing to record here: the shown scale was taken above and the hidden one is zero.
            break;
        case HideSideType::Alpha: {
            engine::ui::CanvasGroup* group = node->GetComponent<engine::ui::CanvasGroup>();
            if (!group) group = node->AddComponent<engine::ui::CanvasGroup>();
            _canvasGroup.Reset(group);
            // A show fades back to the alpha found here, so an element designed at 0.8 returns to
            // 0.8 and not to 1.
            _startAlpha = group->Alpha();
            break;
        }
    }
    _initialized = true;
}

// Call this after Init or another operation that prepares the element, because the first Prepare
// overwrites both positions.
void ShowHideMove::SetShowHidePosition(const engine::Vector3& showPosition, const engine::Vector3& hidePosition) {
    _showPosition = showPosition;
    _hidePosition = hidePosition;
}

void ShowHideMove::StartMotion(const engine::Vector3& target, std::function<void()> onEnd) {
    ElementMotion motion;
    switch (ShowHideType) {
        case HideSideType::Scale:
            motion.property = ElementMotion::Property::Scale;
            motion.read = [this] { return GetNode()->LocalScale(); };
            motion.write = [this](const engine::Vector3& v) { GetNode()->SetLocalScale(v); };
            break;
        case HideSideType::Alpha:
            motion.property = ElementMotion::Property::Alpha;
            // The motion works on vectors, so alpha travels in x and the other two parts stay
            // unused.
            motion.read = [this] { return engine::Vector3(_canvasGroup ? _canvasGroup->Alpha() : 0.0f, 0, 0); };
            motion.write = [this](const engine::Vector3& v) {
                if (_canvasGroup) _canvasGroup->SetAlpha(v.x);
            };
            break;
        default:
            motion.property = ElementMotion::Property::Position;
            motion.read = [this] { return GetNode()->Position(); };
            motion.write = [this](const engine::Vector3& v) { GetNode()->SetPosition(v); };
            break;
    }
    motion.target = target;
    motion.duration = ShowTime;
    motion.elastic = Elastic;
    motion.elasticTime = ElasticTime;
    motion.atEndOfFrame = true;
    motion.onEnd = std::move(onEnd);
    *_animation = StartRoutine(ElementMotion::Run(std::move(motion)));
}

void ShowHideMove::Show() {
    Prepare();
    // The node must be active before StartMotion, since a switched-off element can run no routine.
    GetNode()->SetActive(true);
    _active = true;
    // A hide still under way has to stop here, or its end would switch off the element being
    // shown.
    StopRoutine(*_animation);
    if (*OnStartShow) (*OnStartShow)();
    const engine::Vector3 target = ShowHideType == HideSideType::Scale   ? _showSize
                                   : ShowHideType == HideSideType::Alpha ? engine::Vector3(_startAlpha, 0, 0)
                                                                         : _showPosition;
    StartMotion(target, *OnShow);
}

void ShowHideMove::Hide() {
    Prepare();
    // Cleared at the start, so isActive already answers false while the hide animation is still
    // visible.
    _active = false;
    StopRoutine(*_animation);
    if (*OnStartHide) (*OnStartHide)();
    // OnHide is read when the hide ends, so an action set during the animation is the one that
    // runs. It runs while the node has not yet been switched off by this hide.
    auto end = [this] {
        if (*OnHide) (*OnHide)();
        GetNode()->SetActive(false);
    };
    // A switched-off element has nothing to animate (and could run no routine): it is hidden at once.
    if (!IsActiveAndEnabled()) {
        end();
        return;
    }
    // Scale and alpha both hide at zero; for alpha only the x part counts.
    StartMotion(IsMove() ? _hidePosition : engine::Vec3::Zero, end);
}

void ShowHideMove::SetShown() {
    switch (ShowHideType) {
        case HideSideType::Scale:
            GetNode()->SetLocalScale(_showSize);
            break;
        case HideSideType::Alpha:
            if (_canvasGroup) _canvasGroup->SetAlpha(_startAlpha);
            break;
        default:
            GetNode()->SetPosition(_showPosition);
            break;
    }
}

// Reaches the same final values as Show but calls neither OnStartShow nor OnShow.
void ShowHideMove::InstantShow() {
    Prepare();
    GetNode()->SetActive(true);
    _active = true;
    StopRoutine(*_animation);
    SetShown();
}

// Calls neither OnStartHide nor OnHide. The hidden pose is written as well as the node switched
// off, so a following Show finds the element in that pose.
void ShowHideMove::InstantHide() {
    Prepare();
    _active = false;
    StopRoutine(*_animation);
    switch (ShowHideType) {
        case HideSideType::Scale:
            GetNode()->SetLocalScale(engine::Vec3::Zero);
            break;
        case HideSideType::Alpha:
            if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
            break;
        default:
            GetNode()->SetPosition(_hidePosition);
            break;
    }
    GetNode()->SetActive(false);
}
