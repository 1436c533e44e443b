/*
 * Turns battle events into pop-ups along one path: a static Show finds the registered instance,
 * looks up the icon, and Place hands it to the pop-up under a rotating cursor or to the queue,
 * which MedalReady drains as pop-ups hide. The lookups, queue and counters sit in one run-time
 * record that Initialize must fill before Show accepts anything. CreateIn builds the node tree
 * inactive and wakes it last, which triggers that set-up. Without a registered instance the static
 * calls do nothing or return none.
 */
#include "game/battle/match/FightMedals.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/FightMedalsElement.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/TutorialProgress.h"
#include "game/interface/TextCompressionField.h"

#include <utility>

ENGINE_REGISTER_COMPONENT(FightMedals)

void FightMedals::Initialize() {
    // Runs once: Awake and Clear can both get here, and a second pass would empty the queue and
    // zero the counters. Pop-ups are bound to this object and hidden before they join the cursor,
    // and empty references are left out so that they take no turn.
    Run& run = *_run;
    if (run.initialized) return;
    instance.Reset(this);
    run.queue.clear();
    run.cursor.list.clear();
    for (const engine::Ref<FightMedalsElement>& element : Medals) {
        if (!element) continue;
        element->Init(this);
        element->Hide();
        run.cursor.list.push_back(element);
    }
    // A type listed twice keeps its last icon. Seeding the count with 0 gives a type with an icon
    // an entry even if its medal is never earned.
    for (const MedalTypeIcon& icon : MedalIcons) {
        run.icons[icon.Type] = icon.Icon;
        run.counter[icon.Type] = 0;
    }
    for (const MedalTypeIconCollectable& icon : MedalIconsCollectable) {
        run.collectableIcons[icon.Type] = icon.Icon;
        run.collectableCounter[icon.Type] = 0;
    }
    run.initialized = true;
}

void FightMedals::OnDestroy() {
    // A newer instance may have registered itself since; it must stay registered when the older
    // one goes.
    if (instance.Get() == this) instance.Reset();
}

void FightMedals::Place(std::shared_ptr<const engine::Sprite> icon, const std::string& text, bool experience,
                        const std::string& queuedText, bool queuedExperience) {
    // The cursor moves on whether or not the pop-up is free, so medals take the pop-ups in turn.
    engine::Ref<FightMedalsElement> element = _run->cursor.next();
    // With no pop-up to take it the medal is dropped, not queued, though the calling Show still
    // counts it.
    if (!element) return;
    // Active means busy. The medal is queued even if another pop-up is free: with A busy, B free
    // and the cursor on A, this medal waits and the next one goes to B.
    if (element->GetNode()->ActiveSelf())
        _run->queue.emplace_back(std::move(icon), queuedText, queuedExperience);
    else
        element->Show(std::move(icon), text, experience);
}

// Refuses CollectableItem, since pick-ups are counted by their own kind in the other overload. A
// type without an icon is still placed, with a null sprite.
void FightMedals::Show(MedalType type, const std::string& text) {
    FightMedals* medals = instance.Get();
    if (!medals || !medals->_run->initialized || type == MedalType::CollectableItem) return;
    Run& run = *medals->_run;
    auto icon = run.icons.find(type);
    // The training ground shows the badge alone; a queued medal keeps what it came with.
    const bool training = TutorialProgress::polygonActive;
    // Two versions of the label go in: the first pair is used if the pop-up is free, the second if
    // the medal has to wait. In training the first is an empty text with the experience flag off,
    // while the queued one keeps the text and the flag.
    medals->Place(icon == run.icons.end() ? nullptr : icon->second, training ? std::string() : text, !training, text,
                  true);
    // Counts medals earned, not shown, so a queued medal that Clear later discards stays in the
    // total.
    ++run.counter[type];
}

// Pick-ups pass the same text and a false experience flag on both routes, so waiting in the queue
// changes nothing about them.
void FightMedals::Show(CollectableItem::CollectableType type, const std::string& text) {
    FightMedals* medals = instance.Get();
    if (!medals || !medals->_run->initialized) return;
    Run& run = *medals->_run;
    auto icon = run.collectableIcons.find(type);
    medals->Place(icon == run.collectableIcons.end() ? nullptr : icon->second, text, false, text, false);
    ++run.collectableCounter[type];
}

