#pragma once

#include <memory>
#include <string>

namespace engine {

// A named shader handle. Nothing is compiled headless; a shader only tells materials made from it their name and
// how many numbered passes a full-screen copy may ask for.
struct Shader {
    std::string name;
    int passCount = 1;
};

}  // namespace engine
