/*
 * Lifts objects out of their place in the node tree for a highlight and puts them back afterwards.
 * Show records each object's parent and sibling index in _showedObjects, then reparents it; Hide
 * and ReturnObject use those records to undo this. The dialog text and the moving light run as
 * routines, which Hide stops. Show may be called again before Hide to lift another object.
 */
#include "game/tutorials/TutorialHighlight.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(TutorialHighlight)

namespace {

void SetShown(engine::Component* component, bool shown) {
    if (component) component->GetNode()->SetActive(shown);
}

}  // namespace

engine::Vector3 TutorialHighlight::CenterOf(const engine::Node& target) {
    const engine::Vector3 position = target.Position();
    const auto* rect = target.GetComponent<engine::ui::RectTransform>();
    if (!rect) return position;
    const engine::Vector2 size = rect->Size();
    const engine::Vector2 pivot = rect->Pivot();
    const engine::Vector3 scale = target.LossyScale();
    // The offset leads from the pivot to the middle: with pivot x 0, width 200 and scale 0.5 it is
    // 50, and with pivot x 0.5 it is 0.
    return {position.x + (0.5f - pivot.x) * size.x * scale.x, position.y + (0.5f - pivot.y) * size.y * scale.y,
            position.z};
}

void TutorialHighlight::Show(bool tint, engine::Node* showedObject, engine::Vector2 scale,
                             const std::string& dialogText, engine::Vector2 dialogPosition, bool tapToClose,
                             std::function<void()> onBackClick) {
    SetShown(BackFull.Get(), tint);
    GetNode()->SetActive(true);
    if (showedObject) {
        // Parent and index are read before the reparenting, which changes both.
        _showedObjects.push_back({showedObject, showedObject->Parent(), showedObject->SiblingIndex()});
        showedObject->SetParent(ShowedObjectsParent.Get());
    }
    if (Dialog) {
        if (!dialogText.empty()) {
            Dialog->GetNode()->SetLocalPosition({dialogPosition.x, dialogPosition.y, 0.0f});
            Dialog->GetNode()->SetActive(true);
            StartRoutine(TypeDialog(dialogText));
        } else {
            Dialog->GetNode()->SetActive(false);
        }
    }
    if (Light) {
        // A scale of zero on both axes means that the object is lifted without a light.
        const bool lit = showedObject && (scale.x != 0.0f || scale.y != 0.0f);
        if (lit) {
            Light->GetNode()->SetPosition(CenterOf(*showedObject));
            Light->GetNode()->SetLocalScale({scale.x, scale.y, 1.0f});
        }
        Light->GetNode()->SetActive(lit);
    }
    SetShown(TapToCloseText.Get(), tapToClose);
    if (!BackFull) return;
    if (tapToClose) {
        const engine::Ref<TutorialHighlight> self(this);
        BackFull->onClick.AddListener([self] {
            if (self) self->Hide();
        });
    }
    if (onBackClick) BackFull->onClick.AddListener(std::move(onBackClick));
}

void TutorialHighlight::Hide() {
    // Follow would otherwise go on for as long as its target and the light exist.
    StopAllRoutines();
    // Last lifted first: each object then finds its former siblings where they stood when it left.
    for (auto it = _showedObjects.rbegin(); it != _showedObjects.rend(); ++it) {
        // Take siblings A, B, C. Lifting A records 0, and lifting B then records 0 as well,
        // because A has left. Going backwards, B returns to 0 before C, then A to 0 before B,
        // which restores A, B, C.
        const ObjectParentNum& shown = *it;
        if (!shown.Target) continue;
        shown.Target->SetParent(shown._parent.Get());
        shown.Target->SetSiblingIndex(shown._num);
    }
    _showedObjects.clear();
    // Show only adds listeners, so without this the next highlight's click would also run the
    // callbacks of this one.
    if (BackFull) BackFull->onClick.RemoveAllListeners();
    GetNode()->SetActive(false);
}

void TutorialHighlight::ReturnObject(engine::Node* target) {
    auto it = std::find_if(_showedObjects.begin(), _showedObjects.end(),
                           [target](const ObjectParentNum& shown) { return shown.Target.Get() == target; });
    if (it == _showedObjects.end()) return;
    if (it->Target) {
        it->Target->SetParent(it->_parent.Get());
        it->Target->SetSiblingIndex(it->_num);
    }
    // With its record erased, a later Hide leaves this object where it now stands. The other
    // lifted objects stay lifted.
    _showedObjects.erase(it);
}

void TutorialHighlight::LightFollow(engine::Node* target) {
    if (!Light) return;
    Light->GetNode()->SetActive(true);
    StartRoutine(Follow(target));
}

engine::Routine TutorialHighlight::Follow(engine::Ref<engine::Node> target) {
    while (target && Light) {
        co_await engine::EndOfFrame();
        // The position is read at the end of the frame, after the target's movement in it. Both
        // references are checked again because either may have gone during the wait.
        if (target && Light) Light->GetNode()->SetPosition(CenterOf(*target));
    }
}

engine::Routine TutorialHighlight::TypeDialog(std::string text) {
    if (!DialogText) co_return;
    DialogText->SetText("");
    float delay = 0.0f;
    size_t shown = 0;
    while (shown < text.size()) {
        co_await engine::NextFrame();
        // Unscaled time keeps the text typing while game time is slowed or stopped.
        delay -= engine::Time::UnscaledDeltaTime();
        if (delay > 0.0f) continue;
        // One character more, a whole UTF-8 sequence at a time.
        ++shown;
        // A two-byte character such as C3 A9 is added whole: A9 masked with C0 gives 80, which
        // marks a continuation byte. The substring below therefore does not cut a valid character.
        while (shown < text.size() && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80)
            ++shown;
        // The delay is 0.025 seconds and a frame adds at most one character, so at 60 frames a
        // second one appears every second frame.
        delay = 1.0f / _DIALOGSPEED;
        if (DialogText) DialogText->SetText(text.substr(0, shown));
    }
}
