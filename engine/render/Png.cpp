#include "engine/render/Png.h"

#include "engine/render/Zlib.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace engine {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger images are refused rather than allocated.
constexpr uint32_t kMaxSide = 16384;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

uint32_t GetU32(std::span<const uint8_t> b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | uint32_t(b[at + 3]);
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, std::span<const uint8_t> data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, Png::Crc32(std::span(out).subspan(start)));
}

uint8_t Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Reverses the per-row filters in place; `raw` holds a filter byte before each row.
bool Unfilter(std::vector<uint8_t>& raw, size_t rowBytes, uint32_t rows, int bpp, std::vector<uint8_t>& out) {
    out.assign(rowBytes * rows, 0);
    for (uint32_t y = 0; y < rows; ++y) {
        const uint8_t* src = &raw[y * (rowBytes + 1)];
        uint8_t filter = src[0];
        ++src;
        uint8_t* row = &out[y * rowBytes];
        const uint8_t* prev = y > 0 ? &out[(y - 1) * rowBytes] : nullptr;
        for (size_t i = 0; i < rowBytes; ++i) {
            int a = i >= size_t(bpp) ? row[i - bpp] : 0;
            int b = prev ? prev[i] : 0;
            int c = prev && i >= size_t(bpp) ? prev[i - bpp] : 0;
            int x = src[i];
            switch (filter) {
                case 0:
                    break;
                case 1:
                    x += a;
                    break;
                case 2:
                    x += b;
                    break;
                case 3:
                    x += (a + b) / 2;
                    break;
                case 4:
                    x += Paeth(a, b, c);
                    break;
                default:
                    return false;
            }
            row[i] = static_cast<uint8_t>(x);
        }
    }
    return true;
}

}  // namespace

uint32_t Png::Crc32(std::span<const uint8_t> data) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (uint8_t b : data)
        c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::vector<uint8_t> Png::Encode(const PixelBuffer& pixels, bool withAlpha) {
    const int w = pixels.Width(), h = pixels.Height();
    const int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(h) * (1 + static_cast<size_t>(w) * channels));
    const auto& bytes = pixels.Bytes();
    // PNG rows run top to bottom; ours bottom to top.
    for (int y = h - 1; y >= 0; --y) {
        raw.push_back(0);
        const uint8_t* p = &bytes[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x, p += 4)
            raw.insert(raw.end(), p, p + channels);
    }

    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(w));
    PutU32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, static_cast<uint8_t>(withAlpha ? 6 : 2), 0, 0, 0});
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", zlib::CompressStored(raw));
    PutChunk(out, "IEND", {});
    return out;
}

std::optional<PixelBuffer> Png::Decode(std::span<const uint8_t> bytes) {
    if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return std::nullopt;
    uint32_t width = 0, height = 0;
    uint8_t colorType = 0;
    bool haveHeader = false, ended = false;
    std::vector<uint8_t> idat;
    std::vector<Color32> palette;
    size_t pos = kSignature.size();
    while (!ended) {
        if (pos + 12 > bytes.size()) return std::nullopt;
        uint32_t len = GetU32(bytes, pos);
        if (len > bytes.size() - pos - 12) return std::nullopt;
        auto typeAndData = bytes.subspan(pos + 4, 4 + len);
        if (Crc32(typeAndData) != GetU32(bytes, pos + 8 + len)) return std::nullopt;
        std::string_view type(reinterpret_cast<const char*>(typeAndData.data()), 4);
        auto data = typeAndData.subspan(4);
        pos += 12 + len;
        if (type == "IHDR") {
            if (len != 13 || haveHeader) return std::nullopt;
            width = GetU32(data, 0);
            height = GetU32(data, 4);
            colorType = data[9];
            bool supported = data[8] == 8 && data[10] == 0 && data[11] == 0 && data[12] == 0 &&
                             (colorType == 0 || colorType == 2 || colorType == 3 || colorType == 4 || colorType == 6);
            if (!supported || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
            haveHeader = true;
        } else if (!haveHeader) {
            return std::nullopt;
        } else if (type == "PLTE") {
            if (len % 3 != 0 || len / 3 > 256) return std::nullopt;
            for (uint32_t i = 0; i < len; i += 3)
                palette.push_back({data[i], data[i + 1], data[i + 2], 255});
        } else if (type == "tRNS") {
            if (colorType == 3)
                for (uint32_t i = 0; i < len && i < palette.size(); ++i)
                    palette[i].a = data[i];
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data.begin(), data.end());
        } else if (type == "IEND") {
            ended = true;
        } else if (!(type[0] & 0x20)) {
            return std::nullopt;  // an unknown critical chunk
        }
    }
    if (colorType == 3 && palette.empty()) return std::nullopt;

    const int channels = colorType == 0 ? 1 : colorType == 2 ? 3 : colorType == 3 ? 1 : colorType == 4 ? 2 : 4;
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    const size_t expected = (rowBytes + 1) * height;
    auto raw = zlib::Decompress(idat, expected);
    if (!raw || raw->size() != expected) return std::nullopt;
    std::vector<uint8_t> rows;
    if (!Unfilter(*raw, rowBytes, height, channels, rows)) return std::nullopt;

    PixelBuffer out(static_cast<int>(width), static_cast<int>(height));
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* p = &rows[y * rowBytes];
        int outY = static_cast<int>(height - 1 - y);
        for (uint32_t x = 0; x < width; ++x, p += channels) {
            Color32 c;
            switch (colorType) {
                case 0:
                    c = {p[0], p[0], p[0], 255};
                    break;
                case 2:
                    c = {p[0], p[1], p[2], 255};
                    break;
                case 3:
                    if (p[0] >= palette.size()) return std::nullopt;
                    c = palette[p[0]];
                    break;
                case 4:
                    c = {p[0], p[0], p[0], p[1]};
                    break;
                default:
                    c = {p[0], p[1], p[2], p[3]};
                    break;
            }
            out.Set(static_cast<int>(x), outY, c);
        }
    }
    return out;
}

bool Png::WriteFile(const std::filesystem::path& file, const PixelBuffer& pixels, bool withAlpha) {
    std::vector<uint8_t> bytes = Encode(pixels, withAlpha);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace engine
