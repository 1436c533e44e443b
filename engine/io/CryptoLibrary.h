#pragma once

#include "engine/platform/RunTimeLibrary.h"

namespace engine::io {

// OpenSSL's libcrypto, opened at the first cipher, digest or random draw (engine/io/CryptoLibrary.cpp).
const RunTimeLibrary& CryptoLibrary();

}  // namespace engine::io
