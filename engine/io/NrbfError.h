#pragma once

#include <stdexcept>
#include <string>

namespace engine::io {

// Raised by the MS-NRBF writer for values it cannot represent and by the reader for any input it does not accept.
class NrbfError : public std::runtime_error {
public:
    explicit NrbfError(const std::string& message) : std::runtime_error("NRBF: " + message) {}
};

}  // namespace engine::io
