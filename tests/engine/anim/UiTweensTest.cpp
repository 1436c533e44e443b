/*
 * Checks that the UI tween shortcuts change the right property of a live widget. The fixture puts
 * a rect, a canvas group and an image on one node and a text on its child, then steps the engine
 * half a second at a time. The tests compare values midway and at the end, run a game-time fade
 * beside a real-time one, and confirm that a tween is tied to the component it animates.
 */
#include "EngineFixture.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class UiTweensTest : public testsupport::EngineTest {
protected:
    Node* node = Node::Create("widget");
    ui::RectTransform* rect = node->AddComponent<ui::RectTransform>();
    ui::CanvasGroup* group = node->AddComponent<ui::CanvasGroup>();
    ui::Image* image = node->AddComponent<ui::Image>();
    // The label has its own node, so a test can destroy it and leave the other widgets alone.
    ui::Text* text = Node::Create("label", node)->AddComponent<ui::Text>();

    void Half() {
        for (int i = 0; i < 5; ++i)
            Rt().Tick(0.1f);
    }
};

TEST_F(UiTweensTest, EachShortcutMovesItsWidgetValue) {
    rect->SetAnchoredPosition({100, 0});
    rect->SetSizeDelta({200, 50});
    image->SetFillAmount(0);
    image->SetColor({1, 1, 1, 1});
    text->SetColor({1, 0, 0, 0});
    // The loop variable is a copy of each handle, yet the easing still reaches the running tween,
    // as handles refer to it and do not hold it.
    for (Tween t : {UiTweens::AnchoredMove(rect, {100, 400}, 1.0f), UiTweens::Resize(rect, {200, 120}, 1.0f),
                    UiTweens::Fade(group, 0.0f, 1.0f), UiTweens::Fill(image, 1.0f, 1.0f),
                    UiTweens::Tint(image, {0, 0, 0, 0.5f}, 1.0f), UiTweens::Fade(text, 1.0f, 1.0f)})
        t.SetEase(Ease::Linear);
    Half();
    EXPECT_NEAR(rect->AnchoredPosition().y, 200.0f, 1e-3f);
    // Height goes from 50 to 120, so half way is 50 + 35 = 85. The width has the same start and
    // end.
    EXPECT_NEAR(rect->SizeDelta().y, 85.0f, 1e-3f);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-4f);
    EXPECT_NEAR(image->GetColor().r, 0.5f, 1e-4f);
    EXPECT_NEAR(image->GetColor().a, 0.75f, 1e-4f);
    EXPECT_EQ(text->GetColor().r, 1.0f) << "a fade moves only the alpha";
    EXPECT_NEAR(text->GetColor().a, 0.5f, 1e-4f);
    Half();
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(100, 400));
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(image->GetColor(), Color(0, 0, 0, 0.5f));
}

TEST_F(UiTweensTest, FadeOnRealTimeRunsWhileGameTimeStands) {
    Time::SetTimeScale(0.0f);
    Tween game = UiTweens::Fade(group, 0.0f, 0.3f);
    Tween real = UiTweens::Fade(text, 0.0f, 0.3f).SetUpdateMode(UpdateMode::RealTime);
    Half();
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(text->GetColor().a, 0.0f);
    EXPECT_TRUE(game.IsActive());
    EXPECT_FALSE(real.IsActive());
}

TEST_F(UiTweensTest, TheWidgetIsTheTarget) {
    Tween fade = UiTweens::Fade(text, 0.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(text));
    // The target is the component, so asking about its parent's node finds nothing.
    EXPECT_FALSE(Tweens::IsTweening(node));
    Destroy(text->GetNode());
    Half();
    EXPECT_FALSE(fade.IsActive());
    // The cast picks the canvas group overload, as a bare null pointer would fit more than one.
    EXPECT_FALSE(UiTweens::Fade(static_cast<ui::CanvasGroup*>(nullptr), 0.0f, 1.0f).IsActive());
}

}  // namespace
