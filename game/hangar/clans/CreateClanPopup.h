#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/server/DataBaseManager.h"

#include <string>

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

class AnimatedButton;
class IElementAnimator;

// Takes the name of a new clan and founds it for its price in silver.
class CreateClanPopup : public engine::Component {
public:
    CreateClanPopup() = default;
    CreateClanPopup(const CreateClanPopup&);

    static constexpr float createPrice = 10000.0f;
    // The shortest name the create button takes.
    static constexpr size_t minNameLength = 6;
    static constexpr const char* TemplateName = "Prefab/CreateClanPopup";

    engine::Ref<engine::ui::InputField> inputField;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<AnimatedButton> createButton;
    // The animator on the popup's object, when it has one.
    engine::Ref<engine::Component> animator;

    static inline engine::Ref<CreateClanPopup> instance;

    static void ShowStatic();
    static void StaticHide();
    void Show();
    void Create();
    void Hide();
    void CheckInputLenght();

    // The price is spent before the request goes, so silver spent meanwhile cannot take it below zero, and given
    // back when the server does not found the clan.
    static void CreateClanRequest(const std::string& name);
    static void CreateClanHandler(const DataBaseManager::Rows& rows);

    void Awake() override;
    void OnDestroy() override;

private:
    IElementAnimator* Animator() const;
};
