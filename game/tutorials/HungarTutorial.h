#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/player/TutorialProgress.h"
#include "game/hangar/HungarController.h"
#include "game/hangar/IHungarTutorial.h"
#include "game/hangar/bars/HungarLeftBar.h"
#include "game/hangar/bars/HungarRightBar.h"
#include "game/hangar/levelups/ExperienceWindow.h"
#include "game/hangar/shops/PremiumShopWindow.h"
#include "game/interface/AbstractScreen.h"
#include "game/interface/AnimatedButton.h"
#include "game/tutorials/HungarTutorialContainer.h"

#include <cstdint>
#include <functional>
#include <string>

// The hangar tutorial: after the training ground it locks the hangar, points the player to the fight button,
// sends them into the tutorial battle and a second battle, and at the end hands them a new tank; later it points to
// the technology window until that has been opened once, and from level 7 walks the player once through the premium
// shop until premium time runs (steps 21 to 26). Its step is the one progress value that many parts of the game
// test.
class HungarTutorial : public IHungarTutorial {
public:
    enum class TutorialState : int32_t {
        Default = 0,
        TechnoWindow = 1,
        Premium = 2,
    };

    // The step at which the first-visit tutorial is finished.
    static constexpr int32_t LastStep = 13;
    // The tank the tutorial hands over at its last step.
    static constexpr int32_t GiftTankID = 7;

    // ---- set in the scene data; the bars' buttons are found when the tutorial starts, since the bars are
    // screens made when first shown ----
    engine::Ref<::HungarController> HungarController;
    engine::Ref<AnimatedButton> FightButton;
    engine::Ref<AnimatedButton> GarageButton;
    engine::Ref<AnimatedButton> TechnoButton;
    engine::Ref<AnimatedButton> EquipButton;
    engine::Ref<AnimatedButton> PaintButton;
    engine::Ref<AnimatedButton> BackButton;
    engine::Ref<AnimatedButton> ShopButton;
    engine::Ref<AnimatedButton> PlayerInfoButton;
    engine::Ref<AnimatedButton> FuelButton;
    // The pulsing highlight on the fight button.
    engine::Ref<engine::Node> ButtonLineWave;
    engine::Ref<::ExperienceWindow> ExperienceWindow;
    engine::Ref<Korvalde::UI::AbstractScreen> TechnoWindow;
    // The highlight on the left bar's premium button.
    engine::Ref<engine::Node> PremiumButtonWave;
    // Found when the premium tutorial first needs it: the shop is a screen made on first use.
    engine::Ref<PremiumShopWindow> PremiumWindow;
    engine::Ref<::HungarLeftBar> HungarLeftBar;
    engine::Ref<::HungarRightBar> HungarRightBar;
    engine::Ref<HungarTutorialContainer> container;

    // The step of the running tutorial when one exists, else the plain save-store integer "HungarTutorial" (0 when
    // missing or unreadable). Never fails.
    static int32_t GetStep();

    // The hangar tutorial runs in this hangar visit.
    static inline bool& isActive = TutorialProgress::hungarActive;
    // The running tutorial while the hangar scene lives.
    static inline engine::Ref<HungarTutorial> instantiate;
    static inline TutorialState State = TutorialState::Default;

    HungarTutorial() { TutorialName = "HungarTutorial"; }

    // The start rule, at every hangar visit.
    void Init() override;
    void Action() override;
    void CheckActiveOnLevelUp() override;
    void LockButtons(bool active);
    // Moves the container's line wave onto the target; a zero scale means the target's own size.
    void PlaceLineWave(engine::Node* target, float angle, engine::Vector3 scale);
    // The running tutorial's per-frame check, at once.
    static void CheckUpdate();
    // The later hints: the premium tutorial is due for a player of level 7 or more until it has been completed
    // once; otherwise the technology hint is placed until the technology window has been opened once. The step that
    // the start rule should run (21 for the premium tutorial), or -1 for none.
    int32_t NewWindowTutorStep();

    int32_t WaitExperienceStep() const { return waitExperienceStep; }

    void Update() override;
    void OnDestroy() override;

private:
    // The bars' buttons and the fight button's highlight, from the live bars.
    void FindButtons();
    void EnsureContainer();
    // The premium shop's animator, with the shop made and set up when it is not yet.
    IElementAnimator* PremiumWindowAnimator();
    void SetPremiumButtonWave(bool shown);
    void ClearMessageHide();
    // True when the experience panel is up: the step has locked the buttons and waits for the panel to hide.
    bool ExperienceWait();
    void Message(const std::string& key, std::function<void()> onHide);
    void SetLineWave(bool shown);
    void Unlock(const engine::Ref<AnimatedButton>& button);
    void Check();

    engine::Tween _messageTween;
    int32_t waitExperienceStep = -1;
};
