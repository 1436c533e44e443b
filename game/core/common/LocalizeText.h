#pragma once

#include "engine/core/Component.h"

#include <string>

// Puts the localised text of its key into the text widget on its node when the node is made.
class LocalizeText : public engine::Component {
public:
    LocalizeText() = default;
    LocalizeText(std::string key, bool inCapitals) : text(std::move(key)), upper(inCapitals) {}

    void Awake() override;

    std::string text;  // the key
    bool upper = false;
};
