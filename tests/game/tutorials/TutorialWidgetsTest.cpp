// The tutorials' widgets that the scenes bind: the highlight, the message box's timer, the control element.
#include "GameDataFixture.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interface/TutorialMessage.h"
#include "game/tutorials/TutorialControlElement.h"
#include "game/tutorials/TutorialHighlight.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds small node trees by hand, attaches a tutorial widget, binds its public fields as a scene
// would and then drives it through Show and clock ticks. What the player would see is read back
// from node parents, active flags, positions and text. Time moves only when a test ticks it, so
// the typing speed, hide timer and flight can be checked against exact durations.
class TutorialWidgetsTest : public testsupport::GameDataTest {
protected:
    // A null parent makes a root, which the tests use both for the widgets themselves and for
    // objects outside them.
    static engine::Node* Widget(const std::string& name, engine::Node* parent) {
        return engine::ui::RectTransform::Create(name, parent)->GetNode();
    }
};

// B leaves from index 1 and A from index 0. If both are lifted at once, the order of return
// matters: B put back first beside C alone would end after it, giving A, C, B.
TEST_F(TutorialWidgetsTest, AHighlightClosedByATapPutsEveryLiftedObjectBackInItsPlace) {
    engine::Node* screen = Widget("Screen", nullptr);
    engine::Node* row[3] = {Widget("A", screen), Widget("B", screen), Widget("C", screen)};
    engine::Node* root = Widget("TutorialHighlight", nullptr);
    auto* highlight = root->AddComponent<TutorialHighlight>();
    highlight->BackFull = Widget("BackFull", root)->AddComponent<engine::ui::Button>();
    highlight->ShowedObjectsParent = Widget("Lifted", root);
    highlight->Light = Widget("Light", root)->AddComponent<engine::ui::Image>();
    highlight->Dialog = Widget("Dialog", root)->AddComponent<engine::ui::Image>();
    highlight->DialogText = Widget("DialogText", highlight->Dialog->GetNode())->AddComponent<engine::ui::Text>();
    highlight->TapToCloseText = Widget("TapToClose", root)->AddComponent<engine::ui::Text>();
    int backs = 0;

    highlight->Show(true, row[1], {2.0f, 2.0f}, "", {0.0f, 0.0f}, true, [&backs] { ++backs; });
    EXPECT_EQ(row[1]->Parent(), highlight->ShowedObjectsParent.Get());
    EXPECT_TRUE(highlight->Light->GetNode()->ActiveSelf());
    EXPECT_FALSE(highlight->Dialog->GetNode()->ActiveSelf()) << "no dialog text, no dialog";
    EXPECT_TRUE(highlight->TapToCloseText->GetNode()->ActiveSelf());
    // This call brings no callback, yet the tap below must still count once, so the listener
    // registered by the first Show has to survive a second one.
    highlight->Show(true, row[0], {0.0f, 0.0f}, "", {0.0f, 0.0f}, false, nullptr);
    EXPECT_FALSE(highlight->Light->GetNode()->ActiveSelf()) << "a zero scale lights nothing";

    highlight->BackFull->onClick.Invoke();
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(root->ActiveSelf());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row[i]->Parent(), screen);
        EXPECT_EQ(row[i]->SiblingIndex(), i) << "the exact place among its siblings";
    }
    highlight->BackFull->onClick.Invoke();
    EXPECT_EQ(backs, 1) << "the hide removed the listeners";
}

TEST_F(TutorialWidgetsTest, TheDialogTypesOneCharacterAtATimeAtFortyASecond) {
    engine::Node* root = Widget("TutorialHighlight", nullptr);
    auto* highlight = root->AddComponent<TutorialHighlight>();
    highlight->Dialog = Widget("Dialog", root)->AddComponent<engine::ui::Image>();
    highlight->DialogText = Widget("DialogText", root)->AddComponent<engine::ui::Text>();
    const std::string text(40, 'x');
    highlight->Show(false, nullptr, {0.0f, 0.0f}, text, {10.0f, 20.0f}, false, nullptr);
    float seconds = 0.0f;
    // The limit of 5 seconds ends the loop if typing never finishes, and the comparison after it
    // then reports the text reached.
    while (highlight->DialogText->GetText() != text && seconds < 5.0f) {
        Rt().Tick(1.0f / 120.0f);
        seconds += 1.0f / 120.0f;
    }
    EXPECT_EQ(highlight->DialogText->GetText(), text);
    // Forty characters at forty a second take 1 second, or one character every three of these
    // frames. The bounds leave room for rounding and for a few frames at either end.
    EXPECT_GE(seconds, 0.97f);
    EXPECT_LT(seconds, 1.2f);
    // At a low frame rate, never more than one character a frame.
    highlight->Show(false, nullptr, {0.0f, 0.0f}, text, {0.0f, 0.0f}, false, nullptr);
    // Five frames of half a second are 2.5 seconds, time enough for 100 characters by rate alone.
    // At most 5 may appear, which also proves that the second Show began again from empty text,
    // since all 40 were on display before it.
    for (int frame = 0; frame < 5; ++frame)
        Rt().Tick(0.5f);
    EXPECT_LE(highlight->DialogText->GetText().size(), 5u);
}

