/*
 * Shows a sound icon picked from the stored sound flag. Push inverts sound and music separately,
 * so unequal flags stay unequal.
 */
#include "game/core/SoundItem.h"

#include "engine/ui/Image.h"
#include "game/core/MainMusic.h"
#include "game/core/StaticData.h"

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
