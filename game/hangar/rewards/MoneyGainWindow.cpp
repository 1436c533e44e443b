#include "game/hangar/rewards/MoneyGainWindow.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Resources.h"
#include "game/core/common/Timer.h"
#include "game/core/sound/SoundManager.h"
#include "game/hangar/rewards/MoneyMoveToAnimation.h"
#include "game/interface/IElementAnimator.h"

#include <algorithm>
#include <string>

ENGINE_REGISTER_COMPONENT(MoneyGainWindow)

namespace {

constexpr int kMaxBurst = 10;
constexpr float kSecondsPerUnit = 0.25f;
constexpr float kLongestCount = 2.5f;
constexpr float kPauseAfterCount = 0.5f;
constexpr float kLightGrowShare = 0.3f;

}  // namespace

MoneyGainWindow* MoneyGainWindow::Generate() {
    // A window whose hide ended this frame still stands until the frame ends; a reward then needs a new one.
    if (instance && !instance->GetNode()->IsDestroyed()) return instance.Get();
    if (auto* inScene = engine::FindObjectOfType<MoneyGainWindow>(true); inScene && !inScene->GetNode()->IsDestroyed())
        return inScene;
    if (engine::Node* copy = engine::Resources::Get().Instantiate(TemplateName))
        return copy->GetComponentInChildren<MoneyGainWindow>(true);
    return nullptr;
}

void MoneyGainWindow::ShowStatic(PlayerInfo::Param paramType, int count, std::function<void()> onComplete,
                                 HungarUpperIndicator* additionCounter, int additionCounterStartValue,
                                 std::shared_ptr<const engine::Sprite> bigIconSprite) {
    MoneyGainWindow* window = Generate();
    if (!window) {
        // The grant is made already; only its picture is missing, and the caller's next step must still come.
        if (onComplete) onComplete();
        return;
    }
    // A scene window that has never been active wakes here, so it records itself before it shows.
    if (!window->GetNode()->ActiveInHierarchy()) window->GetNode()->SetActive(true);
    window->Show(paramType, count, std::move(onComplete), additionCounter, additionCounterStartValue,
                 std::move(bigIconSprite));
}

void MoneyGainWindow::Awake() {
    instance.Reset(this);
    auto* animator = GetNode()->GetComponent<IElementAnimator>();
    _animator = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(animator));
    if (animator) {
        animator->Init(false);
        animator->InstantHide();
        // Hidden at once already, so the hide's end (which destroys the window) is only armed here: a hide started
        // on a hidden element would end, and destroy the window, before the show that follows could stop it.
        animator->OnHide([this] { engine::Destroy(GetNode()); });
        *_isActive = false;
    } else {
        // Without an animator the first show activates the window; destroying it now would take the show with it.
        GetNode()->SetActive(false);
    }
}

IElementAnimator* MoneyGainWindow::Animator() const {
    return dynamic_cast<IElementAnimator*>(_animator->Get());
}