TEST_F(TutorialWidgetsTest, AMessagesHideTimerRunsOnRealTimeAndANewShowCancelsIt) {
    engine::Node* box = Widget("Message", nullptr);
    // MessageText is not bound by the test; the message has to find this child itself.
    Widget("Text", box)->AddComponent<engine::ui::Text>();
    auto* message = box->AddComponent<TutorialMessage>();
    message->ShowType = ElementAnimator::HideSideType::Alpha;
    message->HideType = ElementAnimator::HideSideType::Alpha;
    message->Init(false);
    message->InstantHide();
    message->Show("first", "", 0.0f);
    ASSERT_TRUE(message->MessageText) << "the first text among the children";
    Frames(200);
    EXPECT_TRUE(message->IsShown()) << "no timer, no hide";
    message->Show("second", "", 1.0f);
    Rt().Tick(0.6f);
    // Taking the second Show as time 0, its hide is due at 1.0 and this one, made at 0.6, is due
    // at 1.6. The check at 1.2 lies between the two, and the last tick reaches 1.8.
    message->Show("third", "", 1.0f);
    Rt().Tick(0.6f);
    EXPECT_TRUE(message->IsShown()) << "the first timer was cancelled";
    Rt().Tick(0.6f);
    // Hiding is animated, so the box needs further frames after the timer runs out before it
    // counts as hidden.
    Frames(60);
    EXPECT_FALSE(message->IsShown());
    EXPECT_EQ(message->MessageText->GetText(), "third");
}

TEST_F(TutorialWidgetsTest, TheControlElementShowsOnlyItsControlAndFliesItToItsPlace) {
    engine::Node* root = Widget("ControlElement", nullptr);
    auto* element = root->AddComponent<TutorialControlElement>();
    element->ShowType = ElementAnimator::HideSideType::Alpha;
    element->HideType = ElementAnimator::HideSideType::Alpha;
    element->Title = Widget("Title", root)->AddComponent<engine::ui::Text>();
    element->MoveControl = Widget("MoveControl", root);
    element->FireButton = Widget("FireButton", root);
    element->SniperButton = Widget("SniperButton", root);
    element->LightAnimation = Widget("Light", root);
    element->Init(false);
    element->InstantHide();
    engine::Node* place = Widget("RealFireButton", nullptr);
    place->SetPosition({300.0f, 100.0f, 0.0f});
    // The real control starts inactive so that finding it active at the end proves the element
    // switched it on.
    place->SetActive(false);

    element->Show("Fire!", TutorialControlElement::ElementType::FireButton, place);
    EXPECT_EQ(element->Title->GetText(), "Fire!");
    EXPECT_TRUE(element->FireButton->ActiveSelf());
    EXPECT_FALSE(element->MoveControl->ActiveSelf());
    EXPECT_FALSE(element->SniperButton->ActiveSelf());
    element->PlayAnimation();
    EXPECT_FALSE(element->LightAnimation->ActiveSelf());
    // Two seconds of frames are enough for the image to complete its flight.
    for (int frame = 0; frame < 120; ++frame)
        Rt().Tick(1.0f / 60.0f);
    EXPECT_LT(glm::distance(element->FireButton->Position(), place->Position()), 0.01f);
    EXPECT_TRUE(place->ActiveSelf()) << "the real control appears where the image landed";
    // No test code asks for a hide; the element has to close by itself after the landing.
    Frames(60);
    EXPECT_FALSE(element->IsShown());
}

}  // namespace