void FightMedals::MedalReady(FightMedalsElement* element) {
    if (!element || _run->queue.empty()) return;
    // The entry is moved out and popped before Show runs, so the queue no longer holds it whatever
    // Show sets off. The cursor is not touched: a medal from the queue uses up no turn.
    QueuedMedal medal = std::move(_run->queue.front());
    _run->queue.pop_front();
    element->Show(std::move(medal.Key), medal.Value, medal.SecondValue);
}

void FightMedals::Update() {
    if (!NeedUpdate) return;
    // Lowered before the rebuild, so a size change reported during the rebuild is kept for the
    // next Update. Several requests in one frame cost a single rebuild.
    NeedUpdate = false;
    if (HorizontalGrid) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*HorizontalGrid);
}

void FightMedals::Clear() {
    FightMedals* medals = instance.Get();
    if (!medals) return;
    // Initialize already leaves the queue empty and the pop-ups hidden, so nothing is left to do
    // after it.
    if (!medals->_run->initialized) {
        medals->Initialize();
        return;
    }
    // The queue must be emptied before the pop-ups hide: a pop-up that reports itself free through
    // MedalReady would otherwise bring up a medal that is being cleared.
    medals->_run->queue.clear();
    for (const engine::Ref<FightMedalsElement>& element : medals->Medals)
        if (element) element->Hide();
}

void FightMedals::WriteMedalsToStat() {
    FightMedals* medals = instance.Get();
    if (!medals) return;
    using Stat = PlayerStatsCounter::StatType;
    // Experience is not in this table, so its count never reaches the player's statistics from
    // here.
    static const std::pair<MedalType, Stat> recorded[] = {
        {MedalType::DoubleKill, Stat::DoubleKill}, {MedalType::TripleKill, Stat::TripleKill},
        {MedalType::Rampage, Stat::Rampage},       {MedalType::Revenge, Stat::Revenge},
        {MedalType::SniperKill, Stat::SniperKill}, {MedalType::RamKill, Stat::RamKill},
    };
    // Adds the running totals and does not reset them, so a second call for the same battle would
    // add the same medals again.
    const std::map<MedalType, int32_t>& counter = medals->_run->counter;
    for (const auto& [medal, stat] : recorded)
        if (auto it = counter.find(medal); it != counter.end())
            PlayerStatsCounter::AddStat(stat, static_cast<float>(it->second));
}

void FightMedals::SendBattleAnalitic(const std::string& /*state*/) {}

// The pointer leads into the instance's own map, so the holder sees later medals counted and must
// not keep it past the instance's life.
const std::map<FightMedals::MedalType, int32_t>* FightMedals::GetMedalsCounter() {
    FightMedals* medals = instance.Get();
    return medals ? &medals->_run->counter : nullptr;
}

const std::map<FightMedals::MedalType, std::shared_ptr<const engine::Sprite>>* FightMedals::GetMedalsSprite() {
    FightMedals* medals = instance.Get();
    return medals ? &medals->_run->icons : nullptr;
}

