#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

// An arena's four corners and centre, with queries for points inside its borders. One arena holds it at a time.
class RandomNavigation : public engine::Component {
public:
    engine::Ref<engine::Node> LeftTop;
    engine::Ref<engine::Node> RightTop;
    engine::Ref<engine::Node> LeftBot;
    engine::Ref<engine::Node> RightBot;
    engine::Ref<engine::Node> Center;

    // The arena centre; the zero vector when no arena holds the component.
    static engine::Vector3 center();
    // Whether the point lies inside the four borders (on a border counts as inside).
    static bool CheckBorder(const engine::Vector3& point);
    // A point on the navigation mesh beside `point`, offset across the direction from `basePoint`; `point` when
    // ten tries find none.
    static engine::Vector3 GetPoint(const engine::Vector3& basePoint, const engine::Vector3& point, float deltaDistance,
                                    float deltaSide);

    void Awake() override;
    void OnDestroy() override;

private:
    // A border line a·x + b·z + c = 0 on the ground plane.
    using Line = engine::Vector3;
    static Line Through(const engine::Vector3& a, const engine::Vector3& b);
    static float Side(const Line& line, const engine::Vector3& point);
    // Whether the point lies on the same side of the line as the opposite border's point.
    static bool Facing(const Line& line, const engine::Vector3& point, const engine::Vector3& opposite);

    static inline engine::Ref<RandomNavigation> instance;

    Line left_{0.0f};
    Line right_{0.0f};
    Line top_{0.0f};
    Line bottom_{0.0f};
};
