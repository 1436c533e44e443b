/*
 * Wraps OpenSSL's ciphers, digests and random source behind functions that take and return byte
 * containers and report failure by throwing CryptoError. Each cipher call passes through one
 * routine that checks sizes, then runs the set-up, update and final steps in that order; digests
 * share a similar, shorter path. Providers are loaded before anything is fetched, and fetched
 * algorithms are kept in static slots shared by all threads under a mutex. OpenSSL's error queue
 * is emptied after failures so that a later message does not report an older cause.
 */
#include "engine/io/Crypto.h"

#include "engine/io/CryptoLibrary.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>
#include <mutex>

namespace engine::io {
namespace {

// Reports the library's own load error first when it is not loaded. Otherwise it takes the oldest
// queued error and drops the rest, so calling it twice for one failure loses the text.
std::string LastError() {
    if (!CryptoLibrary().Loaded()) return CryptoLibrary().Error();
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown error";
    char text[256];
    ERR_error_string_n(code, text, sizeof(text));
    return text;
}

// OpenSSL 3 keeps single DES in its legacy provider. Loading any provider by hand switches off the implicit
// default one, so both are loaded, once, before the first cipher is fetched; they stay loaded for the process.
struct Providers {
    OSSL_PROVIDER* defaults = nullptr;
    OSSL_PROVIDER* legacy = nullptr;
};

// The outcome is settled by the first call: a provider that failed to load stays null and is not
// retried. A missing legacy provider is tolerated here because only DES needs it. The queue is
// cleared so that such a failure does not surface in an unrelated message.
const Providers& LoadProviders() {
    static Providers providers;
    static std::once_flag once;
    std::call_once(once, [] {
        providers.legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        providers.defaults = OSSL_PROVIDER_load(nullptr, "default");
        ERR_clear_error();
    });
    return providers;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Returns a borrowed pointer that the static slot owns; callers must not free it. It stays valid
// after the lock is released because a filled slot is never replaced.
const EVP_CIPHER* Fetch(const char* name) {
    const Providers& p = LoadProviders();
    if (p.defaults == nullptr) throw CryptoError("the default provider could not be loaded: " + LastError());
    // Fetched ciphers are cached by name for the process, like the providers they come from.
    static std::mutex mutex;
    static std::unique_ptr<EVP_CIPHER, CipherDeleter> aes;
    static std::unique_ptr<EVP_CIPHER, CipherDeleter> des;
    std::lock_guard lock(mutex);
    const bool isDes = std::string_view(name) == "DES-CBC";
    if (isDes && p.legacy == nullptr) throw CryptoError("DES needs the legacy provider, which could not be loaded");
    // Every name other than "DES-CBC" shares the AES slot, so another cipher needs a slot of its
    // own or it would get whichever was fetched first.
    auto& slot = isDes ? des : aes;
    // A failed fetch leaves the slot empty, so the next call tries again.
    if (!slot) {
        slot.reset(EVP_CIPHER_fetch(nullptr, name, nullptr));
        if (!slot) throw CryptoError(std::string("cipher ") + name + " unavailable: " + LastError());
    }
    return slot.get();
}

Crypto::Bytes Run(const char* name, bool encrypt, std::span<const uint8_t> input, std::span<const uint8_t> key,
                  std::span<const uint8_t> iv) {
    const EVP_CIPHER* cipher = Fetch(name);
    const auto keySize = static_cast<size_t>(EVP_CIPHER_get_key_length(cipher));
    const auto ivSize = static_cast<size_t>(EVP_CIPHER_get_iv_length(cipher));
    const auto block = static_cast<size_t>(EVP_CIPHER_get_block_size(cipher));
    // OpenSSL receives the key and the vector as bare pointers without lengths, so a short one
    // would be read past its end. The sizes must be checked before set-up.
    if (key.size() != keySize) {
        throw CryptoError(std::string(name) + " needs a " + std::to_string(keySize) + "-byte key, not " +
                          std::to_string(key.size()));
    }
    if (iv.size() != ivSize) {
        throw CryptoError(std::string(name) + " needs a " + std::to_string(ivSize) +
                          "-byte initialisation vector, not " + std::to_string(iv.size()));
    }
    // Padding is on by default and adds at least one byte, so even an empty plaintext encrypts to
    // a full block. Valid ciphertext is therefore never empty.
    if (!encrypt && (input.empty() || input.size() % block != 0)) {
        throw CryptoError("ciphertext length " + std::to_string(input.size()) + " is not a positive multiple of " +
                          std::to_string(block));
    }
    // OpenSSL counts in int; leaving one block spare keeps the padded length within range too.
    if (input.size() > static_cast<size_t>(INT_MAX) - block) throw CryptoError("input too long");

    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1) {
        throw CryptoError(std::string(name) + " set-up failed: " + LastError());
    }
    // One extra block covers the padding: with AES, 16 bytes of plaintext become 32, while 5
    // become 16.
    Crypto::Bytes out(input.size() + block);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
        throw CryptoError(std::string(name) + " failed: " + LastError());
    }
    int last = 0;
    // When decrypting, the last block is held back until this call, which checks and strips its
    // padding. Its output must follow directly after what the update wrote.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        ERR_clear_error();
        throw CryptoError(std::string(name) + ": bad padding (wrong key or damaged ciphertext)");
    }
    // Only now is the true length known: 16 bytes of AES ciphertext holding 5 of plaintext shrink
    // the 32-byte buffer to 5.
    out.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
    return out;
}

