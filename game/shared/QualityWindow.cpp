/*
 * Keeps five graphics settings as small level numbers in the preferences and applies them to the
 * engine. Each row of the window holds a table of rates, and a level is an index into it, so even
 * the static calls need a window and MakeWindow finds or creates one. SetSetting applies a level
 * without saving it; the slider listeners and SetSettingStatic also write it to the preferences.
 * QualityInit reapplies the stored levels.
 */
#include "game/shared/QualityWindow.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/platform/Device.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/store/SavePrefs.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(QualityWindow)

QualityWindow::QualityWindow(const QualityWindow&) = default;

void QualityWindow::Awake() {
    instance.Reset(this);
}

void QualityWindow::OnDestroy() {
    // Cleared only if it still points here, so a destroyed window does not unregister another that
    // has taken its place.
    if (instance == this) instance.Reset();
}

// These names are part of the preference keys and serve as localization keys, so changing one
// loses the stored level and the row's caption.
std::string_view QualityWindow::TypeName(QualityType type) {
    switch (type) {
        case QualityType::Resolution:
            return "Resolution";
        case QualityType::TextureQuality:
            return "TextureQuality";
        case QualityType::QualityDistance:
            return "QualityDistance";
        case QualityType::ShadowResolution:
            return "ShadowResolution";
        case QualityType::ShadowDistance:
            return "ShadowDistance";
    }
    return "Unknown";
}

std::string QualityWindow::Key(QualityType type) {
    return "Quality_" + std::string(TypeName(type));
}

// The results are in the order of Types, which CalculateRecommended indexes in step. After a
// graphics failure the levels are lower or equal: for 512 they are 1, 3, 2, 2, 2, without the
// failure all 3.
std::array<int32_t, 5> QualityWindow::RecommendedLevels(int32_t m, bool graphicFail) {
    if (graphicFail) {
        const int32_t resolution = m <= 256 ? 0 : m <= 512 ? 1 : m <= 1024 ? 2 : 3;
        const int32_t texture = m <= 128 ? 0 : m <= 256 ? 2 : 3;
        const int32_t other = m <= 128 ? 0 : m <= 256 ? 1 : m <= 1024 ? 2 : 3;
        return {resolution, texture, other, other, other};
    }
    const int32_t main = m <= 128 ? 2 : 3;
    const int32_t other = m <= 128 ? 1 : m <= 256 ? 2 : 3;
    return {main, main, other, other, other};
}

std::vector<float> QualityWindow::RateTable(size_t levels, float width) {
    std::vector<float> table(levels, width);
    // One level is the full width; so is every level of a screen no wider than the narrowest width.
    if (levels < 2 || width <= MinResolutionWidth) return table;
    const float n = static_cast<float>(levels);
    // Level widths are equal parts of the full width: 4 levels of 1920 give 480, 960, 1440 and
    // 1920, provided 480 is not below the minimum. Otherwise the step is stretched so that the
    // lowest level lands on the minimum: with a minimum of 600, a width of 1200 and 3 levels, the
    // step is 0.25 and the table 600, 900, 1200.
    float step = 1.0f / n;
    if (width / n < MinResolutionWidth) step = (1.0f - MinResolutionWidth / width) / (n - 1.0f);
    for (size_t k = 0; k < levels; ++k)
        table[levels - 1 - k] = (1.0f - step * static_cast<float>(k)) * width;
    return table;
}

// The result is only applied, by Init; the stored level stays as the player left it.
int32_t QualityWindow::HungarLevel(QualityType type, int32_t stored) {
    switch (type) {
        case QualityType::Resolution:
            if (stored <= 0) return 1;
            if (stored == 1) return 3;
            if (stored == 2) return 2;
            return 3;
        case QualityType::TextureQuality:
        case QualityType::QualityDistance:
            // A stored 0 or 1 is raised to 2, higher levels pass unchanged.
            return std::max(stored, 2);
        case QualityType::ShadowResolution:
        case QualityType::ShadowDistance:
            return std::max(stored, 0);
    }
    return stored;
}

