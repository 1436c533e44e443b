#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/core/player/TutorialProgress.h"
#include "game/interface/TutorialController.h"

#include <string>
#include "engine/core/Node.h"
#include "game/battle/match/TankDuelist.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/weapons/RadarImpulse.h"
#include "game/interface/TutorialMessage.h"
#include "game/tutorials/PolygonTutorialTargetArrow.h"
#include "game/tutorials/TutorialControlElement.h"
#include "game/tutorials/TutorialGraphicsOptimize.h"

// The training ground: a new player drives to three waypoints, destroys two standing targets, destroys them again
// through the binoculars, and is sent to the hangar with the hangar tutorial at step 7.
class PolygonTutorial : public TutorialController {
public:
    // ---- set in the scene data ----
    engine::Ref<::WorldController> WorldController;
    engine::Ref<TutorialMessage> BaseControlMessage;
    engine::Ref<TutorialMessage> MoveMessage;
    // The task panel: what to do, and the counter.
    engine::Ref<TutorialMessage> NotePanel;
    engine::Ref<TutorialMessage> EllipseButtonWave;
    engine::Ref<TutorialMessage> EllipseSmallButtonWave;
    engine::Ref<TutorialMessage> SniperButtonMessage;
    engine::Ref<TutorialMessage> NoteMessage;
    engine::Ref<TutorialMessage> MissionCompete;
    engine::Ref<RadarImpulse> FirstWaypoint;
    engine::Ref<RadarImpulse> SecondWaypoint;
    engine::Ref<RadarImpulse> ThirdWaypoint;
    engine::Ref<TutorialGraphicsOptimize> GraphicsOptimize;
    engine::Ref<TutorialControlElement> ControlElementMessage;
    engine::Ref<TankDuelist> TargetDuelist0;
    engine::Ref<TankDuelist> TargetDuelist1;
    engine::Ref<engine::Node> SniperPosition0;
    engine::Ref<engine::Node> SniperPosition1;
    engine::Ref<PolygonTutorialTargetArrow> TargetArrow;

    // The waypoint counts as reached within this many metres.
    static constexpr float WaypointDistance = 5.0f;

    // True while the training-ground tutorial runs.
    static inline bool& isActive = TutorialProgress::polygonActive;
    // The running training ground.
    static inline engine::Ref<PolygonTutorial> instantiate;

    PolygonTutorial() { TutorialName = "PolygonTutorial"; }

    void Init() override;
    void StartTutorial() override;
    void Action() override;
    // Every object destroyed while the training runs.
    void OnTargetDestroy(DestroybleObject* target, bool sniperShot);
    void RotateHead(float deltaRotate);

    int32_t SniperKills() const { return _sniperKills; }

    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void TaskPanel(const std::string& key, const std::string& counter);
    void Note(const std::string& key);
    void SetCounter(const std::string& counter);
    // Readies a target standing, not shooting back.
    static void Revive(TankDuelist* target);
    void PointArrowAt(std::initializer_list<engine::Node*> targets);
    // The task panel hides `delay` seconds of real time from now; its hide then moves to `next`.
    void HidePanelThenStep(float delay, int32_t next);
    void KillMessageTween();
    bool TargetActive(const engine::Ref<TankDuelist>& target) const;
    RadarImpulse* CurrentWaypoint() const;

    engine::Tween _messageTween;
    float _tankHeadRotation = 0.0f;
    int32_t _sniperKills = 0;
};
