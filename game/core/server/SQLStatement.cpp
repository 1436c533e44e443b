/*
 * Builds one call from left to right: the constructor writes the form, the function name and the
 * opening parenthesis, each argument method turns its value into a literal for Append, and Build
 * closes the call. Arguments stand in the order of the calls. Each check runs before text_ is
 * changed, so a refused argument leaves the statement as it was.
 */
#include "game/core/server/SQLStatement.h"

#include "engine/text/NumberFormat.h"

#include <stdexcept>

namespace {

// The name goes into the statement unquoted, so it is held to ASCII letters, digits and
// underscores with no digit in front; "a.b" is refused.
bool IsIdentifier(std::string_view name) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.empty() || !letter(name.front())) return false;
    for (char c : name)
        if (!letter(c) && !digit(c)) return false;
    return true;
}

// An optional minus, digits, and an optional point followed by digits.
bool IsPlainNumber(std::string_view s) {
    // "-12" and "0.50" pass; "-", ".5", "5." and "1e5" do not.
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const size_t intStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    if (i == intStart) return false;
    if (i == s.size()) return true;
    if (s[i] != '.') return false;
    const size_t fracStart = ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    return i > fracStart && i == s.size();
}

}  // namespace

SQLStatement::SQLStatement(std::string_view prefix, std::string_view function) {
    if (!IsIdentifier(function))
        throw std::invalid_argument("SQLStatement: \"" + std::string(function) + "\" is not a function name");
    text_.append(prefix).append(function).append("(");
}

SQLStatement SQLStatement::SelectAllFrom(std::string_view function) {
    return SQLStatement("SELECT * FROM ", function);
}

SQLStatement SQLStatement::SelectValue(std::string_view function) {
    return SQLStatement("SELECT ", function);
}

void SQLStatement::Append(std::string_view literal) {
    // The separator goes before every argument but the first: Name(1, 2).
    if (hasArguments_) text_ += ", ";
    text_ += literal;
    hasArguments_ = true;
}

SQLStatement& SQLStatement::Text(std::string_view value) {
    if (value.find('\0') != std::string_view::npos)
        throw std::invalid_argument("SQLStatement: a text argument holds a NUL character");
    std::string literal = "'";
    for (char c : value) {
        // O'Neil is written as 'O''Neil'.
        if (c == '\'') literal += '\'';
        literal += c;
    }
    literal += '\'';
    Append(literal);
    return *this;
}

SQLStatement& SQLStatement::Integer(int64_t value) {
    Append(std::to_string(value));
    return *this;
}

SQLStatement& SQLStatement::Number(float value, std::string_view format) {
    const std::string literal = engine::text::FormatNumber(value, format);
    if (!IsPlainNumber(literal))
        throw std::invalid_argument("SQLStatement: \"" + literal + "\" is not a plain decimal number");
    Append(literal);
    return *this;
}
