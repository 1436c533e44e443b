// The hangar's captions in both languages: a translation that runs longer than the English word its box was drawn
// for shrinks to fit, and no word is ever broken over two lines.
#include "HangarWindowFixture.h"

#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextDrawer.h"
#include "game/core/common/Localizator.h"
#include "game/hangar/settings/SettingsWindow.h"

namespace hangarwindow {
namespace {

bool IsBreak(char32_t cp) {
    return cp == U' ' || cp == U'\n' || cp == U'\t' || cp == 0x00A0;
}

// What is wrong with the shown captions: a line that runs past its box, or a line that ends inside a word.
std::vector<std::string> CaptionFaults() {
    std::vector<std::string> faults;
    for (auto* text : engine::FindObjectsOfType<engine::ui::Text>()) {
        if (!text->ResizeTextForBestFit() || text->VisibleText().empty()) continue;
        const auto corners = text->GetRectTransform().GetWorldCorners();
        const float boxWidth = corners[3].x - corners[0].x;
        std::vector<char32_t> codePoints;
        const std::string& visible = text->VisibleText();
        for (size_t pos = 0; pos < visible.size();)
            codePoints.push_back(engine::text::DecodeUtf8(visible, pos));
        for (const auto& line : engine::ui::TextDrawer::Layout(*text)) {
            if (line.width > boxWidth + 0.5f)
                faults.push_back("'" + line.text + "' is wider than its box in " + text->GetNode()->Name());
            if (line.last < codePoints.size() && !IsBreak(codePoints[line.last]))
                faults.push_back("'" + line.text + "' ends inside a word in " + text->GetNode()->Name());
        }
    }
    return faults;
}

class HangarCaptionsTest : public HangarWindowTest, public testing::WithParamInterface<engine::SystemLanguage> {};

TEST_P(HangarCaptionsTest, EveryCaptionFitsItsBoxWithItsWordsWhole) {
    ASSERT_TRUE(window);
    engine::DeviceInfo info = engine::Device::ReadHost();
    info.systemLanguage = GetParam();
    engine::Device::SetInfo(info);
    Localizator::SwitchLanguage(GetParam());
    ASSERT_TRUE(EnterHangar());
    EXPECT_EQ(CaptionFaults(), std::vector<std::string>{}) << "the hangar";

    ASSERT_TRUE(Click("SettingsButton"));
    auto* settings = engine::FindObjectOfType<SettingsWindow>(true);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(RunUntil([settings] { return settings->GetNode()->ActiveInHierarchy(); }, 2.0f));
    Settle();
    EXPECT_EQ(CaptionFaults(), std::vector<std::string>{}) << "the settings";
}

INSTANTIATE_TEST_SUITE_P(Languages, HangarCaptionsTest,
                         testing::Values(engine::SystemLanguage::English, engine::SystemLanguage::Russian),
                         [](const testing::TestParamInfo<engine::SystemLanguage>& info) {
                             return info.param == engine::SystemLanguage::Russian ? std::string("Russian")
                                                                                  : std::string("English");
                         });

}  // namespace
}  // namespace hangarwindow
