/*
 * Checks the floating damage numbers: the static TargetDamage::Show hands each number to one of a
 * fixed row of child elements, which rises, fades and switches its node off. The fixture gathers
 * those elements in child order, so a test can tell by index which element a call must have used.
 * Tests call Init first, because numbers shown before it are dropped, then let game time run and
 * read text, alpha, height, shake or scale at chosen moments.
 */
#include "MarkerFixture.h"

#include "engine/ui/Text.h"
#include "game/battle/display/TargetDamage.h"
#include "game/battle/display/TargetDamageElement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class DamageNumberTest : public testsupport::MarkerTest {
protected:
    void SetUp() override {
        damage = hub->TargetDamage.Get();
        ASSERT_NE(damage, nullptr);
        for (engine::Node* child : damage->GetNode()->Children())
            elements.push_back(child->GetComponent<TargetDamageElement>());
        ASSERT_GE(elements.size(), 3u);
    }
    static engine::ui::Text* TextOf(TargetDamageElement* element) {
        return element->GetNode()->GetComponent<engine::ui::Text>();
    }
    // Which elements are on screen, in child order.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (auto* element : elements)
            shown.push_back(element->GetNode()->ActiveSelf());
        return shown;
    }

    TargetDamage* damage = nullptr;
    std::vector<TargetDamageElement*> elements;
};

TEST_F(DamageNumberTest, NumbersBeforeTheLevelStartAreIgnored) {
    TargetDamage::Show("12", {0.0f, 1.0f, 50.0f}, 1.0f);
    Frames();
    EXPECT_EQ(Shown(), std::vector<bool>(elements.size(), false));
}

TEST_F(DamageNumberTest, NumbersTakeTheElementsInTurnFromTheSecondAndRestartABusyOne) {
    damage->Init();
    const size_t n = elements.size();
    for (size_t i = 1; i <= n; ++i)
        TargetDamage::Show(std::to_string(i), {0.0f, 1.0f, 50.0f}, 1.0f);
    // With three elements, shows 1, 2 and 3 land in elements 1, 2 and 0: the remainder wraps the
    // last one to the front.
    for (size_t i = 1; i <= n; ++i)
        EXPECT_EQ(TextOf(elements[i % n])->GetText(), std::to_string(i)) << "show " << i;
    Rt().RunFor(0.5f);
    ASSERT_GT(TextOf(elements[1])->GetColor().a, 0.9f) << "the first number is on screen";

    TargetDamage::Show("again", {0.0f, 1.0f, 60.0f}, 1.0f);
    EXPECT_EQ(TextOf(elements[1])->GetText(), "again") << "all busy: the next in turn starts over";
    EXPECT_FLOAT_EQ(TextOf(elements[1])->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(elements[1]->Position().y, 1.0f);
    // The old numbers are now 0.5 + 1.7 = 2.2 s old and past their two seconds, while the
    // restarted one is only 1.7 s into its run.
    Rt().RunFor(1.7f);
    EXPECT_TRUE(elements[1]->GetNode()->ActiveSelf()) << "its new run has its whole time";
    EXPECT_FALSE(elements[2]->GetNode()->ActiveSelf()) << "an old number ends after two seconds";
    Rt().RunFor(0.5f);
    EXPECT_FALSE(elements[1]->GetNode()->ActiveSelf());
}

TEST_F(DamageNumberTest, ANumberRisesFadesAndIsGone) {
    damage->Init();
    TargetDamage::Show("30", {0.0f, 2.0f, 40.0f}, 1.0f);
    TargetDamageElement* element = elements[1];
    Rt().RunFor(0.3f);
    EXPECT_NEAR(TextOf(element)->GetColor().a, 1.0f, 1e-4f) << "in after 0.2 s";
    EXPECT_GT(element->Position().y, 2.0f);
    Rt().RunFor(1.2f);
    EXPECT_LT(TextOf(element)->GetColor().a, 1.0f) << "fading after 1.1 s";
    Rt().RunFor(0.6f);
    EXPECT_FALSE(element->GetNode()->ActiveSelf());
    EXPECT_NEAR(element->Position().y, 7.0f, 1e-4f) << "five units higher";
}

TEST_F(DamageNumberTest, ASniperHitIsTwiceAsLargeAndShakesForItsFirstSecond) {
    damage->Init();
    const int base = TextOf(elements[1])->FontSize();
    struct Case {
        float scale;
        bool shakes;
    } cases[] = {{2.0f, true}, {1.0f, false}};
    for (const Case& c : cases) {
        TargetDamage::Show("50", {0.0f, 1.0f, 50.0f}, c.scale);
        // The turn moves on between the cases, so the large number sits in element 1 and the plain
        // one in element 2.
        TargetDamageElement* element = elements[c.scale > 1.0f ? 1 : 2];
        EXPECT_EQ(TextOf(element)->FontSize(), static_cast<int>(base * c.scale));
        float largest = 0.0f;
        // Fifty steps of 0.02 s cover the first second. The peak is kept because a shaking number
        // can pass through zero on a single frame.
        for (int frame = 0; frame < 50; ++frame) {
            Rt().RunFor(0.02f);
            largest = std::max(largest, std::abs(element->Shaker().x));
        }
        EXPECT_EQ(largest > 1.0f, c.shakes) << c.scale;
        Rt().RunFor(0.1f);
        EXPECT_EQ(element->Shaker(), engine::Vector2(0.0f)) << "still after a second";
    }
}

TEST_F(DamageNumberTest, ALevelStartKeepsTheNumbersColourAndSize) {
    damage->Init();
    const int base = TextOf(elements[1])->FontSize();
    TargetDamage::Show("90", {0.0f, 1.0f, 50.0f}, 2.0f);
    Rt().RunFor(2.5f);
    damage->Init();
    // The second Init also starts the turn again at element 1, the one that just showed the
    // double-size number, so a leftover size or alpha would show here.
    TargetDamage::Show("10", {0.0f, 1.0f, 50.0f}, 1.0f);
    Rt().RunFor(0.5f);
    EXPECT_EQ(TextOf(elements[1])->FontSize(), base);
    EXPECT_GT(TextOf(elements[1])->GetColor().a, 0.99f);
}

TEST_F(DamageNumberTest, FarNumbersShrinkToSevenTenths) {
    damage->Init();
    struct Case {
        float distance, scale;
    } cases[] = {{0.0f, 1.0f}, {500.0f, 0.85f}, {1000.0f, 0.7f}, {2000.0f, 0.7f}};
    for (const Case& c : cases) {
        TargetDamage::Show("1", {0.0f, 1.0f, c.distance}, 1.0f);
        TargetDamageElement* element = nullptr;
        // The element is found by its depth, since numbers from earlier cases are still active.
        // The scale falls in a line, 1 - 0.3 * 500 / 1000 = 0.85, and stops at 0.7 from 1000 on.
        for (auto* e : elements)
            if (e->GetNode()->ActiveSelf() && e->Position().z == c.distance) element = e;
        ASSERT_NE(element, nullptr);
        EXPECT_NEAR(element->GetNode()->LocalScale().x, c.scale, 1e-5f) << c.distance;
    }
}

}  // namespace
