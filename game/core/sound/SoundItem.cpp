/*
 * A press inverts both switches in StaticData and then applies them: MainMusic rereads the music
 * switch, and Show picks the sprite by the sound switch.
 */
#include "game/core/sound/SoundItem.h"

#include "engine/ui/Image.h"
#include "game/core/sound/MainMusic.h"
#include "game/core/player/StaticData.h"

void SoundItem::Start() {
    Show();
    MainMusic::RefreshVolume();
}

void SoundItem::Push() {
    StaticData::SetSound(!StaticData::Sound());
    StaticData::SetMusic(!StaticData::Music());
    MainMusic::RefreshVolume();
    Show();
}

void SoundItem::Show() {
    if (image) image->SetSprite(StaticData::Sound() ? SoundOn : SoundOff);
}
