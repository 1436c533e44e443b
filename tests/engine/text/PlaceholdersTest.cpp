/*
 * Checks how FormatPlaceholders fills numbered placeholders such as {0} from a list of strings,
 * and how it fails. Well-formed patterns are compared by result; for the others MessageOf turns
 * the exception into its text, which tells a malformed pattern from a missing argument.
 */
#include "engine/text/Placeholders.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::text {
namespace {

TEST(PlaceholdersTest, ReplacesNumberedPlaceholders) {
    // A width pads on the left, a negative one on the right, and a longer argument is not cut.
    // Width counts characters, not bytes: "пр" is four bytes but gets two blanks in a width of 4.
    // A format after the colon leaves the string unchanged.
    const struct {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {"a {0} b {1}", {"x", "y"}, "a x b y"},
        {"{1}{0}{1}", {"x", "y"}, "yxy"},
        {"no placeholders", {}, "no placeholders"},
        {"unused {0}", {"x", "y", "z"}, "unused x"},
        {"{{0}} is literal", {"x"}, "{0} is literal"},
        {"{{{0}}}", {"x"}, "{x}"},
        {"[{0,5}]", {"x"}, "[    x]"},
        {"[{0,-3}]", {"x"}, "[x  ]"},
        {"[{0, 4 }]", {"пр"}, "[  пр]"},
        {"[{0,1}]", {"long"}, "[long]"},
        {"{0:F0}", {"12.5"}, "12.5"},
        {"{0 }", {"x"}, "x"},
        {"Удалить {0}?", {"Игрок"}, "Удалить Игрок?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPlaceholders(c.pattern, c.args), c.expected) << c.pattern;
}

std::string MessageOf(const char* pattern, const std::vector<std::string>& args) {
    try {
        FormatPlaceholders(pattern, args);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

TEST(PlaceholdersTest, MalformedPatternsThrow) {
    // Blanks may follow an index but not precede it. An index as large as 99999999 counts as
    // malformed, not as a missing argument.
    for (const char* pattern : {"{", "{0", "{0,", "}", "a } b", "{}", "{a}", "{ 0}", "{-1}", "{0,}", "{0,x}",
                                "{0:unclosed", "{0:{x}", "{99999999}"}) {
        EXPECT_EQ(MessageOf(pattern, {"x"}), "Input string was not in a correct format.") << pattern;
    }
}

TEST(PlaceholdersTest, MissingArgumentThrows) {
    EXPECT_EQ(MessageOf("{2}", {"x", "y"}),
              "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    EXPECT_THROW(FormatPlaceholders("{0}", {}), std::runtime_error);
}

}  // namespace
}  // namespace engine::text
