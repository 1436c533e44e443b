/*
 * Exercises the sound layer from the clip table up to the buttons: names resolve to clips, clips
 * play on a pool of sources that grows and is released by real time, and music runs on sources of
 * its own. Levels go through the preferences, while the on and off switches live in StaticData.
 * Tests load the table with SoundList::Init() before playing by name, then read back sources, log
 * and preferences. All these classes keep static state, which the fixture resets around each test.
 */
#include "game/core/sound/SoundManager.h"

#include "EngineFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/core/sound/MainMusic.h"
#include "game/core/sound/SoundItem.h"
#include "game/core/sound/SoundList.h"
#include "game/core/player/StaticData.h"

#include <set>

namespace {

using Korvalde::SoundManager;

class SoundTest : public testsupport::EngineTest {
protected:
    SoundTest() { Reset(); }
    ~SoundTest() override {
        // The time scale is global too, and one test leaves it at 0; a later test would otherwise
        // run with game time standing still.
        engine::Time::SetTimeScale(1.0f);
        Reset();
    }
    // Called from both constructor and destructor, so a test neither inherits state from an
    // earlier one nor leaves its own behind.
    static void Reset() {
        SoundManager::ResetForTests();
        SoundList::ResetForTests();
        MainMusic::ResetForTests();
        StaticData::ResetForTests();
    }
    // A source counts as taken while its own node is switched on, even if its clip has run out: a
    // flat sound of 2.0 s is still busy at 2.05 s.
    static bool Busy(const engine::AudioSource* s) { return s->GetNode()->ActiveSelf(); }
};

TEST_F(SoundTest, TableHoldsTheClipsOfTheAssetByName) {
    SoundList::Init();
    auto clip = SoundList::GetChestId("league_defeat");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "league_defeat");
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    EXPECT_FALSE(SoundList::GetChestId("no_such_sound"));
    // Every listed clip resolves through the manifest.
    EXPECT_EQ(SoundList::GetSoundNames().size(), SoundList::Sounds.size());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundTest, BusySourceGrowsThePoolInsteadOfCuttingASoundOff) {
    SoundList::Init();
    std::set<engine::AudioSource*> used;
    // No frame runs inside the loop, so nothing is released between the calls. With a pool of 20
    // the 21st call finds each source taken and has to add one; reusing a playing source would
    // leave the set at 20.
    for (int i = 0; i < SoundManager::PoolSize + 1; ++i) {
        auto* s = SoundManager::Play("league_defeat", false);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->IsPlaying());
        used.insert(s);
    }
    EXPECT_EQ(used.size(), 21u);
    EXPECT_EQ(SoundManager::Instance()->Sources.count(), 21);
    auto* manager = SoundManager::Instance()->GetNode();
    EXPECT_EQ(manager->Name(), "SoundManager");
    EXPECT_EQ(manager->Parent(), nullptr);
}

TEST_F(SoundTest, MissingNameWarnsAndLeavesTheSourceOff) {
    SoundList::Init();
    EXPECT_EQ(SoundManager::Play("nope", false), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Sound nope doesn't exist"));
    for (auto& s : SoundManager::Instance()->Sources.list)
        EXPECT_FALSE(Busy(s.Get()));
    // An empty list of names has nothing to choose from and gives null as well, instead of
    // indexing into it.
    EXPECT_EQ(SoundManager::Play(std::vector<SoundName>{}, false), nullptr);
}

TEST_F(SoundTest, ShortSoundFreesItsSourceOnRealTime) {
    SoundList::Init();
    // With the scale at 0 a release timed in game time would never come, so this tells the two
    // clocks apart.
    engine::Time::SetTimeScale(0.0f);
    struct Case {
        bool spatial;
        float stillBusyAt, freeAt;
    };
    // The clip lasts 2.0 s. The flat sound is released between 2.05 and 2.15 s, a little after its
    // end, while the spatial one goes between 1.95 and 2.05 s, about at its end.
    for (const Case& c : {Case{false, 2.05f, 2.15f}, Case{true, 1.95f, 2.05f}}) {
        auto* s = c.spatial ? SoundManager::Play("league_defeat", engine::Vector3(5, 0, 3), false)
                            : SoundManager::Play("league_defeat", false);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->SpatialBlend(), c.spatial ? 1.0f : 0.0f);
        Rt().RunForReal(c.stillBusyAt, 0.01f);
        EXPECT_TRUE(Busy(s)) << "3D " << c.spatial;
        // Runs just the remaining 0.1 s, in steps of 0.01 s so that the frame length does not blur
        // the window.
        Rt().RunForReal(c.freeAt - c.stillBusyAt, 0.01f);
        EXPECT_FALSE(Busy(s)) << "3D " << c.spatial;
    }
}

