#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Renderer;
class WheelCollider;
}  // namespace engine

// One side's running gear: scrolls the track band, spins the road wheels and the sprockets and idlers by the amounts
// the driving model hands it, and keeps the band's bones on the wheel colliders' suspension.
class TankTrack : public engine::Component {
public:
    // ---- set in the template ----
    std::vector<engine::Ref<engine::WheelCollider>> WheelsCollider;
    std::vector<engine::Ref<engine::Node>> WheelsPoint;
    std::vector<engine::Ref<engine::Node>> WheelsMesh;
    engine::Ref<engine::Renderer> GsncRenderer;
    std::vector<engine::Ref<engine::Node>> AdditionalWheelsRotate;
    bool InversRotate = false;
    bool InversAdditionWheelsRotate = false;

    TankTrack() = default;
    // A copy makes its own band material and start angles at its first Init.
    TankTrack(const TankTrack& other);
    TankTrack& operator=(const TankTrack&) = delete;

    void Init();
    void TrackMove(float amount);

    const engine::Vector2& TrackOffset() const { return _trackOffset; }
    const std::shared_ptr<engine::Material>& BandMaterial() const { return _gsncMaterial; }
    float WheelMinY() const { return _wheelMinY; }

private:
    void FixedUpdate() override;
    float FirstRadius() const;

    std::shared_ptr<engine::Material> _gsncMaterial;
    engine::Vector2 _trackOffset{0.0f};
    std::vector<engine::Vector3> _wheelPointOffset;
    std::vector<engine::Vector3> _wheelStartAngle;
    bool _initialized = false;
    engine::Vector3 _wheelAngle{0.0f};
    engine::Vector3 _additonWheelAngle{0.0f};
    float _wheelAngleKoef = 0.0f;
    float _wheelMinY = 0.0f;
    float _wheelPositionDelta = 0.0f;
};
