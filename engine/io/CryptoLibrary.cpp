// libcrypto is opened at run time, at the first cipher, digest or random draw: it is a large library with many
// relocations, and nothing before the first scene needs it (the first request's network library brings it in later
// for its own use). Crypto calls OpenSSL as usual; each function it uses is defined here and forwards to the
// library's own.

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include "engine/io/CryptoLibrary.h"

namespace engine::io {

const RunTimeLibrary& CryptoLibrary() {
    static const RunTimeLibrary library("libcrypto.so.3");
    return library;
}

}  // namespace engine::io

// Without the library every call fails as OpenSSL's own would (no provider, no cipher, no bytes), and Crypto's
// error names the missing library.
#define TB_CRYPTO_FORWARD(Result, Name, Params, Args, Failure) \
    ENGINE_FORWARD(engine::io::CryptoLibrary(), Result, Name, Params, Args, Failure)
#define TB_CRYPTO_FORWARD_VOID(Name, Params, Args) ENGINE_FORWARD_VOID(engine::io::CryptoLibrary(), Name, Params, Args)

TB_CRYPTO_FORWARD(unsigned long, ERR_get_error, (void), (), 0)
TB_CRYPTO_FORWARD_VOID(ERR_clear_error, (void), ())
TB_CRYPTO_FORWARD_VOID(ERR_error_string_n, (unsigned long e, char* buf, size_t len), (e, buf, len))
TB_CRYPTO_FORWARD(OSSL_PROVIDER*, OSSL_PROVIDER_load, (OSSL_LIB_CTX * ctx, const char* name), (ctx, name), nullptr)

TB_CRYPTO_FORWARD(EVP_CIPHER*, EVP_CIPHER_fetch, (OSSL_LIB_CTX * ctx, const char* algorithm, const char* properties),
                  (ctx, algorithm, properties), nullptr)
TB_CRYPTO_FORWARD_VOID(EVP_CIPHER_free, (EVP_CIPHER * cipher), (cipher))
TB_CRYPTO_FORWARD(int, EVP_CIPHER_get_key_length, (const EVP_CIPHER* cipher), (cipher), 0)
TB_CRYPTO_FORWARD(int, EVP_CIPHER_get_iv_length, (const EVP_CIPHER* cipher), (cipher), 0)
TB_CRYPTO_FORWARD(int, EVP_CIPHER_get_block_size, (const EVP_CIPHER* cipher), (cipher), 0)
TB_CRYPTO_FORWARD(EVP_CIPHER_CTX*, EVP_CIPHER_CTX_new, (void), (), nullptr)
TB_CRYPTO_FORWARD_VOID(EVP_CIPHER_CTX_free, (EVP_CIPHER_CTX * ctx), (ctx))
TB_CRYPTO_FORWARD(int, EVP_CipherInit_ex2,
                  (EVP_CIPHER_CTX * ctx, const EVP_CIPHER* cipher, const unsigned char* key, const unsigned char* iv,
                   int enc, const OSSL_PARAM params[]),
                  (ctx, cipher, key, iv, enc, params), 0)
TB_CRYPTO_FORWARD(int, EVP_CipherUpdate,
                  (EVP_CIPHER_CTX * ctx, unsigned char* out, int* outl, const unsigned char* in, int inl),
                  (ctx, out, outl, in, inl), 0)
TB_CRYPTO_FORWARD(int, EVP_CipherFinal_ex, (EVP_CIPHER_CTX * ctx, unsigned char* outm, int* outl), (ctx, outm, outl), 0)

TB_CRYPTO_FORWARD(EVP_MD*, EVP_MD_fetch, (OSSL_LIB_CTX * ctx, const char* algorithm, const char* properties),
                  (ctx, algorithm, properties), nullptr)
TB_CRYPTO_FORWARD_VOID(EVP_MD_free, (EVP_MD * md), (md))
TB_CRYPTO_FORWARD(int, EVP_Digest,
                  (const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type,
                   ENGINE* impl),
                  (data, count, md, size, type, impl), 0)

TB_CRYPTO_FORWARD(int, RAND_bytes, (unsigned char* buf, int num), (buf, num), 0)
