/*
 * Checks the text FormatNumber gives for doubles, floats and integers under standard formats (F,
 * P, N, G, R, X), custom digit patterns and the empty format. Tables of value and expected text go
 * through ExpectDoubles or ExpectFloats, which compare exact strings; integers, non-finite values
 * and throwing formats call FormatNumber directly. Doubles and floats have separate tables because
 * they keep 15 and 7 significant digits before rounding, so the same number can print differently.
 * The tests share no state and can run in any order.
 */
#include "engine/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace engine::text {
namespace {

struct DoubleCase {
    double value;
    const char* expected;
};
// Holds a real float so that FormatNumber sees a float argument. Widened to double, 0.1f would
// print as 0.100000001490116 instead of 0.1.
struct FloatCase {
    float value;
    const char* expected;
};
struct IntCase {
    int64_t value;
    const char* expected;
};

// The trace names the format and value because a failure is reported at the line in this helper,
// not at the table row. EXPECT lets the remaining rows run after a mismatch.
void ExpectDoubles(const char* format, const std::vector<DoubleCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "format \"" << format << "\", value " << c.value);
        EXPECT_EQ(FormatNumber(c.value, format), c.expected);
    }
}

void ExpectFloats(const char* format, const std::vector<FloatCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "format \"" << format << "\", float value " << c.value);
        EXPECT_EQ(FormatNumber(c.value, format), c.expected);
    }
}

TEST(NumberFormatTest, FixedRoundsHalvesAwayFromZeroOnTheDecimalValue) {
    // A negative value that rounds to zero loses its sign, so -0.4 and -0.0 both give "0", while
    // -2.5 goes away from zero to "-3".
    ExpectDoubles("F0", {{0.0, "0"},
                         {2.5, "3"},
                         {3.5, "4"},
                         {-2.5, "-3"},
                         {0.49, "0"},
                         {0.5, "1"},
                         {-0.4, "0"},
                         {-0.0, "0"},
                         {59.99, "60"},
                         {1234567.89, "1234568"},
                         {1e20, "100000000000000000000"},
                         // Only 15 significant digits of a double are kept; the rest read as zeros.
                         {123456789012345678.0, "123456789012346000"}});
    ExpectDoubles("F1", {{0.0, "0.0"}, {1.0, "1.0"}, {0.05, "0.1"}, {0.25, "0.3"}, {-1.25, "-1.3"}, {7.0 / 3, "2.3"}});
    // The nearest double to 1.005 lies just below it, so rounding the binary value would give
    // 1.00. Cut to 15 digits first it reads 1.00500000000000, a true half, and becomes 1.01; 2.675
    // works the same way. 9.995 shows the carry adding an integer digit.
    ExpectDoubles("F2", {{0.125, "0.13"},
                         {1.005, "1.01"},
                         {2.675, "2.68"},
                         {-0.001, "0.00"},
                         {1e-10, "0.00"},
                         {123.456, "123.46"},
                         {9.995, "10.00"}});
    // Without a digit count, F, P and N print two decimals.
    ExpectDoubles("F", {{1.5, "1.50"}});
}

TEST(NumberFormatTest, FloatsAreFormattedFromTheirSevenSignificantDigits) {
    // A float cannot hold 16777217 and stores 16777216; its seven digits are 1677722, and the
    // eighth place is filled with a zero, giving 16777220.
    ExpectFloats("F0", {{2.5f, "3"}, {-0.5f, "-1"}, {16777217.0f, "16777220"}, {123456789.0f, "123456800"}});
    // 0.15f is 0.1500000059..., 0.35f is 0.3499999940...: both read as written once cut to 7 digits.
    ExpectFloats("F1", {{0.15f, "0.2"}, {0.35f, "0.4"}, {100.25f, "100.3"}});
    ExpectFloats("F2", {{0.125f, "0.13"}, {1.005f, "1.01"}});
    ExpectFloats("F0", {{3e38f, "300000000000000000000000000000000000000"}});
}

TEST(NumberFormatTest, PercentMultipliesByHundredWithoutSpace) {
    // The value is scaled before it is rounded: 0.335 becomes 33.5 and then 34%. Thousands are
    // grouped as in N, so 12.3456 becomes 1234.56 and prints as 1,235%.
    ExpectDoubles("P0", {{0.33, "33%"},
                         {0.335, "34%"},
                         {0.005, "1%"},
                         {0.0049, "0%"},
                         {1.0, "100%"},
                         {0.0, "0%"},
                         {-0.125, "-13%"},
                         {-0.001, "0%"},
                         {12.3456, "1,235%"}});
    ExpectFloats("P0", {{0.75f, "75%"}, {0.33f, "33%"}, {2.0f / 3, "67%"}});
    ExpectDoubles("P1", {{0.12345, "12.3%"}});
    ExpectDoubles("P", {{0.5, "50.00%"}});
}

