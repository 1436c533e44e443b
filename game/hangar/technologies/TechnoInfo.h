#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/core/tables/TankStat.h"
#include "game/core/tables/Technology.h"

#include <cstdint>
#include <string>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class AnimationWithDelay;
struct TankParams;
class TechnoInfoStars;
class TechnoWindow;

// One technology's card in the technology shop, for the current tank. A level goes for sale (or stays locked until
// its requirement is met), is bought into a timed delivery on the game clock, arrives, and is installed; crystals
// cut a delivery short. One delivery runs at a time for all tanks together.
class TechnoInfo : public engine::Component {
public:
    // The card states, in the order they are tested.
    enum class CardState : int32_t { Delivered, TopLevel, Locked, InDelivery, ForSale };

    engine::Ref<engine::ui::Text> name;
    engine::Ref<engine::ui::Text> deliveryTimer;
    engine::Ref<engine::ui::Text> deliveryPrice;
    engine::Ref<engine::ui::Text> buyPrice;
    engine::Ref<engine::ui::Text> lockText;
    engine::Ref<engine::ui::Text> paramValue;
    engine::Ref<engine::ui::Text> bonusValue;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Image> buyPriceIcon;
    engine::Ref<engine::Node> deliveryButton;
    engine::Ref<engine::Node> buyButton;
    engine::Ref<engine::Node> equipButton;
    engine::Ref<engine::Node> lockButton;
    engine::Ref<engine::Node> lockIcon;
    engine::Ref<engine::Node> timer;
    engine::Ref<engine::Node> notification;
    engine::Ref<engine::Node> expandArrow;
    engine::Ref<engine::Node> notificationDelivered;
    engine::Ref<engine::Node> bonusArrow;
    engine::Ref<engine::Node> buttons;
    engine::Ref<TechnoInfoStars> stars;
    engine::Color activeColor{0.35f, 0.45f, 0.3f, 1.0f};
    engine::Ref<AnimationWithDelay> light;

    // Crystals per second of delivery cut short: one crystal buys 864 seconds at multiplier 1.
    static constexpr float arriveNowKoef = 0.0011574074f;
    static constexpr float ExpandHeight = 70.0f;
    static constexpr float ExpandSeconds = 0.5f;

    // The screen whose cards these are.
    static inline engine::Ref<TechnoWindow> Window;

    void Show(const Technology& technology, const TankParams& tank, TechnoWindow* window);
    void Hide();

    void ExpandClick();
    void Expand();
    void Expand(bool state);
    void Buy();
    void ArriveNow();
    void Equip();

    // "hh:mm:ss" of what is left of `time` seconds after `elapsed`; hours may take more than two digits.
    static std::string RemainingTimeText(float time, double elapsed);
    // The crystals that end a delivery of `time` seconds after `elapsed`: at least one while time remains.
    static int32_t ArriveNowPrice(float time, double elapsed, float multiplier);
    // Seconds of the game clock since the running delivery started; 0 without one.
    static double DeliveryElapsed();

    bool IsActive() const { return *isActive; }
    bool Expanded() const { return *expanded; }
    CardState State() const { return *state; }
    Technology::Type TechnologyType() const;
    const Technology* GetTechnology() const { return *technology; }
    int32_t Level() const { return *level; }
    int32_t MaxLevel() const { return *maxLevel; }
    bool ValueWaving() const { return *valueWaving; }
    bool LightActive() const { return *lightActive; }

private:
    void ShowValue(bool nextLevel, bool nextAsCurrent, bool wave);
    float GetValue(bool next) const;
    void OnExpandEnd();
    void SetBonusArrow(bool shown);
    int32_t CurrentTankID() const;

    engine::RunTimeState<const Technology*> technology;
    engine::RunTimeState<const TankParams*> tank;
    engine::RunTimeState<int32_t> level;
    engine::RunTimeState<int32_t> maxLevel;
    engine::RunTimeState<TankStat::StatType> techologyStat;
    engine::RunTimeState<CardState> state;
    engine::RunTimeState<bool> expanded;
    engine::RunTimeState<engine::Sequence> expandSequence;
    engine::RunTimeState<bool> captured;
    engine::RunTimeState<engine::Vector2> baseSize;
    engine::RunTimeState<engine::Color> baseColor;
    engine::RunTimeState<bool> isActive;
    engine::RunTimeState<bool> bonusValueAvaible;
    engine::RunTimeState<bool> expandArrowActive;
    engine::RunTimeState<bool> lightActive;
    engine::RunTimeState<bool> greenStar;
    engine::RunTimeState<bool> valueWaving;
    engine::RunTimeState<bool> valueColorCaptured;
    engine::RunTimeState<engine::Color> valueBaseColor;
};
