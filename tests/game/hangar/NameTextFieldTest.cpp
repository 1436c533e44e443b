/*
 * Checks the label that fits a player's name into a limited width by lowering its font size.
 * Setting the text cuts the name to its longest allowed length, measures it and picks a size
 * between the field's minimum and maximum. The fixture builds a label with a field on it and
 * measures the same text on its own, so the expected size is computed from real widths.
 */
#include "ProfileFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shared/NameTextField.h"

namespace profiletest {
namespace {

class NameTextFieldTest : public ProfileTest {
protected:
    // The label member is set to the label of the latest call, so after a second field is made the
    // checks read that one.
    NameTextField* Field(int minSize, int maxSize, float maxWidth, float rectWidth = 300.0f) {
        auto* canvas = engine::ui::RectTransform::Create("Canvas");
        canvas->GetNode()->AddComponent<engine::ui::Canvas>();
        auto* rect = engine::ui::RectTransform::Create("Name", canvas->GetNode());
        rect->SetSizeDelta({rectWidth, 60.0f});
        label = rect->GetNode()->AddComponent<engine::ui::Text>();
        label->SetFontSize(40);
        // Set up as a template sets it up: before the field wakes.
        rect->GetNode()->SetActive(false);
        auto* field = rect->GetNode()->AddComponent<NameTextField>();
        field->MinSize = minSize;
        field->MaxSize = maxSize;
        field->MaxWidth = maxWidth;
        rect->GetNode()->SetActive(true);
        return field;
    }
    // The width of the text at a font size.
    float WidthAt(const std::string& text, int size) {
        // Measuring overwrites the label's text and size, so it has to happen before the field
        // sets the name, not between that and the checks.
        label->SetText(text);
        label->SetFontSize(size);
        return label->PreferredWidth();
    }
    engine::ui::Text* label = nullptr;
};

TEST_F(NameTextFieldTest, ALongNameGetsASmallerFontButNeverBelowTheMinimum) {
    NameTextField* field = Field(12, 40, 300.0f);
    const struct {
        std::string name;
    } cases[] = {{"Ace"}, {"IronTiger1945"}, {"SilentPantherDarkRaven99"}, {"WWWWWWWWWWWWWWWWWWWWWWWW"}};
    for (const auto& c : cases) {
        const float natural = WidthAt(c.name, 40);
        field->text(c.name);
        EXPECT_EQ(label->GetText(), c.name);
        if (natural <= 300.0f) {
            EXPECT_EQ(label->FontSize(), 40) << c.name;
        } else {
            // The size shrinks in proportion to the width and is rounded down: a name 480 wide at
            // size 40 gets 300 * 40 / 480 = 25. Below 12 the minimum wins, even if the name then
            // sticks out.
            const int fitted = std::max(12, static_cast<int>(300.0f * 40.0f / natural));
            EXPECT_EQ(label->FontSize(), fitted) << c.name;
            EXPECT_LT(label->FontSize(), 40) << c.name;
        }
    }
    NameTextField* narrow = Field(30, 40, 100.0f);
    narrow->text("SilentPantherDarkRaven99");
    EXPECT_EQ(label->FontSize(), 30);
    // A short name set after a long one gets the full size back.
    narrow->text("Ace");
    EXPECT_EQ(label->FontSize(), 40);
}

TEST_F(NameTextFieldTest, NamesArePlainTextCutToTheLongestNameAndTheFieldTakesItsTextsSize) {
    // Zero for the maximum size and width means "take it from the label": size 40 from its font
    // and 500 from its rectangle.
    NameTextField* field = Field(10, 0, 0.0f, 500.0f);
    field->text("<color=red>Ace</color>");
    EXPECT_EQ(field->MaxSize, 40);
    EXPECT_EQ(field->MaxWidth, 500.0f);
    EXPECT_FALSE(label->SupportRichText());
    // The tags count as ordinary characters, and at 22 of them the name stays within the limit of
    // 24. The 30 characters set next are cut after the "x".
    EXPECT_EQ(label->VisibleText(), "<color=red>Ace</color>");
    field->text("abcdefghijklmnopqrstuvwxyz1234");
    EXPECT_EQ(field->text(), "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(label->GetText(), "abcdefghijklmnopqrstuvwx");
}

}  // namespace
}  // namespace profiletest
