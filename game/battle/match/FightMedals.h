#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/data/Resources.h"
#include "game/battle/world/pools/CollectableItem.h"
#include "game/core/common/ListIteratorBehaivor.h"
#include "game/core/common/ValueTriple.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FightMedalsElement;
namespace engine {
class Node;
namespace ui {
class RectTransform;
}
}  // namespace engine

// The medal pop-ups of the in-battle display: shows medals and pick-up notices, queues them when every pop-up is
// busy, and counts every medal of the battle.
class FightMedals : public engine::Component {
public:
    enum class MedalType : int32_t {
        Experience = 0,
        DoubleKill = 1,
        TripleKill = 2,
        CollectableItem = 3,
        Rampage = 4,
        Revenge = 5,
        SniperKill = 6,
        RamKill = 7,
    };
    struct MedalTypeIcon {
        MedalType Type = MedalType::Experience;
        std::shared_ptr<const engine::Sprite> Icon;
    };
    struct MedalTypeIconCollectable {
        CollectableItem::CollectableType Type = CollectableItem::CollectableType::Money;
        std::shared_ptr<const engine::Sprite> Icon;
    };
    using QueuedMedal = ValueTriple<std::shared_ptr<const engine::Sprite>, std::string, bool>;

    // ---- set in the template ----
    engine::Ref<engine::ui::RectTransform> HorizontalGrid;
    std::vector<engine::Ref<FightMedalsElement>> Medals;
    std::vector<MedalTypeIcon> MedalIcons;
    std::vector<MedalTypeIconCollectable> MedalIconsCollectable;

    static inline engine::Ref<FightMedals> instance;
    // Set by the pop-ups when their size changes, so the row is laid out again in this frame.
    static inline bool NeedUpdate = false;

    static void Show(MedalType type, const std::string& text);
    static void Show(CollectableItem::CollectableType type, const std::string& text);
    // A pop-up has hidden: the oldest queued medal takes it.
    void MedalReady(FightMedalsElement* element);
    // Empties the queue and hides the pop-ups; the counts go on, so a restart keeps them.
    static void Clear();
    static void WriteMedalsToStat();
    // Has no effect.
    static void SendBattleAnalitic(const std::string& state);
    // None without an instance.
    static const std::map<MedalType, int32_t>* GetMedalsCounter();
    static const std::map<MedalType, std::shared_ptr<const engine::Sprite>>* GetMedalsSprite();
    const std::map<CollectableItem::CollectableType, int32_t>& CollectableCounter() const {
        return _run->collectableCounter;
    }
    size_t QueueCount() const { return _run->queue.size(); }

    // Builds the medal row with its pop-ups and an icon for every medal and pick-up kind under `parent` (the
    // display's main rectangle).
    static FightMedals* CreateIn(engine::Node* parent);

    void Awake() override { Initialize(); }
    void OnDestroy() override;

private:
    void Initialize();
    void Update() override;
    // On the cursor's next pop-up, or queued when that one is busy.
    void Place(std::shared_ptr<const engine::Sprite> icon, const std::string& text, bool experience,
               const std::string& queuedText, bool queuedExperience);

    struct Run {
        ListIteratorBehaivor<FightMedalsElement> cursor;
        std::map<MedalType, std::shared_ptr<const engine::Sprite>> icons;
        std::map<CollectableItem::CollectableType, std::shared_ptr<const engine::Sprite>> collectableIcons;
        // Oldest first.
        std::deque<QueuedMedal> queue;
        std::map<MedalType, int32_t> counter;
        std::map<CollectableItem::CollectableType, int32_t> collectableCounter;
        bool initialized = false;
    };
    engine::RunTimeState<Run> _run;
};