// Takes the registered window, then one already in the scene, then a copy of the template. `made`
// is true only when this call registered the window, which tells the static accessors to hide it
// again.
QualityWindow* QualityWindow::MakeWindow(bool& made) {
    made = false;
    if (instance) return instance.Get();
    // Measured once and kept, so the resolution table does not depend on a resolution set later.
    if (!screenSize)
        screenSize =
            engine::Vector2{static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    QualityWindow* window = engine::FindObjectOfType<QualityWindow>(true);
    if (!window)
        if (engine::Node* copy = engine::Resources::Get().Instantiate(TemplateName))
            window = copy->GetComponentInChildren<QualityWindow>(true);
    if (!window) return nullptr;
    // Set here without relying on Awake, since Hide, which callers may run next, works through
    // instance.
    instance.Reset(window);
    made = true;
    window->CalculateRecommended();
    window->BuildRateTable();
    return window;
}

void QualityWindow::CalculateRecommended() {
    const bool graphicFail = Korvalde::SavePrefs::GetInt(GraphicFailKey, 0, false) != 0;
    const auto levels = RecommendedLevels(engine::Device::GraphicsMemorySize(), graphicFail);
    for (size_t i = 0; i < Types.size(); ++i) {
        if (QualityField* row = Row(Types[i])) row->Recomended = levels[i];
        // After a failure the recommended levels also overwrite the player's stored ones. The flag
        // is cleared below, so this happens once per failure and later choices stand.
        if (graphicFail) engine::Prefs::Get().SetInt(Key(Types[i]), levels[i]);
    }
    Korvalde::SavePrefs::SetInt(GraphicFailKey, 0, false);
}

void QualityWindow::BuildRateTable() {
    // Only the number of rates in the template counts for this row; their values are replaced.
    // screenSize must be set before this runs.
    if (QualityField* row = Row(QualityType::Resolution)) row->Rate = RateTable(row->Rate.size(), screenSize->x);
}

QualityWindow::QualityField* QualityWindow::Row(QualityType type) {
    for (QualityField& row : QualitySettings)
        if (row.Type == type) return &row;
    return nullptr;
}

const QualityWindow::QualityField* QualityWindow::Row(QualityType type) const {
    for (const QualityField& row : QualitySettings)
        if (row.Type == type) return &row;
    return nullptr;
}

// Without a stored level the recommended one applies, and without a row 0.
int32_t QualityWindow::GetSetting(QualityType type) const {
    const QualityField* row = Row(type);
    return engine::Prefs::Get().GetInt(Key(type), row ? row->Recomended : 0);
}

void QualityWindow::SetSetting(QualityType type, int32_t level) {
    const QualityField* row = Row(type);
    if (!row || row->Rate.empty()) return;
    // Clamped, so a stored level beyond the table uses the last rate and a negative one the first.
    const float rate = row->Rate[static_cast<size_t>(std::clamp(level, 0, static_cast<int32_t>(row->Rate.size()) - 1))];
    switch (type) {
        case QualityType::Resolution: {
            const float height = static_cast<float>(engine::Screen::Height());
            const float width = static_cast<float>(engine::Screen::Width());
            // The height follows the current aspect ratio: a rate of 960 on a 1920 by 1080 screen
            // gives 540.
            engine::Screen::SetResolution(static_cast<int>(rate), static_cast<int>(rate * height / width), true);
            break;
        }
        case QualityType::TextureQuality:
            engine::QualitySettings::SetMasterTextureLimit(static_cast<int>(rate));
            break;
        case QualityType::QualityDistance:
            engine::QualitySettings::SetLodBias(rate);
            break;
        case QualityType::ShadowResolution:
            // Kept within 0 to 3 before the cast, so a rate from the template cannot yield a value
            // outside that range.
            engine::QualitySettings::SetShadowResolution(
                static_cast<engine::ShadowResolution>(std::clamp(static_cast<int>(rate), 0, 3)));
            break;
        case QualityType::ShadowDistance:
            engine::QualitySettings::SetShadowDistance(rate);
            break;
    }
}

void QualityWindow::Show(std::function<void()> onClose) {
    bool made = false;
    QualityWindow* window = MakeWindow(made);
    if (!window) return;
    window->onClose = std::move(onClose);
    window->GetNode()->SetActive(true);
    window->DrawRows();
}

void QualityWindow::Hide() {
    if (instance) instance->GetNode()->SetActive(false);
}

void QualityWindow::Back() {
    // Hidden before the callback runs, so a callback that shows this window again is not undone.
    Hide();
    if (*onClose) (*onClose)();
}

void QualityWindow::DrawRows() {
    const engine::Ref<QualityWindow> self(this);
    for (QualityField& row : QualitySettings) {
        if (row.ScrollName) row.ScrollName->SetText(Localizator::s(TypeName(row.Type)));
        engine::ui::Slider* slider = row.Scroll.Get();
        if (!slider) continue;
        // Every Show draws the rows again, so old listeners are removed or each change would be
        // handled several times. The value is then set without notifying, so drawing neither
        // applies nor saves anything.
        slider->onValueChanged.RemoveAllListeners();
        slider->SetValueWithoutNotify(static_cast<float>(GetSetting(row.Type)));
        // Copied, so the listener does not hold a reference to the loop's row.
        const QualityType type = row.Type;
        slider->onValueChanged.AddListener([self, type](float value) {
            if (!self) return;
            self->SetSetting(type, static_cast<int32_t>(value));
            engine::Prefs::Get().SetInt(Key(type), static_cast<int32_t>(value));
        });
        if (type != QualityType::Resolution) continue;
        // A resolution change remakes every buffer of the screen: at most one a second.
        slider->SetInteractable(true);
        const engine::Ref<engine::ui::Slider> scroll(slider);
        slider->onValueChanged.AddListener([self, scroll](float) {
            if (!self || !scroll) return;
            scroll->SetInteractable(false);
            self->StartRoutine(self->UnlockAfter(scroll));
        });
    }
}

// The reference is taken by value, so it lives in the coroutine across the wait, and is checked
// afterwards because the slider may be gone by then.
engine::Routine QualityWindow::UnlockAfter(engine::Ref<engine::ui::Slider> slider) {
    co_await engine::WaitRealSeconds(1.0f);
    if (slider) slider->SetInteractable(true);
}

void QualityWindow::SetSettingStatic(QualityType type, int32_t level) {
    bool made = false;
    QualityWindow* window = MakeWindow(made);
    // Hides only a window this call brought up; one the player has open stays open.
    if (made) Hide();
    if (window) window->SetSetting(type, level);
    // Saved even when no window could be made, so a later QualityInit can still apply it.
    engine::Prefs::Get().SetInt(Key(type), level);
}

int32_t QualityWindow::GetSettingStatic(QualityType type) {
    bool made = false;
    QualityWindow* window = MakeWindow(made);
    if (made) Hide();
    return window ? window->GetSetting(type) : engine::Prefs::Get().GetInt(Key(type), 0);
}

// Rebuilds the widths first, because the resolution row is applied through them.
void QualityWindow::Init(bool hungar) {
    BuildRateTable();
    for (const QualityField& row : QualitySettings) {
        const int32_t stored = GetSetting(row.Type);
        SetSetting(row.Type, hungar ? HungarLevel(row.Type, stored) : stored);
    }
}

void QualityWindow::QualityInit(bool hungar) {
    // Needed besides the same check in MakeWindow, which returns early when a window is registered
    // and would leave screenSize unset for Init.
    if (!screenSize)
        screenSize =
            engine::Vector2{static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    bool made = false;
    if (QualityWindow* window = MakeWindow(made)) window->Init(hungar);
    // Unconditional, unlike in the static accessors: an already open window is closed too.
    Hide();
}

// The registered window is kept; the next QualityInit measures the screen again.
void QualityWindow::ResetForTests() {
    screenSize.reset();
}
