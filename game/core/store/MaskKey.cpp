#include "game/core/store/MaskKey.h"

#include "engine/io/Crypto.h"

#include <cstring>

namespace Korvalde {

int32_t NextMaskKey(int32_t previous) {
    // Drawn from the system's generator rather than the engine's seeded one, so that masking does not shift the
    // random sequence the game plays with.
    int32_t key = 0;
    do {
        const auto bytes = engine::io::Crypto::RandomBytes(sizeof key);
        std::memcpy(&key, bytes.data(), sizeof key);
    } while (key == 0 || key == previous);
    return key;
}

}  // namespace Korvalde
