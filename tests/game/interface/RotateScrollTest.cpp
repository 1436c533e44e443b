/*
 * Tests a horizontal strip of cards whose spacing and scale shrink with distance from the base
 * position. The fixture builds the list inactive, and Activate switches it on, which gathers and
 * places the cards, and then starts recording selections. Motion advances once per frame: a press
 * and drag steps set the speed, a release lets the strip glide to a card, and Next, Prew or
 * SetTargetCard name a card to follow. Tests either call the list's pointer handlers directly for
 * exact numbers or send touches through the event system to cover the route from a card to the
 * strip.
 */
#include "InterfaceTest.h"

#include "engine/ui/Image.h"
#include "game/interface/RotateScroll.h"
#include "game/interface/RotateScrollElement.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace interfacetest {
namespace {

using engine::Vector2;

// A list of five cards on a canvas; it places them when it becomes active.
class RotateScrollTest : public InterfaceTest {
protected:
    // The list is switched off before the cards are added, so all five exist when it first gathers
    // its elements. They start at the same point, so any spread seen later is the list's work.
    RotateScrollTest() {
        engine::ui::RectTransform* canvas = MakeCanvas();
        listNode = Box(canvas->GetNode(), "List", {0, 0}, {1080, 600})->GetNode();
        listNode->SetActive(false);
        list = listNode->AddComponent<RotateScroll>();
        for (int i = 0; i < 5; ++i) {
            auto* card = Box(listNode, "Card" + std::to_string(i), {0, 0}, {200, 300})->GetNode();
            card->AddComponent<engine::ui::Image>();
            cards.push_back(card->AddComponent<RotateScrollElement>());
        }
    }
    void Activate() {
        listNode->SetActive(true);
        // Must follow SetActive: the refresh on activation drops listeners added earlier.
        list->OnElementSelect.AddListener([this](engine::Node* element) { selected.push_back(element); });
    }
    // Counts in creation order, which stays fixed while the list reorders siblings for drawing.
    engine::Node* Card(int i) const { return cards[static_cast<size_t>(i)]->GetNode(); }
    float X(int i) const { return Card(i)->LocalPosition().x; }
    // Frames until the strip rests (or a limit passes).
    int UntilAtRest() {
        // The frame comes before the test because a strip that has not started yet also has zero
        // speed. The result leaves out the frame that found it at rest: a strip resting after its
        // first frame gives 0.
        int frames = 0;
        do {
            Frames(1);
        } while (list->Velocity() != 0.0f && ++frames < 2000);
        return frames;
    }
    // One drag step straight to the list. The fixture's canvas has scale 1, so pixels equal canvas
    // units.
    void Drag(float pixels) {
        engine::ui::PointerEventData data;
        data.delta = {pixels, 0};
        list->OnDrag(data);
    }
    void Press() {
        engine::ui::PointerEventData data;
        list->OnPointerDown(data);
    }
    void Release() {
        engine::ui::PointerEventData data;
        list->OnPointerUp(data);
    }

