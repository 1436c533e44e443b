/*
 * Builds the battle display around the player's tank and connects its controls to the game. Init
 * finds the weapons, camera and tank of the player, initialises the tank, and then passes them to
 * the camera control, targeting, buttons, panels, statistics and match timer; later steps rely on
 * what earlier ones resolved. Weapon cursors move between a free pool and a list of bound fire
 * points. PlayerReInit repeats just the tank and health part, while small queries such as
 * GetScreenPosition and BonusDamage serve other battle code.
 */
#include "game/battle/display/FightUI.h"

#include "engine/anim/UiTweens.h"
#include "engine/anim/UpdateMode.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/FightMessages.h"
#include "game/battle/display/PauseWindow.h"
#include "game/battle/display/TopPanel.h"
#include "game/battle/display/WeaponIcons.h"
#include "game/battle/match/BotDifficulty.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/FightMedals.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/TankDuelist.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/tank/TankCameraControll.h"
#include "game/battle/world/tank/TankController.h"
#include "game/battle/world/weapons/AutoTargetController.h"
#include "game/battle/world/weapons/WeaponController.h"
#include "game/battle/world/weapons/WeaponObject.h"
#include "game/core/common/Timer.h"
#include "game/core/common/Utils.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/shared/NameTextField.h"

#include <algorithm>
#include <vector>

ENGINE_REGISTER_COMPONENT(FightUI::FightUI)

