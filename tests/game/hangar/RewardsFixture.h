#pragma once

#include "ExperienceFixture.h"
#include "engine/core/Find.h"
#include "game/battle/display/HungarUpperIndicator.h"
#include "game/content/RewardTemplates.h"
#include "game/hangar/rewards/MoneyGainWindow.h"
#include "game/hangar/rewards/MoneyIconsList.h"
#include "game/hangar/rewards/MoneyMoveToAnimation.h"
#include "game/interface/TemplateLayout.h"

#include <algorithm>

namespace hangarstatus {

// The status fixture with the reward templates and the currency icons of the repository's assets.
class RewardsTest : public StatusTest {
protected:
    RewardsTest() {
        MoneyIconsList::ResetForTests();
        Korvalde::Content::RegisterRewardTemplates(engine::Resources::Get());
        PlayerInfo::Init();
    }
    ~RewardsTest() override { MoneyIconsList::ResetForTests(); }

    // A counter on a screen canvas of its own.
    HungarUpperIndicator* Counter(PlayerInfo::Param key) {
        engine::Node* canvas = engine::Node::Create("Bar");
        Korvalde::UI::Layout::ScreenRoot(*canvas, 0);
        HungarUpperIndicator* counter = Korvalde::Content::BuildUpperIndicator(canvas, key, {0.0f, 500.0f});
        Frames(1);
        return counter;
    }

    // Icons of the flying overlay in flight now.
    static int Flying() {
        MoneyMoveToAnimation* overlay = MoneyMoveToAnimation::Instance();
        if (!overlay) return 0;
        return static_cast<int>(std::count_if(overlay->Images.begin(), overlay->Images.end(), [](const auto& image) {
            return image && image->GetNode()->ActiveSelf();
        }));
    }
};

}  // namespace hangarstatus
