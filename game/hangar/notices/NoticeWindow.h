#pragma once

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"
#include "game/interface/IElementAnimator.h"

// What the hangar's small notices (the update, what's-new and not-available windows) share: each is found in the
// scene or made from its template on first use, and shows and hides through the show-and-hide animator on its own
// object, or by switching its object on and off when it has none.
class NoticeWindow : public engine::Component {
public:
    NoticeWindow() = default;
    NoticeWindow(const NoticeWindow&) = default;

    void ShowWindow();
    void HideWindow();

protected:
    // The T in the scene (inactive ones included), else the one in a new copy of the template; its animator is
    // prepared. None when neither exists.
    template <class T>
    static T* Generate(const char* templateName) {
        T* window = engine::FindObjectOfType<T>(true);
        if (!window)
            if (engine::Node* copy = engine::Resources::Get().Instantiate(templateName))
                window = copy->GetComponentInChildren<T>(true);
        if (window) window->PrepareAnimator();
        return window;
    }

private:
    void PrepareAnimator();
    IElementAnimator* Animator() const;

    engine::Ref<engine::Component> _animator;
};
