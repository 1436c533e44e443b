#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
}
class MapActiveObject;

// A ram attachment: a body of its own, joined to the map object it belongs to, that deals ram damage on contact.
class TaranControl : public engine::Component {
public:
    static constexpr float DamageFactor = 2.5f;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    MapActiveObject* Parent() const { return _parent.Get(); }

private:
    engine::Ref<MapActiveObject> _parent;
    engine::Ref<engine::RigidBody> _rigidbody;
};
