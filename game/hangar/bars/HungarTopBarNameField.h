#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/text/TimeSpan.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shared/NameTextField.h"

#include <string>

// The player's name on the hangar's top bar, with the premium time left and the online mark.
class HungarTopBarNameField : public engine::Component {
public:
    HungarTopBarNameField() = default;
    HungarTopBarNameField(const HungarTopBarNameField&) = default;

    engine::Ref<NameTextField> name;
    engine::Ref<engine::Node> crown;
    engine::Ref<engine::ui::Text> premiumStatusText;
    engine::Color nameNormalColor = engine::Color::White();
    engine::Color statusNormalColor{0.7f, 0.7f, 0.7f, 1.0f};
    engine::Color premiumColor{1.0f, 0.82f, 0.2f, 1.0f};
    engine::Color onlineStatusColor{0.2f, 0.85f, 0.2f, 1.0f};
    engine::Color offlineStatusColor{0.85f, 0.2f, 0.2f, 1.0f};
    engine::Ref<engine::ui::Image> onlineStatus;

    void Refresh();
    void RefreshTime();
    void CheckOnlineStatus(bool status);

    // The premium text for the time left: the premium time in days, hours and minutes, or minutes and seconds;
    // the not-active text without premium.
    static std::string PremiumText(engine::text::TimeSpan time);

    bool premiumActive() const { return _run->premiumActive; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Update() override;
    // The premium look on or off; the state in force already changes nothing.
    void Refresh(bool premium);

    struct Run {
        bool premiumActive = false;
        float refreshTimer = 0.0f;
    };
    engine::RunTimeState<Run> _run;
};
