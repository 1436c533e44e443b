#include "EngineFixture.h"

#include "engine/core/Random.h"

using namespace engine;

namespace {

using RandomTest = testsupport::EngineTest;

// A point drawn over a box takes its axes in the order x, y, z, whatever order a compiler evaluates the arguments
// of a constructor in: one seed replays the same point everywhere.
TEST_F(RandomTest, APointInABoxDrawsXThenYThenZ) {
    Random::InitState(11);
    const float x = Random::Range(-1.0f, 1.0f);
    const float y = Random::Range(10.0f, 20.0f);
    const float z = Random::Range(-5.0f, 5.0f);
    Random::InitState(11);
    const Vector3 point = Random::Range(Vector3(-1.0f, 10.0f, -5.0f), Vector3(1.0f, 20.0f, 5.0f));
    EXPECT_EQ(point, Vector3(x, y, z));
}

}  // namespace