namespace FightUI {

namespace {

using Place = Weapon::WeaponPlace;

constexpr float kMatchSeconds = 180.0f;
constexpr float kStarterMatchSeconds = 120.0f;
// The tutorial battle always runs the full length.
constexpr int32_t kTutorialBattleStep = 9;
constexpr float kFadeSeconds = 1.0f;
constexpr float kFpsReportDelay = 10.0f;
constexpr float kTargettingDistance = 300.0f;
constexpr engine::Color kCursorColor{0.2f, 1.0f, 0.0f, 0.772f};
// A point this close to the camera plane, or behind it, has no place on the screen.
constexpr float kBehindCameraDepth = 1e-4f;
const engine::Vector2 kOffScreen{-100.0f, -100.0f};

}  // namespace

void FightUI::Awake() {
    instance = this;
}

void FightUI::OnDestroy() {
    // Only the registered display clears the entry, so one that has taken over since is kept.
    if (instance.Get() == this) instance = nullptr;
}

// The node the display hangs under; null when no display is registered.
engine::Node* FightUI::MainTransform() {
    return instance ? instance->GetNode()->Parent() : nullptr;
}

// Gives a world point in display units. Without a camera, or for a point at or behind the camera
// plane, the result is the fixed off-screen position, so callers get a usable value but no sign of
// failure.
engine::Vector2 FightUI::GetScreenPosition(const engine::Vector3& position) const {
    engine::Camera* camera = _camera->Get();
    if (!camera) return kOffScreen;
    const engine::Vector3 screen = camera->WorldToScreenPoint(position);
    if (screen.z <= kBehindCameraDepth) return kOffScreen;
    // Markers place themselves in display units, and the display is drawn at the canvas scale.
    const engine::Vector3 scale = GetNode()->LossyScale();
    // At a canvas scale of 1.5, pixel (960, 540) becomes (640, 360).
    return {screen.x / scale.x, screen.y / scale.y};
}

// The height, in screen pixels, that markers should stay below. Pixel y grows upwards, so the
// lowest corner of the panel is its bottom edge: on a screen 1080 high with that edge at 1000, the
// result is 1000. Unlike GetScreenPosition, this isn't divided by the canvas scale.
float FightUI::MarkerCeiling() const {
    float ceiling = static_cast<float>(engine::Screen::Height());
    if (!TopPanel || !TopPanel->GetNode()->ActiveInHierarchy()) return ceiling;
    // The panel draws on an overlay canvas of its own: its world corners are screen pixels.
    for (const engine::Vector3& corner : engine::ui::RectTransform::Of(*TopPanel->GetNode()).GetWorldCorners())
        ceiling = std::min(ceiling, corner.y);
    return ceiling;
}

void FightUI::Init(::WorldController* worldController, engine::Node* cameraTransform) {
    // The top panel leaves the display, so that the display's fade does not take it along.
    if (TopPanel) {
        engine::Node* container = TopPanel->GetNode()->Parent();
        // Only a container of the panel's own is detached. When the panel hangs directly under the
        // display, or beside it under the same parent, moving that node would move the display
        // itself.
        if (container && container != GetNode() && container != GetNode()->Parent()) DetachContainer(*container);
    }
    if (FadeCanvasGroup) {
        // Starts from transparent, so the fade runs the whole way from 0 to 1.
        FadeCanvasGroup->SetAlpha(0.0f);
        engine::UiTweens::Fade(FadeCanvasGroup.Get(), 1.0f, kFadeSeconds);
    }
    if (MoveControl) MoveControl->Reset();
    if (StatisticsButton) {
        StatisticsButton->Init(false);
        if (!TutorialProgress::polygonActive) StatisticsButton->InstantShow();
    }
    GetNode()->SetActive(true);
    *_worldController = worldController;
    CheckEventSystem();

    // Both lists start empty, so a repeated Init keeps no old binding and lists no cursor twice;
    // every cursor below the parent then begins as free.
    _weaponCursors->clear();
    _weaponCursorList->clear();
    if (WeaponCursorParent)
        for (WeaponCursorObject* cursor : Utils::GetListOf<WeaponCursorObject>(WeaponCursorParent.Get(), true)) {
            _weaponCursorList->push_back(engine::Ref<WeaponCursorObject>(cursor));
            cursor->Init(this);
        }

    MapActiveObject* player = WorldController::PlayerMachine.Get();
    // Without a player machine this and the tank controller stay null, and the steps below check
    // for that.
    _weaponController = engine::Ref<::WeaponController>(player ? player->GetComponent<::WeaponController>() : nullptr);
    _camera = engine::Ref<engine::Camera>(
        cameraTransform ? cameraTransform->GetComponentInChildren<engine::Camera>(true) : nullptr);

    FightMessages::Clear();
    FightMedals::Clear();
    Invoke(
        "SendFpsAnalitics", [this] { SendFpsAnalitics(); }, kFpsReportDelay);

    _mechController = engine::Ref<TankController>(player ? player->GetComponent<TankController>() : nullptr);
    InitPlayerTank();
    TankController* tank = _mechController->Get();

    // A camera control set beforehand wins; otherwise the first one below the camera node is used.
    if (!CameraControll && cameraTransform)
        CameraControll = cameraTransform->GetComponentInChildren<TankCameraControll>(true);
    if (CameraControll) {
        // The callback holds its own copy of the reference and tests it on each call, because the
        // camera control keeps the callback after Init has returned.
        engine::Ref<::WeaponController> weapons = *_weaponController;
        CameraControll->Init(tank, AutoTargetController.Get(), cameraTransform, [weapons](bool state) {
            if (weapons) weapons->SetSniperState(state);
        });
        CameraControll->GetNode()->SetActive(true);
    } else {
        engine::Log::Error("FightUI: the battle camera has no TankCameraControll");
    }
    if (BinocularsButton) {
        engine::Ref<TankCameraControll> camera = CameraControll;
        // Old listeners go first; otherwise each repeated Init would add another zoom action to
        // the same click.
        BinocularsButton->onClick.RemoveAllListeners();
        BinocularsButton->onClick.AddListener([camera] {
            if (camera) camera->ZoomAction();
        });
    }

    // Comes after InitPlayerTank, so the bar starts from the health of the initialised tank.
    BindHealth();
    if (TopPanel && TopPanel->Name && tank) TopPanel->Name->text(tank->Name);

    if (TankRecover && tank)
        TankRecover->Init(tank->GetComponent<engine::RigidBody>(), MoveControl.Get(),
                          worldController ? worldController->StartPosition.Get() : nullptr, CameraControll.Get());

    if (AutoTargetController) {
        // Relies on the camera control settled above; without one, targeting gets a null
        // transform.
        AutoTargetController->SetTargettingTransform(CameraControll ? CameraControll->CameraTransform() : nullptr,
                                                     kTargettingDistance);
        AutoTargetController->ResetTarget();
    }
    if (AutotargetSupport) AutotargetSupport->Init(AutoTargetController.Get(), CameraControll.Get());
    if (TargetDamage) TargetDamage->Init();

    // Must run before the binoculars part, which looks up the special gun's cursor among the
    // bindings made here.
    InitButtons();

    if (TopPanel) {
        TopPanel->Init(false);
        // Hidden at once first, so that Show starts from the hidden state.
        TopPanel->InstantHide();
        TopPanel->Show();
    }

    if (BinocularsPanel) {
        engine::Ref<::WeaponController> weapons = *_weaponController;
        const ::WeaponController::WeaponInfo* special = WeaponAt(Place::SpecialGun);
        engine::Node* cursor = nullptr;
        if (special && special->WeaponObject)
            if (WeaponCursorObject* bound = CursorOf(special->WeaponObject->FirePoint.Get())) cursor = bound->GetNode();
        engine::Ref<TankController> mech = *_mechController;
        // The panel receives functions instead of values, so it reads the present health and delay
        // whenever it asks. With the tank gone it reads 0 health, and with the weapons gone a
        // delay of 1.
        BinocularsPanel->Init([mech] { return mech ? mech->health() : 0.0f; },
                              [weapons] { return weapons ? weapons->ShotDelay(Place::SpecialGun) : 1.0f; },
                              special ? &special->Weapon : nullptr, cursor);
        BinocularsPanel->Show(false);
    }

    std::vector<MapActiveObject*> participants;
    // The player, when there is one, is the first participant; empty duelist entries are skipped.
    if (player) participants.push_back(player);
    for (const auto& duelist : WorldController::TankDuelistList)
        if (duelist) participants.push_back(duelist->mapActiveObject());
    DeathmatchStatistics::Init(participants, GameController::instance.Get());

    if (!TutorialProgress::polygonActive) {
        engine::Log::Info("Timer Start");
        float seconds = kMatchSeconds;
        // A starter battle lasts 120 seconds, except at tutorial step 9, where it keeps the full
        // 180.
        if (TutorialProgress::HungarStep() != kTutorialBattleStep && BotDifficulty::IsStarterBattle())
            seconds = kStarterMatchSeconds;
        ::TopPanel::StartTimer(seconds, [] {
            // The controller is looked up when the time runs out, not when the timer starts, so
            // one that has gone by then is simply not called.
            if (GameController::instance) GameController::instance->GameOver("");
        });
    } else {
        // The training ground has no timer, and its top panel, statistics and pause button are
        // taken out of use.
        if (TopPanel) TopPanel->GetNode()->SetActive(false);
        if (StatisticsButton) StatisticsButton->InstantHide();
        if (PauseButton) PauseButton->SetInteractable(false);
    }

    if (UpperIndicatorScore) UpperIndicatorScore->Init();
    _initialized = true;
}

// The container keeps its place on the screen: as a root canvas of its own it covers the screen at once, and its
// widgets keep where they stood against its edges (a re-parented rectangle first measures against an empty parent).
void FightUI::DetachContainer(engine::Node& container) {
    // Positions are read before the move, because changing the parent alters what they are
    // measured against.
    std::vector<std::pair<engine::ui::RectTransform*, engine::Vector2>> placed;
    for (engine::Node* child : container.Children())
        if (auto* rect = engine::ui::RectTransform::Find(*child)) placed.emplace_back(rect, rect->AnchoredPosition());
    container.SetParent(nullptr, true);
    if (auto* canvas = container.GetComponent<engine::ui::Canvas>()) canvas->Refresh();
    for (const auto& [rect, position] : placed)
        rect->SetAnchoredPosition(position);
}

// Our event system is a runtime service rather than a scene object, so a scene never lacks one: making sure of it
// is all there is to do.
void FightUI::CheckEventSystem() {
    engine::ui::EventSystem::Get();
}

// No frame-rate report is built into this game yet: the object marks where the report goes.
void FightUI::SendFpsAnalitics() {
    engine::Node::Create("FPSAnalitics");
}

// Handles the three weapon places in one pass. A place without a weapon loses its button; one with
// a weapon gets its button and its aiming cursor separately, so a missing button doesn't cost the
// weapon its cursor.
void FightUI::InitButtons() {
    struct Row {
        engine::Ref<ShotButton> button;
        Place place;
        std::function<void(::WeaponController&)> fire;
    };
    const Row rows[] = {
        {MachinegunShot, Place::Machinegun, [](::WeaponController& w) { w.ShotMachinegun(1.0f); }},
        {SpecialShot, Place::SpecialGun, [](::WeaponController& w) { w.ShotSpecial(1.0f); }},
        {ActionButton, Place::Action, [](::WeaponController& w) { w.SpecialAction(); }},
    };
    // Copied into the callbacks below, which outlive this call; the rows themselves are local and
    // must not be captured by reference.
    engine::Ref<::WeaponController> weapons = *_weaponController;
    for (const Row& row : rows) {
        const ::WeaponController::WeaponInfo* info = WeaponAt(row.place);
        if (!info) {
            if (row.button) row.button->GetNode()->SetActive(false);
            continue;
        }
        if (row.button) {
            row.button->ShowReload = info->Weapon.ShowButtonDelay;
            row.button->GetNode()->SetActive(true);
            // A copy for the callback, since the row is gone once this method returns.
            const Place place = row.place;
            row.button->Init([weapons, place] { return weapons ? weapons->ShotDelay(place) : 1.0f; },
                             [weapons, fire = row.fire] {
                                 if (weapons) fire(*weapons.Get());
                             },
                             WeaponIcons::Named(info->Weapon.ButtonIcon));
        }
        // A cursor is bound to a fire point, so a weapon without one gets no cursor.
        if (info->WeaponObject && info->WeaponObject->FirePoint)
            SetWeaponCursor(info->WeaponObject->FirePoint.Get(), WeaponIcons::Named(info->Weapon.CursorIcon),
                            kCursorColor);
    }
}

// Returns null when there are no weapons or the place is empty. The pointer leads into the
// controller's own collection: use it at once and don't keep it across a change of weapons.
const ::WeaponController::WeaponInfo* FightUI::WeaponAt(Weapon::WeaponPlace place) const {
    const ::WeaponController* weapons = _weaponController->Get();
    if (!weapons || !*weapons->CurrentWeapons) return nullptr;
    const auto& current = **weapons->CurrentWeapons;
    const auto it = current.find(place);
    return it != current.end() ? &it->second : nullptr;
}

// Binds, updates or releases the cursor of one fire point. A bound point with a sprite keeps its
// cursor and shows the new picture; a bound point with a null sprite gives its cursor back to the
// pool. An unbound point takes the first free cursor, so with two cursors in the pool a third fire
// point gets none.
void FightUI::SetWeaponCursor(engine::Node* targetTransform, std::shared_ptr<const engine::Sprite> sprite,
                              const engine::Color& color) {
    auto& bound = *_weaponCursors;
    auto it = std::find_if(bound.begin(), bound.end(),
                           [targetTransform](const auto& entry) { return entry.first.Get() == targetTransform; });
    if (it != bound.end()) {
        WeaponCursorObject* cursor = it->second.Get();
        if (sprite) {
            if (cursor) cursor->Show(targetTransform, std::move(sprite), color);
            return;
        }
        if (cursor) {
            // Returned to the pool before the entry is erased, since erasing makes the iterator
            // invalid. A cursor that no longer exists is not returned, only its binding goes.
            _weaponCursorList->push_back(it->second);
            cursor->Hide();
        }
        bound.erase(it);
        return;
    }
    // More fire points than cursors: the ones beyond the pool go without.
    auto& free = *_weaponCursorList;
    // Cursors destroyed while waiting are dropped first, so the one taken below exists.
    std::erase_if(free, [](const engine::Ref<WeaponCursorObject>& c) { return !c; });
    if (free.empty()) return;
    // A copy, not a reference: the erase on the next step would leave a reference pointing at the
    // wrong element.
    engine::Ref<WeaponCursorObject> cursor = free.front();
    free.erase(free.begin());
    cursor->Show(targetTransform, std::move(sprite), color);
    bound.emplace_back(engine::Ref<engine::Node>(targetTransform), cursor);
}

// Null means either that the fire point has no binding or that its bound cursor is gone.
WeaponCursorObject* FightUI::CursorOf(const engine::Node* targetTransform) const {
    for (const auto& [target, cursor] : *_weaponCursors)
        if (target.Get() == targetTransform) return cursor.Get();
    return nullptr;
}

// The result is also null when the template has no button for the place, so callers must check it.
ShotButton* FightUI::ButtonOf(Weapon::WeaponPlace place) const {
    switch (place) {
        case Place::Machinegun:
            return MachinegunShot.Get();
        case Place::SpecialGun:
            return SpecialShot.Get();
        case Place::Action:
            return ActionButton.Get();
    }
    return nullptr;
}

void FightUI::InitPlayerTank() {
    TankController* tank = _mechController->Get();
    if (!tank) {
        engine::Log::Error("FightUI: the battle has no player tank");
        return;
    }
    const ::PlayerParams profile = StaticData::PlayerParams;
    std::vector<int32_t> technologies;
    // A tank id outside the table leaves the list empty, and the tank is still initialised.
    if (profile.TankID >= 0 && static_cast<size_t>(profile.TankID) < StaticData::Technologies.size())
        technologies = StaticData::Technologies[static_cast<size_t>(profile.TankID)];
    tank->PlayerParams = profile;
    // The tank gets a function that reads the stick's direction on each call; if the stick is gone
    // it reads zero, so the tank gets no steering.
    engine::Ref<PersMove> stick = MoveControl;
    tank->Init(
        profile, technologies, [stick] { return stick ? stick->Direction : engine::Vector2(0.0f); }, false, 1.0f, 1.0f);
}

void FightUI::BindHealth() {
    TankController* tank = _mechController->Get();
    if (!tank) return;
    engine::Ref<::TopPanel> panel = TopPanel;
    tank->OnHealthChange.AddListener([panel](float fraction) {
        if (panel && panel->HealthBar) panel->HealthBar->SetFillAmount(fraction);
    });
    // The listener covers later changes only, so the present health is set here.
    if (TopPanel && TopPanel->HealthBar) TopPanel->HealthBar->SetFillAmount(tank->health());
}

// Prepares the player's tank again within a running battle. The tank comes first, so that the
// health bar reads its new value; timer, buttons and weapon cursors stay as they are.
void FightUI::PlayerReInit() {
    InitPlayerTank();
    BindHealth();
    ShowBinoculars(false);
    if (BinocularsPanel) BinocularsPanel->ResetPosition();
}

// Swaps the top panel and the binoculars panel, so that one leaves as the other comes. On the
// training ground, closing the binoculars doesn't bring the top panel back.
void FightUI::ShowBinoculars(bool show) {
    _binoculars = show;
    if (show) {
        // The training ground has switched the panel off for good.
        if (TopPanel && TopPanel->GetNode()->ActiveInHierarchy()) TopPanel->Hide();
    } else if (!TutorialProgress::polygonActive) {
        if (TopPanel) TopPanel->Show();
    }
    if (BinocularsPanel) BinocularsPanel->Show(show);
}

// Fades in real time, so the display also disappears while game time is stopped. Only the opacity
// changes; the node stays active.
void FightUI::Hide() {
    if (FadeCanvasGroup)
        engine::UiTweens::Fade(FadeCanvasGroup.Get(), 0.0f, kFadeSeconds).SetUpdateMode(engine::UpdateMode::RealTime);
}

void FightUI::PauseShow() {
    if (!GameController::isGame) return;
    ::WorldController* world = *_worldController;
    // The world's own game controller is preferred; the global one stands in when Init had no
    // world.
    PauseWindow::Show(world ? world->GameController.Get() : GameController::instance.Get());
}

void FightUI::ShowStatistics() {
    DeathmatchStatistics::ShowInfo();
}

// Three quarters of the zoom above 1 counts as bonus: zoom 1 gives 1, zoom 3 gives 2.5 and zoom 5
// gives 4. A zoom of 0.5 would give 0.625 and is raised to 1, so the factor never reduces damage.
float FightUI::BonusDamage() const {
    const float zoom = CameraControll ? CameraControll->CameraZoom() : 1.0f;
    return std::max(1.0f, (zoom - 1.0f) * 0.75f + 1.0f);
}

}  // namespace FightUI
