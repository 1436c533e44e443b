/*
 * Turns destroyed objects and objective progress into messages that are shown one after another.
 * ShowDestroyed and ShowTarget put entries into one queue, and a single ShowQueue routine empties
 * it, calling Fill for each entry and fading the message group in and out. Text and counts are
 * worked out when an entry is shown, not when it is queued. Refreshtarget works beside the queue
 * on the name plate, which ShowQueue fades away before a message appears. Init supplies the
 * mission controller that decides which objects are mission targets.
 */
#include "game/battle/display/TargetMessageController.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/text/CaseMapping.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/display/TargetMessageReward.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/core/common/Localizator.h"

#include <utility>

ENGINE_REGISTER_COMPONENT(FightUI::TargetMessageController)

namespace FightUI {

namespace {

using MissionTarget = WorldMissionController::MissionTarget;

// Gives progress as done/total, for example "2/5".
std::string Counted(const MissionTarget& target) {
    return std::to_string(TargetMessageController::Count(target)) + "/" + std::to_string(target.Target.size());
}

// Runs on unscaled time, so a slowed or paused game does not stretch the fade. The group is looked
// up again each frame and the routine ends if it is gone, or at once for a null group. A duration
// of zero sets the final alpha straight away.
engine::Routine Fade(engine::ui::CanvasGroup* group, float from, float to, float seconds) {
    const engine::Ref<engine::ui::CanvasGroup> ref(group);
    const float start = engine::Time::UnscaledTime();
    while (engine::ui::CanvasGroup* g = ref.Get()) {
        const float t = seconds > 0.0f ? (engine::Time::UnscaledTime() - start) / seconds : 1.0f;
        g->SetAlpha(from + (to - from) * (t < 1.0f ? t : 1.0f));
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
    }
}

}  // namespace

void TargetMessageController::Init(WorldMissionController* missionController) {
    _run->missionController.Reset(missionController);
    _run->queue.clear();
    if (Message) Message->SetAlpha(0.0f);
    if (Target) Target->SetAlpha(0.0f);
}

// With five objects of which two are inactive, a Save target counts 3 and other actions count 2.
// An empty reference counts as not alive.
int32_t TargetMessageController::Count(const MissionTarget& target) {
    int32_t count = 0;
    for (const auto& object : target.Target) {
        const bool alive = object && object->isActive();
        if (target.TargetAction == MissionTarget::ActionType::Save ? alive : !alive) ++count;
    }
    return count;
}

// Writes `primary` only when a record is found, so callers set it to false beforehand.
const MissionTarget* TargetMessageController::TargetOf(const MapActiveObject& object, bool& primary) const {
    const WorldMissionController* controller = _run->missionController.Get();
    if (!controller) return nullptr;
    for (const MissionTarget& target : controller->Targets)
        if (target.Lists(&object)) {
            primary = true;
            return &target;
        }
    for (const MissionTarget& target : controller->SecondaryTargets)
        if (target.Lists(&object)) {
            primary = false;
            return &target;
        }
    return nullptr;
}

// An object that is in no record leaves `primary` false and so gets the secondary colour, unless
// it is friendly.
engine::Color TargetMessageController::ColorOf(const MapActiveObject& object) const {
    if (object.faction() == DestroybleObject::Faction::Friend) return FriendlyColor;
    bool primary = false;
    TargetOf(object, primary);
    return primary ? TargetColor : SecondaryColor;
}

TargetMessageController::MessageText TargetMessageController::DestroyedText(const MapActiveObject& object) const {
    bool primary = false;
    if (const MissionTarget* target = TargetOf(object, primary))
        return {Localizator::s(object.Name) + " " + Counted(*target), "", ColorOf(object)};
    return {engine::text::ToUpper(Localizator::s("ObjectDestroyed")), "", engine::Color::White()};
}

TargetMessageController::MessageText TargetMessageController::TargetText(const MissionTarget& target) const {
    return {engine::text::ToUpper(Localizator::s("ObjectiveComplete")),
            Localizator::s(target.Description) + " " + Counted(target), engine::Color::White()};
}

// The player's own tank gives neither label nor message. Other objects take the reward labels in
// rotation, and the turn advances even when a slot is empty.
void TargetMessageController::ShowDestroyed(MapActiveObject* object) {
    if (!object || object->Type == DestroybleObject::ObjectType::CurrentPlayer) return;
    Run& run = *_run;
    if (!Rewards.empty()) {
        if (TargetMessageReward* label = Rewards[run.nextReward % Rewards.size()].Get())
            label->Show(object->center(), object->Reward);
        ++run.nextReward;
    }
    bool primary = false;
    if (TargetOf(*object, primary)) Enqueue({0, engine::Ref<MapActiveObject>(object), nullptr});
}

// The queue holds the bare pointer, so the record has to stay alive and in place until its message
// has been filled.
void TargetMessageController::ShowTarget(MissionTarget* target) {
    if (target) Enqueue({1, {}, target});
}

void TargetMessageController::Enqueue(MessageInfo info) {
    Run& run = *_run;
    run.queue.push_back(std::move(info));
    // The flag keeps a second routine from draining the same queue. While the node is inactive the
    // entry just waits, and a later Enqueue on an active node starts the routine for everything
    // gathered so far.
    if (!run.running && GetNode()->ActiveInHierarchy()) run.showing = StartRoutine(ShowQueue());
}

void TargetMessageController::Fill(const MessageInfo& info) {
    const bool progress = info.type == 1 && info.target;
    // Stays blank if the queued object's reference has become empty by the time its turn comes.
    MessageText text;
    if (progress)
        text = TargetText(*info.target);
    else if (MapActiveObject* object = info.object.Get())
        text = DestroyedText(*object);
    if (MessageHead) {
        MessageHead->SetText(text.head);
        MessageHead->SetColor(text.color);
    }
    if (MessageBody) MessageBody->SetText(text.body);
    // Rewards of the same currency are added together; the other kinds of price are not displayed
    // here.
    float money = 0.0f, premium = 0.0f, exp = 0.0f;
    if (progress)
        for (const Price& price : info.target->Rewards) {
            if (price.Type == PlayerInfo::Param::Money) money += price.Value;
            if (price.Type == PlayerInfo::Param::PremiumMoney) premium += price.Value;
            if (price.Type == PlayerInfo::Param::Experience) exp += price.Value;
        }
    auto count = [](const engine::Ref<engine::Node>& node, const engine::Ref<engine::ui::Text>& label, float value) {
        // A zero amount hides the currency's node, though its label is still rewritten.
        if (node) node->SetActive(value > 0.0f);
        if (label) label->SetText(engine::text::FormatNumber(value, "F0"));
    };
    count(Money, MoneyCount, money);
    count(Premium, PremiumCount, premium);
    count(Exp, ExpCount, exp);
}

engine::Routine TargetMessageController::ShowQueue() {
    _run->running = true;
    while (!_run->queue.empty()) {
        // Copied and removed before the first wait, because Enqueue may change the deque while
        // this routine is suspended.
        const MessageInfo info = _run->queue.front();
        _run->queue.pop_front();
        if (Target && Target->Alpha() > 0.0f) co_await Fade(Target.Get(), Target->Alpha(), 0.0f, FadeTime);
        Fill(info);
        co_await Fade(Message.Get(), 0.0f, 1.0f, FadeTime);
        // A message takes 0.2 + 1.5 + 0.2 = 1.9 seconds of real time, plus 0.2 when the name plate
        // has to fade first.
        co_await engine::WaitRealSeconds(HoldTime);
        co_await Fade(Message.Get(), 1.0f, 0.0f, FadeTime);
    }
    _run->running = false;
}

void TargetMessageController::Refreshtarget(MapActiveObject* object) {
    // Objects that still carry the generic name get no name plate, and the previous one stays as
    // it was.
    if (!object || object->Name == "MapActiveObject") return;
    const engine::Color color = ColorOf(*object);
    if (TargetName) {
        TargetName->SetText(Localizator::s(object->Name));
        TargetName->SetColor(color);
    }
    if (HealthFill) HealthFill->SetColor(color);
    // Fades from the current alpha, so a plate that is already partly visible does not blink.
    if (Target && GetNode()->ActiveInHierarchy()) StartRoutine(Fade(Target.Get(), Target->Alpha(), 1.0f, FadeTime));
}

}  // namespace FightUI
