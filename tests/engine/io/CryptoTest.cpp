/*
 * Checks the Crypto helpers against published AES-256-CBC, DES-CBC, SHA-1 and MD5 values, then
 * against themselves by encrypting and decrypting again. The shared constants are decoded from hex
 * during static initialisation, so a decoding error there would end the program before any test
 * runs. Failures are expected as CryptoError, whether the key, the IV, the length or the padding
 * is wrong.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Crypto.h"

namespace engine::io {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Hex(std::string_view hex) {
    return Crypto::FromHex(hex);
}

// Takes the first n bytes; n must not exceed b.size(), since the iterator range is not checked.
Bytes Prefix(const Bytes& b, size_t n) {
    return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
}

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt).
const Bytes kAesKey = Hex("603e01f07fb708a8cd9928c3910cfcdb4f14896a908d0f7920f142acd9071d5f");
const Bytes kAesIv = Hex("000102030405060708090a0b0c0d0e0f");
const Bytes kAesPlain = Hex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17"
    "ad2b417be66c3710");
const Bytes kAesCipher = Hex(
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fc"
    "da6c19078c6a9d1b");

// FIPS 81, the CBC example: "Now is the time for all ".
const Bytes kDesKey = Hex("0123456789abcdef");
const Bytes kDesIv = Hex("1234567890abcdef");
const Bytes kDesPlain = Hex("4e6f77206973207468652074696d6520666f7220616c6c20");
const Bytes kDesCipher = Hex("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");

TEST(CryptoTest, AesMatchesThePublishedVectorsAndAddsAFullPaddingBlock) {
    const Bytes cipher = Crypto::AesCbcEncrypt(kAesPlain, kAesKey, kAesIv);
    // The plain text is 64 bytes, already a multiple of 16, so the padding takes a whole block of
    // its own and the result is 80 bytes.
    ASSERT_EQ(cipher.size(), kAesPlain.size() + 16);
    // The published vector carries no padding, so only the first 64 bytes can be compared with it.
    EXPECT_EQ(Prefix(cipher, kAesCipher.size()), kAesCipher);
    EXPECT_EQ(Crypto::AesCbcDecrypt(cipher, kAesKey, kAesIv), kAesPlain);
}

TEST(CryptoTest, DesMatchesThePublishedVectorAndAddsAFullPaddingBlock) {
    const Bytes cipher = Crypto::DesCbcEncrypt(kDesPlain, kDesKey, kDesIv);
    // 24 bytes fill three DES blocks exactly; the padding adds a fourth, giving 32.
    ASSERT_EQ(cipher.size(), kDesPlain.size() + 8);
    EXPECT_EQ(Prefix(cipher, kDesCipher.size()), kDesCipher);
    EXPECT_EQ(Crypto::DesCbcDecrypt(cipher, kDesKey, kDesIv), kDesPlain);
}

TEST(CryptoTest, PaddingRoundTripsAtEveryLengthAroundTheBlocks) {
    // 0 to 33 passes both sides of 16 and 32 for AES, and of 8, 16, 24 and 32 for DES.
    for (size_t n = 0; n <= 33; ++n) {
        Bytes plain(n);
        for (size_t i = 0; i < n; ++i)
            plain[i] = static_cast<uint8_t>(i * 7 + 1);
        const Bytes aes = Crypto::AesCbcEncrypt(plain, kAesKey, kAesIv);
        // Padding is at least one byte: n = 15 gives 16, n = 16 gives 32, and empty input still
        // gives one block of 16.
        EXPECT_EQ(aes.size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(Crypto::AesCbcDecrypt(aes, kAesKey, kAesIv), plain) << n;
        const Bytes des = Crypto::DesCbcEncrypt(plain, kDesKey, kDesIv);
        EXPECT_EQ(des.size(), (n / 8 + 1) * 8) << n;
        EXPECT_EQ(Crypto::DesCbcDecrypt(des, kDesKey, kDesIv), plain) << n;
    }
}

TEST(CryptoTest, WrongKeysBadPaddingAndWrongSizesThrow) {
    const Bytes aes = Crypto::AesCbcEncrypt(kAesPlain, kAesKey, kAesIv);
    Bytes otherKey = kAesKey;
    otherKey[0] ^= 1;
    // CBC has no integrity check, so a wrong key shows only through bad padding. These inputs are
    // fixed, so the outcome is the same on each run.
    EXPECT_THROW(Crypto::AesCbcDecrypt(aes, otherKey, kAesIv), CryptoError);
    Bytes damaged = aes;
    damaged.back() ^= 0x5A;
    EXPECT_THROW(Crypto::AesCbcDecrypt(damaged, kAesKey, kAesIv), CryptoError);
    // 40 bytes are two and a half AES blocks.
    EXPECT_THROW(Crypto::AesCbcDecrypt(Prefix(aes, 40), kAesKey, kAesIv), CryptoError);
    // Even an empty plain text encrypts to one block, so empty cipher text cannot be valid.
    EXPECT_THROW(Crypto::AesCbcDecrypt({}, kAesKey, kAesIv), CryptoError);
    EXPECT_THROW(Crypto::AesCbcEncrypt(kAesPlain, Prefix(kAesKey, 31), kAesIv), CryptoError);
    // The DES IV has 8 bytes where AES needs 16.
    EXPECT_THROW(Crypto::AesCbcEncrypt(kAesPlain, kAesKey, kDesIv), CryptoError);

    const Bytes des = Crypto::DesCbcEncrypt(kDesPlain, kDesKey, kDesIv);
    EXPECT_THROW(Crypto::DesCbcDecrypt(des, Hex("fedcba9876543210"), kDesIv), CryptoError);
    EXPECT_THROW(Crypto::DesCbcDecrypt(Prefix(des, 12), kDesKey, kDesIv), CryptoError);
    EXPECT_THROW(Crypto::DesCbcEncrypt(kDesPlain, kAesKey, kDesIv), CryptoError);
}

TEST(CryptoTest, DigestsMatchTheirPublishedValues) {
    EXPECT_EQ(Crypto::ToHex(Crypto::Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Crypto::ToHex(Crypto::Sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Crypto::ToHex(Crypto::Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Crypto::ToHex(Crypto::Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    const Bytes abc{'a', 'b', 'c'};
    EXPECT_EQ(Crypto::Sha1(abc), Crypto::Sha1("abc"));
}

TEST(CryptoTest, RandomBytesHaveTheSizeAskedForAndDiffer) {
    EXPECT_TRUE(Crypto::RandomBytes(0).empty());
    const Bytes a = Crypto::RandomBytes(32);
    const Bytes b = Crypto::RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 32 random bytes are too unlikely to make this test flaky.
    EXPECT_NE(a, b);
}

TEST(CryptoTest, HexRoundTripsAndRefusesWhatIsNotHex) {
    EXPECT_EQ(Crypto::ToHex(Bytes{0x00, 0x0f, 0xa0, 0xff}), "000fa0ff");
    EXPECT_EQ(Crypto::FromHex("000FA0ff"), (Bytes{0x00, 0x0f, 0xa0, 0xff}));
    EXPECT_TRUE(Crypto::FromHex("").empty());
    // Covers odd lengths, a bad digit in either half of a pair, a space and a bare prefix.
    for (const char* bad : {"0", "abc", "0g", "g0", " 0", "0x"})
        EXPECT_THROW(Crypto::FromHex(bad), CryptoError) << bad;
}

}  // namespace
}  // namespace engine::io
