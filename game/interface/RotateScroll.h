#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/PointerHandlers.h"
#include "game/core/common/Event.h"
#include "game/core/common/ValuePair.h"
#include "game/core/common/ValueTriple.h"

#include <cstdint>
#include <vector>

namespace engine {
class Node;
}

// A carousel: its elements stand on one line through a base position; the one nearest it is the largest and is
// drawn on top, and those further away shrink and crowd together geometrically. The player drags the strip; on
// release it glides with a constant acceleration to the current element, and a spring pulls it back when the
// first or last element is dragged past the base position. Speeds are units per rendered frame.
class RotateScroll : public engine::Component,
                     public engine::ui::IDragHandler,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler,
                     public engine::ui::IEndDragHandler,
                     public engine::ui::IBeginDragHandler {
public:
    // The list's own names for the shared records and events.
    template <class T1, class T2>
    using ValuePair = ::ValuePair<T1, T2>;
    template <class T1, class T2, class T3>
    using ValueTriple = ::ValueTriple<T1, T2, T3>;
    template <class... Args>
    using Event = ::Event<Args...>;

    RotateScroll() = default;
    // A copy has the settings; it finds and places its own elements.
    RotateScroll(const RotateScroll&);

    // Acceleration of the glide, in units per frame per frame; also the tolerance of the snap.
    float Acceleration = 0.1f;
    // Spacing of neighbouring elements before crowding.
    float BaseDistance = 350.0f;
    // Crowding and shrinking factors per BaseDistance of offset.
    float DistanceKoef = 0.8f;
    float ScaleKoef = 0.8f;
    // Local position of the element in front, and the line's direction.
    engine::Vector3 BasePosition{0, 0, 0};
    engine::Vector3 RotateDirection{1, 0, 0};
    // Pointer pixels to units.
    float DragKoef = 1.0f;
    float MaxDragSpeed = 10.0f;
    // Rebuild the list each time it becomes active.
    bool RefreshOnActivate = true;
    // Where the elements are found; the list's own object when none.
    engine::Ref<engine::Node> ScrollElementsParent;
    // Raised with the current element; made anew at every placement, so listeners are added after a refresh.
    Event<engine::Node*> OnElementSelect;

    // Finds the elements again and places them with that one (clamped to the list) at the base position.
    void RefreshElements(int32_t defaultElement);
    // The same with the index of `target`, or 0 when it is not an element.
    void RefreshElements(engine::Node* target);
    // Makes the element current and follows it.
    void SetTargetCard(engine::Node* target);
    void Next();
    void Prew();

    int32_t CurrentElementIndex() const { return _run->currentElement; }
    // The element nearest the base position; -1 without elements.
    int32_t FirstElementIndex() const;
    engine::Node* CurrentElementTransform() const;
    engine::Node* FirstElementTransform() const;

    const std::vector<engine::Ref<engine::Node>>& Elements() const { return _run->elements; }
    float Velocity() const { return _run->velocity.x; }

    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;
    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;

    void OnEnable() override;

private:
    void Update() override;

    void Init();
    void PlaceElements();
    void SetPositions();
    void SetCurrentElement(int32_t index);
    int32_t IndexOf(const engine::Node* element) const;
    engine::Node* ElementAt(int32_t index) const;

    // The placed elements and the strip's motion.
    struct Run {
        std::vector<engine::Ref<engine::Node>> elements;
        int32_t currentElement = 0;
        engine::Vector3 defaultElementPosition{0, 0, 0};
        int32_t defaultElement = 0;
        engine::Vector3 velocity{0, 0, 0};
        // Per element: distance from the base position, element index, signed offset; sorted by distance.
        std::vector<ValueTriple<float, int32_t, float>> distanceList;
        bool isUse = false;
        bool updateUseVelocity = false;
        bool followTarget = false;
        engine::Vector3 rotateDirectionKoef{1, 0, 0};
    };
    engine::RunTimeState<Run> _run;
};
