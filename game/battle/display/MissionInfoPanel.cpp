/*
 * Turns a mission's targets into lines of text and puts them into rows under one parent, reusing
 * the rows that exist and copying the first when more are needed. Refresh also works out the open
 * height from the number of lines. It does not resize the panel itself: the new height is used
 * when Toggle next opens it. Toggle animates between BaseSize and FullSize.
 */
#include "game/battle/display/MissionInfoPanel.h"

#include "engine/anim/UiTweens.h"
#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/MissionInfoString.h"
#include "game/battle/match/WorldMissionController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/core/common/Localizator.h"

ENGINE_REGISTER_COMPONENT(MissionInfoPanel)

namespace {

using Target = WorldMissionController::MissionTarget;

// An object counts as destroyed when its reference is empty or it is no longer active. With three
// objects, one gone and one inactive, the text ends in "2/3"; a target without objects gives
// "0/0".
std::string Progress(const Target& target) {
    int destroyed = 0;
    for (const auto& object : target.Target)
        if (!object || !object->isActive()) ++destroyed;
    return Localizator::s(target.Description) + ": " + std::to_string(destroyed) + "/" +
           std::to_string(target.Target.size());
}

}  // namespace

// Save targets get a green point in both groups; the others are red among the primary and orange
// among the secondary. The secondary header appears only if there are such targets, so two primary
// and one secondary target make five lines with both headers.
std::vector<MissionInfoPanel::Line> MissionInfoPanel::Lines(const WorldMissionController& missionController) {
    std::vector<Line> lines;
    lines.push_back({engine::text::ToUpper(Localizator::s("PrimaryTarget")), Point::None});
    for (const Target& target : missionController.Targets)
        lines.push_back(
            {Progress(target), target.TargetAction == Target::ActionType::Save ? Point::Green : Point::Red});
    if (!missionController.SecondaryTargets.empty()) {
        lines.push_back({engine::text::ToUpper(Localizator::s("SecondaryTarget")), Point::None});
        for (const Target& target : missionController.SecondaryTargets)
            lines.push_back(
                {Progress(target), target.TargetAction == Target::ActionType::Save ? Point::Green : Point::Orange});
    }
    return lines;
}

void MissionInfoPanel::Refresh(const WorldMissionController& missionController) {
    engine::Node* parent = MissionTextParent.Get();
    if (!parent) return;
    std::vector<MissionInfoString*> rows = parent->GetComponentsInChildren<MissionInfoString>(true);
    // Without a first row there is no model to copy and no height to measure, so the panel stays
    // as it was.
    if (rows.empty()) return;
    const std::vector<Line> lines = Lines(missionController);
    while (rows.size() < lines.size())
        rows.push_back(engine::Instantiate(rows.front(), parent));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i >= lines.size()) {
            // Rows left from a longer list are hidden, not destroyed; MissionInfoString::Show
            // turns a row on again when it is filled.
            rows[i]->GetNode()->SetActive(false);
            continue;
        }
        const Point point = lines[i].point;
        // Headers carry Point::None and so pass a null sprite, which makes the row hide its icon.
        rows[i]->Show(lines[i].text, point == Point::Red      ? RedPoint
                                     : point == Point::Green  ? GreenPoint
                                     : point == Point::Orange ? OrangePoint
                                                              : nullptr);
    }
    const auto* line = engine::ui::RectTransform::Find(*rows.front()->GetNode());
    const float lineHeight = line ? line->Size().y : 0.0f;
    // Five lines of height 30 give 5 * 30 + 20 = 170. Hidden rows do not count, since the number
    // of lines is used and not the number of rows.
    FullSize.y = static_cast<float>(lines.size()) * lineHeight + Padding;
}

void MissionInfoPanel::Toggle() {
    if (Lock) return;
    isActive = !isActive;
    // The running resize is stopped so that a tap halfway through turns the panel round, with no
    // second tween driving the same size. The new one takes the full ToggleTime even from a
    // halfway size.
    _resize->Kill();
    *_resize = engine::UiTweens::Resize(&engine::ui::RectTransform::Of(*GetNode()), isActive ? FullSize : BaseSize,
                                        ToggleTime);
}