TEST_F(SoundTest, LoopingSoundKeepsItsSource) {
    SoundList::Init();
    auto* s = SoundManager::Play("timer_tick", true);
    ASSERT_NE(s, nullptr);
    // One second of real time passes and the source must stay taken; a looping sound has no end at
    // which to release it.
    Rt().RunForReal(1.0f);
    EXPECT_TRUE(Busy(s));
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(SoundTest, LevelsComeFromThePreferencesOnceTheManagerExists) {
    Prefs().SetFloat("soundLevel", 0.5f);
    // The getters do not create the manager, so both read 0 although 0.5 is already stored.
    // PlayClick() is what brings it up and loads the levels.
    EXPECT_FLOAT_EQ(SoundManager::GetSoundLevel(), 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::GetMusicLevel(), 0.0f);
    SoundManager::PlayClick();
    EXPECT_FLOAT_EQ(SoundManager::GetSoundLevel(), 0.5f);
    EXPECT_FLOAT_EQ(SoundManager::GetMusicLevel(), 1.0f);
    auto* manager = SoundManager::Instance();
    // No music level was stored, so it defaults to 1, and the music source plays at 0.33 of the
    // level: 1 * 0.33.
    EXPECT_FLOAT_EQ(manager->MusicSource->Volume(), 0.33f);
    for (auto& s : manager->Sources.list)
        EXPECT_FLOAT_EQ(s->Volume(), 0.5f);

    SoundManager::SetSoundLevel(0.25f);
    SoundManager::SetMusicLevel(0.5f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("soundLevel"), 0.25f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("musicLevel"), 0.5f);
    // Setting a level reaches sources that already exist, not only those used next; the fourth of
    // the pool stands for the rest.
    EXPECT_FLOAT_EQ(manager->Sources.list[3]->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(manager->MusicSource->Volume(), 0.5f * 0.33f);
}

TEST_F(SoundTest, LevelSetBeforeAnySoundIsKept) {
    SoundManager::SetMusicLevel(0.0f);
    ASSERT_NE(SoundManager::Instance(), nullptr);
    EXPECT_FLOAT_EQ(SoundManager::GetMusicLevel(), 0.0f);
    // The default of 1 is passed so that a stored 0 can be told from a missing entry.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("musicLevel", 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->MusicSource->Volume(), 0.0f);
}

TEST_F(SoundTest, MusicLoopsTheNamedClipAndIgnoresUnknownNames) {
    SoundList::Init();
    SoundManager::PlayMusic(SoundName("menu_music"));
    auto& music = *SoundManager::Instance()->MusicSource;
    ASSERT_TRUE(music.Clip());
    EXPECT_EQ(music.Clip()->name, "menu_music");
    EXPECT_TRUE(music.Loop());
    EXPECT_TRUE(music.IsPlaying());
    // An unknown name must leave the running music alone, so both the clip and the playing state
    // are checked again.
    SoundManager::PlayMusic("nope");
    EXPECT_EQ(music.Clip()->name, "menu_music");
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Sound nope doesn't exist"));
}

// A scene object carrying music with the given clip.
MainMusic* MusicObject(const char* clip, bool playOnAwake, float volume) {
    auto* node = engine::Node::Create("Music");
    // The node stays inactive while it is filled, so that MainMusic wakes with clip, volume and
    // PlayOnAwake already set. Activating it earlier would run it on an empty source.
    node->SetActive(false);
    auto* source = node->AddComponent<engine::AudioSource>();
    // Turned off on the source itself, so that any playback seen by the test was started by
    // MainMusic.
    source->SetPlayOnAwake(false);
    source->SetClip(engine::Resources::Get().LoadAudioClip(clip));
    source->SetVolume(volume);
    auto* music = node->AddComponent<MainMusic>();
    music->PlayOnAwake = playOnAwake;
    node->SetActive(true);
    return music;
}

// The first object stays as the player. A later one gives it its clip and volume and is destroyed,
// so the source pointer taken from the first remains valid throughout.
TEST_F(SoundTest, LaterSceneMusicHandsItsClipToThePersistentPlayer) {
    StaticData::SetMusic(true);
    auto* first = MusicObject("menu_music", true, 0.8f);
    ASSERT_EQ(MainMusic::me.Get(), first);
    auto* player = first->source.Get();
    EXPECT_TRUE(player->IsPlaying());

    auto* second = MusicObject("fight_music", true, 0.4f);
    EXPECT_TRUE(second->GetNode()->IsDestroyed());
    EXPECT_EQ(player->Clip()->name, "fight_music");
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->Volume(), 0.4f);

    // The clip is the one already playing, but PlayOnAwake is false, and that stops the persistent
    // player.
    MusicObject("fight_music", false, 0.4f);
    EXPECT_FALSE(player->IsPlaying());

    StaticData::SetMusic(false);
    MainMusic::RefreshVolume();
    EXPECT_FLOAT_EQ(player->Volume(), 0.0f);
}

TEST_F(SoundTest, SoundButtonFlipsEachSwitchOnItsOwn) {
    struct Case {
        bool sound, music;
    };
    // Push() inverts the two switches separately instead of setting both alike: sound on with
    // music off becomes sound off with music on. The picture follows the sound switch alone.
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        StaticData::SetSound(c.sound);
        StaticData::SetMusic(c.music);
        auto* node = engine::Node::Create("SoundButton");
        auto* image = node->AddComponent<engine::ui::Image>();
        auto* item = node->AddComponent<SoundItem>();
        item->SoundOn = std::make_shared<engine::Sprite>(engine::Sprite{"on", 1, 1});
        item->SoundOff = std::make_shared<engine::Sprite>(engine::Sprite{"off", 1, 1});
        item->image = image;
        // The item needs a frame to show the sprite for the current state; Push() later changes it
        // at once, without one.
        Frames(1);
        EXPECT_EQ(image->GetSprite(), c.sound ? item->SoundOn : item->SoundOff);
        item->Push();
        EXPECT_EQ(StaticData::Sound(), !c.sound);
        EXPECT_EQ(StaticData::Music(), !c.music);
        EXPECT_EQ(image->GetSprite(), c.sound ? item->SoundOff : item->SoundOn);
    }
}

}  // namespace
