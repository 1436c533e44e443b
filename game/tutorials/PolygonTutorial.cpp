/*
 * Runs the training ground as a chain of numbered steps. Init decides from the stored hangar step
 * whether it runs at all, StartTutorial enters step 0, and Action does the entry work of whichever
 * step _step holds. The steps are moved on from outside Action: by the control message hiding, by
 * FixedUpdate measuring the distance to a waypoint, and by OnTargetDestroy when the match reports
 * a kill. Steps 4, 5 and 6 end through HidePanelThenStep, which waits, hides the task panel and
 * only then steps. Step 7 stores the progress and leaves for the hangar.
 */
#include "game/tutorials/PolygonTutorial.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/TankDuelist.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/weapons/RadarImpulse.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/store/SavePrefs.h"
#include "game/interface/TutorialMessage.h"
#include "game/tutorials/HungarTutorial.h"
#include "game/tutorials/PolygonTutorialTargetArrow.h"
#include "game/tutorials/TutorialControlElement.h"
#include "game/tutorials/TutorialGraphicsOptimize.h"

#include <vector>

ENGINE_REGISTER_COMPONENT(PolygonTutorial)

namespace {

// The match reports every destroyed object to the training ground while it runs.
const bool registered = [] {
    // Set during static initialisation, when no training ground exists yet. The instance is
    // therefore looked up at each report instead of being captured, and a report with none running
    // does nothing.
    GameController::TrainingTargetDestroyed = [](DestroybleObject* object, bool sniperShot) {
        if (PolygonTutorial* tutorial = PolygonTutorial::instantiate.Get())
            tutorial->OnTargetDestroy(object, sniperShot);
    };
    return true;
}();

// The last hangar tutorial step at which the training ground still runs; the training ground itself stores 7.
constexpr int32_t kLastTrainingStep = 6;
// Must stay above kLastTrainingStep, because Init compares the hangar step with that limit: 7 > 6
// keeps a finished training ground from running again.
constexpr int32_t kTrainingDoneStep = 7;

void SetShown(const engine::Ref<ShotButton>& button, bool shown) {
    if (button) button->GetNode()->SetActive(shown);
}
void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (button) button->GetNode()->SetActive(shown);
}

// Lays the highlight over the control: the same size, pivot and place (the anchors too, so that the place means the
// same corner of the screen).
void FitOver(TutorialMessage* wave, const engine::Component* control) {
    if (!wave || !control) return;
    auto* from = control->GetNode()->GetComponent<engine::ui::RectTransform>();
    auto* to = wave->GetNode()->GetComponent<engine::ui::RectTransform>();
    if (!from || !to) return;
    to->SetAnchors(from->AnchorMin(), from->AnchorMax());
    to->SetSizeDelta(from->SizeDelta());
    to->SetPivot(from->Pivot());
    to->SetAnchoredPosition(from->AnchoredPosition());
}

void PrepareHidden(ElementAnimator* element) {
    if (!element) return;
    element->Init(false);
    element->InstantHide();
}

FightUI::FightUI* Display() {
    return WorldController::FightUi.Get();
}

}  // namespace

void PolygonTutorial::Init() {
    TutorialController::Init();
    // The training ground starts over from its first step at each visit, whatever the base Init
    // left in _step.
    _step = 0;
    // A hangar step of 6 still lets the training run; 7 or more turns it off.
    if (HungarTutorial::GetStep() > kLastTrainingStep) Active = false;
    isActive = Active;
    // An inactive training ground stops here, so instantiate is not set to it and destroyed
    // objects are not reported to it.
    if (!Active) return;
    if (GraphicsOptimize) {
        GraphicsOptimize->Init();
        GraphicsOptimize->InstantHide();
    }
    PrepareHidden(ControlElementMessage.Get());
    for (const auto* message : {&MoveMessage, &MissionCompete, &NotePanel, &NoteMessage, &EllipseButtonWave,
                                &EllipseSmallButtonWave, &SniperButtonMessage})
        PrepareHidden(message->Get());
    if (TargetArrow) TargetArrow->Hide();
    // Set last, so that a reported kill can reach this object only once its widgets are prepared.
    instantiate = this;
}

void PolygonTutorial::StartTutorial() {
    // The waypoints start hidden; steps 1 to 3 light them one at a time.
    for (const auto* waypoint : {&FirstWaypoint, &SecondWaypoint, &ThirdWaypoint}) {
        if (!*waypoint) continue;
        (*waypoint)->Init();
        (*waypoint)->GetNode()->SetActive(false);
    }
    if (FightUI::FightUI* display = Display()) {
        if (display->TopPanel) display->TopPanel->Hide();
        SetShown(display->PauseButton, false);
    }
    Action();
}

