/*
 * Feeds short messages into a growing set of rows. The static Show calls find or create the single
 * log, take a row that is not on display, or clone one, and hand it the texts and icon. Init has
 * to run before rows are taken, as it fills the row list and the icon lookup; Instance does this
 * for a log it creates.
 */
#include "game/battle/display/BattleLog.h"

#include "engine/core/Node.h"
#include "game/battle/display/BattleLogField.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(FightUI::BattleLog)

namespace FightUI {

namespace {

constexpr const char* kTemplate = "Prefab/Game/FightUI/BattleLog";

std::string NameOf(DestroybleObject* object) {
    // The cast gives null both for a null object and for one that is not a MapActiveObject; either
    // way the name is empty.
    const auto* mapObject = dynamic_cast<MapActiveObject*>(object);
    return mapObject ? mapObject->Name : std::string();
}

}  // namespace

void BattleLog::OnDestroy() {
    // Only the registered log clears the reference, so destroying another copy leaves the current
    // one reachable.
    if (instance.Get() == this) instance = nullptr;
}

BattleLog* BattleLog::Instance() {
    if (instance) return instance.Get();
    engine::Node* node = engine::Resources::Get().Instantiate(kTemplate);
    if (!node) return nullptr;
    if (engine::Node* parent = FightUI::MainTransform()) node->SetParent(parent, true);
    BattleLog* created = node->GetComponentInChildren<BattleLog>(true);
    if (!created) return nullptr;
    instance = created;
    created->Init();
    return created;
}

void BattleLog::Init() {
    fields->list.clear();
    if (logField) {
        fields->list.push_back(logField);
        logField->Hide();
    }
    icons->clear();
    // Stops at the shorter list: three types with two sprites give two pairs. If a type occurs
    // twice, its later sprite wins.
    const size_t pairs = std::min(IconTypes.size(), IconSprites.size());
    for (size_t i = 0; i < pairs; ++i)
        (*icons)[IconTypes[i]] = IconSprites[i];
    instance = this;
}

BattleLogField* BattleLog::TakeRow() {
    engine::Ref<BattleLogField> row = fields->nextInactive();
    // Activity is tested on the row itself as well, so one still on display is not overwritten.
    if (row && !row->GetNode()->ActiveSelf()) return row.Get();
    if (!logField) return nullptr;
    engine::Node* pattern = logField->GetNode();
    engine::Node* copy = engine::Instantiate(pattern, pattern->Parent());
    auto* added = copy->GetComponent<BattleLogField>();
    // The clone joins the list, so it can be reused once it has hidden.
    fields->list.emplace_back(added);
    return added;
}

void BattleLog::Show(const std::string& rightText, std::shared_ptr<const engine::Sprite> icon,
                     const std::string& leftText, float hideDelay) {
    BattleLog* log = Instance();
    BattleLogField* row = log ? log->TakeRow() : nullptr;
    // Without a log or a row the message is dropped silently.
    if (row) row->Show(rightText, std::move(icon), leftText, hideDelay);
}

void BattleLog::Show(DestroybleObject* sender, IconType icon, DestroybleObject* target, float hideDelay) {
    BattleLog* log = Instance();
    if (!log) return;
    // When an object is its own target its name appears once, on the right, and the left text
    // stays empty.
    const std::string left = sender != target ? NameOf(sender) : std::string();
    auto sprite = log->icons->find(icon);
    Show(NameOf(target), sprite == log->icons->end() ? nullptr : sprite->second, left, hideDelay);
}

}  // namespace FightUI
