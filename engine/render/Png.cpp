/*
 * Converts pixel buffers to PNG bytes and back in memory with libpng's simplified API; WriteFile
 * puts the encoded bytes on disk. Both directions pass a negative row stride, so the flip between
 * bottom-up rows and PNG's top-down order needs no extra copy. Failures are reported through the
 * return value: an empty vector, nullopt or false.
 */
#include "engine/render/Png.h"

#include <png.h>

#include <cstring>
#include <fstream>

namespace engine {

namespace {
// Larger images are refused rather than allocated.
constexpr png_uint_32 kMaxSide = 16384;

// Our rows run bottom-up; a negative stride tells libpng to walk the buffer from its last row.
png_int_32 BottomUpStride(int width, int channels) {
    return -static_cast<png_int_32>(width * channels);
}
}  // namespace

std::vector<uint8_t> Png::Encode(const PixelBuffer& pixels, bool withAlpha) {
    png_image image;
    // The simplified API expects a zeroed structure with its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.Width());
    image.height = static_cast<png_uint_32>(pixels.Height());
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    if (pixels.Empty()) return {};

    const int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> rows;
    const uint8_t* source = pixels.Bytes().data();
    // Packs the pixels to three bytes by skipping each alpha: pixel 2 moves from bytes 8..10 to
    // bytes 6..8.
    if (!withAlpha) {
        rows.resize(static_cast<size_t>(pixels.Width()) * pixels.Height() * 3);
        for (size_t i = 0, o = 0; o < rows.size(); i += 4, o += 3) {
            rows[o] = pixels.Bytes()[i];
            rows[o + 1] = pixels.Bytes()[i + 1];
            rows[o + 2] = pixels.Bytes()[i + 2];
        }
        source = rows.data();
    }
    png_int_32 stride = BottomUpStride(pixels.Width(), channels);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only computes the size needed; the second call writes the data and
    // sets size to the bytes actually used, to which the vector is then cut.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source, stride, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, source, stride, nullptr)) return {};
    out.resize(size);
    return out;
}

std::optional<PixelBuffer> Png::Decode(std::span<const uint8_t> bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    // The header has been read but no pixels yet, so the size is checked before the buffer is
    // allocated. Leaving here must free the state that the begin call set up.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Set between begin and finish, this asks libpng to convert whatever the file holds to four
    // 8-bit channels, matching the buffer's layout.
    image.format = PNG_FORMAT_RGBA;
    PixelBuffer out(static_cast<int>(image.width), static_cast<int>(image.height));
    png_int_32 stride = BottomUpStride(out.Width(), 4);
    // finish_read frees the image's state on success and on failure.
    if (!png_image_finish_read(&image, nullptr, out.Bytes().data(), stride, nullptr)) return std::nullopt;
    return out;
}

bool Png::WriteFile(const std::filesystem::path& file, const PixelBuffer& pixels, bool withAlpha) {
    std::vector<uint8_t> bytes = Encode(pixels, withAlpha);
    // Returning before the file is opened leaves an existing file untouched when there is nothing
    // to write.
    if (bytes.empty()) return false;
    std::error_code ec;
    // The error code only keeps this from throwing; if the directory is missing, opening the file
    // fails below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings errors from still-buffered bytes, such as a full disk, into
    // the result.
    return static_cast<bool>(out.flush());
}

}  // namespace engine