void PolygonTutorial::Action() {
    SendAnalitic();
    // Entering a step cancels a panel hide still waiting from an earlier one, which would
    // otherwise step the tutorial a second time.
    KillMessageTween();
    FightUI::FightUI* display = Display();
    switch (_step) {
        case 0: {
            if (display) {
                SetShown(display->MachinegunShot, false);
                SetShown(display->SpecialShot, false);
                SetShown(display->BinocularsButton, false);
            }
            if (BaseControlMessage) {
                const engine::Ref<PolygonTutorial> self(this);
                const engine::Ref<TutorialMessage> message = BaseControlMessage;
                BaseControlMessage->OnHide([self, message] {
                    // Clearing the event ends this very call's captures: keep them first.
                    const engine::Ref<PolygonTutorial> tutorial = self;
                    // The handler works once: with it removed, a later hide of this box cannot
                    // send the tutorial back to step 1.
                    if (const engine::Ref<TutorialMessage> box = message) box->OnHide(nullptr);
                    if (tutorial) tutorial->Step(1);
                });
                BaseControlMessage->Show();
            }
            // The training ground has run a second with the chosen graphics: they did not crash the device.
            engine::Tweens::DelayedCall(
                engine::Ref<engine::Object>(this), 1.0f,
                [] { Korvalde::SavePrefs::SetInt("FirstLaunchGraphic_fail", 0, false); }, true);
            break;
        }
        case 1:
            if (FirstWaypoint) {
                FirstWaypoint->ShowImpulse(FirstWaypoint->GetNode()->Position(), RadarImpulse::Endless);
                PointArrowAt({FirstWaypoint->GetNode()});
            }
            TaskPanel("PilygonTutorial_message3", "0/3");
            Note("reach_point");
            break;
        case 2:
        case 3: {
            // The counter shows the waypoints already reached, one less than the step: step 2
            // shows 1/3, step 3 shows 2/3, and step 4 below shows 3/3.
            SetCounter(_step == 2 ? "1/3" : "2/3");
            // _step already holds the new step here, so at step 2 this is the second waypoint and
            // the first is the one to switch off.
            RadarImpulse* next = CurrentWaypoint();
            RadarImpulse* previous = _step == 2 ? FirstWaypoint.Get() : SecondWaypoint.Get();
            if (next) next->ShowImpulse(next->GetNode()->Position(), RadarImpulse::Endless);
            if (previous) previous->GetNode()->SetActive(false);
            if (next) PointArrowAt({next->GetNode()});
            break;
        }
        case 4:
            if (TargetArrow) TargetArrow->Hide();
            SetCounter("3/3");
            Note("good_job");
            if (ThirdWaypoint) ThirdWaypoint->GetNode()->SetActive(false);
            // The finished 3/3 stays readable for a second before the panel goes and the shooting
            // part begins.
            HidePanelThenStep(1.0f, 5);
            break;
        case 5:
            if (display) {
                SetShown(display->MachinegunShot, true);
                SetShown(display->SpecialShot, true);
            }
            Revive(TargetDuelist0.Get());
            Revive(TargetDuelist1.Get());
            PointArrowAt({TargetDuelist0 ? TargetDuelist0->GetNode() : nullptr,
                          TargetDuelist1 ? TargetDuelist1->GetNode() : nullptr});
            TaskPanel("PilygonTutorial_message5", "0/2");
            Note("PilygonTutorial_message5");
            break;
        case 6: {
            if (display) SetShown(display->BinocularsButton, true);
            // Kills from step 5 do not count here; both targets have to fall again, this time to
            // sniper shots.
            _sniperKills = 0;
            if (EllipseButtonWave) EllipseButtonWave->GetNode()->SetActive(false);
            const std::pair<TankDuelist*, engine::Node*> places[] = {{TargetDuelist0.Get(), SniperPosition0.Get()},
                                                                     {TargetDuelist1.Get(), SniperPosition1.Get()}};
            // The same two tanks serve again. A target without a sniper position is still revived
            // but is not moved here.
            for (const auto& [target, place] : places) {
                Revive(target);
                if (target && place) target->GetNode()->SetPositionAndRotation(place->Position(), place->Rotation());
            }
            PointArrowAt({TargetDuelist0 ? TargetDuelist0->GetNode() : nullptr,
                          TargetDuelist1 ? TargetDuelist1->GetNode() : nullptr});
            // Points at the binoculars button until FixedUpdate sees the zoom in use.
            if (EllipseSmallButtonWave && display && display->BinocularsButton) {
                FitOver(EllipseSmallButtonWave.Get(), display->BinocularsButton.Get());
                EllipseSmallButtonWave->Show();
            }
            TaskPanel("PilygonTutorial_message10", "0/2");
            Note("PilygonTutorial_message10");
            break;
        }
        case 7: {
            if (TargetArrow) TargetArrow->Hide();
            if (EllipseButtonWave) EllipseButtonWave->GetNode()->SetActive(false);
            if (MissionCompete)
                MissionCompete->Show(engine::text::ToUpper(Localizator::s("mission_complete")), "", 0.0f);
            if (display) display->Hide();
            PlayerInfo::Set(PlayerInfo::Param::Experience, 0.0f);
            // Stored before the five-second wait, not after it, so the progress does not depend on
            // the player staying until the hangar loads.
            TutorialProgress::StoreHungarStep(kTrainingDoneStep);
            // The match is looked up when the delay ends, through the world when one is set and
            // otherwise through the global instance.
            const engine::Ref<::WorldController> world = WorldController;
            engine::Tweens::DelayedCall(
                engine::Ref<engine::Object>(this), 5.0f,
                [world] {
                    ::GameController* match = world ? world->GameController.Get() : GameController::instance.Get();
                    if (match) match->Hungar();
                },
                true);
            break;
        }
        default:
            break;
    }
}

