#include "capture/Lamp_Image.h"

#include "imaging/cDIBSection.h"
#include "support/Clock.h"

namespace {
// Every second pixel of a block row is enough for a lamp that fills whole blocks, and halves
// the window thread's work per frame.
constexpr std::int32_t column_step = 2;

// Means of the blocks of the image whose picture lines (from the top) are first_line,
// first_line + line_step, ...
std::vector<std::uint8_t> Block_Means(const cDIBSection &picture, std::int32_t first_line, std::int32_t line_step) {
  const std::int32_t width = picture.Width();
  const std::int32_t across = Lamp_Blocks_Across(width);
  // Both fields have as many blocks: the first may have a line more.
  const std::int32_t down = Lamp_Blocks_Down(picture.Height(), line_step == 2);
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(across) * static_cast<std::size_t>(down), 0);
  const std::uint8_t *bits = picture.DIBSectionBitsPtr();
  const std::int64_t stride = picture.BytesPerScanLine();
  for (std::int32_t line = 0; line < down * lamp_block_pixels; ++line) {
    const std::int32_t y = first_line + line * line_step; // from the top
    const std::uint8_t *row = bits + static_cast<std::int64_t>(picture.Height() - 1 - y) * stride;
    std::uint32_t *block_row = sums.data() + static_cast<std::size_t>(line / lamp_block_pixels) * across;
    for (std::int32_t x = 0; x < across * lamp_block_pixels; x += column_step) {
      const std::uint8_t *p = row + static_cast<std::int64_t>(x) * 3;
      // Blue + 2 green + red: near enough to the eye's lightness, in whole numbers.
      block_row[x / lamp_block_pixels] += p[0] + 2u * p[1] + p[2];
    }
  }
  constexpr std::uint32_t samples = lamp_block_pixels * (lamp_block_pixels / column_step) * 4;
  std::vector<std::uint8_t> means(sums.size());
  for (std::size_t i = 0; i < sums.size(); ++i)
    means[i] = static_cast<std::uint8_t>((sums[i] + samples / 2) / samples);
  return means;
}
} // namespace

std::int32_t Lamp_Blocks_Across(std::int32_t width) { return width / lamp_block_pixels; }

std::int32_t Lamp_Blocks_Down(std::int32_t height, bool interlaced) {
  return (interlaced ? height / 2 : height) / lamp_block_pixels;
}

std::vector<Lamp_Image> Lamp_Images_Of(const cDIBSection &picture, std::int32_t capture_tick, bool interlaced) {
  std::vector<Lamp_Image> images;
  const std::int32_t across = Lamp_Blocks_Across(picture.Width());
  if (!picture.Created() || Lamp_Blocks_Across(picture.Width()) < 1 ||
      Lamp_Blocks_Down(picture.Height(), interlaced) < 1)
    return images;
  if (!interlaced) {
    images.push_back({capture_tick, Block_Means(picture, 0, 1), across, false});
    return images;
  }
  images.push_back({capture_tick, Block_Means(picture, 0, 2), across, true});
  images.push_back({static_cast<std::int32_t>(static_cast<std::uint32_t>(capture_tick) + field_gap_ms),
                    Block_Means(picture, 1, 2), across, true});
  return images;
}
