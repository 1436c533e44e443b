/*
 * Runs a force field, a radar pulse and a physical blast on simulated time and checks how each one
 * ends. The clock is stepped with RunFor, so the expectations depend on the total time run since
 * the effect was triggered. The shield and the pulse are switched off at their end, whereas the
 * free-standing blast destroys its own node. The last test builds a pool by hand to show that
 * loading strips that self-removing component from pooled explosions.
 */
#include "WeaponsFixture.h"

#include "game/battle/world/weapons/ForceField.h"
#include "game/battle/world/weapons/PhysicalExplosion.h"
#include "game/battle/world/weapons/RadarImpulse.h"

#include <gtest/gtest.h>

namespace {

using Faction = DestroybleObject::Faction;
using Kind = ExplosionController::ExplosionType;

using EffectsTest = testsupport::WeaponsTest;

TEST_F(EffectsTest, AShieldGrowsHoldsAndShrinksAwayOnItsMachine) {
    engine::Node* shieldNode = engine::Resources::Get().Instantiate("Prefab/Weapon/ForceField");
    auto* shield = shieldNode->GetComponent<ForceField>();
    engine::Node* machine = engine::Node::Create("Machine");
    machine->SetPosition({5, 0, 0});
    shield->Show(machine, 5.0f, engine::Vector3(12.0f));
    Rt().RunFor(1.1f);
    EXPECT_NEAR(shieldNode->LocalScale().x, 12.0f, 1e-3f);
    machine->SetPosition({9, 0, 0});
    // The clock now stands at 4.9 of the 5 seconds asked for, so the shield must still be at full
    // size and must have followed the machine from x 5 to 9.
    Rt().RunFor(3.8f);
    EXPECT_NEAR(shieldNode->Position().x, 9.0f, 1e-3f);
    EXPECT_NEAR(shieldNode->LocalScale().x, 12.0f, 1e-3f);
    // At 5.4 seconds the shield is shrinking but still counts as active; the next step, to 6.2,
    // leaves time for it to vanish.
    Rt().RunFor(0.5f);
    EXPECT_LT(shieldNode->LocalScale().x, 12.0f);
    EXPECT_TRUE(shield->isActive());
    Rt().RunFor(0.8f);
    EXPECT_FALSE(shield->isActive());
    EXPECT_FALSE(shieldNode->ActiveSelf());
}

TEST_F(EffectsTest, AnEndlessRadarPulseStaysUntilItsTargetLeavesPlay) {
    testsupport::HitRecorder* target = Target({0, 5, 40}, Faction::Enemy);
    ExplosionController::Show(Kind::RadarImpulse, target->GetNode(), RadarImpulse::Endless, Faction::Friend, 0, 0,
                              false, nullptr, Weapon::WeaponType::None);
    RadarImpulse* pulse = nullptr;
    // The pulse is recognised in the pool by being active, so it has to be the only one showing;
    // with several, the last in the list would be taken.
    for (auto& e : ExplosionController::Pool(Kind::RadarImpulse)->list)
        if (auto* candidate = dynamic_cast<RadarImpulse*>(e.Get()); candidate && candidate->isActive())
            pulse = candidate;
    ASSERT_NE(pulse, nullptr);
    Rt().RunFor(30.0f);
    EXPECT_TRUE(pulse->isActive());
    EXPECT_NEAR(pulse->GetNode()->Position().z, 40.0f, 1e-3f);
    target->Hide();
    Rt().RunFor(1.2f);
    EXPECT_FALSE(pulse->isActive());
    EXPECT_FALSE(pulse->GetNode()->ActiveSelf());
}

TEST_F(EffectsTest, APhysicalBlastKnocksLooseWhatMayBeDestroyedAndRemovesItself) {
    engine::Node* loose = engine::Node::Create("Crate");
    loose->SetPosition({2, 50, 0});
    loose->SetTag("CanDestroy");
    loose->AddComponent<engine::BoxCollider>(engine::Vector3(1.0f));
    engine::Node* fixed = engine::Node::Create("Wall");
    fixed->SetPosition({-2, 50, 0});
    fixed->AddComponent<engine::BoxCollider>(engine::Vector3(1.0f));
    engine::Physics::SyncTransforms();
    engine::Node* blast = engine::Node::Create("Blast");
    blast->SetPosition({0, 50, 0});
    auto* physical = blast->AddComponent<PhysicalExplosion>();
    physical->Radius = 5.0f;
    physical->Force = 2000.0f;
    // The handle turns false once the node is destroyed, which a raw pointer could not tell after
    // the blast has removed itself.
    engine::Ref<engine::Node> alive(blast);
    Rt().RunFor(0.1f);
    ASSERT_NE(loose->GetComponent<engine::RigidBody>(), nullptr);
    EXPECT_GT(loose->GetComponent<engine::RigidBody>()->Velocity().x, 0.0f);
    EXPECT_EQ(fixed->GetComponent<engine::RigidBody>(), nullptr);
    Rt().RunFor(0.2f);
    EXPECT_FALSE(alive);
}

}  // namespace

namespace {

TEST_F(EffectsTest, APhysicalBlastOnAPooledExplosionIsTakenOffAtLoad) {
    engine::Node* root = engine::Node::Create("Pools");
    auto* pools = root->AddComponent<ExplosionController>();
    pools->BigExplParent = engine::Node::Create("Big", root);
    engine::Node* member = engine::Node::Create("BigExpl", pools->BigExplParent.Get());
    member->AddComponent<Explosion>();
    member->AddComponent<PhysicalExplosion>()->Radius = 5.0f;
    pools->Load();
    EXPECT_TRUE(log.ContainsSubstring("a PhysicalExplosion on a pooled explosion of kind 3"));
    // Twelve shows without a frame between them go far beyond the single member placed by hand, so
    // the loop below also checks the other members for the component.
    for (int i = 0; i < 12; ++i)
        ExplosionController::Show(Kind::Big, {0, 5, 0}, 0, Faction::None, 0, 0, nullptr, Weapon::WeaponType::None);
    Rt().RunFor(1.0f);
    auto* pool = ExplosionController::Pool(Kind::Big);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->count(), 12);
    for (auto& e : pool->list) {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->GetNode()->GetComponent<PhysicalExplosion>(), nullptr);
    }
}

}  // namespace
