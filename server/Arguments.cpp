/*
 * Turns the literals of a parsed call into checked values, or throws Refused with the function's
 * name and the reason. Read compares the statement form and the argument count first, then handles
 * each argument by the kind its spec names. The results go into three parallel lists, so one index
 * finds the same argument in each. Nothing is returned unless every argument passes.
 */
#include "server/Arguments.h"

#include "server/TextChecks.h"

#include <charconv>
#include <cmath>

namespace tbserver {
namespace {

std::string Position(const FunctionSpec& spec, size_t index) {
    // Indexes start at 0 but messages count from 1, so index 0 is reported as argument 1.
    return spec.name + " argument " + std::to_string(index + 1);
}

int64_t ReadInteger(const SqlLiteral& literal, const ArgSpec& arg, const std::string& where) {
    if (literal.kind != SqlLiteral::Kind::Number) throw Refused(where + ": an integer expected, got a text");
    const std::string& text = literal.value;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that does not fit, so "12abc" ends early at the a and
    // is refused. A value too large for 64 bits sets the error code instead.
    if (ec != std::errc() || end != text.data() + text.size())
        throw Refused(where + ": not a whole number within 64 bits");
    if (value < arg.min || value > arg.max) throw Refused(where + ": out of range");
    return value;
}

double ReadNumber(const SqlLiteral& literal, const ArgSpec& arg, const std::string& where) {
    if (literal.kind != SqlLiteral::Kind::Number) throw Refused(where + ": a number expected, got a text");
    const std::string& text = literal.value;
    // The grammar guarantees -?digits(.digits)?; fifteen digits a side keep the value exact in a double.
    const size_t digitsStart = text.starts_with('-') ? 1 : 0;
    const size_t point = text.find('.');
    // For "-12.5" the sign takes one place and the point is at index 3, so there are 2 whole
    // digits and 1 digit of fraction.
    const size_t whole = (point == std::string::npos ? text.size() : point) - digitsStart;
    const size_t fraction = point == std::string::npos ? 0 : text.size() - point - 1;
    if (whole > 15 || fraction > 15) throw Refused(where + ": too many digits");
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw Refused(where + ": not a number");
    // The limit holds on both sides and includes its ends: a maximum of 100 accepts -100 to 100.
    // The spec's min is not used for this kind.
    if (std::fabs(value) > static_cast<double>(arg.max)) throw Refused(where + ": out of range");
    return value;
}

}  // namespace

Arguments Arguments::Read(const SqlCall& call, const FunctionSpec& spec) {
    if (call.form != spec.form)
        throw Refused(spec.name + ": called as " +
                      (call.form == SqlCall::Form::SelectAllFrom ? "SELECT * FROM" : "SELECT") + " name()");
    // Equal counts are what make indexing both lists with the same i valid in the loop below.
    if (call.args.size() != spec.args.size())
        throw Refused(spec.name + " takes " + std::to_string(spec.args.size()) + " arguments, got " +
                      std::to_string(call.args.size()));
    Arguments out;
    for (size_t i = 0; i < spec.args.size(); ++i) {
        const SqlLiteral& literal = call.args[i];
        const ArgSpec& arg = spec.args[i];
        const std::string where = Position(spec, i);
        int64_t integer = 0;
        double number = 0;
        switch (arg.kind) {
            case ArgSpec::Kind::Text:
                if (literal.kind != SqlLiteral::Kind::Text) throw Refused(where + ": a text expected");
                // The size is in bytes, so a text with multi-byte characters reaches the limit
                // with fewer characters.
                if (literal.value.size() > static_cast<size_t>(arg.max)) throw Refused(where + ": too long");
                if (!TextChecks::IsUtf8(literal.value)) throw Refused(where + ": not UTF-8");
                break;
            case ArgSpec::Kind::Integer:
                integer = ReadInteger(literal, arg, where);
                // The double is a convenience copy that rounds beyond 2^53: 9007199254740993
                // becomes 9007199254740992. The exact value is in the integer list.
                number = static_cast<double>(integer);
                break;
            case ArgSpec::Kind::Number:
                number = ReadNumber(literal, arg, where);
                break;
        }
        // All three lists grow on each pass, whatever the kind, to keep their indexes aligned. A
        // slot that does not apply holds 0, as the integer slot of a decimal does.
        out.texts_.push_back(literal.value);
        out.integers_.push_back(integer);
        out.numbers_.push_back(number);
    }
    return out;
}

}  // namespace tbserver
