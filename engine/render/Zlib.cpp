/*
 * Writes and reads zlib streams: a two-byte header, deflate blocks, then an Adler-32 of the
 * uncompressed bytes. Decompress checks the header, hands the rest to an Inflater and compares the
 * checksum at the position where the last block ended. The Inflater loops over blocks; the
 * compressed kinds build or reuse two Huffman tables and share Codes, which appends literals and
 * copies from earlier output. Reads run through one bit buffer with a lasting failure flag, and
 * output stays within the caller's limit.
 */
#include "engine/render/Zlib.h"

#include <array>

namespace engine::zlib {

// Runs two sums: a is 1 plus all bytes, b adds up a after each byte. The single byte 97 gives a =
// b = 98, so 0x00620062; empty data gives 1.
uint32_t Adler32(std::span<const uint8_t> data) {
    constexpr uint32_t kMod = 65521;
    uint32_t a = 1, b = 0;
    size_t i = 0;
    while (i < data.size()) {
        // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
        size_t end = std::min(data.size(), i + 5552);
        for (; i < end; ++i) {
            a += data[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> CompressStored(std::span<const uint8_t> data) {
    std::vector<uint8_t> out;
    out.reserve(data.size() + data.size() / 65535 * 5 + 16);
    out.push_back(0x78);  // deflate, 32 KiB window
    out.push_back(0x01);  // no preset dictionary, fastest; (0x78 << 8 | 0x01) is a multiple of 31
    size_t pos = 0;
    // The body runs at least once, so empty data still gets a final block of length 0. 70000 bytes
    // become blocks of 65535 and 4465.
    do {
        size_t len = std::min<size_t>(65535, data.size() - pos);
        bool last = pos + len == data.size();
        // Bit 0 marks the last block and the two type bits are 0 for stored. The rest pads to the
        // byte boundary where the length must start, so whole bytes can be written throughout.
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(len & 0xff));
        out.push_back(static_cast<uint8_t>(len >> 8));
        // The length is followed by its complement, both low byte first; Stored checks the pair.
        out.push_back(static_cast<uint8_t>(~len & 0xff));
        out.push_back(static_cast<uint8_t>((~len >> 8) & 0xff));
        out.insert(out.end(), data.begin() + pos, data.begin() + pos + len);
        pos += len;
    } while (pos < data.size());
    uint32_t adler = Adler32(data);
    // The checksum goes high byte first, unlike the block lengths.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(adler >> shift));
    return out;
}

namespace {

constexpr int kMaxBits = 15;

// Canonical Huffman decoding table: symbol counts per code length and symbols in code order.
struct Huffman {
    std::array<uint16_t, kMaxBits + 1> count{};
    std::vector<uint16_t> symbol;
};

class Inflater {
public:
    Inflater(std::span<const uint8_t> in, size_t maxOutput) : in_(in), max_(maxOutput) {}

    // Appends to `out` until a block marked last has ended. On failure `out` may hold partial
    // data, which Decompress throws away. Type 3 is not a valid block.
    bool Run(std::vector<uint8_t>& out) {
        out_ = &out;
        bool last = false;
        while (!last) {
            int bit = Bits(1);
            int type = Bits(2);
            if (failed_) return false;
            last = bit == 1;
            bool ok = type == 0 ? Stored() : type == 1 ? Fixed() : type == 2 ? Dynamic() : false;
            if (!ok || failed_) return false;
        }
        return true;
    }
    // Counts a partly used byte as consumed, so after a successful Run it points at the checksum,
    // which starts on a byte boundary.
    size_t Consumed() const { return pos_; }

private:
    // Takes bits from the low end of each byte first. Fewer than 8 unused bits remain between
    // calls, so even the 13 extra distance bits fit the 32-bit buffer. Once input runs out failed_
    // stays set, so a caller may check it once after several reads; `need` of 0 gives 0.
    int Bits(int need) {
        uint32_t value = bitBuf_;
        while (bitCount_ < need) {
            if (pos_ >= in_.size()) {
                failed_ = true;
                return 0;
            }
            value |= static_cast<uint32_t>(in_[pos_++]) << bitCount_;
            bitCount_ += 8;
        }
        bitBuf_ = value >> need;
        bitCount_ -= need;
        return static_cast<int>(value & ((1u << need) - 1));
    }

    bool Emit(uint8_t b) {
        if (out_->size() >= max_) return false;
        out_->push_back(b);
        return true;
    }

    // Drops the rest of the current byte, as stored data starts on a byte boundary. No whole byte
    // is lost, since the buffer never keeps 8 bits.
    bool Stored() {
        bitBuf_ = 0;
        bitCount_ = 0;
        if (pos_ + 4 > in_.size()) return false;
        unsigned len = in_[pos_] | (in_[pos_ + 1] << 8);
        unsigned nlen = in_[pos_ + 2] | (in_[pos_ + 3] << 8);
        pos_ += 4;
        if (len != (~nlen & 0xffffu) || pos_ + len > in_.size() || out_->size() + len > max_) return false;
        out_->insert(out_->end(), in_.begin() + pos_, in_.begin() + pos_ + len);
        pos_ += len;
        return true;
    }

    // Reads a code one bit at a time, highest bit first. `first` is the first code of the current
    // length and `index` the place of its symbol. With the fixed table, 24 codes have 7 bits, so
    // at 8 bits `first` is 48 and `index` 24: code 48 yields symbol[24], literal 0. Bits matching
    // no code, as an incomplete or empty table permits, end in -1.
    int Decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            code |= Bits(1);
            if (failed_) return -1;
            int count = h.count[len];
            if (code - count < first) return h.symbol[index + (code - first)];
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
        }
        return -1;
    }

    // False for an over-subscribed set of lengths; an incomplete set is allowed (a single distance code is legal).
    static bool Build(Huffman& h, const uint16_t* lengths, int n) {
        h.count.fill(0);
        for (int i = 0; i < n; ++i)
            ++h.count[lengths[i]];
        if (h.count[0] == n) {
            h.symbol.clear();
            return true;
        }
        // `left` counts the codes still free at each length. Three codes of length 1 give 2 - 3 =
        // -1 and are refused; one code leaves 1 free and passes.
        int left = 1;
        for (int len = 1; len <= kMaxBits; ++len) {
            left <<= 1;
            left -= h.count[len];
            if (left < 0) return false;
        }
        std::array<uint16_t, kMaxBits + 1> offs{};
        for (int len = 1; len < kMaxBits; ++len)
            offs[len + 1] = offs[len] + h.count[len];
        // Sorting by length, then by symbol value, gives the order Decode indexes. offs holds the
        // next free slot per length.
        h.symbol.assign(n, 0);
        for (int i = 0; i < n; ++i)
            if (lengths[i] != 0) h.symbol[offs[lengths[i]]++] = static_cast<uint16_t>(i);
        return true;
    }

    // Expands one block's symbols until the end marker, 256. Symbol 266 becomes index 9, a length
    // of 13 plus one extra bit, so 13 or 14.
    bool Codes(const Huffman& lencode, const Huffman& distcode) {
        static constexpr uint16_t kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            int symbol = Decode(lencode);
            if (symbol < 0) return false;
            if (symbol < 256) {
                if (!Emit(static_cast<uint8_t>(symbol))) return false;
            } else if (symbol == 256) {
                return true;
            } else {
                symbol -= 257;
                if (symbol >= 29) return false;
                size_t len = kLenBase[symbol] + Bits(kLenExtra[symbol]);
                int dsym = Decode(distcode);
                if (dsym < 0 || dsym >= 30) return false;
                size_t dist = kDistBase[dsym] + Bits(kDistExtra[dsym]);
                // A copy may not reach back before the first output byte.
                if (failed_ || dist > out_->size()) return false;
                if (out_->size() + len > max_) return false;
                size_t from = out_->size() - dist;
                // Copies byte by byte because source and destination may overlap: distance 1 with
                // length 5 repeats the last byte five times. Indexing again each time also
                // survives the vector moving as it grows.
                for (size_t i = 0; i < len; ++i)
                    out_->push_back((*out_)[from + i]);
            }
        }
    }

    bool Fixed() {
        // Built on first use, then shared by every fixed block.
        static const auto tables = [] {
            std::pair<Huffman, Huffman> t;
            uint16_t lengths[288];
            for (int i = 0; i < 144; ++i)
                lengths[i] = 8;
            for (int i = 144; i < 256; ++i)
                lengths[i] = 9;
            for (int i = 256; i < 280; ++i)
                lengths[i] = 7;
            for (int i = 280; i < 288; ++i)
                lengths[i] = 8;
            Build(t.first, lengths, 288);
            for (int i = 0; i < 30; ++i)
                lengths[i] = 5;
            Build(t.second, lengths, 30);
            return t;
        }();
        return Codes(tables.first, tables.second);
    }

    bool Dynamic() {
        static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        int nlen = Bits(5) + 257;
        int ndist = Bits(5) + 1;
        int ncode = Bits(4) + 4;
        if (failed_ || nlen > 286 || ndist > 30) return false;
        // Holds at most 286 + 30 lengths. The 19 lengths of the first table sit here only until it
        // is built; the real lengths then overwrite them.
        uint16_t lengths[320] = {};
        for (int i = 0; i < ncode; ++i)
            lengths[kOrder[i]] = static_cast<uint16_t>(Bits(3));
        Huffman lencode, distcode;
        if (!Build(lencode, lengths, 19)) return false;
        int index = 0;
        // Literal and distance lengths form one sequence, so a repeat may run across the border
        // between them.
        while (index < nlen + ndist) {
            int symbol = Decode(lencode);
            if (symbol < 0) return false;
            if (symbol < 16) {
                lengths[index++] = static_cast<uint16_t>(symbol);
                continue;
            }
            uint16_t repeat = 0;
            int times;
            if (symbol == 16) {
                if (index == 0) return false;
                repeat = lengths[index - 1];
                times = 3 + Bits(2);
            } else if (symbol == 17) {
                times = 3 + Bits(3);
            } else {
                times = 11 + Bits(7);
            }
            if (failed_ || index + times > nlen + ndist) return false;
            while (times--)
                lengths[index++] = repeat;
        }
        if (lengths[256] == 0) return false;  // a block must be able to end
        if (!Build(lencode, lengths, nlen) || !Build(distcode, lengths + nlen, ndist)) return false;
        return Codes(lencode, distcode);
    }

    std::span<const uint8_t> in_;
    size_t max_;
    size_t pos_ = 0;
    uint32_t bitBuf_ = 0;
    int bitCount_ = 0;
    bool failed_ = false;
    std::vector<uint8_t>* out_ = nullptr;
};

}  // namespace

std::optional<std::vector<uint8_t>> Decompress(std::span<const uint8_t> stream, size_t maxOutput) {
    if (stream.size() < 6) return std::nullopt;
    uint8_t cmf = stream[0], flg = stream[1];
    // Requires method 8, a window of at most 32 KiB, a header divisible by 31 and no preset
    // dictionary.
    if ((cmf & 0x0f) != 8 || (cmf >> 4) > 7 || ((cmf << 8) | flg) % 31 != 0 || (flg & 0x20)) return std::nullopt;
    std::vector<uint8_t> out;
    Inflater inflater(stream.subspan(2), maxOutput);
    if (!inflater.Run(out)) return std::nullopt;
    size_t end = 2 + inflater.Consumed();
    // Bytes after the checksum are ignored.
    if (end + 4 > stream.size()) return std::nullopt;
    uint32_t expected = 0;
    for (int i = 0; i < 4; ++i)
        expected = (expected << 8) | stream[end + i];
    if (expected != Adler32(out)) return std::nullopt;
    return out;
}

}  // namespace engine::zlib
