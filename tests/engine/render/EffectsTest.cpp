/*
 * Checks the effect components by creating them on fresh nodes, stepping engine frames and then
 * reading counts, points and bounds. Particle systems and trails change with game time, so what a
 * test sees depends on its settings, on the time it has run and on the order of Stop, Emit and
 * Play. Lines and quality settings react at once and need no frames. Where a check could pass for
 * the wrong reason, the test first rules out the other causes, for example with lifetimes longer
 * than the run.
 */
#include "EngineFixture.h"

#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

class EffectsTest : public testsupport::EngineTest {
protected:
    // The system is already playing when it is returned, so a test that wants to control emission
    // has to call Stop first. Passing a parent makes it a child system, which the parent's Play
    // and Stop reach.
    ParticleSystem* MakeSystem(Node* parent = nullptr) {
        auto* ps = Node::Create("ps", parent)->AddComponent<ParticleSystem>();
        return ps;
    }
};

TEST_F(EffectsTest, ParticlesLiveForTheirLifetimeOnGameTime) {
    ParticleSystem* ps = MakeSystem();
    EXPECT_TRUE(ps->IsPlaying()) << "plays on awake";
    // Stopping ends emission by rate, so that the counts below come from Emit alone.
    ps->Stop();
    ps->Main().startLifetime = 1.0f;
    ps->Main().maxParticles = 5;
    ps->Emit(3);
    // Only 2 of these 4 fit, since 3 of the 5 places are taken. The total counts particles really
    // born, so it is 5 and not 7.
    ps->Emit(4);
    EXPECT_EQ(ps->ParticleCount(), 5) << "capped at the maximum";
    EXPECT_EQ(ps->EmittedTotal(), 5);
    EXPECT_FALSE(ps->IsStopped()) << "its particles still live";

    // Three real seconds are three lifetimes, so any ageing by real time would empty the system
    // here.
    Time::SetTimeScale(0);
    Rt().RunForReal(3.0f);
    EXPECT_EQ(ps->ParticleCount(), 5) << "game time stands still";
    Time::SetTimeScale(1);
    // The particles reach age 0.9 of their 1.0 seconds here and 1.1 after the next run, which
    // brackets the moment they die.
    Rt().RunFor(0.9f);
    EXPECT_EQ(ps->ParticleCount(), 5);
    Rt().RunFor(0.2f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
}

TEST_F(EffectsTest, EmissionByRateStopsWithTheDurationOrByStop) {
    ParticleSystem* ps = MakeSystem();
    ps->Stop();
    auto& main = ps->Main();
    main.loop = false;
    main.duration = 1.0f;
    // Longer than the whole test, so no particle dies by age and the counts show emission alone.
    main.startLifetime = 10.0f;
    ps->Emission().rateOverTime = 20.0f;
    ps->Play();
    EXPECT_TRUE(ps->IsEmitting());
    // 40 frames of 0.05 are 2 seconds, twice the duration. Emission that ignored the duration
    // would reach 40 instead of 20.
    Rt().RunFrames(40, 0.05f);
    EXPECT_EQ(ps->EmittedTotal(), 20) << "one second at 20 per second";
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying()) << "until its particles are gone";

    // The 20 living particles have to go as well, or they would still be in the count of 10 at the
    // end.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->IsStopped());
    main.loop = true;
    ps->Play();
    Rt().RunFrames(10, 0.05f);
    ps->Stop();
    // Half a second at 20 per second has emitted 10. The total is remembered here, so that the
    // next half second can be shown to add nothing.
    int emitted = static_cast<int>(ps->EmittedTotal());
    Rt().RunFrames(10, 0.05f);
    EXPECT_EQ(ps->EmittedTotal(), emitted);
    EXPECT_EQ(ps->ParticleCount(), 10) << "stopping lets the particles live out";
}

TEST_F(EffectsTest, PlayAndStopReachChildSystems) {
    ParticleSystem* parent = MakeSystem();
    ParticleSystem* child = MakeSystem(parent->GetNode());
    ParticleSystem* hidden = MakeSystem(parent->GetNode());
    // Stopped before it is hidden, so if it played later, only the parent's Play could have
    // started it.
    hidden->Stop();
    hidden->GetNode()->SetActive(false);
    parent->Stop();
    EXPECT_FALSE(child->IsPlaying());
    // With false only the parent starts. The plain call below reaches the children even though the
    // parent is playing by then.
    parent->Play(false);
    EXPECT_FALSE(child->IsPlaying());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_FALSE(hidden->IsPlaying()) << "inactive children are left alone";

    // A system on an inactive node replays when it becomes active again, as it plays on awake.
    parent->GetNode()->SetActive(false);
    // A Stop given while the node is inactive does not outlast the switch back to active.
    parent->Stop();
    parent->GetNode()->SetActive(true);
    EXPECT_TRUE(parent->IsPlaying());
}

