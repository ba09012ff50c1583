#pragma once
// What the camera delay measurement keeps of a live picture: for every image (a frame, or
// each field of an interlaced frame) its own tick and the mean lightness of each block of
// 8 x 8 of its pixels. A lamp anywhere in the picture covers a few whole blocks, so its
// switching shows as a step in those blocks and nowhere else; a picture's worth of blocks
// is a few kilobytes, so seconds of them fit in memory.

#include "capture/Field_Gap.h"

#include <cstdint>
#include <vector>

class cDIBSection;

struct Lamp_Image {
  // The tick of the moment the image shows: the frame's capture tick, or for the second
  // field of an interlaced frame that tick + 20 ms, as the review times it.
  std::int32_t tick = 0;
  // Mean lightness (0..255) of each block, row by row from the picture's top.
  std::vector<std::uint8_t> blocks;
  std::int32_t across = 0; // blocks in a row
  bool field = false;      // a field: a block row spans 16 lines of the picture
};

inline constexpr std::int32_t lamp_block_pixels = 8;

// The images of one picture as cDIBSection holds it (24-bit, rows bottom-up): the whole
// frame, or its two fields, the field of the top line first (the one taken first). Empty
// when the picture is too small for one block.
std::vector<Lamp_Image> Lamp_Images_Of(const cDIBSection &picture, std::int32_t capture_tick, bool interlaced);

// Blocks across and down in an image of the picture.
std::int32_t Lamp_Blocks_Across(std::int32_t width);
std::int32_t Lamp_Blocks_Down(std::int32_t height, bool interlaced);
