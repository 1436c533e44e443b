/*
 * Checks where an icon placed beside a text ends up, first through the pure IconX calculation and
 * then with real nodes. The table test feeds IconX numbers and needs no scene. The second test
 * builds a text and an icon under one parent, lets the component run, then lengthens the text and
 * expects the icon to move with it. It ends by turning on centring and calling SetIcon directly,
 * so the result is read without running time.
 */
#include "TopFixture.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/FollowText.h"

#include <vector>

namespace testsupport {
namespace {

using Anchor = engine::ui::TextAnchor;
using Side = FollowText::Side;

class MessageFollowTextTest : public TopDisplayTest {};

TEST_F(MessageFollowTextTest, TheIconSitsBesideTheDrawnTextForEverySideAndAlignment) {
    struct Case {
        Side side;
        Anchor alignment;
        // The text's anchored x, rectangle width, pivot x; the spacing and the drawn width.
        float x, rectWidth, pivot, spacing, width;
        float icon;
    };
    // A value no other row produces, so a result of 77 shows that IconX handed back the x it was
    // given.
    const float unchanged = 77.0f;
    for (const Case& c : std::vector<Case>{
             {Side::Right, Anchor::MiddleLeft, 0, 300, 0.5f, 5, 120, 125},
             {Side::Right, Anchor::UpperLeft, 0, 300, 0.5f, 5, 150, 155},
             {Side::Right, Anchor::LowerCenter, 10, 300, 0.5f, 5, 120, 225},
             {Side::Right, Anchor::MiddleRight, 10, 300, 0.5f, 5, 120, unchanged},
             {Side::Left, Anchor::MiddleCenter, 10, 300, 0.25f, 5, 120, 20},
             {Side::Left, Anchor::LowerLeft, 10, 300, 0.5f, 5, 120, 15},
             {Side::Left, Anchor::UpperRight, 10, 300, 0.5f, 5, 120, -135},
         }) {
        // With left-aligned text on the right side, the result is x + spacing + drawn width: 0 + 5
        // + 120 = 125. Centred text adds half the unused width: 10 + 5 + 120 + (300 - 120) / 2 =
        // 225. On the left side with pivot 0.25, the rectangle starts at 10 - 75 = -65, the text
        // 90 further at 25, and the spacing brings the icon to 20.
        EXPECT_FLOAT_EQ(
            FollowText::IconX(c.side, c.alignment, c.x, c.rectWidth, c.pivot, c.spacing, c.width, unchanged), c.icon)
            << static_cast<int>(c.side) << " " << static_cast<int>(c.alignment) << " " << c.width;
    }
}

TEST_F(MessageFollowTextTest, TheIconFollowsAGrowingTextWithinOnePhysicsStep) {
    engine::Node* root = engine::ui::RectTransform::Create("Plate")->GetNode();
    // The parent stays inactive until the text is assigned, so the component is first active with
    // its text in place.
    root->SetActive(false);
    auto* textRect = engine::ui::RectTransform::Create("Name", root);
    textRect->SetSizeDelta({400.0f, 50.0f});
    textRect->SetAnchoredPosition({0.0f, 0.0f});
    auto* text = textRect->GetNode()->AddComponent<engine::ui::Text>();
    text->SetAlignment(Anchor::MiddleLeft);
    text->SetFontSize(40);
    text->SetText("Tiger");
    auto* iconRect = engine::ui::RectTransform::Create("Flag", root);
    iconRect->SetSizeDelta({40.0f, 40.0f});
    iconRect->SetAnchoredPosition({0.0f, 12.0f});
    auto* follow = iconRect->GetNode()->AddComponent<FollowText>();
    follow->text = text;
    root->SetActive(true);
    Frames(1);

    EXPECT_FLOAT_EQ(iconRect->Pivot().x, 0.0f);
    EXPECT_FLOAT_EQ(iconRect->AnchoredPosition().x, 5.0f + text->PreferredWidth());
    EXPECT_FLOAT_EQ(iconRect->AnchoredPosition().y, 12.0f) << "only x moves";
    text->SetText("Tiger the Second");
    ASSERT_GT(text->PreferredWidth(), 0.0f);
    Rt().RunFor(engine::Time::FixedDeltaTime());
    EXPECT_FLOAT_EQ(iconRect->AnchoredPosition().x, 5.0f + text->PreferredWidth());

    // Centring the pair moves the text by half the icon's width.
    follow->moveTextToCenter = true;
    follow->SetIcon();
    EXPECT_FLOAT_EQ(textRect->AnchoredPosition().x, -20.0f);
    EXPECT_FLOAT_EQ(iconRect->AnchoredPosition().x, -20.0f + 5.0f + text->PreferredWidth());
}

}  // namespace
}  // namespace testsupport
