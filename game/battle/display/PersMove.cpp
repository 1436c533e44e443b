/*
 * Turns touches on the stick into a direction vector and moves the knob to match. Awake gathers
 * the images and their two colours, and Init measures the rest point and the travel that
 * UpdatePosition divides by, so Init has to run before touches give a correctly scaled Direction.
 * Press and drag lead to UpdatePosition; release leads to Reset. Show and Hide fade the colours
 * separately from the input and raise OnStateChanged.
 */
#include "game/battle/display/PersMove.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>

ENGINE_REGISTER_COMPONENT(PersMove)

namespace {

constexpr float kShowSeconds = 0.3f;
constexpr float kHideSeconds = 0.5f;
// The knob's travel is a little short of the stick's edge.
constexpr float kTravelOfHalfHeight = 0.9f;
constexpr float kHiddenAlpha = 0.6f;

}  // namespace

void PersMove::Awake() {
    _baseRectTransform = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Find(*GetNode()));
    _image = engine::Ref<engine::ui::Image>(GetNode()->GetComponent<engine::ui::Image>());
    _pointImage = engine::Ref<engine::ui::Image>(PointObject ? PointObject->GetNode()->GetComponent<engine::ui::Image>()
                                                             : nullptr);
    if (engine::ui::Image* image = _image->Get()) _showColor = image->GetColor();
    // The hidden colour is the template's own colour with its alpha scaled, so an alpha of 0.5
    // becomes 0.3. Both images start with it, taken from the base image.
    engine::Color hidden = *_showColor;
    hidden.a *= kHiddenAlpha;
    _hideColor = hidden;
    if (*_image) (*_image)->SetColor(hidden);
    if (*_pointImage) (*_pointImage)->SetColor(hidden);
    // A stick that catches touches itself stands in one place and is ready at once.
    if (*_image && (*_image)->RaycastTarget()) Init();
    _interactable = true;
}

// Can be called again whenever the stick has been moved or resized. Without a rect the earlier
// rest point and travel stay in use.
void PersMove::Init() {
    engine::ui::RectTransform* rect = _baseRectTransform->Get();
    if (rect) {
        const engine::ui::Rect area = rect->GetRect();
        pointStartPos = area.Center();
        // Half the height is the distance from centre to edge: a stick 200 high gives 200 * 0.5 *
        // 0.9 = 90 units of travel.
        maxDelta = area.height * 0.5f * kTravelOfHalfHeight;
    }
    PlaceKnob(pointStartPos);
    Show();
}

void PersMove::Show() {
    TweenColor(*_showColor, kShowSeconds);
    OnStateChanged.Invoke(true);
}

void PersMove::Hide() {
    TweenColor(*_hideColor, kHideSeconds);
    OnStateChanged.Invoke(false);
}

void PersMove::TweenColor(const engine::Color& color, float duration) {
    // The fade under way is stopped first, or two tweens would write the same colours. The new one
    // starts from the base image's current colour, so a show that interrupts a hide does not jump.
    _showTween->Kill();
    engine::Ref<engine::ui::Image> base = *_image;
    engine::Ref<engine::ui::Image> knob = *_pointImage;
    if (!base) return;
    _showTween = engine::Tweens::To<engine::Color>(
        engine::Ref<engine::Object>(this), [base] { return base ? base->GetColor() : engine::Color(); },
        [base, knob](engine::Color value) {
            // The images are captured as Refs and tested at each step, since either may be gone
            // before the fade ends.
            if (base) base->SetColor(value);
            if (knob) knob->SetColor(value);
        },
        color, duration);
}

void PersMove::interactable(bool value) {
    _interactable = value;
    if (!value) Reset();
}

void PersMove::Reset() {
    moving = false;
    Direction = {0.0f, 0.0f};
    PlaceKnob(pointStartPos);
}

void PersMove::OnPointerDown(engine::ui::PointerEventData& eventData) {
    if (!*_interactable) return;
    moving = true;
    UpdatePosition(eventData.position);
}

void PersMove::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    OnPointerDown(eventData);
}

void PersMove::OnDrag(engine::ui::PointerEventData& eventData) {
    if (!*_interactable) return;
    UpdatePosition(eventData.position);
}

// A lifted finger always lets go, whether or not the stick takes input.
void PersMove::OnPointerUp(engine::ui::PointerEventData& /*eventData*/) {
    Reset();
}

void PersMove::OnEndDrag(engine::ui::PointerEventData& /*eventData*/) {
    Reset();
}

// Direction keeps its length inside the travel and is cut to 1 beyond it. With maxDelta 90, a
// finger 45 to the right gives (0.5, 0), and one 180 above gives (0, 2), cut to (0, 1). The test
// on maxDelta keeps the division from a zero travel.
void PersMove::UpdatePosition(const engine::Vector2& screenPoint) {
    engine::ui::RectTransform* rect = _baseRectTransform->Get();
    if (!rect || maxDelta <= 0.0f) return;
    // The display is a screen overlay: no camera between the screen and the stick.
    const std::optional<engine::Vector2> local = rect->ScreenPointToLocalPoint(screenPoint);
    if (!local) return;
    engine::Vector2 direction = (*local - pointStartPos) / maxDelta;
    const float length = glm::length(direction);
    if (length > 1.0f) direction /= length;
    Direction = direction;
    PlaceKnob(pointStartPos + Direction * maxDelta);
}

void PersMove::PlaceKnob(const engine::Vector2& localPoint) {
    if (!PointObject) return;
    engine::Node* knob = PointObject->GetNode();
    // The knob moves in the plane of the stick, and its own z is kept so that its depth does not
    // change.
    knob->SetLocalPosition({localPoint.x, localPoint.y, knob->LocalPosition().z});
}
