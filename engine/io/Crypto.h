#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

// Raised for a wrong key or initialisation vector size, a ciphertext that does not decrypt to valid PKCS#7
// padding (which is how a wrong key usually shows), invalid hexadecimal text, or a failure of the crypto library.
class CryptoError : public std::runtime_error {
public:
    explicit CryptoError(const std::string& message) : std::runtime_error("crypto: " + message) {}
};

// Block ciphers in CBC mode with PKCS#7 padding, digests and secure random bytes.
class Crypto {
public:
    using Bytes = std::vector<uint8_t>;

    // AES-256: 32-byte key, 16-byte initialisation vector.
    static Bytes AesCbcEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                               std::span<const uint8_t> iv);
    static Bytes AesCbcDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                               std::span<const uint8_t> iv);
    // Single DES: 8-byte key, 8-byte initialisation vector.
    static Bytes DesCbcEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                               std::span<const uint8_t> iv);
    static Bytes DesCbcDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                               std::span<const uint8_t> iv);

    static Bytes Sha1(std::span<const uint8_t> data);  // 20 bytes
    static Bytes Sha1(std::string_view text);          // over the text's bytes
    static Bytes Md5(std::span<const uint8_t> data);   // 16 bytes
    static Bytes Md5(std::string_view text);

    static Bytes RandomBytes(size_t count);

    // Two lower-case digits per byte.
    static std::string ToHex(std::span<const uint8_t> data);
    // Digits in either case, two per byte; anything else throws CryptoError.
    static Bytes FromHex(std::string_view hex);
};

}  // namespace engine::io
