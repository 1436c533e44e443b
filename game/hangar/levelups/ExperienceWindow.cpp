/*
 * Settles stored experience into levels and plays the gain on the hangar bar. The first Init of a
 * run settles at once; later ones measure the gain since the last display and pass it to
 * ShowCounter. Each ShowCounter step plays one StarFlight, which ends in LevelUp when the bar gets
 * full, or else in Finish. LevelUp leads back to ShowCounter once its window hides. Between steps
 * the stored experience equals _lastExp plus _deltaExp, unless something else changes it, so the
 * three must change together.
 */
#include "game/hangar/levelups/ExperienceWindow.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/text/CaseMapping.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/hangar/levelups/LevelUpWindow.h"
#include "game/hangar/levelups/TopBarRefresh.h"

#include <string>

ENGINE_REGISTER_COMPONENT(ExperienceWindow)

namespace {

constexpr auto kExperience = PlayerInfo::Param::Experience;

// A reference into the player's own parameters, so ++Level() raises the real level.
int32_t& Level() {
    return StaticData::PlayerParams.Level;
}

// Seconds a star takes per unit of distance to its scatter point.
constexpr float kStarSecondsPerUnit = 0.00176678f;

}  // namespace

void ExperienceWindow::ResetForTests() {
    _initialized = false;
    _lastExp = 0.0f;
}

void ExperienceWindow::Init() {
    if (LevelFill) _expBarFillBaseColor = LevelFill->GetColor();
    _isLevelUpped = false;
    _expToLevel = Constants::ExpToLevel(Level() + 1);

    if (!_initialized) {
        const int32_t levelBefore = Level();
        // The old cost is paid before the next one is read. With 250 stored and costs of 100, 120
        // and 150, two levels are gained and 30 stays.
        while (PlayerInfo::Check(kExperience, _expToLevel)) {
            PlayerInfo::Add(kExperience, -_expToLevel);
            ++Level();
            _expToLevel = Constants::ExpToLevel(Level() + 1);
            PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::LevelGained, 1.0f);
        }
        ShowLevel();
        _lastExp = PlayerInfo::Get(kExperience);
        SetBar(_lastExp / _expToLevel);
        // Static like _lastExp, so both outlive this window and the next hangar entry can measure
        // its gain against them.
        _initialized = true;
        // The top bar was shown before the levels settled; it must not go on showing the old level all visit.
        if (Level() != levelBefore) RefreshHangarTopBar();
        Hide();
    } else {
        ShowLevel();
        const float gain = PlayerInfo::Get(kExperience) - _lastExp;
        _deltaExp.SetValue(gain);
        SetBar(_lastExp / _expToLevel);
        if (gain > 0.0f) {
            if (ExpCount) ExpCount->SetText(engine::text::FormatNumber(gain, "F0"));
            _active = true;
            GetNode()->SetActive(true);
            ShowCounter();
        } else {
            Hide();
        }
    }
    StaticData::Save();
}

void ExperienceWindow::ShowCounter() {
    StopShow();
    if (HeadText) HeadText->SetText(engine::text::ToUpper(Localizator::s("levelinfo")) + " " + std::to_string(Level()));
    const float gain = _deltaExp.Value();
    if (gain < 1.0f) Hide();

    const engine::Ref<ExperienceWindow> self(this);
    // With a cost of 100, 80 shown and a gain of 50, 20 are missing, so the bar fills to 1 and
    // LevelUp gets part = 20. A gain of 15 fills it to 95 / 100 = 0.95 and ends in Finish.
    // Reaching the cost exactly counts as a level.
    if (gain >= _expToLevel - _lastExp) {
        const float part = _expToLevel - _lastExp;
        *_currentSequence = StarFlight(1.0f).OnComplete([self, part] {
            if (self) self->LevelUp(part);
        });
    } else if (gain > 0.0f) {
        // The display's own values: what the bar showed plus what is still to be shown.
        *_currentSequence = StarFlight((_lastExp + gain) / _expToLevel).OnComplete([self] {
            if (self) self->Finish();
        });
    } else {
        Hide();
        StaticData::Save();
        return;
    }
    StaticData::Save();
}

