#pragma once
// "Display HD frame data": what the heat file holds of the image shown (its frame and field,
// the capture tick, the gap to the frame before, the local time, the JPEG's size and
// quality), written over the top-left corner of the review picture, for support.

#include <QImage>
#include <QStringList>
#include <cstdint>

class cls_VideoFile_handler;

struct HD_Frame_Data {
  std::int16_t frame = 0;
  std::int16_t field = 0; // 1 or 2; any other: the whole frame
  std::int32_t capture_tick = 0;
  std::int16_t delta_ms = 0;
  std::int32_t local_ms = 0; // since midnight
  std::int32_t jpeg_size = 0;
  std::int16_t quality = 0;
};

// The record the heat file object drew last.
HD_Frame_Data HD_Frame_Data_Of(const cls_VideoFile_handler &heat);

// The overlay's lines, e.g. "Frame 12 field 2", "Capture tick 1012345", "Delta 40 ms",
// "Local time 21:04:05.123", "JPEG 4567 bytes, quality 80".
QStringList HD_Frame_Data_Lines(const HD_Frame_Data &data);

// White on a dark box at the top-left, sized to the picture so it reads when shown scaled.
void Draw_HD_Frame_Data(QImage &picture, const QStringList &lines);
