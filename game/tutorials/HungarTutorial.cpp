/*
 * Leads a new player through the hangar and, later, through the premium shop, as a state machine
 * over `_step`. Init chooses the step to start from, Action does the work of the current one, and
 * many steps end in a callback (a message closed, a window shown or hidden) that names the next. A
 * step that meets an open experience window puts itself off until CheckActiveOnLevelUp runs it
 * again, and step 24 is left by polling in Check. Bars, buttons, windows and the container are
 * looked up at run time and may be absent, so they are tested before use.
 */
#include "game/tutorials/HungarTutorial.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/TankParamsList.h"
#include "game/hangar/bars/HungarBottomBar.h"
#include "game/hangar/bars/HungarTopBar.h"
#include "game/hangar/levelups/ExperienceWindow.h"
#include "game/hangar/shops/TankShopWindow.h"
#include "game/hangar/technologies/TechnoWindow.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ScreenController.h"
#include "game/interface/TutorialMessage.h"
#include "game/tutorials/HungarTutorialContainer.h"
#include "game/tutorials/TutorialGetTank.h"

#include <optional>

ENGINE_REGISTER_COMPONENT(HungarTutorial)

namespace {

// The rooms below the tutorials read the running step through TutorialProgress.
const bool registered = [] {
    TutorialProgress::runningStep = []() -> std::optional<int32_t> {
        if (HungarTutorial::instantiate) return HungarTutorial::instantiate->Step();
        // No live tutorial gives no step at all, which callers can tell from step 0.
        return std::nullopt;
    };
    TutorialProgress::setRunningStep = [](int32_t step) {
        if (HungarTutorial::instantiate) HungarTutorial::instantiate->Step(step);
    };
    TutorialProgress::premiumPart = [] { return HungarTutorial::State == HungarTutorial::TutorialState::Premium; };
    TutorialProgress::checkUpdate = &HungarTutorial::CheckUpdate;
    return true;
}();

// A saved step up to this one restarts the tutorial at the training ground.
constexpr int32_t kLastTrainingStep = 6;
// This flag and the next are tested with HasKey: being stored is what counts, not the value.
constexpr const char* kTechnoHintKey = "TechnoWindowTutorial_complete";
constexpr const char* kPremiumDoneKey = "PremiumTutorial_complete";
// The premium tutorial is offered from this level on.
constexpr int32_t kPremiumLevel = 7;
// The premium steps, 21 to 26, share Action's switch with the hangar steps, so the two ranges must
// not overlap.
constexpr int32_t kPremiumFirstStep = 21;
constexpr int32_t kPremiumLastStep = 26;

// The bar's button of that name, wherever the bar's animator has moved it.
AnimatedButton* ButtonUnder(engine::Node* root, std::string_view name) {
    if (!root) return nullptr;
    for (AnimatedButton* button : root->GetComponentsInChildren<AnimatedButton>(true))
        if (button->GetNode()->Name() == name) return button;
    return nullptr;
}

// Keeps a reference that is already set, so FindButtons can run again without replacing what the
// scene or an earlier call supplied.
void Fill(engine::Ref<AnimatedButton>& field, AnimatedButton* found) {
    if (!field && found) field = found;
}

}  // namespace

int32_t HungarTutorial::GetStep() {
    return TutorialProgress::HungarStep();
}

void HungarTutorial::FindButtons() {
    if (auto* bottom = engine::FindObjectOfType<HungarBottomBar>(true)) {
        engine::Node* bar = bottom->GetNode();
        Fill(FightButton, ButtonUnder(bar, "FightButton"));
        Fill(GarageButton, ButtonUnder(bar, "GarageButton"));
        Fill(TechnoButton, ButtonUnder(bar, "TechnoButton"));
        Fill(PaintButton, ButtonUnder(bar, "CamouflagesButton"));
        Fill(EquipButton, ButtonUnder(bar, "CardsButton"));
        if (!ButtonLineWave && FightButton) ButtonLineWave = FightButton->GetNode()->Find("ButtonLineWave");
        if (!HungarLeftBar) HungarLeftBar = bottom->leftBar;
        if (!HungarRightBar) HungarRightBar = bottom->rightBar;
    }
    // Has to follow the bottom bar's block, which may only just have filled HungarLeftBar.
    if (!PremiumButtonWave && HungarLeftBar && HungarLeftBar->premButton)
        PremiumButtonWave = HungarLeftBar->premButton->Find("PremiumButtonWave");
    // On the first visit the top bar is shown only after the tutorial starts: made now, its buttons lock too.
    if (!engine::FindObjectOfType<HungarTopBar>(true)) Korvalde::UI::ScreenController::Init<HungarTopBar>();
    if (auto* top = engine::FindObjectOfType<HungarTopBar>(true)) {
        Fill(BackButton, top->BackButton.Get());
        Fill(ShopButton, ButtonUnder(top->GetNode(), "ShopButton"));
        Fill(PlayerInfoButton, ButtonUnder(top->GetNode(), "PlayerName"));
        Fill(FuelButton, ButtonUnder(top->GetNode(), "FuelGauge"));
    }
    // The field bears the name of its type, so the type is written with `::` here.
    if (!TechnoWindow) {
        Korvalde::UI::ScreenController::Init<::TechnoWindow>();
        TechnoWindow = engine::FindObjectOfType<::TechnoWindow>(true);
    }
}

