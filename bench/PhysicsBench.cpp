// A battle's worth of physics: 20 wheeled tanks driving about a 500 x 500 m map among 200 static boxes, for 60 s of
// game time at the fixed step.
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::Node;
using engine::Vector3;

constexpr float kMapHalf = 250.0f;
constexpr int kTanks = 20;
constexpr int kBoxes = 200;
constexpr float kSimulatedSeconds = 60.0f;

// A gently rolling ground of 100 x 100 cells, facing up.
std::shared_ptr<const engine::Mesh> RollingGround() {
    auto mesh = std::make_shared<engine::Mesh>();
    const int cells = 100;
    const float step = 2.0f * kMapHalf / cells;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float px = -kMapHalf + x * step, pz = -kMapHalf + z * step;
            mesh->vertices.push_back({px, 0.8f * std::sin(px * 0.05f) * std::cos(pz * 0.04f), pz});
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            int a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            mesh->indices.insert(mesh->indices.end(), {a, c, d, a, d, b});
        }
    return mesh;
}

// Drives its tank the way the driving model does: a push along the hull, a turn of the hull, a look ahead.
struct Driver : engine::Component {
    float phase = 0.0f;
    engine::RigidBody* body = nullptr;
    std::vector<engine::WheelCollider*> wheels;

    void FixedUpdate() override {
        float t = engine::Time::FixedTime() + phase;
        float drive = std::sin(t * 0.3f) > -0.3f ? 1.0f : -1.0f;
        float turn = std::sin(t * 0.7f);
        Node* n = GetNode();
        bool braking = std::fabs(drive) < 0.05f;
        for (auto* w : wheels) {
            w->SetBrakeTorque(braking ? 8000.0f : 0.0f);
            w->SetMotorTorque(drive);
        }
        int grounded = 0;
        for (auto* w : wheels)
            grounded += w->IsGrounded() ? 1 : 0;
        float g = grounded >= 4 ? 1.0f : 0.0f;
        float speedFactor = std::max(0.0f, 3.0f - glm::length(body->Velocity()) / 12.0f);
        body->AddForce(n->Forward() * drive * 80.0f * 0.02f * body->Mass() * g * speedFactor);
        float angle = 0.02f * g * turn * 0.6981317f;
        Vector3 forward =
            engine::Vec3::RotateTowards(n->Forward(), n->Right() * engine::Mathf::Sign(angle), std::fabs(angle), 0.0f);
        body->MoveRotation(engine::Quat::LookRotation(forward, n->Up()));
        engine::RaycastHit hit;
        engine::Physics::Raycast(n->Position() + Vector3(0, 1, 0), n->Forward(), 300.0f, 18433, hit);
    }
};

void BuildMap() {
    Node* ground = Node::Create("Ground");
    ground->AddComponent<engine::MeshCollider>(RollingGround());
    uint32_t seed = 12345u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < kBoxes; ++i) {
        Vector3 at((next() * 2 - 1) * kMapHalf, 2.0f, (next() * 2 - 1) * kMapHalf);
        // Keep the tanks' starting row clear.
        if (at.x > -170.0f && at.x < 150.0f && at.z > -15.0f && at.z < 55.0f) at.z += 80.0f;
        Node* box = Node::Create("Box");
        box->SetPosition(at);
        box->SetRotation(engine::Quat::Euler(0, next() * 360.0f, 0));
        box->AddComponent<engine::BoxCollider>(Vector3(2 + next() * 6, 4, 2 + next() * 6));
    }
    for (int i = 0; i < kTanks; ++i) {
        Node* tank = Node::Create("Tank");
        tank->SetPosition({-150.0f + 15.0f * i, 2.5f, 20.0f * (i % 3)});
        tank->AddComponent<engine::BoxCollider>(Vector3(3.2f, 1.0f, 6.0f));
        Node* turret = Node::Create("Turret", tank);
        turret->SetLocalPosition({0, 0.9f, -0.3f});
        turret->AddComponent<engine::BoxCollider>(Vector3(2.0f, 0.8f, 2.4f));
        auto* body = tank->AddComponent<engine::RigidBody>();
        body->SetMass(2000.0f);
        body->SetCenterOfMass(Vector3(0.0f));
        auto* driver = tank->AddComponent<Driver>();
        driver->phase = static_cast<float>(i);
        driver->body = body;
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < 5; ++k) {
                Node* w = Node::Create("Wheel", tank);
                w->SetLocalPosition({side ? 1.4f : -1.4f, -0.3f, -2.4f + 1.2f * k});
                auto* wheel = w->AddComponent<engine::WheelCollider>();
                wheel->SetRadius(0.45f);
                wheel->SetSuspensionDistance(0.4f);
                wheel->SetSuspensionSpring({60000.0f, 6000.0f, 0.5f});
                driver->wheels.push_back(wheel);
            }
    }
}

void BM_TwentyTanksForAMinute(benchmark::State& state) {
    const int steps = static_cast<int>(kSimulatedSeconds / 0.02f);
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<engine::Runtime>();
        BuildMap();
        state.ResumeTiming();
        runtime->RunFrames(steps, 0.02f);
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
    state.counters["simulated s per wall s"] =
        benchmark::Counter(kSimulatedSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_TwentyTanksForAMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