void PolygonTutorial::FixedUpdate() {
    if (!Active) return;
    FightUI::FightUI* display = Display();
    // The distance check is inclusive, so a tank exactly 5 metres away has arrived. Arriving at
    // the third waypoint gives step 4, which ends this check.
    if (_step >= 1 && _step <= 3) {
        MapActiveObject* player = WorldController::PlayerMachine.Get();
        RadarImpulse* waypoint = CurrentWaypoint();
        if (player && waypoint &&
            glm::distance(player->position(), waypoint->GetNode()->Position()) <= WaypointDistance)
            Step(_step + 1);
    } else if (_step == 5) {
        // Waits until the auto-aim holds a target before highlighting the special shot. The
        // IsShown test keeps the wave from being shown again at each physics tick; step 6 switches
        // it off.
        if (display && display->AutoTargetController && display->AutoTargetController->PlayerCurrentTarget &&
            EllipseButtonWave && !EllipseButtonWave->IsShown() && display->SpecialShot) {
            FitOver(EllipseButtonWave.Get(), display->SpecialShot.Get());
            EllipseButtonWave->Show();
        }
    } else if (_step == 6) {
        if (display && display->CameraControll && display->CameraControll->ZoomIsActive() && EllipseSmallButtonWave &&
            EllipseSmallButtonWave->IsShown())
            EllipseSmallButtonWave->Hide();
    }
}

void PolygonTutorial::OnTargetDestroy(DestroybleObject* target, bool sniperShot) {
    // Read after the kill: the logic below relies on a destroyed target already being inactive
    // when the report arrives.
    const bool first = TargetActive(TargetDuelist0);
    const bool second = TargetActive(TargetDuelist1);
    // The null test comes first, so a missing object cannot match a duelist that has no tank.
    const bool isTarget = target && ((TargetDuelist0 && target == TargetDuelist0->mapActiveObject()) ||
                                     (TargetDuelist1 && target == TargetDuelist1->mapActiveObject()));
    if (_step == 5) {
        // Both targets still standing means that something else was destroyed, such as a piece of
        // scenery.
        if (first && second) return;
        if (MoveMessage && MoveMessage->IsShown()) MoveMessage->Hide();
        if (first || second) {
            // One target is left: the arrow drops the fallen one and the step goes on until the
            // other falls too.
            const engine::Ref<TankDuelist>& left = first ? TargetDuelist0 : TargetDuelist1;
            PointArrowAt({left ? left->GetNode() : nullptr});
            SetCounter("1/2");
            return;
        }
        if (TargetArrow) TargetArrow->Hide();
        SetCounter("2/2");
        Note("good_job");
        HidePanelThenStep(2.0f, 6);
    } else if (_step == 6 && sniperShot) {
        // Only the two targets count: a tree or a wall taken down through the binoculars teaches nothing.
        if (!isTarget || (first && second)) return;
        // The first sniper kill writes 1/2 and returns; the second writes 2/2 and starts the
        // two-second wait before step 7.
        ++_sniperKills;
        TaskPanel("PilygonTutorial_message10", std::to_string(_sniperKills) + "/2");
        if (_sniperKills < 2) return;
        if (TargetArrow) TargetArrow->Hide();
        Note("good_job");
        HidePanelThenStep(2.0f, 7);
    } else if (_step == 6) {
        // An ordinary shot during the sniper step brings up the hint and leaves the counter alone.
        // If it felled a target, that target is stood up again so the step can still be completed.
        Note("PilygonTutorial_message6");
        if (!isTarget) return;
        // The downcast holds because isTarget has just matched this pointer with the tank of one
        // of the two duelists.
        auto* tank = static_cast<MapActiveObject*>(target);
        TankDuelist* duelist = tank->GetComponent<TankDuelist>();
        // Place and heading are taken now and put back after the revival. Only the yaw is kept, so
        // a wreck lying tilted stands level again.
        const engine::Vector3 at = tank->GetNode()->Position();
        const float yaw = tank->GetNode()->EulerAngles().y;
        const engine::Ref<TankDuelist> back(duelist);
        engine::Tweens::DelayedCall(
            engine::Ref<engine::Object>(this), 2.0f,
            [back, at, yaw] {
                // The target may be gone by the time the two seconds are over.
                if (!back) return;
                Revive(back.Get());
                back->GetNode()->SetPositionAndRotation(at, engine::Quat::Euler(0.0f, yaw, 0.0f));
            },
            true);
    }
}