struct DigestDeleter {
    void operator()(EVP_MD* m) const { EVP_MD_free(m); }
};

const EVP_MD* FetchDigest(const char* name) {
    // The result is not examined: a provider that did not load shows up as a failed fetch below.
    LoadProviders();
    static std::mutex mutex;
    static std::unique_ptr<EVP_MD, DigestDeleter> sha1;
    static std::unique_ptr<EVP_MD, DigestDeleter> md5;
    std::lock_guard lock(mutex);
    // As with the ciphers, every name but "MD5" lands in the SHA-1 slot, so a further digest needs
    // its own.
    auto& slot = std::string_view(name) == "MD5" ? md5 : sha1;
    if (!slot) {
        slot.reset(EVP_MD_fetch(nullptr, name, nullptr));
        if (!slot) throw CryptoError(std::string("digest ") + name + " unavailable: " + LastError());
    }
    return slot.get();
}

Crypto::Bytes Digest(const char* name, std::span<const uint8_t> data) {
    const EVP_MD* md = FetchDigest(name);
    // Sized for the largest digest OpenSSL has, then cut to the real one: 20 bytes for SHA-1, 16
    // for MD5.
    Crypto::Bytes out(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &size, md, nullptr) != 1) {
        throw CryptoError(std::string(name) + " failed: " + LastError());
    }
    out.resize(size);
    return out;
}

std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Needs a 32-byte key and a 16-byte vector. The vector is not part of the result, so the caller
// must keep it for decryption.
Crypto::Bytes Crypto::AesCbcEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                                    std::span<const uint8_t> iv) {
    return Run("AES-256-CBC", true, plain, key, iv);
}

Crypto::Bytes Crypto::AesCbcDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                                    std::span<const uint8_t> iv) {
    return Run("AES-256-CBC", false, cipher, key, iv);
}

// Key and vector are 8 bytes each, and the result is a multiple of 8 bytes.
Crypto::Bytes Crypto::DesCbcEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                                    std::span<const uint8_t> iv) {
    return Run("DES-CBC", true, plain, key, iv);
}

Crypto::Bytes Crypto::DesCbcDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                                    std::span<const uint8_t> iv) {
    return Run("DES-CBC", false, cipher, key, iv);
}

Crypto::Bytes Crypto::Sha1(std::span<const uint8_t> data) {
    return Digest("SHA1", data);
}
Crypto::Bytes Crypto::Sha1(std::string_view text) {
    return Sha1(BytesOf(text));
}
Crypto::Bytes Crypto::Md5(std::span<const uint8_t> data) {
    return Digest("MD5", data);
}
Crypto::Bytes Crypto::Md5(std::string_view text) {
    return Md5(BytesOf(text));
}

Crypto::Bytes Crypto::RandomBytes(size_t count) {
    LoadProviders();
    // RAND_bytes takes an int, so a larger count would be changed by the cast below.
    if (count > static_cast<size_t>(INT_MAX)) throw CryptoError("too many random bytes asked for");
    Bytes out(count);
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
        throw CryptoError("no secure random bytes: " + LastError());
    }
    return out;
}

std::string Crypto::ToHex(std::span<const uint8_t> data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (uint8_t b : data) {
        // High half first, and always two digits: 0x0A becomes "0a", which keeps the length even
        // for FromHex.
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
    return out;
}

Crypto::Bytes Crypto::FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) throw CryptoError("hexadecimal text of odd length");
    Bytes out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]);
        const int lo = HexDigit(hex[i + 1]);
        // Names the first bad character of the pair. A valid pair such as "4D" gives 4 * 16 + 13 =
        // 77.
        if (hi < 0 || lo < 0) throw CryptoError("not a hexadecimal digit at " + std::to_string(hi < 0 ? i : i + 1));
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

}  // namespace engine::io
