/*
 * Checks that arguments survive the trip through the statement text. SelectValue or SelectAllFrom
 * names the function, Text, Integer and Number append arguments in call order, and Build returns
 * the statement. The round-trip tests parse that text with the server's SqlCall grammar and
 * compare the values. Since they are worth only as much as the parser is strict, the last test
 * feeds it malformed statements.
 */
#include "game/core/server/SQLStatement.h"

#include "server/wire/SqlCall.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tbserver::SqlCall;
using tbserver::SqlLiteral;

TEST(SQLStatementTest, WritesTheTwoFormsOfTheGrammar) {
    // Compares with statements written out in full, so that builder and parser cannot merely agree
    // on a shared mistake.
    EXPECT_EQ(SQLStatement::SelectValue("GetVersion").Build(), "SELECT GetVersion()");
    EXPECT_EQ(SQLStatement::SelectAllFrom("GetLockVersion").Build(), "SELECT * FROM GetLockVersion()");
    // "F0" rounds to a whole number: 6474.68 is written as 6475.
    EXPECT_EQ(SQLStatement::SelectAllFrom("getBots").Integer(12).Number(6474.68f, "F0").Integer(-3).Build(),
              "SELECT * FROM getBots(12, 6475, -3)");
    // A quote inside a text is doubled. "##0.0##" writes one to three decimals, so a third becomes
    // 0.333.
    EXPECT_EQ(SQLStatement::SelectAllFrom("f").Text("it's").Number(1.0f / 3.0f, "##0.0##").Build(),
              "SELECT * FROM f('it''s', 0.333)");
}

// Every text reads back exactly through the strict grammar the servers use, however it was typed.
TEST(SQLStatementTest, TextsReadBackExactly) {
    // Several texts try to end the literal early. With its quotes doubled, the fourth is written
    // as 'a'' OR ''1''=''1' and stays one argument.
    const std::vector<std::string> texts{
        "",
        "'",
        "''",
        "a' OR '1'='1",
        "'); DROP TABLE users; --",
        "& # + % ? = / \\ \"",
        "line\nbreak\r\ttab",
        "\u0422\u0430\u043d\u043a\u0438\u0441\u0442 \u0401\u0436",
        ", ')",
    };
    for (const std::string& text : texts) {
        // The second argument shows that the first literal ended in the right place: a stray quote
        // would swallow or shift "after".
        const std::string statement = SQLStatement::SelectAllFrom("Echo").Text(text).Text("after").Build();
        const SqlCall call = SqlCall::Parse(statement);
        ASSERT_EQ(call.args.size(), 2u) << statement;
        EXPECT_EQ(call.args[0].Text(), text) << statement;
        EXPECT_EQ(call.args[1].Text(), "after") << statement;
    }
}

TEST(SQLStatementTest, NumbersReadBackExactly) {
    // The ends of the int64_t range cannot both pass through a float or double unchanged, so
    // integers need a path of their own.
    const int64_t big = std::numeric_limits<int64_t>::max();
    const SqlCall call = SqlCall::Parse(SQLStatement::SelectAllFrom("n")
                                            .Integer(0)
                                            .Integer(big)
                                            .Integer(std::numeric_limits<int64_t>::min())
                                            .Number(-2.5f, "F0")
                                            .Number(0.0f, "##0.0##")
                                            .Build());
    ASSERT_EQ(call.args.size(), 5u);
    EXPECT_EQ(call.args[0].Integer(), 0);
    EXPECT_EQ(call.args[1].Integer(), big);
    EXPECT_EQ(call.args[2].Integer(), std::numeric_limits<int64_t>::min());
    // Halves round away from zero: -2.5 becomes -3, where rounding to the even neighbour would
    // give -2.
    EXPECT_EQ(call.args[3].Integer(), -3);
    // The format keeps one decimal even for zero, so the written text is compared here.
    EXPECT_EQ(call.args[4].value, "0.0");
    for (const auto& arg : call.args)
        EXPECT_EQ(arg.kind, SqlLiteral::Kind::Number);
}

TEST(SQLStatementTest, RefusesWhatCannotBeWrittenSafely) {
    // The explicit length of 3 carries the zero byte into the string; without it the text would
    // end after "a".
    EXPECT_THROW(SQLStatement::SelectAllFrom("f").Text(std::string("a\0b", 3)), std::invalid_argument);
    // Infinity and NaN have no form in digits, so Number throws instead of writing a word the
    // grammar does not know.
    EXPECT_THROW(SQLStatement::SelectAllFrom("f").Number(std::numeric_limits<float>::infinity(), "F0"),
                 std::invalid_argument);
    EXPECT_THROW(SQLStatement::SelectAllFrom("f").Number(std::numeric_limits<float>::quiet_NaN(), "##0.0##"),
                 std::invalid_argument);
    // A function name goes into the statement without quotes, so nothing could escape a space, a
    // bracket or a quote in it. The name is refused at once, before Build.
    for (const char* name : {"", "1f", "f()", "f;--", "a b", "f'"})
        EXPECT_THROW(SQLStatement::SelectAllFrom(name), std::invalid_argument) << name;
}

// The peer must be strict, or the tests above would pass on statements a server reads differently.
TEST(SQLStatementTest, ThePeerGrammarRejectsAnythingElse) {
    // Most entries are one small slip away from a valid statement: a missing space after a comma,
    // a doubled space, lower-case keywords, or text after the closing bracket. The entry with the
    // zero byte needs its length of 13 to reach the parser whole.
    const std::vector<std::string> bad{
        "SELECT * FROM f('a)",      "SELECT * FROM f('a'')",
        "SELECT * FROM f('a' 'b')", "SELECT * FROM f('a',1)",
        "SELECT * FROM f(1.)",      "SELECT * FROM f(.5)",
        "SELECT * FROM f(1e3)",     "SELECT * FROM f(a)",
        "SELECT * FROM f()x",       "SELECT * FROM f() ",
        "select * from f()",        "SELECT  f()",
        "SELECT * FROM f(,)",       "SELECT * FROM f('a'); --)",
        "SELECT * FROM f",          std::string("SELECT f('\0')", 13),
        "SELECT * FROM f(- 1)",     "SELECT * FROM f(1, )",
    };
    for (const std::string& statement : bad)
        EXPECT_THROW(SqlCall::Parse(statement), tbserver::SqlSyntaxError) << statement;
}

}  // namespace