// Called by PlaceLineWave as well as Init, because the technology hint can be due when no tutorial
// is running. The container stays null if the template can't be made.
void HungarTutorial::EnsureContainer() {
    if (container) return;
    if (engine::Node* node = engine::Resources::Get().Instantiate(HungarTutorialContainer::TemplateName))
        container = node->GetComponentInChildren<HungarTutorialContainer>(true);
    // A fresh container shows nothing until a step asks for it.
    if (container) container->Init();
}

void HungarTutorial::Init() {
    FindButtons();
    if (ButtonLineWave) ButtonLineWave->SetActive(false);
    const int32_t saved = Korvalde::SavePrefs::GetInt(TutorialName, 0, false);
    // A saved 6, or nothing saved, gives step 1 and so the training ground again; a saved 7
    // resumes at 7.
    int32_t step = saved > kLastTrainingStep ? saved : 1;
    Active = step < LastStep;
    // Asked only once the hangar part is over. Besides reporting a due premium part, the call may
    // place the technology hint, even when Init then returns without starting anything.
    if (!Active && NewWindowTutorStep() == kPremiumFirstStep) {
        Active = true;
        step = kPremiumFirstStep;
    }
    isActive = Active;
    if (!Active) return;
    // EnsureContainer initialises a container it makes; one kept from before is reset here
    // instead, so each is initialised once per call.
    const bool made = !container;
    EnsureContainer();
    if (container && !made) container->Init();
    // Set before the step runs, so that the TutorialProgress hooks already find this tutorial
    // while it does.
    instantiate = this;
    Step(step);
}