// Builds one step's timeline: stars scatter from 0.2 s and meet at the bar at 1.2 s, the bar
// whitens and fills until 1.7 s, and its colour is back at 2.2 s. Without stars the bar part
// starts at 0.2 s.
engine::Sequence ExperienceWindow::StarFlight(float target) {
    engine::Sequence sequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    sequence.AppendInterval(0.2f);
    const engine::Vector3 barPosition = LevelFill ? LevelFill->GetNode()->Position() : engine::Vec3::Zero;
    float starsEnd = 0.2f;
    for (const engine::Ref<engine::Node>& starRef : Stars) {
        engine::Node* star = starRef.Get();
        if (!star) continue;
        star->SetLocalPosition(engine::Vec3::Zero);
        star->SetLocalScale(engine::Vec3::Zero);
        star->SetActive(true);
        const float x = engine::Random::Range(-200.0f, 200.0f);
        const float y = engine::Random::Range(-200.0f, 200.0f);
        const engine::Vector3 scatter{x, y, 0.0f};
        // The farthest scatter point, about 283 units away, gives d = 0.5 s, so the flight to the
        // bar keeps at least half a second of its 1 - d. A range that took d past 1 would make
        // that duration negative.
        const float d = glm::length(scatter) * kStarSecondsPerUnit;
        const float size = engine::Random::Range(0.65f, 1.2f);
        sequence.Insert(0.2f, engine::NodeTweens::LocalMove(star, scatter, d));
        sequence.Insert(0.2f, engine::NodeTweens::Scale(star, size * 1.1f, d));
        sequence.Insert(0.2f + d,
                        engine::NodeTweens::Move(star, barPosition, 1.0f - d).SetEase(engine::Ease::InOutQuad));
        sequence.Insert(0.2f + d, engine::NodeTweens::Scale(star, 0.0f, 1.0f - d).SetEase(engine::Ease::InOutQuad));
        sequence.InsertCallback(1.2f, [starRef] {
            if (starRef) starRef->SetActive(false);
        });
        starsEnd = 1.2f;
    }
    if (LevelFill) {
        engine::ui::Image* bar = LevelFill.Get();
        sequence.Insert(starsEnd, engine::UiTweens::Tint(bar, engine::Color::White(), 0.5f));
        sequence.Insert(starsEnd, engine::UiTweens::Fill(bar, target, 0.5f));
        sequence.Insert(starsEnd + 0.5f, engine::UiTweens::Tint(bar, _expBarFillBaseColor, 0.5f));
    }
    return sequence;
}

void ExperienceWindow::LevelUp(float part) {
    ++Level();
    PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::LevelGained, 1.0f);

    // The wave has its own handle because the next ShowCounter stops only _currentSequence; a wave
    // left from the previous level ends here.
    _starWaveSequence->Kill();
    const engine::Ref<ExperienceWindow> self(this);
    engine::Sequence wave = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    wave.InsertCallback(0.1f, [self] {
        if (self) self->ShowLevel();
    });
    wave.AppendInterval(0.4f);
    wave.SetUpdateMode(engine::UpdateMode::RealTime);
    wave.OnComplete([self] {
        if (self) self->ShowLevel();
    });
    *_starWaveSequence = wave;

    // The level's whole bar leaves the stored experience now, so what is left of the gain stays stored while the
    // level-up window is open.
    PlayerInfo::Add(kExperience, -_expToLevel);
    _isLevelUpped = true;
    // In the example of ShowCounter, 130 stored became 30 and the gain still to show is 50 - 20 =
    // 30. The subtraction above needs the old cost, so _expToLevel changes only after it.
    _deltaExp.SetValue(_deltaExp.Value() - part);
    _lastExp = 0.0f;
    _expToLevel = Constants::ExpToLevel(Level() + 1);
    SetBar(0.0f);
    ShowLevel();

    OpenLevelUpWindow();
    if (LevelFill) LevelFill->SetColor(_expBarFillBaseColor);
}

void ExperienceWindow::OpenLevelUpWindow() {
    if (!levelUpWindow) {
        if (engine::Node* copy = engine::Resources::Get().Instantiate(LevelUpWindow::TemplateName))
            levelUpWindow.Reset(copy->GetComponentInChildren<LevelUpWindow>(true));
        if (levelUpWindow) levelUpWindow->Init(false);
    }
    // Passing ShowCounter on as the continuation handles one level at a time, each after its
    // window has hidden. If no window could be made, the next step starts at once.
    const engine::Ref<ExperienceWindow> self(this);
    auto next = [self] {
        if (self) self->ShowCounter();
    };
    if (levelUpWindow)
        levelUpWindow->Show(next);
    else
        next();
}

void ExperienceWindow::Finish() {
    Hide();
    _deltaExp.SetValue(0.0f);
    // Read back from the store instead of summed, so experience added while the display ran counts
    // as shown at the next entry.
    _lastExp = PlayerInfo::Get(kExperience);
    SetBar(_lastExp / _expToLevel);
    ShowLevel();
    if (LevelFill) LevelFill->SetColor(_expBarFillBaseColor);
}

void ExperienceWindow::Hide() {
    _active = false;
    GetNode()->SetActive(false);
    if (*OnHide) {
        // Moved out and cleared before the call, so a callback that hides the panel again does not
        // run twice, and one that sets a new OnHide keeps it.
        const std::function<void()> callback = std::move(*OnHide);
        *OnHide = nullptr;
        callback();
    }
}

void ExperienceWindow::StopShow() {
    if (_currentSequence->IsActive()) _currentSequence->Complete();
    *_currentSequence = engine::Sequence();
}

void ExperienceWindow::ShowLevel() {
    if (LevelText) LevelText->SetText(Localizator::s("Lv") + ". " + std::to_string(Level()));
}

void ExperienceWindow::SetBar(float share) {
    if (LevelFill) LevelFill->SetFillAmount(share);
}
