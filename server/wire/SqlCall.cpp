/*
 * Parses a statement holding a single function call into its form, name and arguments, and
 * converts those arguments to typed values on request. A small cursor class walks the text from
 * left to right, and the parser asks it for one grammar piece after another. The first mismatch
 * throws with the offset reached, so no partly filled call gets out. Numbers stay text until a
 * caller asks for an integer or a double.
 */
#include "server/wire/SqlCall.h"

#include <charconv>

namespace tbserver {
namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The cursor holds a view, so the statement must outlive it; names and literals are copied out.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    // Moves on only after a full match, so a failed attempt leaves the position free for another
    // alternative.
    bool Take(std::string_view expected) {
        if (text_.substr(pos_, expected.size()) != expected) return false;
        pos_ += expected.size();
        return true;
    }
    void Expect(std::string_view expected) {
        if (!Take(expected)) Fail("\"" + std::string(expected) + "\" expected");
    }
    // The '\0' at the end cannot be confused with input, because Parse refuses statements
    // containing NUL.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    std::string Name() {
        const size_t start = pos_;
        if (AtEnd() || !IsLetter(text_[pos_])) Fail("a function name expected");
        while (!AtEnd() && (IsLetter(text_[pos_]) || IsDigit(text_[pos_])))
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    SqlLiteral Literal() {
        if (Peek() == '\'') return TextLiteral();
        if (Peek() == '-' || IsDigit(Peek())) return NumberLiteral();
        Fail("a literal expected");
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw SqlSyntaxError("statement: " + what + " at offset " + std::to_string(pos_));
    }

private:
    // A quote ends the literal unless another follows it. For 'it''s' the first inner quote sees
    // the second, skips it and adds one quote, giving it's.
    SqlLiteral TextLiteral() {
        ++pos_;
        SqlLiteral literal{SqlLiteral::Kind::Text, {}};
        while (true) {
            if (AtEnd()) Fail("unterminated text literal");
            const char c = text_[pos_++];
            if (c == '\'') {
                if (Peek() != '\'') return literal;
                ++pos_;
            }
            literal.value += c;
        }
    }

    SqlLiteral NumberLiteral() {
        const size_t start = pos_;
        if (Peek() == '-') ++pos_;
        // Requires at least one digit on each side of the point, so "-", ".5" and "1." fail.
        auto digits = [this] {
            const size_t from = pos_;
            while (!AtEnd() && IsDigit(text_[pos_]))
                ++pos_;
            if (pos_ == from) Fail("digits expected");
        };
        digits();
        if (Peek() == '.') {
            ++pos_;
            digits();
        }
        return {SqlLiteral::Kind::Number, std::string(text_.substr(start, pos_ - start))};
    }

    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

const std::string& SqlLiteral::Text() const {
    if (kind != Kind::Text) throw SqlSyntaxError("a text literal expected, got the number " + value);
    return value;
}

int64_t SqlLiteral::Integer() const {
    int64_t out = 0;
    // The end check refuses "1.5", where parsing stops at the point; a value beyond 64 bits sets
    // ec.
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
    if (kind != Kind::Number || ec != std::errc() || end != value.data() + value.size())
        throw SqlSyntaxError("an integer literal expected, got " + value);
    return out;
}

double SqlLiteral::Number() const {
    double out = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
    if (kind != Kind::Number || ec != std::errc() || end != value.data() + value.size())
        throw SqlSyntaxError("a number literal expected, got " + value);
    return out;
}

SqlCall SqlCall::Parse(std::string_view statement) {
    Reader in(statement);
    if (statement.find('\0') != std::string_view::npos) in.Fail("a NUL byte");
    SqlCall call;
    in.Expect("SELECT ");
    // Tried first, since a name cannot start with "*"; when it does not match, nothing is
    // consumed.
    call.form = in.Take("* FROM ") ? Form::SelectAllFrom : Form::SelectValue;
    call.function = in.Name();
    in.Expect("(");
    if (!in.Take(")")) {
        call.args.push_back(in.Literal());
        while (in.Take(", "))
            call.args.push_back(in.Literal());
        in.Expect(")");
    }
    if (!in.AtEnd()) in.Fail("text after the call");
    return call;
}

}  // namespace tbserver
