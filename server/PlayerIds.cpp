/*
 * Makes random player ids and the hashed handles that replace them, both as "w" and 32 hexadecimal
 * digits, so the two cannot be told apart by their form.
 */
#include "server/PlayerIds.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace tbserver {
namespace {

std::string Hex(const unsigned char* bytes, size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

}  // namespace

std::string PlayerIds::NewId() {
    std::array<unsigned char, 16> bytes{};
    size_t filled = 0;
    // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from `filled` until 16 are there.
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<size_t>(got);
    }
    return "w" + Hex(bytes.data(), bytes.size());
}

// The same pair gives the same handle each time, so nothing has to be stored. Scope "ab" with
// player "c" hashes "2:abc", while "a" with "bc" hashes "1:abc".
std::string PlayerIds::Handle(std::string_view scope, std::string_view player) {
    // The length of the scope goes first, so that no two pairs hash the same text.
    const std::string text = std::to_string(scope.size()) + ":" + std::string(scope) + std::string(player);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("sha-256 failed");
    return "w" + Hex(digest.data(), 16);
}

}  // namespace tbserver
