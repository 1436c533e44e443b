#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace Korvalde {

// The publisher's on-device test menu; nothing in the game opens it and it adds no buttons in this build.
class KorvaldeTestSuite : public engine::Component {
public:
    // The suite in the scene, else a new object kept across scene loads holding one.
    static KorvaldeTestSuite* Instance();

    void AddButton(const std::string& /*title*/, std::function<void()> /*callback*/) {}

private:
    static inline engine::Ref<KorvaldeTestSuite> instance;
};

}  // namespace Korvalde
