#include "imaging/Image_Routines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <tmmintrin.h>
#include <vector>

static_assert(std::endian::native == std::endian::little, "pixels are read four bytes at a time");

namespace {
constexpr int bytes_per_pixel = 3;

bool Usable(std::int32_t width, std::int32_t height) { return width > 0 && height > 0; }

// Start of the picture line y (0 = the top line as shown) in a bottom-up bitmap.
template <class Byte> Byte *Picture_Line(Byte *pixels, std::int64_t row_bytes, std::int32_t height, std::int32_t y) {
  return pixels + static_cast<std::int64_t>(height - 1 - y) * row_bytes;
}

void Mean_Line(const std::uint8_t *above, const std::uint8_t *below, std::uint8_t *out, std::int64_t bytes) {
  for (std::int64_t i = 0; i < bytes; ++i)
    out[i] = static_cast<std::uint8_t>((above[i] + below[i] + 1) >> 1);
}

// The nearest line of the field above (-1) or below (+1) line y, or -1 when there is none.
std::int32_t Field_Neighbour(std::int32_t y, std::int32_t step, std::int32_t height) {
  const std::int32_t n = y + step;
  return n >= 0 && n < height ? n : -1;
}

constexpr std::array<char, Blend_Version_Bytes> Version_Text() {
  std::array<char, Blend_Version_Bytes> text{};
  constexpr const char version[] = "Lurcher image routines 1.0";
  for (std::size_t i = 0; i + 1 < sizeof(version); ++i)
    text[i] = version[i];
  return text;
}
constexpr std::array<char, Blend_Version_Bytes> version_text = Version_Text();
} // namespace

std::int64_t DIB_Row_Bytes(std::int32_t width) {
  return width <= 0 ? 0 : (static_cast<std::int64_t>(width) * bytes_per_pixel + 3) / 4 * 4;
}

std::int64_t DIB_Image_Bytes(std::int32_t width, std::int32_t height) {
  return height <= 0 ? 0 : DIB_Row_Bytes(width) * height;
}

bool deinterlaceFrame2(const std::uint8_t *source, std::uint8_t *destination, std::int32_t width, std::int32_t height,
                       std::int32_t field) {
  if (!source || !destination || source == destination || !Usable(width, height) || (field != 1 && field != 2))
    return false;
  const std::int64_t row_bytes = DIB_Row_Bytes(width);
  // The first picture line of the field that is kept.
  const std::int32_t first_own = field == 2 ? 0 : 1;
  if (first_own >= height) { // a one-line picture has no second field: show its line
    std::memcpy(destination, source, static_cast<std::size_t>(row_bytes));
    return true;
  }
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t *out = Picture_Line(destination, row_bytes, height, y);
    if ((y - first_own) % 2 == 0) {
      std::memcpy(out, Picture_Line(source, row_bytes, height, y), static_cast<std::size_t>(row_bytes));
      continue;
    }
    const std::int32_t above = Field_Neighbour(y, -1, height);
    const std::int32_t below = Field_Neighbour(y, +1, height);
    const std::int32_t only = above < 0 ? below : above;
    if (above >= 0 && below >= 0)
      Mean_Line(Picture_Line(source, row_bytes, height, above), Picture_Line(source, row_bytes, height, below), out,
                row_bytes);
    else
      std::memcpy(out, Picture_Line(source, row_bytes, height, only), static_cast<std::size_t>(row_bytes));
  }
  return true;
}

namespace {
// One picture line to 32 bits, four bytes read at a time. Reading four bytes at a pixel takes
// the first byte of the next, which lies in the same line for every pixel but the line's last.
void Line_To_RGB32(const std::uint8_t *in, std::uint32_t *out, std::int32_t from, std::int32_t pixels,
                   std::int32_t line_width) {
  const std::int32_t wide_reads = std::min(pixels, line_width - 1);
  std::int32_t x = from;
  for (; x < wide_reads; ++x) {
    std::uint32_t bgrx = 0;
    std::memcpy(&bgrx, in + static_cast<std::int64_t>(x) * bytes_per_pixel, sizeof bgrx);
    out[x] = bgrx | 0xFF000000u; // little-endian: blue, green, red in the low bytes
  }
  for (; x < pixels; ++x) {
    const std::uint8_t *p = in + static_cast<std::int64_t>(x) * bytes_per_pixel;
    out[x] = 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
  }
}

// The same, four pixels a step: sixteen bytes read, twelve of them spread to four pixels. A
// frame reaches the screen at every review step, so this is on the operator's path.
__attribute__((target("ssse3"))) void Line_To_RGB32_SSSE3(const std::uint8_t *in, std::uint32_t *out,
                                                          std::int32_t pixels, std::int32_t line_width) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // Sixteen bytes from pixel x reach into pixel x + 5: stop where that leaves the line.
  const std::int32_t vector_end = std::min(pixels, line_width - 5) & ~3;
  std::int32_t x = 0;
  for (; x + 4 <= vector_end; x += 4) {
    const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + static_cast<std::int64_t>(x) * 3));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_or_si128(_mm_shuffle_epi8(bgr, spread), opaque));
  }
  Line_To_RGB32(in, out, x, pixels, line_width);
}

