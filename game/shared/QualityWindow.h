#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

// The graphics quality window: one slider per rendering setting, each choosing a level (an index into the row's
// values) that is applied at once and kept in the preference store under "Quality_" + the setting's name. A
// setting never stored reads as the level recommended for the device's graphics memory.
class QualityWindow : public engine::Component {
public:
    static constexpr const char* TemplateName = "Prefab/Hungar/QualityWindow";
    // The save-store flag of a graphics crash at the first launch (nothing in the game raises it).
    static constexpr const char* GraphicFailKey = "FirstLaunchGraphic_fail";
    // The narrowest screen width a resolution level gives when the screen is wider.
    static constexpr float MinResolutionWidth = 480.0f;

    class QualityField {
    public:
        enum class QualityType : int32_t {
            Resolution = 0,
            TextureQuality = 1,
            QualityDistance = 2,
            ShadowResolution = 3,
            ShadowDistance = 4,
        };

        QualityType Type = QualityType::Resolution;
        engine::Ref<engine::ui::Text> ScrollName;
        engine::Ref<engine::ui::Slider> Scroll;
        // The value applied per level, level 0 first; for Resolution the screen widths of the rate table.
        std::vector<float> Rate;
        // Worked out whenever the window is made.
        int32_t Recomended = 0;
    };
    using QualityType = QualityField::QualityType;
    static constexpr std::array<QualityType, 5> Types{QualityType::Resolution, QualityType::TextureQuality,
                                                      QualityType::QualityDistance, QualityType::ShadowResolution,
                                                      QualityType::ShadowDistance};

    QualityWindow() = default;
    QualityWindow(const QualityWindow&);

    std::vector<QualityField> QualitySettings;
    engine::RunTimeState<std::function<void()>> onClose;

    // Makes the window if needed, remembers `onClose` (replacing the last one), activates it and draws the rows.
    static void Show(std::function<void()> onClose);
    // Deactivates the window.
    static void Hide();
    // The close button: hides the window, then runs the close action.
    void Back();

    // Applies the level and stores it as given (unclamped); makes the window if needed and keeps it hidden then.
    static void SetSettingStatic(QualityType type, int32_t level);
    // The stored level, or the recommended one when none is stored; makes the window if needed (kept hidden).
    static int32_t GetSettingStatic(QualityType type);
    // Applies a level, clamped to the row's levels, without storing it; a type without a row changes nothing.
    void SetSetting(QualityType type, int32_t level);
    // The stored level, or the row's recommended level when none is stored.
    int32_t GetSetting(QualityType type) const;

    // Capture the screen size once, make the window if needed, build the rate table and apply every stored level
    // (raised to the hangar's minimums with `hungar`), then hide the window.
    static void QualityInit(bool hungar);
    void Init(bool hungar);

    // "Resolution", "TextureQuality", ...: the label's localisation key and the stored key's suffix.
    static std::string_view TypeName(QualityType type);
    static std::string Key(QualityType type);
    // The recommended level of each type (in Types order) for the graphics memory in MB, with or without the
    // graphics-crash flag.
    static std::array<int32_t, 5> RecommendedLevels(int32_t graphicsMemory, bool graphicFail);
    // The screen width of each resolution level, lowest first, for `levels` levels of a screen `width` wide.
    static std::vector<float> RateTable(size_t levels, float width);
    // The level the hangar applies for a stored one.
    static int32_t HungarLevel(QualityType type, int32_t stored);

    static QualityWindow* Instance() { return instance.Get(); }
    // Forgets the captured screen size, as at the start of a run.
    static void ResetForTests();

    void Awake() override;
    void OnDestroy() override;

private:
    // The live window, made from the scene or the template when there is none; none without either.
    static QualityWindow* MakeWindow(bool& made);
    QualityField* Row(QualityType type);
    const QualityField* Row(QualityType type) const;
    void CalculateRecommended();
    void BuildRateTable();
    void DrawRows();
    engine::Routine UnlockAfter(engine::Ref<engine::ui::Slider> slider);

    static inline engine::Ref<QualityWindow> instance;
    static inline std::optional<engine::Vector2> screenSize;
};
