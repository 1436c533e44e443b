#include "game/battle/display/FightMedalsElement.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/match/FightMedals.h"

ENGINE_REGISTER_COMPONENT(FightMedalsElement)

void FightMedalsElement::Init(FightMedals* controller) {
    _controller->Reset(controller);
}

void FightMedalsElement::Show(std::shared_ptr<const engine::Sprite> icon, const std::string& text, bool experience) {
    _hideCall->Kill();
    GetNode()->SetActive(true);
    if (Icon) Icon->SetSprite(std::move(icon));
    if (Text) Text->SetText(text);
    if (ExperienceIcon) ExperienceIcon->SetActive(experience);
    FightMedals::NeedUpdate = true;
    *_hideCall = engine::Tweens::DelayedCall(
        engine::Ref<engine::Object>(this), ShowTime, [this] { Ready(); }, true);
}

void FightMedalsElement::Hide() {
    _hideCall->Kill();
    GetNode()->SetActive(false);
}

void FightMedalsElement::Ready() {
    GetNode()->SetActive(false);
    FightMedals::NeedUpdate = true;
    if (FightMedals* controller = _controller->Get()) controller->MedalReady(this);
}
