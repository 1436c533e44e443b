#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/Image.h"
#include "game/core/common/ListIterator.h"
#include "game/core/player/PlayerInfo.h"

#include <functional>
#include <vector>

// The flying-icons overlay: currency icons that fly from one screen point to another, one along a straight line or
// a burst that scatters and then homes in. Its fixed set of images is reused in turn, so a new flight may take over
// an image an older one still moves.
class MoneyMoveToAnimation : public engine::Component {
public:
    static constexpr const char* TemplateName = "Prefab/MoneyMoveToAnimation";

    // One icon of a burst.
    struct ExplosionImage {
        engine::Ref<engine::ui::Image> image;
        float maxSize = 0.0f;
        // Units per second.
        engine::Vector3 velocity{};
        engine::Vector3 targetPoint{};
        // Units per second squared.
        float acceleration = 0.0f;
        bool active = false;

        void Show(float startSize, const engine::Vector3& startVelocity, const engine::Vector3& from,
                  const engine::Vector3& to, float startAcceleration);
        // One frame of `dt` seconds; whether the icon still flies.
        bool Move(float dt);
    };

    MoneyMoveToAnimation() = default;
    MoneyMoveToAnimation(const MoneyMoveToAnimation&) = default;

    std::vector<engine::Ref<engine::ui::Image>> Images;

    // Positions are world positions of interface objects.
    static void MoveToStatic(PlayerInfo::Param itemType, const engine::Vector3& from, const engine::Vector3& to,
                             std::function<void()> onComplete = {});
    // `onComplete` is accepted for the callers' symmetry and not used.
    static void ExplosionToStatic(PlayerInfo::Param itemType, int count, const engine::Vector3& from,
                                  const engine::Vector3& to, std::function<void()> onComplete = {});
    static MoneyMoveToAnimation* Instance() { return instance.Get(); }

    void Hide();

    void Awake() override;
    void OnDestroy() override;

private:
    static MoneyMoveToAnimation* Generate();
    void Prepare();
    void MoveTo(PlayerInfo::Param itemType, const engine::Vector3& from, const engine::Vector3& to,
                std::function<void()> onComplete);
    void ExplosionTo(PlayerInfo::Param itemType, int count, const engine::Vector3& from, const engine::Vector3& to);
    engine::Routine MoveExplosion(std::vector<ExplosionImage> images);
    engine::ui::Image* NextImage(PlayerInfo::Param itemType);

    static inline engine::Ref<MoneyMoveToAnimation> instance;

    engine::RunTimeState<ListIterator<engine::Ref<engine::ui::Image>>> _images;
};
