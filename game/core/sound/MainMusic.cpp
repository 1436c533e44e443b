/*
 * Keeps one music player alive across scenes. Awake either passes a newcomer's clip to the
 * existing player and destroys the newcomer's object, or makes the newcomer the player and fills
 * the static functions that act on it. The volume of switched-on music is held in _startVol, which
 * RefreshVolume applies or replaces with 0.
 */
#include "game/core/sound/MainMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "game/core/player/StaticData.h"

void MainMusic::Awake() {
    source = GetNode()->GetComponent<engine::AudioSource>();
    if (me && me.Get() != this) {
        auto* player = me->source.Get();
        // If the clip is the same, the music runs on without a restart and the earlier volume
        // stays, even if the newcomer's differs.
        if (player && source && source->Clip() != player->Clip()) {
            player->SetClip(source->Clip());
            _startVol = source->Volume();
        }
        if (player) {
            if (PlayOnAwake && StaticData::Music()) {
                if (!player->IsPlaying()) player->Play();
                player->SetVolume(_startVol);
            } else {
                player->Stop();
            }
        }
        engine::Destroy(GetNode());
        return;
    }
    me = this;
    if (!source) source = GetNode()->AddComponent<engine::AudioSource>();
    _startVol = source->Volume();
    engine::KeepAcrossLoads(GetNode());
    source->SetLoop(true);
    // The functions are static and can outlive this object, so they hold a reference that is
    // tested at each call.
    engine::Ref<MainMusic> self = this;
    play = [self] {
        if (self && self->source) self->source->Play();
    };
    stop = [self] {
        if (self && self->source) self->source->Stop();
    };
    setVolume = [self](float v) {
        if (self && self->source) self->source->SetVolume(v);
    };
    if (PlayOnAwake && StaticData::Music())
        play();
    else
        stop();
}

void MainMusic::RefreshVolume() {
    if (!me || !setVolume) return;
    setVolume(StaticData::Music() ? _startVol : 0.0f);
}

bool MainMusic::Volume() {
    return StaticData::Music();
}

void MainMusic::SetVolume(bool on) {
    StaticData::SetMusic(on);
    RefreshVolume();
}

void MainMusic::ResetForTests() {
    me = nullptr;
    _startVol = 1.0f;
    play = {};
    stop = {};
    setVolume = {};
}