TEST(NumberFormatTest, NumberGroupsThousands) {
    // Grouping follows rounding: 999.5 first becomes 1000 and so gains a comma.
    ExpectDoubles("N0", {{0.0, "0"}, {999.5, "1,000"}, {1234567.5, "1,234,568"}, {-1234.0, "-1,234"}, {12.0, "12"}});
    ExpectDoubles("N2", {{1234.5, "1,234.50"}, {-0.004, "0.00"}});
    ExpectDoubles("N", {{1e6, "1,000,000.00"}});
}

TEST(NumberFormatTest, CustomIntegerPatterns) {
    ExpectDoubles("#0", {{0.0, "0"}, {0.5, "1"}, {5.5, "6"}, {123.0, "123"}, {-0.4, "0"}, {-7.5, "-8"}});
    ExpectDoubles("0", {{0.0, "0"}, {2.5, "3"}, {-3.2, "-3"}, {1234.0, "1234"}});
    // Zeros in a pattern set the least number of integer digits, never the most: 123 prints whole
    // under "00". The minus sign is not counted in the width, so -5 gives "-05".
    ExpectDoubles("00", {{0.0, "00"}, {7.0, "07"}, {59.4, "59"}, {59.5, "60"}, {123.0, "123"}, {-5.0, "-05"}});
    ExpectDoubles("0000", {{7.0, "0007"}, {1919.0, "1919"}, {12345.0, "12345"}});
    ExpectDoubles("##0", {{0.0, "0"}, {0.5, "1"}, {2.9999, "3"}, {1234.0, "1234"}, {-2.0, "-2"}});
    ExpectDoubles("#00", {{0.0, "00"}, {5.0, "05"}, {59.99, "60"}, {123.0, "123"}});
    ExpectFloats("##0", {{179.6f, "180"}, {2.5f, "3"}});
    ExpectFloats("#00", {{9.5f, "10"}, {0.4f, "00"}});
}

TEST(NumberFormatTest, CustomFractionPatterns) {
    // A # prints nothing for a zero that carries no value. Zero, and 0.001 once rounded to two
    // places, therefore give an empty string; the point goes too when no decimals follow it, so
    // 1.0 gives "1".
    ExpectDoubles("##.##", {{0.0, ""},
                            {0.5, ".5"},
                            {0.001, ""},
                            {1.0, "1"},
                            {1.5, "1.5"},
                            {12.345, "12.35"},
                            {100.0, "100"},
                            {-0.5, "-.5"}});
    // The zeros demand one integer digit and one decimal, and the trailing # marks allow up to
    // three decimals: 100 gives "100.0", 1.0005 rounds to "1.001".
    ExpectDoubles("##0.0##", {{0.0, "0.0"},
                              {0.5, "0.5"},
                              {1.0 / 3, "0.333"},
                              {2.0 / 3, "0.667"},
                              {1.0005, "1.001"},
                              {12.3456, "12.346"},
                              {100.0, "100.0"},
                              {-1.5, "-1.5"},
                              {-0.00001, "0.0"}});
    ExpectFloats("##.##", {{1.5f, "1.5"}, {2.0f, "2"}});
}

TEST(NumberFormatTest, CustomPatternLiteralsGroupsAndSections) {
    // A comma between digit places groups thousands; one after the last digit place, as in the
    // next pattern, divides by 1000 instead, so 12500 becomes 12.5 and prints "13".
    ExpectDoubles("#,##0", {{1234567.0, "1,234,567"}, {999.0, "999"}, {-1000.0, "-1,000"}});
    ExpectDoubles("0,", {{12345.0, "12"}, {12500.0, "13"}});
    ExpectDoubles("0%", {{0.255, "26%"}});
    ExpectDoubles("0' pts'", {{5.0, "5 pts"}});
    // The C++ literal holds a backslash and then #, which makes the # plain text instead of a
    // digit place.
    ExpectDoubles("\\#0", {{5.0, "#5"}});
    ExpectDoubles("X 0", {{2.0, "X 2"}});
    // Sections stand for positive, negative and zero values. The negative section supplies its own
    // marking, so no minus is added. -0.2 rounds to zero and therefore moves to the zero section.
    ExpectDoubles("#;(#);zero", {{5.0, "5"}, {-5.0, "(5)"}, {0.0, "zero"}, {-0.2, "zero"}});
    // With two sections there is none for zero, so a negative value that rounds to zero falls back
    // to the first one and prints "0", not "(0)".
    ExpectDoubles("0;(0)", {{-0.2, "0"}, {-3.0, "(3)"}});
}

