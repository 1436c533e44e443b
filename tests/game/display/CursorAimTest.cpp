/*
 * Checks how the weapon cursor follows the aim of a fire point. Each refresh takes the aim
 * distance, 1000 when nothing is hit, and the aim point's screen position, and the cursor shows
 * the mean of the last five samples of both. Its scale comes from the mean distance: 1 up to 100,
 * then 0.1 less per further 100, and no lower than 0.6. Show takes the first sample itself, and
 * while the cursor is shown each frame adds another.
 */
#include "MarkerFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/WeaponCursorObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using FightUI::WeaponCursorObject;

class CursorAimTest : public testsupport::MarkerTest {
protected:
    void SetUp() override {
        auto cursors = hub->WeaponCursorParent->GetComponentsInChildren<WeaponCursorObject>(true);
        ASSERT_FALSE(cursors.empty());
        cursor = cursors.front();
        cursor->Init(hub);
        firePoint = engine::Node::Create("FirePoint");
        firePoint->SetPosition({0.0f, 1.0f, 2.0f});
    }
    float Scale() const { return cursor->_image->GetNode()->LocalScale().x; }
    engine::Vector2 Placed() const { return cursor->_image->GetRectTransform().AnchoredPosition(); }
    // The expected place uses the hub's own projection, so the tests check the averaging and not
    // the camera's arithmetic.
    engine::Vector2 Projected(float distance) const {
        return hub->GetScreenPosition(firePoint->Position() + firePoint->Forward() * distance);
    }
    void Show() { cursor->Show(firePoint, nullptr, {0.2f, 1.0f, 0.0f, 0.772f}); }

    WeaponCursorObject* cursor = nullptr;
    engine::Node* firePoint = nullptr;
};

TEST_F(CursorAimTest, TheFirstFourRefreshesArePulledTowardsTheOriginAndNoDistance) {
    Show();
    EXPECT_TRUE(cursor->Active);
    EXPECT_TRUE(cursor->GetNode()->ActiveSelf());
    EXPECT_EQ(cursor->_image->GetColor(), engine::Color(0.2f, 1.0f, 0.0f, 0.772f));
    const engine::Vector2 sky = Projected(1000.0f);
    // Mean distances of 200, 400 and 600 give 0.9, 0.7 and 0.6, and the floor holds from there.
    const float scales[] = {0.9f, 0.7f, 0.6f, 0.6f, 0.6f};
    for (int refreshes = 1; refreshes <= 5; ++refreshes) {
        // Show already counted as the first refresh.
        if (refreshes > 1) cursor->Refresh();
        EXPECT_NEAR(cursor->Distance(), 200.0f * static_cast<float>(refreshes), 1e-3f) << refreshes;
        EXPECT_NEAR(Scale(), scales[refreshes - 1], 1e-5f) << refreshes;
        // The empty samples count as the origin, so after two refreshes the cursor stands at two
        // fifths of the way to the aim point.
        const engine::Vector2 expected = sky * (static_cast<float>(refreshes) / 5.0f);
        EXPECT_NEAR(Placed().x, expected.x, 1e-3f) << refreshes;
        EXPECT_NEAR(Placed().y, expected.y, 1e-3f) << refreshes;
    }
}

TEST_F(CursorAimTest, TheCursorShrinksWithTheAimDistance) {
    struct Case {
        const char* what;
        bool wall;
        float face, distance, scale;
    } cases[] = {
        {"open sky", false, 0.0f, 1000.0f, 0.6f},        {"a wall at 300 m", true, 300.0f, 300.0f, 0.8f},
        {"a wall at 100 m", true, 100.0f, 100.0f, 1.0f}, {"a wall at 50 m", true, 50.0f, 50.0f, 1.0f},
        {"a wall at 20 m", true, 20.0f, 20.0f, 1.0f},    {"the muzzle inside a wall", true, -1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        engine::Node* wall = c.wall ? Wall(firePoint->Position().z + c.face, 4.0f) : nullptr;
        Show();
        // Together with Show this makes five samples, enough to push out those of the previous
        // case.
        for (int i = 0; i < 4; ++i)
            cursor->Refresh();
        EXPECT_NEAR(cursor->Distance(), c.distance, 1e-2f) << c.what;
        EXPECT_NEAR(Scale(), c.scale, 1e-4f) << c.what;
        // The wall has to be gone from the physics scene before the next case aims, and no frame
        // runs in between to do it.
        if (wall) engine::DestroyImmediate(wall);
        engine::Physics::SyncTransforms();
    }
}

TEST_F(CursorAimTest, TheCursorTrailsTheAimByTheLastFiveFrames) {
    engine::Node* wall = Wall(firePoint->Position().z + 100.0f);
    Show();
    // Fills all five samples with the wall's distance of 100, so the trailing below starts from a
    // steady state.
    Frames(6);
    EXPECT_NEAR(Scale(), 1.0f, 1e-5f);
    engine::DestroyImmediate(wall);
    engine::Physics::SyncTransforms();

    std::vector<engine::Vector2> projections(5, Projected(100.0f));
    // After one open frame the mean is (4 * 100 + 1000) / 5 = 280, which gives 0.82; after two it
    // is 460 and gives 0.64; from the third on the floor of 0.6 applies.
    const float scales[] = {0.82f, 0.64f, 0.6f, 0.6f, 0.6f};
    for (int frame = 0; frame < 5; ++frame) {
        // Turning by 4 degrees a frame makes every projection different, so a cursor that jumped
        // to the newest one would miss the mean.
        firePoint->SetEulerAngles({0.0f, 4.0f * static_cast<float>(frame + 1), 0.0f});
        Frames();
        projections.erase(projections.begin());
        projections.push_back(Projected(1000.0f));
        engine::Vector2 mean(0.0f);
        for (const auto& p : projections)
            mean += p / 5.0f;
        EXPECT_NEAR(Scale(), scales[frame], 1e-4f) << frame;
        EXPECT_NEAR(Placed().x, mean.x, 1e-2f) << frame;
        EXPECT_NEAR(Placed().y, mean.y, 1e-2f) << frame;
    }
    EXPECT_NEAR(cursor->Distance(), 1000.0f, 1e-3f);
}

TEST_F(CursorAimTest, AHiddenCursorStopsFollowing) {
    Show();
    cursor->Hide();
    EXPECT_FALSE(cursor->Active);
    EXPECT_FALSE(cursor->GetNode()->ActiveSelf());
    const float before = cursor->Distance();
    // Show alone leaves the mean at 200. Had the cursor gone on sampling, three more frames would
    // have raised it to 800.
    Frames(3);
    EXPECT_FLOAT_EQ(cursor->Distance(), before);
}

}  // namespace