    engine::Node* listNode = nullptr;
    RotateScroll* list = nullptr;
    std::vector<RotateScrollElement*> cards;
    std::vector<engine::Node*> selected;
};

TEST_F(RotateScrollTest, PlacesCardsCrowdingGeometrically) {
    bool early = false;
    list->OnElementSelect.AddListener([&](engine::Node*) { early = true; });
    Activate();
    EXPECT_FALSE(early) << "a listener added before the list became active is lost at the refresh";
    // Card i has the offset 350 * i and stands at offset * 0.8^(offset / 350). Card 2 gives 700 *
    // 0.64 = 448 and card 4 gives 1400 * 0.4096 = 573.44. The scale is the same power of 0.8.
    const float xs[] = {0.0f, 280.0f, 448.0f, 537.6f, 573.44f};
    const float scales[] = {1.0f, 0.8f, 0.64f, 0.512f, 0.4096f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(X(i), xs[i], 1e-3f) << i;
        EXPECT_NEAR(Card(i)->LocalScale().x, scales[i], 1e-5f) << i;
    }
    EXPECT_EQ(Card(4)->SiblingIndex(), 0) << "the farthest is drawn first";
    EXPECT_EQ(Card(0)->SiblingIndex(), 4) << "the nearest last, on top";
    EXPECT_EQ(list->FirstElementIndex(), 0);
    EXPECT_EQ(list->CurrentElementTransform(), Card(0));

    Frames(10);
    EXPECT_TRUE(selected.empty()) << "a strip at rest neither moves nor selects";
    EXPECT_EQ(X(1), 280.0f);
}

TEST_F(RotateScrollTest, RefreshClampsTheFrontElement) {
    Activate();
    struct Case {
        int32_t asked, front;
    };
    // With five cards the valid indices are 0 to 4, so 9 becomes 4, -3 becomes 0 and 2 stays.
    for (const Case& c : {Case{9, 4}, Case{-3, 0}, Case{2, 2}}) {
        list->RefreshElements(c.asked);
        EXPECT_EQ(list->FirstElementIndex(), c.front) << c.asked;
        EXPECT_EQ(X(c.front), 0.0f);
    }
    list->RefreshElements(Card(3));
    EXPECT_EQ(list->FirstElementIndex(), 3) << "indices name the same cards however the drawing reordered them";
    EXPECT_EQ(X(3), 0.0f);
    list->RefreshElements(listNode);
    EXPECT_EQ(list->FirstElementIndex(), 0) << "not an element: the first";
}

TEST_F(RotateScrollTest, DragReleaseAndGlideFollowTheMotionRules) {
    Activate();
    Press();
    Drag(40.0f);  // half of it, 20 units per frame, over the limit of 10
    Frames(1);
    EXPECT_FLOAT_EQ(list->Velocity(), 10.0f);
    EXPECT_FLOAT_EQ(X(0), 10.0f * std::pow(0.8f, 10.0f / 350.0f));

    // Held without a drag step the speed halves; card 0 is now past the base position and is pulled back.
    Frames(1);
    // The pull grows with the distance from the base position: 0.1 * -10 / 17.5 is about -0.057,
    // which leaves a speed of about 4.943.
    const float pull = 0.1f * -10.0f / (350.0f / 20.0f);
    EXPECT_NEAR(list->Velocity(), 5.0f + pull, 1e-5f);
    // The strip moves by the new speed, not the old one, so the offset becomes about 14.943.
    const float offset = 10.0f + 5.0f + pull;

    // Released: the pull halves, and the strip, moving away from its goal, slows by the acceleration.
    Release();
    Frames(1);
    // About -0.043 from the new offset; with the 0.1 of slowing, the speed drops from 4.943 to
    // about 4.800.
    const float glidePull = 0.5f * 0.1f * -offset / (350.0f / 20.0f);
    EXPECT_NEAR(list->Velocity(), 5.0f + pull - 0.1f + glidePull, 1e-4f);

    selected.clear();
    UntilAtRest();
    EXPECT_LT(std::fabs(X(0)), 0.1f) << "it comes to rest with card 0 at the base position";
    // Needed beside the next check, since all_of is true for an empty list.
    EXPECT_FALSE(selected.empty());
    EXPECT_TRUE(std::all_of(selected.begin(), selected.end(), [&](engine::Node* n) { return n == Card(0); }))
        << "every moving frame selects the nearest card";
}

TEST_F(RotateScrollTest, ChosenElementIsFollowedWithAccelerationAndBraking) {
    Activate();
    selected.clear();
    // Next reports the chosen card at once; the selection is checked before any frame has run.
    list->Next();
    EXPECT_EQ(list->CurrentElementIndex(), 1);
    ASSERT_EQ(selected, std::vector<engine::Node*>{Card(1)});
    float fastest = 0.0f;
    // The speed is still zero before the first frame, so the stop condition counts only from the
    // second pass on.
    for (int i = 0; i < 2000 && !(i > 0 && list->Velocity() == 0.0f); ++i) {
        Frames(1);
        fastest = std::max(fastest, std::fabs(list->Velocity()));
    }
    // Braking starts once the speed could not stop in time, a little short of halfway.
    EXPECT_GT(fastest, 4.5f);
    // Gaining 0.1 per frame over half of the 350 units would reach about sqrt(2 * 0.1 * 175) =
    // 5.9; staying under 5.5 shows that braking began earlier.
    EXPECT_LT(fastest, 5.5f);
    EXPECT_LT(std::fabs(X(1)), 0.1f);
    EXPECT_EQ(list->CurrentElementIndex(), 1);
    EXPECT_EQ(selected.size(), 1u) << "a followed target is not replaced by the nearest card";

    Press();
    EXPECT_EQ(list->CurrentElementIndex(), 1);
    Release();
}

TEST_F(RotateScrollTest, NextAndPrewStopAtTheEnds) {
    Activate();
    list->Prew();
    EXPECT_EQ(list->CurrentElementIndex(), 0);
    list->SetTargetCard(Card(4));
    EXPECT_EQ(list->CurrentElementIndex(), 4);
    list->Next();
    EXPECT_EQ(list->CurrentElementIndex(), 4);
    list->Prew();
    EXPECT_EQ(list->CurrentElementIndex(), 3);
    list->SetTargetCard(listNode);
    EXPECT_EQ(list->CurrentElementIndex(), 3) << "a placement that is not a card is ignored";
    cards[1]->SetTargetSelf();
    EXPECT_EQ(list->CurrentElementIndex(), 1);
}

TEST_F(RotateScrollTest, CardClickIsToldFromADrag) {
    Activate();
    int clicks = 0;
    cards[0]->OnClick.AddListener([&] { ++clicks; });
    const Vector2 centre = engine::ui::RectTransform::Find(*Card(0))->ScreenCenter();
    struct Case {
        float moved;
        bool click;
    };
    // The limit lies above 4 and at most at 5 pixels. The last case, a plain press after a drag,
    // shows that the drag does not spoil the next click.
    for (const Case& c : {Case{4.0f, true}, Case{5.0f, false}, Case{0.0f, true}}) {
        clicks = 0;
        Events().Touch(0).Down(centre).Move(centre + Vector2(c.moved, 0)).Up();
        EXPECT_EQ(clicks, c.click ? 1 : 0) << c.moved << " pixels from the press";
        // Puts card 0 back under centre, which was measured once before the loop.
        list->RefreshElements(0);
    }
}

TEST_F(RotateScrollTest, DraggingACardDragsTheStrip) {
    Activate();
    const Vector2 centre = engine::ui::RectTransform::Find(*Card(0))->ScreenCenter();
    // The touch lands on a card, not on the list, so a moving strip proves that the card passes
    // its drag on.
    Events().Touch(0).Down(centre).Move(centre + Vector2(-30, 0)).Move(centre + Vector2(-60, 0));
    Frames(1);
    EXPECT_LT(list->Velocity(), 0.0f);
    Events().Touch(0).Up();
    UntilAtRest();
    // Asks the list which card is in front, since the drag may have brought another one nearest.
    EXPECT_LT(std::fabs(X(list->FirstElementIndex())), 0.1f) << "released, it rests on the nearest card";
}

TEST_F(RotateScrollTest, BasePositionAwayFromZeroRestsAtItsOwnX) {
    // Set before Activate, so that the first placement already uses it.
    list->BasePosition = {100, 0, 0};
    Activate();
    UntilAtRest();
    // The glide compares card 0's signed offset with the base position's x itself.
    const float rest = 100.0f + 100.0f * std::pow(0.8f, 100.0f / 350.0f);
    // For x = 100 the second term is about 93.8, so card 0 rests near 193.8.
    EXPECT_NEAR(X(0), rest, 0.2f);
}

TEST_F(RotateScrollTest, ListWithoutElementsStaysIdle) {
    // Inactive cards are not gathered, so switching them off before Activate leaves the list with
    // nothing to place.
    for (auto* card : cards)
        card->GetNode()->SetActive(false);
    Activate();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "List.RotateScroll: No active elements"));
    list->Next();
    list->Prew();
    // The card exists but was not gathered, so it cannot become the target.
    list->SetTargetCard(Card(0));
    Press();
    Drag(100.0f);
    Frames(5);
    Release();
    Frames(5);
    // An empty list answers with index -1 and null transforms, which callers must check before
    // using them.
    EXPECT_EQ(list->FirstElementIndex(), -1);
    EXPECT_EQ(list->FirstElementTransform(), nullptr);
    EXPECT_EQ(list->CurrentElementTransform(), nullptr);
    EXPECT_TRUE(selected.empty());
}

}  // namespace
}  // namespace interfacetest
