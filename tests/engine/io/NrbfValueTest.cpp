/*
 * Pins how NrbfValue behaves in memory, with no reader or writer involved. Accessors don't convert
 * between kinds, and equality is stricter than that of the plain C++ numbers.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/io/NrbfValue.h"

namespace engine::io {
namespace {

using V = NrbfValue;

TEST(NrbfValueTest, ReadingAsAnotherKindThrows) {
    EXPECT_THROW(V::String("1").AsInt32(), NrbfError);
    EXPECT_THROW(V::Int32(1).AsInt64(), NrbfError);
    EXPECT_THROW(V().AsString(), NrbfError);
    EXPECT_THROW(V::List({}).AsGenericList(), NrbfError);
    EXPECT_THROW(V::Record("R", {}).AsRecord().At("missing"), NrbfError);
    EXPECT_EQ(V::Record("R", {{"x", V::Int32(4)}}).AsRecord().At("x").AsInt32(), 4);
}

// Bitwise equality lets NaN equal itself and separates 0 from -0. Class and enum names count too,
// even when the contents match.
TEST(NrbfValueTest, EqualityIsByKindAndBits) {
    EXPECT_NE(V::Int32(1), V::Int64(1));
    EXPECT_NE(V::List({}), V::GenericList({}));
    EXPECT_NE(V::Float(0.0f), V::Float(-0.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(V::Float(nan), V::Float(nan));
    EXPECT_EQ(V::FloatArray({nan, 1}), V::FloatArray({nan, 1}));
    EXPECT_NE(V::Record("A", {{"x", V()}}), V::Record("B", {{"x", V()}}));
    EXPECT_NE(V::Enum("E", 1), V::Enum("F", 1));
}

}  // namespace
}  // namespace engine::io