namespace {

// Two pop-ups of 220 and the 20 spacing take 460 of the row's 1000 width.
constexpr int32_t kPopups = 2;

// The badge's picture from the assets; a bare handle of the badge's size where the assets have none.
std::shared_ptr<const engine::Sprite> Badge(const std::string& name) {
    // Either way the result is not null, so the types CreateIn lists always have a sprite to show.
    if (auto sprite = engine::Resources::Get().LoadSprite("Medal_" + name)) return sprite;
    return std::make_shared<const engine::Sprite>(engine::Sprite{"Medal_" + name, 160.0f, 160.0f});
}

// The badge's text, fitted to its length between a short and the badge's full width.
TextCompressionField* BadgeText(const std::string& name, engine::Node* badge, engine::Vector2 position,
                                const engine::Color& color) {
    auto* rect = engine::ui::RectTransform::Create(name, badge);
    rect->SetSizeDelta({160.0f, 60.0f});
    rect->SetAnchoredPosition(position);
    auto* label = rect->GetNode()->AddComponent<engine::ui::Text>();
    label->SetFontSize(44);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    auto* field = rect->GetNode()->AddComponent<TextCompressionField>();
    // The upper limit equals the rectangle's 160 width set above; change the two together.
    field->MinWidth = 40.0f;
    field->MaxWidth = 160.0f;
    return field;
}

FightMedalsElement* Popup(engine::Node* grid, int32_t index) {
    auto* rect = engine::ui::RectTransform::Create("Medal" + std::to_string(index), grid);
    rect->SetSizeDelta({220.0f, 260.0f});
    engine::Node* node = rect->GetNode();
    // Switched off before its parts are added, so it is not active half built, and Place takes an
    // inactive pop-up as free.
    node->SetActive(false);
    auto* element = node->AddComponent<FightMedalsElement>();
    auto* icon = engine::ui::RectTransform::Create("Icon", node);
    icon->SetSizeDelta({160.0f, 160.0f});
    icon->SetAnchoredPosition({0.0f, 40.0f});
    auto* iconImage = icon->GetNode()->AddComponent<engine::ui::Image>();
    iconImage->SetColor({1.0f, 0.8f, 0.25f, 1.0f});
    iconImage->SetRaycastTarget(false);
    element->Icon.Reset(iconImage);
    // The shadow copy first, so that the text is drawn over it.
    element->TextBack.Reset(BadgeText("TextBack", node, {23.0f, -93.0f}, {0.0f, 0.0f, 0.0f, 0.8f}));
    // Same size and font as the shadow, 3 units away on both axes: 20 against 23 and -90 against
    // -93.
    element->Text.Reset(BadgeText("Text", node, {20.0f, -90.0f}, engine::Color::White()));
    auto* experience = engine::ui::RectTransform::Create("ExpIcon", node);
    experience->SetSizeDelta({50.0f, 50.0f});
    experience->SetAnchoredPosition({-80.0f, -90.0f});
    auto* experienceImage = experience->GetNode()->AddComponent<engine::ui::Image>();
    experienceImage->SetColor({0.4f, 0.8f, 1.0f, 1.0f});
    experienceImage->SetRaycastTarget(false);
    element->ExpIcon.Reset(experienceImage);
    return element;
}

}  // namespace

FightMedals* FightMedals::CreateIn(engine::Node* parent) {
    auto* rect = engine::ui::RectTransform::Create("FightMedals", parent);
    rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect->SetAnchoredPosition({0.0f, -420.0f});
    rect->SetSizeDelta({1000.0f, 260.0f});
    engine::Node* node = rect->GetNode();
    // Woken only once every field is set, so its set-up sees the pop-ups and icons.
    node->SetActive(false);
    auto* medals = node->AddComponent<FightMedals>();

    auto* grid = engine::ui::RectTransform::Create("HorizontalGrid", node);
    // Anchors at opposite corners with a zero size delta make the grid fill the row, so resizing
    // the row resizes the grid.
    grid->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    grid->SetSizeDelta({0.0f, 0.0f});
    auto* layout = grid->GetNode()->AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->SetChildAlignment(engine::ui::TextAnchor::MiddleCenter);
    layout->SetSpacing(20.0f);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    // The rows (pop-ups) keep their own sizes.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    medals->HorizontalGrid.Reset(grid);
    for (int32_t i = 0; i < kPopups; ++i)
        medals->Medals.emplace_back(Popup(grid->GetNode(), i));

    // CollectableItem has no badge here, in line with Show refusing that type. A new medal type
    // needs an entry, or it is shown with a null sprite.
    const std::pair<MedalType, const char*> medalNames[] = {
        {MedalType::Experience, "Experience"}, {MedalType::DoubleKill, "DoubleKill"},
        {MedalType::TripleKill, "TripleKill"}, {MedalType::Rampage, "Rampage"},
        {MedalType::Revenge, "Revenge"},       {MedalType::SniperKill, "SniperKill"},
        {MedalType::RamKill, "RamKill"},
    };
    for (const auto& [type, name] : medalNames)
        medals->MedalIcons.push_back({type, Badge(name)});
    using Pickup = CollectableItem::CollectableType;
    const std::pair<Pickup, const char*> pickupNames[] = {
        {Pickup::Money, "Money"}, {Pickup::Health, "Health"}, {Pickup::Diamond, "Diamond"}, {Pickup::Fuel, "Fuel"}};
    for (const auto& [type, name] : pickupNames)
        medals->MedalIconsCollectable.push_back({type, Badge(name)});
    // Waking the node runs Awake and so Initialize, which registers the instance; fields filled
    // after this point would not reach the lookups.
    node->SetActive(true);
    return medals;
}
