#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <vector>
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Dims the screen, lifts chosen objects above the dimming, lights one of them and types a dialog text in.
class TutorialHighlight : public engine::Component {
public:
    struct ObjectParentNum {
        engine::Ref<engine::Node> Target;
        engine::Ref<engine::Node> _parent;
        int _num = 0;
    };

    // Characters typed per second.
    static constexpr float _DIALOGSPEED = 40.0f;

    // ---- set in the scene data ----
    engine::Ref<engine::ui::Button> BackFull;
    engine::Ref<engine::ui::Image> Dialog;
    engine::Ref<engine::ui::Image> Light;
    engine::Ref<engine::ui::Text> DialogText;
    engine::Ref<engine::Node> ShowedObjectsParent;
    engine::Ref<engine::ui::Text> TapToCloseText;

    std::vector<ObjectParentNum> _showedObjects;

    void Show(bool tint, engine::Node* showedObject, engine::Vector2 scale, const std::string& dialogText,
              engine::Vector2 dialogPosition, bool tapToClose, std::function<void()> onBackClick);
    // Every lifted object goes back to its exact place among its former siblings.
    void Hide();
    void ReturnObject(engine::Node* target);
    void LightFollow(engine::Node* target);

    // Where the light stands on an object: a rectangle's centre, else the object's position.
    static engine::Vector3 CenterOf(const engine::Node& target);

private:
    engine::Routine TypeDialog(std::string text);
    engine::Routine Follow(engine::Ref<engine::Node> target);
};