TEST_F(EffectsTest, TrailRecordsTheMovingNodeAndForgetsOldPoints) {
    Node* n = Node::Create("trail");
    auto* trail = n->AddComponent<TrailRenderer>();
    trail->SetTime(0.5f);
    trail->SetMinVertexDistance(0.5f);
    // The first frame records a point where the node stands, without any movement.
    Frames(1);
    EXPECT_EQ(trail->PositionCount(), 1);
    n->SetPosition({0.2f, 0, 0});
    Frames(1);
    EXPECT_EQ(trail->PositionCount(), 1) << "closer than the minimum vertex distance";
    // The steps end at x = 1, 2 and 3, each 1 away from the last recorded point at 0, 1 and 2, so
    // each adds one: 1 + 3 = 4. Points run from oldest to newest, which puts (3, 0, 0) at index 3.
    for (int i = 1; i <= 3; ++i) {
        n->SetPosition({float(i), 0, 0});
        Frames(1);
    }
    ASSERT_EQ(trail->PositionCount(), 4);
    EXPECT_EQ(trail->GetPosition(3), Vector3(3, 0, 0));
    // 0.6 seconds outlast the trail time of 0.5, and the resting node adds no new point, so even
    // the newest one expires.
    Rt().RunFor(0.6f);
    EXPECT_EQ(trail->PositionCount(), 0) << "a trail at rest dies away";
    trail->SetEmitting(false);
    // The move from 3 to 5 is well over the minimum distance, so only the emitting switch can keep
    // the trail empty.
    n->SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_EQ(trail->PositionCount(), 0);
    trail->SetEmitting(true);
    Frames(1);
    EXPECT_EQ(trail->PositionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

// A copy of a running effect starts from nothing: its own particles, its own trail, even while it waits switched
// off under an inactive parent.
TEST_F(EffectsTest, ACopiedEffectHasTheSettingsButNoneOfTheOriginalsParticlesOrTrail) {
    ParticleSystem* ps = MakeSystem();
    ps->Main().startLifetime = 2.0f;
    ps->Emission().rateOverTime = 20.0f;
    Node* trailNode = Node::Create("trail");
    auto* trail = trailNode->AddComponent<TrailRenderer>();
    // Longer than the time run below, so all four points are still there when the node is copied.
    trail->SetTime(3.0f);
    for (int i = 0; i < 4; ++i) {
        trailNode->SetPosition({float(i), 0, 0});
        Frames(1);
    }
    Rt().RunFor(0.5f);
    // The originals must hold particles and points at this moment, otherwise empty copies would
    // prove nothing.
    ASSERT_GT(ps->ParticleCount(), 0);
    ASSERT_EQ(trail->PositionCount(), 4);

    Node* shelf = Node::Create("shelf");
    // Under an inactive parent the copies do not enable, so the checks see what copying alone
    // leaves behind, not what enabling might reset.
    shelf->SetActive(false);
    auto* psCopy = Instantiate(ps->GetNode(), shelf)->GetComponent<ParticleSystem>();
    auto* trailCopy = Instantiate(trailNode, shelf)->GetComponent<TrailRenderer>();
    EXPECT_FLOAT_EQ(psCopy->Main().startLifetime, 2.0f);
    EXPECT_FLOAT_EQ(psCopy->Emission().rateOverTime, 20.0f);
    EXPECT_TRUE(psCopy->IsStopped()) << "no particles and not playing until it enables";
    EXPECT_EQ(psCopy->EmittedTotal(), 0);
    EXPECT_FLOAT_EQ(psCopy->PlaybackTime(), 0.0f);
    EXPECT_FLOAT_EQ(trailCopy->Time(), 3.0f);
    EXPECT_EQ(trailCopy->PositionCount(), 0);

    shelf->SetActive(true);
    EXPECT_TRUE(psCopy->IsPlaying()) << "it plays on awake like any new system";
    // Still zero although it plays, because no frame has run since it was switched on.
    EXPECT_EQ(psCopy->ParticleCount(), 0);
}

TEST_F(EffectsTest, LineKeepsItsPointsAndIgnoresIndicesOutside) {
    auto* line = Node::Create("line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {1, 0, 0});
    line->SetPosition(2, {0, 0, 20});
    // Indices 3 and -1 lie just outside the three points. Both writes are dropped without growing
    // the line or touching a neighbour.
    line->SetPosition(3, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    // The middle point was never set here: (0, 0, 1) is the one the line had before it was
    // resized.
    EXPECT_EQ(line->Positions(), (std::vector<Vector3>{{1, 0, 0}, {0, 0, 1}, {0, 0, 20}})) << "kept across the resize";
    EXPECT_EQ(line->GetPosition(7), Vector3(0, 0, 0));
    line->SetStartWidth(2);
    // The points span z from 0 to 20 and the width of 2 is added to that, giving 22.
    EXPECT_FLOAT_EQ(line->Bounds().Size().z, 22.0f) << "covers its points and their width";
}

TEST_F(EffectsTest, QualityLevelsApplyPresetsAndValuesChangeOneByOne) {
    const auto& names = QualitySettings::Names();
    ASSERT_EQ(names.size(), 6u);
    // The settings are reached through static calls, so this needs the level to be at its default
    // when the test starts.
    EXPECT_EQ(names[QualitySettings::GetQualityLevel()], "High");
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::MasterTextureLimit(), 1);
    EXPECT_EQ(QualitySettings::GetShadowResolution(), ShadowResolution::Low);
    // An index past the end is clamped to the last of the six levels, 5.
    QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_EQ(QualitySettings::GetShadowResolution(), ShadowResolution::VeryHigh);

    QualitySettings::SetMasterTextureLimit(2);
    QualitySettings::SetLodBias(0.7f);
    QualitySettings::SetShadowResolution(ShadowResolution::Medium);
    QualitySettings::SetShadowDistance(35);
    EXPECT_EQ(QualitySettings::MasterTextureLimit(), 2);
    EXPECT_FLOAT_EQ(QualitySettings::LodBias(), 0.7f);
    EXPECT_EQ(QualitySettings::GetShadowResolution(), ShadowResolution::Medium);
    EXPECT_FLOAT_EQ(QualitySettings::ShadowDistance(), 35);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5) << "single values do not change the level";
}

}  // namespace
