#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tbserver {

// A statement that breaks the grammar below.
class SqlSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of a call as written: a text literal (its value with the doubled quotes made single again) or a
// number literal (its text as written).
struct SqlLiteral {
    enum class Kind { Text, Number };
    Kind kind = Kind::Text;
    std::string value;

    // Throws SqlSyntaxError when the literal is not of that kind or does not fit.
    const std::string& Text() const;
    int64_t Integer() const;
    double Number() const;
};

// The one call a game-server statement makes, read strictly in the grammar the game writes:
//   statement := "SELECT * FROM " name "(" [args] ")" | "SELECT " name "(" [args] ")"
//   args      := literal { ", " literal }
//   literal   := "'" { any byte but "'" and NUL | "''" } "'" | ["-"] digits ["." digits]
//   name      := letter_ { letter_ | digit }
// Nothing may follow the closing parenthesis; a NUL byte anywhere is an error.
struct SqlCall {
    enum class Form { SelectAllFrom, SelectValue };
    Form form = Form::SelectAllFrom;
    std::string function;
    std::vector<SqlLiteral> args;

    static SqlCall Parse(std::string_view statement);
};

}  // namespace tbserver
