/*
 * Flies currency icons from one point to another on a single overlay, found in the scene or
 * instantiated on demand. MoveTo sends one icon along a tween that moves and shrinks it.
 * ExplosionTo throws out several at random velocities, and the MoveExplosion routine steers them
 * frame by frame until the last one lands. Both take their images from the same pool through
 * NextImage and run on unscaled time, so a changed time scale does not affect them.
 */
#include "game/hangar/rewards/MoneyMoveToAnimation.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Resources.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(MoneyMoveToAnimation)

namespace {

constexpr float kFlightTime = 0.5f;
constexpr float kBurstSpeed = 300.0f;
constexpr float kBurstAcceleration = 200.0f;
// Growing and shrinking take a fifth of a second at full size.
constexpr float kResizeRate = 5.0f;
// An icon starts to shrink this many frames of travel away from its target.
constexpr float kShrinkFrames = 10.0f;
// Multiplies the acceleration for an icon flying straight away from its target: 200 * 20 brakes at
// 4000 units per second squared, and sideways flight at half that.
constexpr float kBrakeFactor = 20.0f;

void ShowImage(engine::ui::Image* image, bool shown) {
    if (image) image->GetNode()->SetActive(shown);
}

}  // namespace

void MoneyMoveToAnimation::ExplosionImage::Show(float startSize, const engine::Vector3& startVelocity,
                                                const engine::Vector3& from, const engine::Vector3& to,
                                                float startAcceleration) {
    velocity = startVelocity;
    targetPoint = to;
    acceleration = startAcceleration;
    // Set even without an image; the first Move then drops the entry.
    active = true;
    if (!image) return;
    engine::Node* node = image->GetNode();
    node->SetLocalScale(engine::Vector3(startSize));
    node->SetPosition(from);
    node->SetActive(true);
}

// Advances the icon by one frame and returns whether it is still flying, which is what keeps
// MoveExplosion running.
bool MoneyMoveToAnimation::ExplosionImage::Move(float dt) {
    if (!active) return false;
    if (!image) {
        active = false;
        return false;
    }
    engine::Node* node = image->GetNode();
    const engine::Vector3 position = node->Position();
    const engine::Vector3 d = targetPoint - position;
    const float dist = engine::Vec3::Magnitude(d);
    const float speed = engine::Vec3::Magnitude(velocity);
    // A target within one frame's travel counts as reached, whatever the heading: at speed 600 and
    // dt 0.02 that is 12 units. Getting past this test also means dist is above zero, which the
    // division below needs.
    if (dist <= speed * dt) {
        node->SetActive(false);
        active = false;
        return false;
    }
    float s = node->LocalScale().x;
    // In the same example shrinking starts 120 units away. An icon with maxSize 0.5 then loses
    // 0.05 per frame, so ten frames take it from full size to nothing.
    if (dist <= speed * dt * kShrinkFrames)
        s = std::max(0.0f, s - maxSize * dt * kResizeRate);
    else if (s < maxSize)
        s = std::min(maxSize, s + maxSize * dt * kResizeRate);
    node->SetLocalScale(engine::Vector3(s));

    const engine::Vector3 u = engine::Vec3::Normalized(velocity);
    const engine::Vector3 n = d / dist;
    // No braking while flying straight at the target, the most while flying away from it; a brake stops the icon
    // at most, or a slow icon flying away would be flung back and forth past standstill and never land.
    const float brake = acceleration * dt * ((0.5f - glm::dot(n, u) * 0.5f) * kBrakeFactor);
    // At dt 0.02 an icon flying straight away gets a brake of 80, so one leaving at speed 50 is
    // stopped, not reversed; the pull below then starts it towards the target.
    velocity -= u * std::min(brake, speed);
    velocity += n * acceleration * dt;
    node->SetPosition(position + velocity * dt);
    return true;
}

// Returns null when neither the scene nor the prefab yields an overlay, so callers must test the
// result.
MoneyMoveToAnimation* MoneyMoveToAnimation::Generate() {
    if (instance) return instance.Get();
    MoneyMoveToAnimation* overlay = engine::FindObjectOfType<MoneyMoveToAnimation>(true);
    if (!overlay)
        if (engine::Node* copy = engine::Resources::Get().Instantiate(TemplateName))
            overlay = copy->GetComponentInChildren<MoneyMoveToAnimation>(true);
    if (overlay) overlay->Prepare();
    return overlay;
}

void MoneyMoveToAnimation::Prepare() {
    *_images = ListIterator<engine::Ref<engine::ui::Image>>(Images);
    // The pool is hidden before the overlay is activated, so no idle icon shows up with it.
    for (const auto& image : Images)
        ShowImage(image.Get(), false);
    GetNode()->SetActive(true);
    // A scene overlay that was inactive wakes only now.
    instance.Reset(this);
}

