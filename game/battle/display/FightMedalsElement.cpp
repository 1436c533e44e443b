/*
 * Plays one medal badge: Init binds it to its controller and hides it, Show fills it in and starts
 * the scale animation, and the end of that animation calls Hide, which returns the badge through
 * MedalReady. Every scale step also raises the shared FightMedals::NeedUpdate flag.
 */
#include "game/battle/display/FightMedalsElement.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/match/FightMedals.h"
#include "game/interface/TextCompressionField.h"

ENGINE_REGISTER_COMPONENT(FightMedalsElement)

namespace {

void ShowText(const engine::Ref<TextCompressionField>& field, const std::string& text) {
    if (!field) return;
    field->GetNode()->SetActive(!text.empty());
    // An empty text only switches the field off; the old string stays in it until the next text
    // that isn't empty.
    if (!text.empty()) field->text(text);
}

}  // namespace

void FightMedalsElement::Init(FightMedals* medalController) {
    _myTransform->Reset(engine::ui::RectTransform::Find(*GetNode()));
    _showWidth = *_myTransform ? (*_myTransform)->Size().x : 0.0f;
    // Bound before Hide(), which reports the badge to this controller as ready.
    _medalController->Reset(medalController);
    Hide();
}

void FightMedalsElement::Show(std::shared_ptr<const engine::Sprite> icon, const std::string& text, bool exp) {
    ShowText(Text, text);
    ShowText(TextBack, text);
    if (ExpIcon) ExpIcon->GetNode()->SetActive(exp);
    if (Icon) Icon->SetSprite(std::move(icon));
    SetScale(0.0f);
    GetNode()->SetActive(true);

    // Stops a run still in progress, so that two sequences never drive the scale together and the
    // old one can't hide the badge in the middle of the new medal.
    _showSequence->Kill();
    const engine::Ref<engine::Object> owner(this);
    auto scale = [this] { return GetNode()->LocalScale().x; };
    auto setScale = [this](float value) { SetScale(value); };
    *_showSequence = engine::Tweens::NewSequence(owner)
                         .Append(engine::Tweens::To<float>(owner, scale, setScale, 1.2f, 0.3f))
                         .Append(engine::Tweens::To<float>(owner, scale, setScale, 1.0f, 0.1f))
                         .AppendInterval(2.0f)
                         .Append(engine::Tweens::To<float>(owner, scale, setScale, 0.0f, 0.5f))
                         .OnComplete([this] { Hide(); });
    _isActive = true;
}

void FightMedalsElement::SetScale(float scale) {
    GetNode()->SetLocalScale(engine::Vector3(scale));
    FightMedals::NeedUpdate = true;
}

void FightMedalsElement::Hide() {
    _showSequence->Kill();
    GetNode()->SetActive(false);
    // Cleared before the hand-back, which may show the next queued medal on this badge at once.
    _isActive = false;
    if (FightMedals* controller = _medalController->Get()) controller->MedalReady(this);
}
