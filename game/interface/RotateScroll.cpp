/*
 * Moves a strip of cards and keeps track of which one is current. A refresh collects the cards
 * through Init and resets the motion in PlaceElements; from then on Update turns pointer input,
 * the pull at the ends and the glide into one velocity, shifts the strip by it and has
 * SetPositions lay the cards out anew. SetPositions also sorts distanceList, and Update and the
 * lookups rely on its front being the nearest card. followTarget decides whether the current card
 * is a chosen one or whichever is nearest.
 */
#include "game/interface/RotateScroll.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/PointerEventData.h"
#include "game/interface/RotateScrollElement.h"
#include "game/interface/SwitchedOnComponents.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(RotateScroll)

RotateScroll::RotateScroll(const RotateScroll&) = default;

// ---- finding and placing ----

void RotateScroll::Init() {
    if (!ScrollElementsParent) ScrollElementsParent.Reset(GetNode());
    std::vector<engine::Ref<engine::Node>> found;
    for (RotateScrollElement* element : SwitchedOnComponents<RotateScrollElement>(*ScrollElementsParent)) {
        found.emplace_back(element->GetNode());
        element->Init(this);
    }
    // Placing reorders the cards among their siblings to draw the nearest on top, so the hierarchy order changes
    // with every placement. Cards found before keep their earlier order, so that an index names the same card
    // from one refresh to the next; new cards follow in hierarchy order.
    auto knownIndex = [this](const engine::Ref<engine::Node>& node) {
        const int32_t index = IndexOf(node.Get());
        return index < 0 ? static_cast<int32_t>(_run->elements.size()) : index;
    };
    // With A, B, C known and C, D, A, B found, the keys are 2, 3, 0, 1 and the result is A, B, C,
    // D.
    std::stable_sort(found.begin(), found.end(),
                     [&](const auto& a, const auto& b) { return knownIndex(a) < knownIndex(b); });
    _run->elements = std::move(found);
    if (_run->elements.empty()) engine::Log::Error(GetNode()->Name() + ".RotateScroll: No active elements");
}

void RotateScroll::RefreshElements(int32_t defaultElement) {
    Init();
    const int32_t last = static_cast<int32_t>(_run->elements.size()) - 1;
    // An empty list has last = -1, and std::clamp needs its upper bound to be no less than the
    // lower.
    _run->defaultElement = std::clamp(defaultElement, 0, std::max(last, 0));
    PlaceElements();
}

void RotateScroll::RefreshElements(engine::Node* target) {
    Init();
    const int32_t index = IndexOf(target);
    _run->defaultElement = index < 0 ? 0 : index;
    PlaceElements();
}

void RotateScroll::PlaceElements() {
    OnElementSelect = Event<engine::Node*>();
    _run->isUse = false;
    _run->updateUseVelocity = false;
    _run->velocity = engine::Vec3::Zero;
    _run->currentElement = _run->defaultElement;
    _run->defaultElementPosition = BasePosition;
    _run->distanceList.assign(_run->elements.size(), ValueTriple<float, int32_t, float>(0.0f, 0, 0.0f));
    SetPositions();
}

void RotateScroll::SetPositions() {
    // A list without elements has nothing to place and stays idle.
    if (_run->distanceList.empty()) return;
    _run->rotateDirectionKoef = engine::Vec3::Normalized(RotateDirection);
    for (size_t i = 0; i < _run->elements.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        // The offset before crowding. With the default settings and no shift, the next card has d
        // 350 and stands at 280 with scale 0.8; the one after has d 700 and stands at 448 with
        // scale 0.64.
        const float d = _run->defaultElementPosition.x +
                        BaseDistance * static_cast<float>(index - _run->defaultElement) - BasePosition.x;
        const float steps = std::fabs(d) / BaseDistance;
        _run->distanceList[i] = ValueTriple<float, int32_t, float>(std::fabs(d), index, d);
        if (engine::Node* element = _run->elements[i].Get()) {
            element->SetLocalPosition(BasePosition + _run->rotateDirectionKoef * d * std::pow(DistanceKoef, steps));
            element->SetLocalScale(engine::Vector3(std::pow(ScaleKoef, steps)));
        }
    }
    // The first triple serves as the comparator; stable_sort takes it by value, so moving the
    // entries doesn't disturb it.
    std::stable_sort(_run->distanceList.begin(), _run->distanceList.end(), _run->distanceList.front());
    // Unless a card was chosen, whichever is nearest becomes current, and listeners hear of it at
    // each placement, even when it hasn't changed.
    if (!_run->followTarget) SetCurrentElement(_run->distanceList.front().Value);
    // The nearest element is drawn last, over the others.
    for (const auto& entry : _run->distanceList)
        if (engine::Node* element = ElementAt(entry.Value)) element->SetAsFirstSibling();
}

void RotateScroll::SetCurrentElement(int32_t index) {
    _run->currentElement = index;
    OnElementSelect.Invoke(ElementAt(index));
}

// ---- motion ----

