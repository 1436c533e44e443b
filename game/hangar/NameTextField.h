#pragma once

#include "engine/core/Component.h"

#include <string>

// The self-fitting name text of every name plate and row: setting the text fits the font to the field.
class NameTextField : public engine::Component {
public:
    NameTextField() = default;
    NameTextField(const NameTextField&) = default;

    const std::string& text() const { return _text; }
    void text(const std::string& value);

private:
    std::string _text;
};