void MoneyGainWindow::Show(PlayerInfo::Param paramType, int count, std::function<void()> onComplete,
                           HungarUpperIndicator* additionCounter, int additionCounterStartValue,
                           std::shared_ptr<const engine::Sprite> bigIconSprite) {
    // The earlier grant ends first, its completion included, so no grant's counting is lost.
    if (_countSequence->IsActive()) _countSequence->Complete();
    Timer::Stop(*_soundTimer);
    Timer::Stop(*_countTimer);

    *_param = paramType;
    *_count = count;
    *_onComplete = std::move(onComplete);
    *_counter = engine::Ref<HungarUpperIndicator>(additionCounter);
    *_counterStart = additionCounterStartValue;

    if (Light) Light->GetNode()->SetLocalScale(engine::Vec3::Zero);
    if (SmallIcon) {
        const auto found = PlayerInfo::ParamIcon.find(paramType);
        SmallIcon->SetSprite(found != PlayerInfo::ParamIcon.end() ? found->second : nullptr);
    }
    if (BigIcon) {
        if (bigIconSprite) {
            BigIcon->SetSprite(std::move(bigIconSprite));
        } else {
            const auto found = std::find_if(Defaults.begin(), Defaults.end(),
                                            [&](const MoneyIcon& icon) { return icon.Type == paramType; });
            if (found != Defaults.end()) BigIcon->SetSprite(found->Icon);
        }
    }
    if (Light) Light->SetSprite(paramType == PlayerInfo::Param::PremiumMoney ? BlueLight : YellowLight);
    // The grant itself started the counter counting up; the window does that counting instead.
    if (additionCounter) {
        additionCounter->Stop();
        additionCounter->CurrentValue(static_cast<float>(additionCounterStartValue));
    }
    if (CountText) CountText->SetText(std::to_string(count));

    *_isActive = true;
    if (IElementAnimator* animator = Animator()) {
        engine::Ref<MoneyGainWindow> self(this);
        animator->OnShow([self] {
            if (self) self->StartLight();
        });
        animator->Show();
    } else {
        GetNode()->SetActive(true);
        StartLight();
    }
}

void MoneyGainWindow::StartLight() {
    float length = 0.0f;
    if (LightAnimation) {
        LightAnimation->Play();
        if (const engine::AnimationClip* clip = LightAnimation->GetClip(LightClip)) length = clip->length;
    }
    // Our clips carry timing only, so the glow that the clip brings up is grown here, over the clip's first part.
    if (Light) {
        engine::Tween grow = engine::NodeTweens::Scale(Light->GetNode(), 1.0f, kLightGrowShare * length);
        grow.SetUpdateMode(engine::UpdateMode::RealTime);
    }
    engine::Ref<MoneyGainWindow> self(this);
    *_soundTimer = Timer::StartTimer(
        0.2f * length, [] { Korvalde::SoundManager::Play("tank_buy", false); }, true);
    *_countTimer = Timer::StartTimer(
        0.9f * length,
        [self] {
            if (self) self->StartCount();
        },
        true);
}

void MoneyGainWindow::StartCount() {
    const int count = *_count;
    HungarUpperIndicator* counter = _counter->Get();
    if (counter && BigIcon && counter->Text)
        MoneyMoveToAnimation::ExplosionToStatic(*_param, std::min(count, kMaxBurst), BigIcon->GetNode()->Position(),
                                                counter->Text->GetNode()->Position());

    *_shown = count;
    const engine::Ref<engine::Object> owner(this);
    engine::Tween countDown = engine::Tweens::To<int>(
        owner, [this] { return *_shown; },
        [this](int x) {
            *_shown = x;
            if (CountText) CountText->SetText(std::to_string(x));
            if (HungarUpperIndicator* c = _counter->Get())
                c->CurrentValue(static_cast<float>(*_count + *_counterStart - x));
        },
        0, count <= kMaxBurst ? static_cast<float>(count) * kSecondsPerUnit : kLongestCount);
    std::function<void()> onComplete = std::move(*_onComplete);
    *_onComplete = nullptr;
    engine::Sequence sequence = engine::Tweens::NewSequence(owner);
    sequence.SetUpdateMode(engine::UpdateMode::RealTime);
    sequence.Append(countDown).AppendInterval(kPauseAfterCount).OnComplete([this, onComplete] {
        Hide();
        if (onComplete) onComplete();
    });
    *_countSequence = sequence;
}

void MoneyGainWindow::Hide() {
    *_isActive = false;
    if (IElementAnimator* animator = Animator()) {
        animator->OnHide([this] { engine::Destroy(GetNode()); });
        animator->Hide(nullptr);
    } else {
        GetNode()->SetActive(false);
        engine::Destroy(GetNode());
    }
}

void MoneyGainWindow::OnDestroy() {
    Timer::Stop(*_soundTimer);
    Timer::Stop(*_countTimer);
    if (instance.Get() == this) instance.Reset();
}
