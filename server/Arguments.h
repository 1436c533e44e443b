#pragma once

#include "server/wire/SqlCall.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tbserver {

// A statement the server will not run: an error status goes back and a line to the log.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What one argument of a server function must be.
struct ArgSpec {
    enum class Kind { Text, Integer, Number };
    Kind kind = Kind::Text;
    // Text: the most bytes. Integer: the range. Number: the largest magnitude (as `max`).
    int64_t min = 0;
    int64_t max = 0;

    static ArgSpec Text(int64_t maxBytes) { return {Kind::Text, 0, maxBytes}; }
    static ArgSpec Integer(int64_t min, int64_t max) { return {Kind::Integer, min, max}; }
    static ArgSpec Number(int64_t maxMagnitude) { return {Kind::Number, 0, maxMagnitude}; }
};

// A server function as the allow-list knows it: the one statement form it is called in and its arguments.
struct FunctionSpec {
    std::string name;
    SqlCall::Form form = SqlCall::Form::SelectAllFrom;
    std::vector<ArgSpec> args;
};

// The arguments of a call, each read back to its exact value and checked against its spec: a text is valid UTF-8
// within its size, an integer a plain whole literal within its range ("12abc", "1.0" and out-of-range values are
// refused, never cut), a number a decimal of at most 15 digits on each side of the point within its magnitude.
class Arguments {
public:
    // Throws Refused for a call in another form, with another count or kind of arguments, or a value out of spec.
    static Arguments Read(const SqlCall& call, const FunctionSpec& spec);

    const std::string& Text(size_t index) const { return texts_.at(index); }
    int64_t Integer(size_t index) const { return integers_.at(index); }
    double Number(size_t index) const { return numbers_.at(index); }
    size_t Count() const { return texts_.size(); }

private:
    // Every argument keeps its text as written; integers and numbers also their value.
    std::vector<std::string> texts_;
    std::vector<int64_t> integers_;
    std::vector<double> numbers_;
};

}  // namespace tbserver