bool Has_SSSE3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

// One picture line into the 32-bit destination line, by the fastest way this processor has.
void Line_Into(const std::uint8_t *in, std::uint8_t *destination_line, std::int32_t pixels, std::int32_t width,
               bool ssse3) {
  auto *out = reinterpret_cast<std::uint32_t *>(destination_line);
  if (ssse3)
    Line_To_RGB32_SSSE3(in, out, pixels, width);
  else
    Line_To_RGB32(in, out, 0, pixels, width);
}
} // namespace

bool DIB_To_RGB32(const std::uint8_t *source, std::int32_t width, std::int32_t height, std::uint8_t *destination,
                  std::int64_t dest_stride, std::int32_t dest_width, std::int32_t dest_height) {
  if (!source || !destination || !Usable(width, height) || dest_width < 1 || dest_height < 1 ||
      dest_stride < 4LL * dest_width)
    return false;
  const std::int64_t row_bytes = DIB_Row_Bytes(width);
  const std::int32_t lines = std::min(height, dest_height);
  const std::int32_t pixels = std::min(width, dest_width);
  const bool ssse3 = Has_SSSE3();
  for (std::int32_t y = 0; y < lines; ++y) {
    const std::uint8_t *in = Picture_Line(source, row_bytes, height, y);
    Line_Into(in, destination + static_cast<std::int64_t>(y) * dest_stride, pixels, width, ssse3);
  }
  return true;
}

bool Field_To_RGB32(const std::uint8_t *source, std::int32_t width, std::int32_t height, std::int32_t field,
                    std::uint8_t *destination, std::int64_t dest_stride, std::int32_t dest_width,
                    std::int32_t dest_height) {
  if (!source || !destination || !Usable(width, height) || (field != 1 && field != 2) || dest_width < 1 ||
      dest_height < 1 || dest_stride < 4LL * dest_width)
    return false;
  const std::int64_t row_bytes = DIB_Row_Bytes(width);
  const std::int32_t first_own = std::min(field == 2 ? 0 : 1, height - 1);
  const std::int32_t lines = std::min(height, dest_height);
  const std::int32_t pixels = std::min(width, dest_width);
  const bool ssse3 = Has_SSSE3();
  // A rebuilt line is made here, where it stays in the cache, and goes on from there.
  std::vector<std::uint8_t> rebuilt(static_cast<std::size_t>(row_bytes) + 16);
  for (std::int32_t y = 0; y < lines; ++y) {
    const std::uint8_t *in = Picture_Line(source, row_bytes, height, y);
    if ((y - first_own) % 2 != 0) {
      const std::int32_t above = Field_Neighbour(y, -1, height);
      const std::int32_t below = Field_Neighbour(y, +1, height);
      if (above >= 0 && below >= 0) {
        Mean_Line(Picture_Line(source, row_bytes, height, above), Picture_Line(source, row_bytes, height, below),
                  rebuilt.data(), row_bytes);
        in = rebuilt.data();
      } else {
        in = Picture_Line(source, row_bytes, height, above < 0 ? below : above);
      }
    }
    Line_Into(in, destination + static_cast<std::int64_t>(y) * dest_stride, pixels, width, ssse3);
  }
  return true;
}

bool Rotate90(const std::uint8_t *source, std::uint8_t *destination, std::int32_t width, std::int32_t height,
              std::int32_t unused) {
  static_cast<void>(unused);
  if (!source || !destination || source == destination || !Usable(width, height))
    return false;
  const std::int64_t source_row = DIB_Row_Bytes(width);
  const std::int64_t target_row = DIB_Row_Bytes(height);
  const std::int32_t target_width = height;
  const std::int32_t target_height = width;
  // Clockwise: target line y' is the source column x = y', read from the bottom line up.
  for (std::int32_t ty = 0; ty < target_height; ++ty) {
    std::uint8_t *out = Picture_Line(destination, target_row, target_height, ty);
    const std::int64_t column = static_cast<std::int64_t>(ty) * bytes_per_pixel;
    for (std::int32_t tx = 0; tx < target_width; ++tx) {
      const std::uint8_t *in = Picture_Line(source, source_row, height, height - 1 - tx) + column;
      std::memcpy(out + static_cast<std::int64_t>(tx) * bytes_per_pixel, in, bytes_per_pixel);
    }
    std::fill(out + static_cast<std::int64_t>(target_width) * bytes_per_pixel, out + target_row, std::uint8_t{0});
  }
  return true;
}

bool ABlend(std::uint8_t *destination, const std::uint8_t *first, const std::uint8_t *second, std::int32_t width,
            std::int32_t height, std::int16_t weight) {
  if (!destination || !first || !second || !Usable(width, height))
    return false;
  const int w = std::clamp<int>(weight, 0, 256);
  const std::int64_t bytes = DIB_Image_Bytes(width, height);
  for (std::int64_t i = 0; i < bytes; ++i)
    destination[i] = static_cast<std::uint8_t>((first[i] * w + second[i] * (256 - w) + 128) >> 8);
  return true;
}

const char *BlendVersion() { return version_text.data(); }