void MoneyMoveToAnimation::Awake() {
    instance.Reset(this);
}

void MoneyMoveToAnimation::OnDestroy() {
    // Cleared only if it still points here, since another overlay may have recorded itself in the
    // meantime.
    if (instance.Get() == this) instance.Reset();
}

void MoneyMoveToAnimation::Hide() {
    GetNode()->SetActive(false);
}

engine::ui::Image* MoneyMoveToAnimation::NextImage(PlayerInfo::Param itemType) {
    engine::ui::Image* image = _images->next().Get();
    if (!image) return nullptr;
    const auto found = PlayerInfo::ParamIcon.find(itemType);
    // A currency without an entry in the table clears the sprite, so the image does not keep the
    // picture of its previous flight.
    image->SetSprite(found != PlayerInfo::ParamIcon.end() ? found->second : nullptr);
    return image;
}

void MoneyMoveToAnimation::MoveToStatic(PlayerInfo::Param itemType, const engine::Vector3& from,
                                        const engine::Vector3& to, std::function<void()> onComplete) {
    if (MoneyMoveToAnimation* overlay = Generate()) overlay->MoveTo(itemType, from, to, std::move(onComplete));
}

void MoneyMoveToAnimation::ExplosionToStatic(PlayerInfo::Param itemType, int count, const engine::Vector3& from,
                                             const engine::Vector3& to, std::function<void()> /*onComplete*/) {
    if (MoneyMoveToAnimation* overlay = Generate()) overlay->ExplosionTo(itemType, count, from, to);
}

void MoneyMoveToAnimation::MoveTo(PlayerInfo::Param itemType, const engine::Vector3& from, const engine::Vector3& to,
                                  std::function<void()> onComplete) {
    engine::ui::Image* image = NextImage(itemType);
    if (!image) {
        // With no image to fly, the completion runs at once, so the caller's next step still
        // comes.
        if (onComplete) onComplete();
        return;
    }
    engine::Node* node = image->GetNode();
    node->SetPosition(from);
    node->SetLocalScale(engine::Vec3::One);
    node->SetActive(true);
    // Held as a Ref because the image is looked up again when the flight ends; ShowImage accepts
    // null.
    engine::Ref<engine::ui::Image> flying(image);
    engine::Sequence sequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    sequence.SetUpdateMode(engine::UpdateMode::RealTime);
    // Joined tweens run side by side: the icon shrinks from full size to nothing over the same
    // half second in which it travels.
    sequence.Join(engine::NodeTweens::Move(node, to, kFlightTime))
        .Join(engine::NodeTweens::Scale(node, 0.0f, kFlightTime))
        .OnComplete([flying, onComplete] {
            ShowImage(flying.Get(), false);
            if (onComplete) onComplete();
        });
}

void MoneyMoveToAnimation::ExplosionTo(PlayerInfo::Param itemType, int count, const engine::Vector3& from,
                                       const engine::Vector3& to) {
    std::vector<ExplosionImage> burst;
    for (int i = 0; i < count; ++i) {
        ExplosionImage icon;
        icon.image.Reset(NextImage(itemType));
        // Each axis is drawn separately, so a diagonal start can reach about 424 units per second.
        const float x = engine::Random::Range(-kBurstSpeed, kBurstSpeed);
        const float y = engine::Random::Range(-kBurstSpeed, kBurstSpeed);
        icon.maxSize = engine::Random::Range(0.25f, 0.5f);
        // The start size does not exceed the smallest maxSize, so icons grow as they leave.
        const float startSize = engine::Random::Range(0.0f, 0.25f);
        icon.Show(startSize, engine::Vector3(x, y, 0.0f), from, to, kBurstAcceleration);
        burst.push_back(std::move(icon));
    }
    // The burst is moved into the routine, whose by-value parameter keeps the icons alive after
    // this function returns. A count of zero or less starts nothing.
    if (!burst.empty()) StartRoutine(MoveExplosion(std::move(burst)));
}

engine::Routine MoneyMoveToAnimation::MoveExplosion(std::vector<ExplosionImage> images) {
    bool anyActive = true;
    while (anyActive) {
        co_await engine::EndOfFrame();
        anyActive = false;
        const float dt = engine::Time::UnscaledDeltaTime();
        // Move stands on the left of the ||, so each icon is stepped every frame; the other way
        // round, the first active icon would freeze those after it.
        for (ExplosionImage& icon : images)
            anyActive = icon.Move(dt) || anyActive;
    }
}
