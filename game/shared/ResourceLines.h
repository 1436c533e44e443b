#pragma once

#include <string>
#include <string_view>
#include <vector>

// The hangar's text resources: lines split at LF (a CR before the LF dropped, so a file saved with Windows line
// ends reads the same), cells split at TAB. A missing resource has no lines.
class ResourceLines {
public:
    static std::vector<std::string> Lines(std::string_view resource);
    static std::vector<std::vector<std::string>> Rows(std::string_view resource);
};
