#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"

#include <memory>

namespace engine::ui {
class Image;
}

// The on/off button for sound and music: shows SoundOn or SoundOff for the sound switch of the player state.
class SoundItem : public engine::Component {
public:
    std::shared_ptr<const engine::Sprite> SoundOn;
    std::shared_ptr<const engine::Sprite> SoundOff;
    engine::Ref<engine::ui::Image> image;

    void Start() override;
    // The button's handler: flips the sound switch and the music switch, each on its own.
    void Push();

private:
    void Show();
};