void RotateScroll::Update() {
    if (_run->distanceList.empty()) return;
    const auto& nearest = _run->distanceList.front();
    const int32_t last = static_cast<int32_t>(_run->elements.size()) - 1;
    float edgePull = 0.0f;
    // With the base at 0 and the first card dragged to 35, the pull is 0.1 * -35 / 17.5 = -0.2 per
    // frame, halved once the strip is released.
    if ((nearest.Value == 0 && nearest.SecondValue > BasePosition.x) ||
        (nearest.Value == last && nearest.SecondValue < BasePosition.x))
        edgePull = Acceleration * (BasePosition.x - nearest.SecondValue) / (BaseDistance / 20.0f);

    float& v = _run->velocity.x;
    if (_run->isUse) {
        // A held strip keeps its speed for a frame that had a drag and halves it otherwise, so
        // holding still stops it.
        if (_run->updateUseVelocity)
            _run->updateUseVelocity = false;
        else
            v *= 0.5f;
    } else {
        edgePull *= 0.5f;
        float offset = 0.0f;
        for (const auto& entry : _run->distanceList)
            if (entry.Value == _run->currentElement) {
                offset = BasePosition.x - entry.SecondValue;
                break;
            }
        // Within the tolerance the speed only runs down to 0, so the card may rest slightly off
        // the goal.
        if (std::fabs(offset) < Acceleration) {
            v = std::fabs(v) <= Acceleration ? 0.0f : v - Acceleration * engine::Mathf::Sign(v);
        } else {
            float a = Acceleration * engine::Mathf::Sign(offset);
            // Moving towards the goal too fast to stop in time: brake.
            if (v / offset > 0.0f && v * v / Acceleration > std::fabs(offset)) a = -a;
            v += a;
        }
    }
    v += edgePull;
    if (std::fabs(v) > MaxDragSpeed) v = MaxDragSpeed * engine::Mathf::Sign(v);
    // A strip at rest skips the placement, and with it the reordering and the event.
    if (v != 0.0f) {
        _run->defaultElementPosition.x += v;
        SetPositions();
    }
}

// ---- pointer ----

void RotateScroll::OnDrag(engine::ui::PointerEventData& eventData) {
    _run->velocity *= 0.5f;
    const engine::Vector3 movement(eventData.delta.x, eventData.delta.y, 0.0f);
    // Half the old speed plus half the new movement: speed 4 and a drag of 10 along the line give
    // 7. Movement across the line counts for nothing.
    _run->velocity.x += glm::dot(movement, _run->rotateDirectionKoef) * DragKoef * 0.5f;
    _run->updateUseVelocity = true;
}

void RotateScroll::OnPointerDown(engine::ui::PointerEventData&) {
    _run->isUse = true;
    // Touching the strip drops a chosen card, so the nearest one becomes current again as soon as
    // it moves.
    _run->followTarget = false;
}

void RotateScroll::OnBeginDrag(engine::ui::PointerEventData&) {
    _run->isUse = true;
    _run->followTarget = false;
}

void RotateScroll::OnPointerUp(engine::ui::PointerEventData&) {
    _run->isUse = false;
}

void RotateScroll::OnEndDrag(engine::ui::PointerEventData&) {
    _run->isUse = false;
}

void RotateScroll::OnEnable() {
    if (RefreshOnActivate) RefreshElements(0);
}

// ---- choosing ----

void RotateScroll::SetTargetCard(engine::Node* target) {
    const int32_t index = IndexOf(target);
    // A placement that is not one of the elements is ignored.
    if (index < 0) return;
    SetCurrentElement(index);
    // Keeps SetPositions from handing the choice back to the nearest card while the strip glides
    // there.
    _run->followTarget = true;
}

void RotateScroll::Next() {
    if (_run->currentElement + 1 < static_cast<int32_t>(_run->elements.size()))
        SetCurrentElement(_run->currentElement + 1);
    _run->followTarget = true;
}

void RotateScroll::Prew() {
    if (_run->currentElement - 1 >= 0 && !_run->elements.empty()) SetCurrentElement(_run->currentElement - 1);
    _run->followTarget = true;
}

int32_t RotateScroll::FirstElementIndex() const {
    return _run->distanceList.empty() ? -1 : _run->distanceList.front().Value;
}

engine::Node* RotateScroll::CurrentElementTransform() const {
    return ElementAt(_run->currentElement);
}

engine::Node* RotateScroll::FirstElementTransform() const {
    return _run->distanceList.empty() ? nullptr : ElementAt(_run->distanceList.front().Value);
}

int32_t RotateScroll::IndexOf(const engine::Node* element) const {
    if (!element) return -1;
    for (size_t i = 0; i < _run->elements.size(); ++i)
        if (_run->elements[i].Get() == element) return static_cast<int32_t>(i);
    return -1;
}

engine::Node* RotateScroll::ElementAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(_run->elements.size())) return nullptr;
    return _run->elements[static_cast<size_t>(index)].Get();
}
