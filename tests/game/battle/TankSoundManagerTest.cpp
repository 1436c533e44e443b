/*
 * Drives a tank's engine sound by hand and checks what its three audio sources play. Refresh takes
 * a two-part drive input, picks Stay, Rotate or Move from it and crossfades to that state's loop,
 * while some changes also play a transition sound on ChangeSource. The state is held during a
 * crossfade, so the tests let 3.1 seconds of game time pass before they expect the next change,
 * then call Refresh again to read settled values. The sound list and sound level are static, so
 * the fixture resets them.
 */
#include "game/battle/world/tank/TankSoundManager.h"

#include "GameDataFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "game/core/sound/SoundList.h"
#include "game/core/sound/SoundManager.h"

namespace {

using State = TankSoundManager::SoundState;

class TankSoundManagerTest : public testsupport::GameDataTest {
protected:
    TankSoundManager* sound = nullptr;

    void SetUp() override {
        SoundList::ResetForTests();
        Korvalde::SoundManager::ResetForTests();
        Korvalde::SoundManager::SetSoundLevel(1.0f);
        engine::Node* node = engine::Node::Create("EngineSound");
        // One source for each role, since the outgoing loop, the incoming loop and the transition
        // sound can overlap. Play-on-awake is off so that nothing sounds before the manager starts
        // it.
        auto source = [&] {
            auto* s = node->AddComponent<engine::AudioSource>();
            s->SetPlayOnAwake(false);
            s->SetLoop(true);
            return s;
        };
        engine::AudioSource* a = source();
        engine::AudioSource* b = source();
        engine::AudioSource* c = source();
        // Set up as a template would be, before the component wakes.
        node->SetActive(false);
        sound = node->AddComponent<TankSoundManager>();
        // The last two numbers of a record are its pitch range, and the tests lean on them: Move
        // ends at 1.5 and the rev-up starts at 0.8.
        sound->StaySound = {"TankEngineStay", 0.5f, 1.0f, 1.0f, 1.2f};
        sound->RotateSound = {"TankEngineRotate", 0.5f, 1.0f, 1.0f, 1.4f};
        sound->MoveSound = {"TankEngineMove", 0.5f, 1.0f, 1.0f, 1.5f};
        sound->DropSound = {"TankEngineDrop", 1.0f, 1.0f, 1.0f, 1.0f};
        sound->UpSound = {"TankEngineUp", 1.0f, 1.0f, 0.8f, 1.0f};
        sound->CurrentSource = a;
        sound->LastSource = b;
        sound->ChangeSource = c;
        node->SetActive(true);
        sound->Init();
    }
    void TearDown() override { Korvalde::SoundManager::ResetForTests(); }
};

TEST_F(TankSoundManagerTest, TheEngineStateHasHysteresis) {
    struct Case {
        float k;
        State from, to;
    };
    // The switching points depend on the state left. At 0.35 both Stay and Rotate hold, so Rotate
    // is entered above 0.35, by 0.4 at the latest, and left below 0.35; likewise 1.05 keeps both
    // Rotate and Move. The middle state can be skipped, as 1.1 from Stay and 0.29 from Move show.
    const Case cases[] = {
        {0.35f, State::Stay, State::Stay},   {0.35f, State::Rotate, State::Rotate},
        {0.29f, State::Rotate, State::Stay}, {0.4f, State::Stay, State::Rotate},
        {1.05f, State::Move, State::Move},   {1.05f, State::Rotate, State::Rotate},
        {1.1f, State::Stay, State::Move},    {0.99f, State::Move, State::Rotate},
        {0.29f, State::Move, State::Stay},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TankSoundManager::CalcSoundState(c.k, c.from), c.to) << c.k << " from " << static_cast<int>(c.from);
    TankSoundManager::SoundParams record;
    EXPECT_FLOAT_EQ(TankSoundManager::CalcSoundVolumeKoef(State::Move, record, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(TankSoundManager::CalcSoundVolumeKoef(State::Move, record, 4.0f), 1.5f);
    EXPECT_FLOAT_EQ(TankSoundManager::CalcSoundVolumeKoef(State::Rotate, record, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(TankSoundManager::CalcSoundVolumeKoef(State::Stay, record, 0.2f), 0.5f);
    // The two parts have opposite signs and would cancel in a plain sum, yet the result is 2, so
    // the sign must not matter.
    EXPECT_FLOAT_EQ(TankSoundManager::CalcSoundStateKoef({-0.5f, 0.5f}), 2.0f);
}

TEST_F(TankSoundManagerTest, FullDriveCrossfadesToTheMovingLoopWithTheRevUp) {
    EXPECT_FLOAT_EQ(sound->MoveSound.MaxVolume, 0.6f) << "volumes scaled once when made";
    engine::AudioSource* standing = sound->CurrentSource.Get();
    sound->Refresh({0.0f, 1.0f});
    EXPECT_EQ(sound->CurrentState(), State::Move) << "straight from Stay";
    EXPECT_NE(sound->CurrentSource.Get(), standing);
    EXPECT_EQ(sound->CurrentSource->Clip()->name, "TankEngineMove");
    EXPECT_EQ(sound->ChangeSource->Clip()->name, "TankEngineUp");
    EXPECT_FLOAT_EQ(sound->ChangeSource->Pitch(), 0.8f);
    EXPECT_TRUE(sound->Changing());

    sound->Refresh({0.0f, 0.0f});
    EXPECT_EQ(sound->CurrentState(), State::Move) << "no new state during the crossfade";
    Rt().RunFor(3.1f);
    EXPECT_FALSE(sound->Changing());
    EXPECT_FLOAT_EQ(sound->SoundChangeKoef(), 0.0f);
    EXPECT_FALSE(sound->LastSource->IsPlaying());
    // The last Refresh passed zero input, so full drive is given again before the maximum volume
    // and pitch are read.
    sound->Refresh({0.0f, 1.0f});
    EXPECT_FLOAT_EQ(sound->CurrentSource->Volume(), 0.6f) << "Move at its maximum";
    EXPECT_FLOAT_EQ(sound->CurrentSource->Pitch(), 1.5f);

    sound->Refresh({0.0f, 0.0f});
    EXPECT_EQ(sound->CurrentState(), State::Stay);
    EXPECT_EQ(sound->ChangeSource->Clip()->name, "TankEngineDrop") << "leaving Move winds down";
    Rt().RunFor(3.1f);
    sound->Refresh({0.5f, 0.0f});
    EXPECT_EQ(sound->CurrentState(), State::Rotate);
    EXPECT_FALSE(sound->ChangeSource->IsPlaying()) << "Stay to Rotate has no transition sound";
}

TEST_F(TankSoundManagerTest, TheFadeOutStartsOnceAndAnEffectsLevelOfZeroSilencesAll) {
    sound->Refresh({0.0f, 1.0f});
    Rt().RunFor(3.1f);
    sound->Refresh({0.0f, 1.0f});
    const float volume = sound->CurrentSource->Volume();
    sound->TurnOff();
    Rt().RunFor(0.5f);
    // A fade lasts about one second, so halfway through a volume of 0.6 should be near 0.3. If
    // this second call restarted the fade, the sound would still be playing 0.6 seconds later.
    sound->TurnOff();
    EXPECT_NEAR(sound->CurrentSource->Volume(), volume * 0.5f, 0.05f) << "one fade, not one per step";
    Rt().RunFor(0.6f);
    EXPECT_FALSE(sound->CurrentSource->IsPlaying());

    sound->Init();
    Korvalde::SoundManager::SetSoundLevel(0.0f);
    sound->Refresh({1.0f, 1.0f});
    Rt().RunFor(1.0f);
    sound->Refresh({1.0f, 1.0f});
    EXPECT_FLOAT_EQ(sound->CurrentSource->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(sound->LastSource->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(sound->ChangeSource->Volume(), 0.0f);
}

}  // namespace