void PolygonTutorial::RotateHead(float deltaRotate) {
    if (!Active || _step != 1) return;
    _tankHeadRotation += deltaRotate;
    if (_tankHeadRotation >= 40.0f) Step(2);
}

void PolygonTutorial::OnDestroy() {
    // Clearing the reference also silences the match's kill reports, which look the instance up
    // each time.
    if (instantiate.Get() == this) instantiate.Reset();
    isActive = false;
}

void PolygonTutorial::TaskPanel(const std::string& key, const std::string& counter) {
    if (NotePanel) NotePanel->Show(Localizator::s(key), counter, 0.0f);
}

void PolygonTutorial::SetCounter(const std::string& counter) {
    // Shows the panel again with the text it already has, so only the counter changes.
    if (NotePanel) NotePanel->Show(NotePanel->Text(), counter, 0.0f);
}

void PolygonTutorial::Note(const std::string& key) {
    if (NoteMessage) NoteMessage->Show(Localizator::s(key), "", 2.0f);
}

void PolygonTutorial::Revive(TankDuelist* target) {
    if (!target) return;
    target->GetNode()->SetActive(true);
    target->ReInit();
    target->LockMind("Stay", true);
}

// Callers pass null for a target that the scene leaves unset, so the list handed to the arrow can
// hold null entries.
void PolygonTutorial::PointArrowAt(std::initializer_list<engine::Node*> targets) {
    if (TargetArrow) TargetArrow->Show(std::vector<engine::Node*>(targets));
}

void PolygonTutorial::HidePanelThenStep(float delay, int32_t next) {
    const engine::Ref<PolygonTutorial> self(this);
    // Kept in _messageTween, unlike the other delayed calls here, so that the next Action can
    // cancel the wait.
    _messageTween = engine::Tweens::DelayedCall(
        engine::Ref<engine::Object>(this), delay,
        [self, next] {
            TutorialMessage* panel = self ? self->NotePanel.Get() : nullptr;
            // Without a panel there is no hide to wait for, so the step is taken directly and the
            // tutorial does not stall.
            if (!panel) {
                if (self) self->Step(next);
                return;
            }
            const engine::Ref<TutorialMessage> held(panel);
            panel->OnHide([self, held, next] {
                const engine::Ref<PolygonTutorial> tutorial = self;
                const int32_t step = next;
                // The same panel serves the later steps, so the handler must go before stepping or
                // a later hide would repeat this step. The copies above outlive the handler's own
                // captures.
                if (const engine::Ref<TutorialMessage> box = held) box->OnHide(nullptr);
                if (tutorial) tutorial->Step(step);
            });
            panel->Hide();
        },
        true);
}

void PolygonTutorial::KillMessageTween() {
    if (_messageTween.IsActive()) _messageTween.Kill();
}

bool PolygonTutorial::TargetActive(const engine::Ref<TankDuelist>& target) const {
    // An unset target or one without a tank counts as fallen, so OnTargetDestroy does not wait for
    // it.
    MapActiveObject* tank = target ? target->mapActiveObject() : nullptr;
    return tank && tank->isActive();
}

RadarImpulse* PolygonTutorial::CurrentWaypoint() const {
    switch (_step) {
        case 1:
            return FirstWaypoint.Get();
        case 2:
            return SecondWaypoint.Get();
        case 3:
            return ThirdWaypoint.Get();
        // Outside the driving steps there is no waypoint; callers must test for null.
        default:
            return nullptr;
    }
}