TEST(NumberFormatTest, DefaultTextKeepsSevenDigitsForFloatsAndFifteenForDoubles) {
    // Plain notation covers values from 0.0001 up to seven integer digits: 1234567 stays plain
    // while 1e7 and 1e-5 switch to an exponent of at least two digits.
    ExpectFloats("", {{0.0f, "0"},
                      {0.1f, "0.1"},
                      {-2.5f, "-2.5"},
                      {100.0f, "100"},
                      {1.0f / 3, "0.3333333"},
                      {0.3f + 0.6f, "0.9"},
                      {0.0001f, "0.0001"},
                      {1e-5f, "1E-05"},
                      {1.5e-5f, "1.5E-05"},
                      {1234567.0f, "1234567"},
                      {1e7f, "1E+07"},
                      {16777216.0f, "1.677722E+07"},
                      {3.4028235e38f, "3.402823E+38"}});
    // The upper switch to an exponent sits at 15 digits here: 123456789012345 stays plain and 1e15
    // does not.
    ExpectDoubles("", {{0.1, "0.1"},
                       {0.1 + 0.2, "0.3"},
                       {1.0 / 3, "0.333333333333333"},
                       {static_cast<double>(0.1f), "0.100000001490116"},
                       {123456789012345.0, "123456789012345"},
                       {1e15, "1E+15"},
                       {1e-5, "1E-05"},
                       {-1.25e-7, "-1.25E-07"}});
    ExpectFloats("G", {{0.25f, "0.25"}});
    // The digit count also moves the switch: 1234 has four integer digits, more than three, so it
    // gets an exponent, while 0.0012345 stays plain.
    ExpectDoubles("G3", {{1234.0, "1.23E+03"}, {0.0012345, "0.00123"}});
}

TEST(NumberFormatTest, RoundTripAddsDigitsOnlyWhenNeeded) {
    // The short text is kept when it reads back as the same value. 0.3f + 0.6f is not the float
    // nearest 0.9, so it needs nine digits; a double may need seventeen.
    ExpectFloats("R", {{0.1f, "0.1"}, {1.0000001f, "1.00000012"}, {0.3f + 0.6f, "0.900000036"}, {1e-5f, "1E-05"}});
    ExpectDoubles("R", {{0.1, "0.1"}, {0.1 + 0.2, "0.30000000000000004"}, {1e300, "1E+300"}});
}

TEST(NumberFormatTest, IntegersKeepEveryDigit) {
    // INT64_MIN has no positive counterpart in int64_t, so a formatter that negates first would
    // overflow. The 19-digit value would lose its tail if it passed through a double.
    const std::vector<IntCase> cases = {{0, "0"},
                                        {-42, "-42"},
                                        {INT64_MAX, "9223372036854775807"},
                                        {INT64_MIN, "-9223372036854775808"},
                                        {1234567890123456789, "1234567890123456789"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value), c.expected) << c.value;
    EXPECT_EQ(FormatNumber(INT32_MIN), "-2147483648");

    EXPECT_EQ(FormatNumber(int32_t{5}, "F1"), "5.0");
    EXPECT_EQ(FormatNumber(int32_t{1}, "P0"), "100%");
    EXPECT_EQ(FormatNumber(int32_t{5}, "00"), "05");
    EXPECT_EQ(FormatNumber(int32_t{0}, "##.##"), "");
    EXPECT_EQ(FormatNumber(int32_t{1234567}, "N0"), "1,234,567");
    EXPECT_EQ(FormatNumber(int64_t{1234567890123456789}, "F0"), "1234567890123456789");
}

TEST(NumberFormatTest, HexOfIntegers) {
    // The number after x is a least width, and the letter's case picks the case of the digits.
    // Negative values print their two's complement bits, so -1 fills all eight digits of an
    // int32_t and sixteen of an int64_t below.
    const struct {
        int32_t value;
        const char* format;
        const char* expected;
    } cases[] = {{255, "x2", "ff"}, {0, "x2", "00"},        {10, "x2", "0a"}, {4096, "x2", "1000"},
                 {171, "X2", "AB"}, {-1, "x2", "ffffffff"}, {255, "X", "FF"}, {255, "x4", "00ff"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.format << " " << c.value;
    EXPECT_EQ(FormatNumber(int64_t{-1}, "x"), "ffffffffffffffff");
}

TEST(NumberFormatTest, NonFiniteValuesHaveFixedTexts) {
    const double inf = std::numeric_limits<double>::infinity();
    // The format is ignored for these values: no percent sign, padding or digit count is applied.
    // Infinity is passed as a double and NaN as a float, so both types are covered.
    for (const char* format : {"", "F0", "P0", "#0", "R"}) {
        EXPECT_EQ(FormatNumber(inf, format), "Infinity") << format;
        EXPECT_EQ(FormatNumber(-inf, format), "-Infinity") << format;
        EXPECT_EQ(FormatNumber(std::nanf(""), format), "NaN") << format;
    }
}

TEST(NumberFormatTest, UnsupportedStandardFormatsThrow) {
    // A lone letter is read as a standard format and rejected when unknown, whereas "X 0" above is
    // a custom pattern that prints its X.
    for (const char* format : {"C2", "E3", "D", "Z"}) {
        EXPECT_THROW(FormatNumber(1.5, format), std::invalid_argument) << format;
    }
    // Hex is for integers and R for floating-point values; each throws on the other kind.
    EXPECT_THROW(FormatNumber(1.5, "x2"), std::invalid_argument);
    EXPECT_THROW(FormatNumber(1.5f, "X"), std::invalid_argument);
    EXPECT_THROW(FormatNumber(int32_t{1}, "R"), std::invalid_argument);
}

}  // namespace
}  // namespace engine::text