void HungarTutorial::Action() {
    SendAnalitic();
    if (_messageTween.IsActive()) _messageTween.Kill();
    // The callbacks below can outlive this component, so they hold a Ref and test it before use.
    const engine::Ref<HungarTutorial> self(this);
    switch (_step) {
        case 0:
        case 1:
            StaticData::CurrentScene = "Tutorial";
            if (StaticController::LoadLevel) StaticController::LoadLevel->LoadScene();
            break;
        case 7:
            LockButtons(false);
            // With the experience window open the step stops here, its buttons locked, and starts
            // again from the top through CheckActiveOnLevelUp. Everything before this line must
            // therefore bear being repeated.
            if (ExperienceWait()) return;
            SetLineWave(false);
            Message("HungarTutorial_message2", [self] {
                if (self) self->Step(8);
            });
            break;
        // Coming from step 7, the other buttons keep the lock set there and the fight button alone
        // is freed.
        case 8:
            Unlock(FightButton);
            SetLineWave(true);
            break;
        case 9:
            // Locks again for itself, since a stored 9 makes Init start here without passing
            // through step 7.
            LockButtons(false);
            Unlock(FightButton);
            SetLineWave(true);
            TutorialProgress::StoreHungarStep(9);
            break;
        case 10:
            LockButtons(false);
            if (ExperienceWait()) return;
            SetLineWave(false);
            // The fight button is freed when the message closes, not before; the step number does
            // not change.
            Message("HungarTutorial_message7", [self] {
                if (!self) return;
                self->Unlock(self->FightButton);
                self->SetLineWave(true);
            });
            break;
        case 11:
            TutorialProgress::StoreHungarStep(11);
            break;
        case 12:
            LockButtons(false);
            if (ExperienceWait()) return;
            // The lock covered the wait for the experience window; the buttons work again while
            // this message is up.
            LockButtons(true);
            Message("HungarTutorial_message6", [self] {
                if (self) self->Step(13);
            });
            break;
        case 13: {
            // Stored first, so the hangar part counts as reached to its end before the gift is
            // handed over.
            TutorialProgress::StoreHungarStep(13);
            Korvalde::SavePrefs::SetInt(
                "WinsAfterTutorial",
                static_cast<int32_t>(PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::DeathMatchWon)), false);
            Active = false;
            isActive = false;
            // Changed before the popup is set up, because its hide callback has the shop show the
            // current tank.
            StaticData::PlayerParams.TankID = GiftTankID;
            TutorialGetTank* popup = container ? container->TutorialGetTank.Get() : nullptr;
            if (popup) {
                // NewWindowTutorStep is called here for the technology hint it may place; the step
                // it returns is not used.
                popup->OnStartHide = [self] {
                    if (TankShopWindow* shop = TankShopWindow::Instance()) shop->ShowCurrentTank();
                    if (self) self->NewWindowTutorStep();
                };
                const TankParams& tank = TankParamsList::GetTank(GiftTankID);
                popup->Show(tank.Icon, Localizator::s(tank.Name));
            }
            Korvalde::UI::ScreenController::Show<HungarTopBar>();
            StaticData::Save();
            break;
        }
        case 21:
            if (StaticData::IsPremium()) {
                // A player who already has premium time skips the lesson and goes straight to the
                // closing step.
                Step(kPremiumLastStep);
                return;
            }
            // From here until step 26 TutorialProgress::premiumPart answers true.
            State = TutorialState::Premium;
            if (HungarRightBar) HungarRightBar->InstantHide();
            LockButtons(false);
            Korvalde::UI::ScreenController::Show<HungarTopBar>();
            if (ExperienceWait()) return;
            // The technology hint may have been placed before a level-up made the premium tutorial due.
            if (container && container->LineWave) container->LineWave->SetActive(false);
            SetLineWave(false);
            Message("PremiumTutorial_message0", [self] {
                if (self) self->Step(22);
            });
            break;
        case 22:
            if (HungarLeftBar) HungarLeftBar->Refresh();
            if (HungarRightBar) HungarRightBar->InstantHide();
            // Step 21's message leads to step 22 when it hides; with that callback removed, a
            // later hide can't start this step again.
            ClearMessageHide();
            SetPremiumButtonWave(true);
            if (IElementAnimator* window = PremiumWindowAnimator()) {
                window->OnShow([self] {
                    if (self) self->Step(23);
                });
                // Leaving the shop before premium time runs points to its button again.
                window->OnHide([self] {
                    if (self) self->Step(22);
                });
            }
            break;
        case 23:
            SetPremiumButtonWave(false);
            // Opening the window has done its part. The hide callback of step 22 stays, so closing
            // the shop still leads back there until step 25 removes it.
            if (IElementAnimator* window = PremiumWindowAnimator()) window->OnShow(nullptr);
            Message("PremiumTutorial_message1", [self] {
                if (self) self->Step(24);
            });
            break;
        case 24:
            // Nothing here names a next step: Check moves on to 25 once premium time runs.
            ClearMessageHide();
            if (PremiumWindowAnimator()) PremiumWindow->ShowTutorWave(true);
            break;
        case 25:
            if (PremiumWindowAnimator()) PremiumWindow->ShowTutorWave(false);
            Message("PremiumTutorial_message2", [self] {
                if (self) self->Step(26);
            });
            if (IElementAnimator* window = PremiumWindowAnimator()) window->OnHide(nullptr);
            break;
        case 26:
            // Once this key is stored NewWindowTutorStep no longer offers the premium part.
            Korvalde::SavePrefs::SetInt(kPremiumDoneKey, 1, false);
            // Still in the premium part, so that the shop opens offline: it now lists the store packs.
            if (PremiumWindow && PremiumWindow->GetNode()->ActiveInHierarchy())
                PremiumWindow->Show(Korvalde::UI::ScreenArgs{});
            ClearMessageHide();
            Active = false;
            isActive = false;
            State = TutorialState::Default;
            LockButtons(true);
            Korvalde::UI::ScreenController::Show<HungarTopBar>();
            StaticData::Save();
            break;
        default:
            break;
    }
}

// Makes the shop window on first need. A result that isn't null also proves that PremiumWindow is
// set, which steps 24 and 25 rely on when they use the field directly.
IElementAnimator* HungarTutorial::PremiumWindowAnimator() {
    if (!PremiumWindow) {
        Korvalde::UI::ScreenController::Init<PremiumShopWindow>();
        PremiumWindow = engine::FindObjectOfType<PremiumShopWindow>(true);
    }
    return PremiumWindow ? PremiumWindow->GetNode()->GetComponent<IElementAnimator>() : nullptr;
}

void HungarTutorial::SetPremiumButtonWave(bool shown) {
    if (PremiumButtonWave) PremiumButtonWave->SetActive(shown);
}

void HungarTutorial::ClearMessageHide() {
    if (container && container->TutorialMessage) container->TutorialMessage->OnHide(nullptr);
}

