#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <cstdint>

namespace engine::ui {
class Image;
class RawImage;
class Text;
}  // namespace engine::ui

struct Camouflage;
struct Decal;
class CamouflagesShopWindow;

// One item of the paint shop: a camouflage or a decal, with what the player can do with it (buy, put on, or
// nothing yet and why).
class CamouflagesShopElement : public engine::Component {
public:
    engine::Ref<engine::ui::RawImage> image;
    engine::Ref<engine::Node> lockShadow;
    engine::Ref<engine::Node> buyButton;
    engine::Ref<engine::Node> installButton;
    engine::Ref<engine::Node> bottomShadeow;
    engine::Ref<engine::ui::Text> lockText;
    engine::Ref<engine::ui::Text> lockText2;
    engine::Ref<engine::ui::Text> buyPrice;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Image> buyIcon;

    // The shop screen.
    static inline engine::Ref<CamouflagesShopWindow> window;

    void Show(const Camouflage& camouflage);
    void Show(const Decal& decal);
    void Hide();

    // The tap: owned items go on at once, others are only tried on.
    void Select();
    void Buy();
    void Install();

    // The worn or owned state of the item for the tank on display.
    bool Worn() const;
    bool Owned() const;

    const Camouflage* GetCamouflage() const { return *camouflage; }
    const Decal* GetDecal() const { return *decal; }

    // The image's scale that fits a texture of that aspect (height over width) into a parent of that aspect.
    static engine::Vector3 AspectScale(float textureAspect, float parentAspect);

private:
    template <class Item>
    void ShowItem(const Item& item);
    // The item's slot in the three cosmetic slots, and its ID.
    size_t Slot() const;
    int32_t ID() const;

    engine::RunTimeState<const Camouflage*> camouflage;
    engine::RunTimeState<const Decal*> decal;
};
