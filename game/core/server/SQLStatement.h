#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Writes the one statement a game-server request carries: a call of one server function with its arguments, in
// one of two forms, "SELECT * FROM Name(arg1, arg2)" for a function whose rows are read and "SELECT Name()" for a
// function whose single value is read. Texts become SQL string literals with every single quote doubled, so no
// value can end its literal; numbers are written from numeric values, with a point and without group separators.
// Anything that cannot be written safely throws std::invalid_argument before a statement exists.
class SQLStatement {
public:
    // "SELECT * FROM Name(...)".
    static SQLStatement SelectAllFrom(std::string_view function);
    // "SELECT Name(...)".
    static SQLStatement SelectValue(std::string_view function);

    // A text literal. A text holding a NUL byte is refused: servers cut literals there.
    SQLStatement& Text(std::string_view value);
    SQLStatement& Integer(int64_t value);
    // A number in a numeric format of the platform ("F0", "##0.0##"); a value that does not come out as a plain
    // decimal number (not finite) is refused.
    SQLStatement& Number(float value, std::string_view format);

    // The finished statement.
    std::string Build() const { return text_ + ")"; }

private:
    SQLStatement(std::string_view prefix, std::string_view function);
    void Append(std::string_view literal);

    std::string text_;
    bool hasArguments_ = false;
};