// True when the step must wait. With the window open at step 10, waitExperienceStep becomes 10 and
// CheckActiveOnLevelUp later runs Step(10); -1 means that no step is waiting.
bool HungarTutorial::ExperienceWait() {
    if (ExperienceWindow && ExperienceWindow->isActive()) {
        waitExperienceStep = _step;
        return true;
    }
    waitExperienceStep = -1;
    return false;
}

// Without a message box nothing is shown and `onHide` is not run, so a step that relies on it
// stays where it is.
void HungarTutorial::Message(const std::string& key, std::function<void()> onHide) {
    TutorialMessage* message = container ? container->TutorialMessage.Get() : nullptr;
    if (!message) return;
    message->OnHide(std::move(onHide));
    message->Show(Localizator::s(key), "", 0.0f);
}

// A running tutorial resumes the step that was put off, if there is one. With none running, the
// new level may have made the premium part due, and Init starts it.
void HungarTutorial::CheckActiveOnLevelUp() {
    if (Active) {
        if (waitExperienceStep >= 0) Step(waitExperienceStep);
    } else if (NewWindowTutorStep() == kPremiumFirstStep) {
        Init();
    }
}

void HungarTutorial::LockButtons(bool active) {
    // Goes through pointers to the fields, so no Ref is copied; buttons that were not found are
    // skipped.
    for (const auto* button : {&FightButton, &GarageButton, &TechnoButton, &EquipButton, &PaintButton, &BackButton,
                               &ShopButton, &PlayerInfoButton, &FuelButton})
        if (*button) (*button)->interactable(active);
}

void HungarTutorial::Unlock(const engine::Ref<AnimatedButton>& button) {
    if (button) button->interactable(true);
}

void HungarTutorial::SetLineWave(bool shown) {
    if (ButtonLineWave) ButtonLineWave->SetActive(shown);
}

void HungarTutorial::PlaceLineWave(engine::Node* target, float angle, engine::Vector3 scale) {
    EnsureContainer();
    engine::Node* wave = container ? container->LineWave.Get() : nullptr;
    if (!wave || !target) return;
    // A zero scale stands for the normal size: (0, 0, 0) becomes (1, 1, 1).
    if (scale == engine::Vector3(0.0f)) scale = engine::Vector3(1.0f);
    // The parent comes first, as the position, scale and rotation set next are relative to it.
    wave->SetParent(target, false);
    wave->SetLocalPosition(engine::Vector3(0.0f));
    wave->SetLocalScale(scale);
    wave->SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, angle));
    wave->SetActive(true);
}

// Returns 21 when the premium part is due, otherwise -1, after placing the technology hint if that
// is still owed. Level 7 without the premium key gives 21 and leaves the hint alone; level 6 goes
// on to the hint.
int32_t HungarTutorial::NewWindowTutorStep() {
    if (StaticData::PlayerParams.Level >= kPremiumLevel && !Korvalde::SavePrefs::HasKey(kPremiumDoneKey, false))
        return kPremiumFirstStep;
    if (Korvalde::SavePrefs::HasKey(kTechnoHintKey, false)) return -1;
    auto* screen = TechnoWindow.Get();
    IElementAnimator* animator = screen ? screen->GetNode()->GetComponent<IElementAnimator>() : nullptr;
    if (!animator || !TechnoButton) return -1;
    PlaceLineWave(TechnoButton->GetNode(), 0.0f, engine::Vector3(1.0f));
    // Copied after PlaceLineWave, which may have just made the container. The callback holds these
    // two instead of `this`, so it doesn't depend on the tutorial still being there.
    const engine::Ref<HungarTutorialContainer> held = container;
    const engine::Ref<Korvalde::UI::AbstractScreen> window = TechnoWindow;
    animator->OnShow([held, window] {
        Korvalde::SavePrefs::SetInt(kTechnoHintKey, 1, false);
        if (held && held->LineWave) held->LineWave->SetActive(false);
        // The hint ends with the first opening, so the callback takes itself off the window.
        if (window)
            if (auto* shown = window->GetNode()->GetComponent<IElementAnimator>()) shown->OnShow(nullptr);
        StaticData::Save();
    });
    return -1;
}

// A check on demand from outside; unlike Update it doesn't ask whether the tutorial is active, as
// the test of step 24 in Check is enough.
void HungarTutorial::CheckUpdate() {
    if (HungarTutorial* tutorial = instantiate.Get()) tutorial->Check();
}

void HungarTutorial::Update() {
    if (Active) Check();
}

void HungarTutorial::Check() {
    if (_step == 24 && StaticData::IsPremium()) Step(25);
}

void HungarTutorial::OnDestroy() {
    // Another tutorial may have registered itself since, and its entry must stay.
    if (instantiate.Get() == this) instantiate.Reset();
    isActive = false;
}
