/*
 * Checks number holders that keep an amount in memory in a changed form: reading gives back
 * exactly what was written, while writing the same amount again stores different bytes. The
 * helpers inspect the raw memory of a holder, and the tests set that against what Value() returns.
 */
#include "game/core/common/SFloat.h"
#include "game/core/common/SInt.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

template <class T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The object's memory does not hold the amount's own bit pattern anywhere.
template <class T, class V>
bool HidesPattern(const T& holder, V value) {
    // Copied out as bytes, then compared slot by slot in steps of the amount's size, where a
    // member of that type would lie.
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &holder, sizeof(T));
    for (size_t i = 0; i + sizeof(V) <= sizeof(T); i += sizeof(V))
        if (std::memcmp(bytes + i, &value, sizeof(V)) == 0) return false;
    return true;
}

TEST(MaskedNumberTest, FloatReadsBackExactlyWhatWasWritten) {
    const float values[] = {0.1f,
                            0.0f,
                            -0.0f,
                            1234567.8f,
                            -3.75f,
                            1e-40f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity()};
    for (float v : values) {
        SFloat s(v);
        // Compared as bits because -0.0f == 0.0f is true for floats, so a lost sign would pass
        // unnoticed.
        EXPECT_EQ(std::bit_cast<uint32_t>(s.Value()), std::bit_cast<uint32_t>(v)) << v;
        s.SetValue(v + 1.0f);
        EXPECT_EQ(s.Value(), v + 1.0f) << v;
    }
    // NaN is unequal even to itself, so it cannot join the list above and is tested with isnan.
    EXPECT_TRUE(std::isnan(SFloat(std::nanf("")).Value()));
}

TEST(MaskedNumberTest, SilverDoesNotDriftOverManyChanges) {
    SFloat silver(0.0f);
    float plain = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        // Both sums go through the same float roundings, so a difference could only come from
        // storing and reading back.
        silver.SetValue(silver.Value() + 0.1f);
        plain += 0.1f;
    }
    EXPECT_EQ(silver.Value(), plain);
}

TEST(MaskedNumberTest, EveryWriteChangesTheStoredFormNotTheValue) {
    SFloat a(0.1f), b(0.1f);
    EXPECT_FALSE(SameBytes(a, b));
    EXPECT_EQ(a.Value(), b.Value());
    EXPECT_TRUE(HidesPattern(a, 0.1f));

    SInt i(42), j(42);
    EXPECT_FALSE(SameBytes(i, j));
    EXPECT_EQ(i.Value(), j.Value());
    EXPECT_TRUE(HidesPattern(i, int32_t{42}));

    SInt k(7);
    SInt before = k;
    k.SetValue(7);
    EXPECT_FALSE(SameBytes(k, before)) << "a rewrite of the same value draws a new key";
}

TEST(MaskedNumberTest, IntegersKeepTheirWholeRange) {
    for (int32_t v : {0, -1, 123456, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
        EXPECT_EQ(SInt(v).Value(), v);
}

TEST(MaskedNumberTest, ToStringUsesTheGeneralFormat) {
    // The general format drops trailing zeros: 1500.0f prints as 1500, not 1500.0.
    EXPECT_EQ(SFloat(0.1f).ToString(), "0.1");
    EXPECT_EQ(SFloat(1500.0f).ToString(), "1500");
    EXPECT_EQ(SInt(-12).ToString(), "-12");
}

}  // namespace
