#pragma once

#include "engine/data/Resources.h"
#include "engine/render/Texture2D.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Node;
}

namespace Korvalde {

// A cross-promotion or native-ad button as the native part of the layer describes it.
class KorvaldeButton {
public:
    std::shared_ptr<engine::Texture2D> Texture;
    std::string Text;
    std::string Text2;
    std::string CallToActionText;
    // Runs on a tap.
    std::function<void()> Action;
    std::function<void(engine::Node*)> RegisterIconAsClickable;
    std::function<void(engine::Node*)> RegisterLabelAsClickable;

    // A sprite over the whole texture, pivot at its centre; none without a texture.
    std::shared_ptr<const engine::Sprite> GetSprite() const;
    // Our widgets take taps through pointer events and never get a 2D collider for it, so an object has none to
    // remove here.
    static void UnregisterFromClickable(engine::Node* object);
};

}  // namespace Korvalde
