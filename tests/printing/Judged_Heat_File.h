#pragma once
// A judged heat file as the program leaves it, for the prints of a heat: written by the
// program's own writer, twelve frames 20 ms apart, each a plain colour of its own (so a
// picture on the page tells which frame it is), judged box by box, with a goal line.

#include "recording/CVideobuff_RGB.h"
#include "recording/cls_VideoFile_handler.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

namespace judged_file {

inline constexpr int frames = 12;
inline constexpr int width = 160, height = 120;
inline constexpr std::int32_t first_tick = 500000;
// The first frame is 12 s after the start; the goal compensation 200 ms.
inline constexpr std::int32_t start_tick = first_tick - 12000;
inline const QString goal_line = QStringLiteral("80,10,80,110");

// The plain colour of frame k (1-based).
inline QColor Frame_Colour(int k) {
  static const std::array<QColor, frames> colours = {QColor(200, 30, 30),   QColor(30, 160, 30),  QColor(30, 30, 200),
                                                     QColor(200, 200, 40),  QColor(40, 200, 200), QColor(200, 40, 200),
                                                     QColor(120, 60, 20),   QColor(20, 120, 60),  QColor(60, 20, 120),
                                                     QColor(150, 150, 150), QColor(90, 90, 30),   QColor(30, 90, 90)};
  return colours[static_cast<std::size_t>((k - 1) % frames)];
}

// The heat time the review gives frame k: 12 s + 20 ms a frame + 2 ms less the compensation.
inline std::int32_t Heat_Time_Of(int k) { return 12000 + 20 * (k - 1) + 2 - 200; }

struct Box {
  const char *name = "";
  std::int32_t time = 0; // goal time or code; 0 none
  std::int16_t frame = 0;
  std::int32_t click = 0;
  bool dead_heat = false;
};

// Boxes 1 to 6: four dogs placed (a dead heat for second), one disqualified, one without a time.
inline std::array<Box, 6> Judged_Boxes() {
  return {Box{"Ballymac Eske", Heat_Time_Of(5), 5, 5000100},
          Box{"Droopys Sydney", Heat_Time_Of(3), 3, 5000200},
          Box{"Kilmore Kid", Heat_Time_Of(5), 5, 5000300, true},
          Box{"Swift Rebel", 888887, 9, 5000400},
          Box{"Idle Jack", 0, 0, 0},
          Box{"Blue Comet", Heat_Time_Of(8), 8, 5000500}};
}

inline Frame_Buffer_List Plain_Frames() {
  Frame_Buffer_List list;
  const std::int32_t row_bytes = (3 * width + 3) & ~3;
  for (int k = 1; k <= frames; ++k) {
    auto frame = std::make_unique<CVideobuff_RGB>();
    frame->Set_RGB_Length(row_bytes * height);
    const QColor c = Frame_Colour(k);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::uint8_t *pixel = frame->Video_Adress() + static_cast<std::ptrdiff_t>(y) * row_bytes + 3 * x;
        pixel[0] = static_cast<std::uint8_t>(c.blue());
        pixel[1] = static_cast<std::uint8_t>(c.green());
        pixel[2] = static_cast<std::uint8_t>(c.red());
      }
    frame->PutTimestamp(first_tick + 20 * (k - 1), 36000000 + 20 * (k - 1), 20);
    list.push_back(std::move(frame));
  }
  return list;
}

// Writes the heat to path, closed.
inline void Write(const QString &path, const std::array<Box, 6> &boxes = Judged_Boxes()) {
  cls_VideoFile_handler h;
  h.Set_File_name(path);
  h.Set_Cropped_X(width);
  h.Set_Cropped_Y(height);
  h.Initiate_QK3_File();
  const Frame_Buffer_List list = Plain_Frames();
  h.Calculate_Compressed_Size(list);
  h.Open_qk3_for_Append();
  h.Append_RGB_Frames(list, 1, frames);
  h.Close_File();
  h.Set_Hound_event(QStringLiteral("Summer Cup"));
  h.Set_Hound_Heat_ID(QStringLiteral("7"));
  h.Set_Hound_Heat_Name(QStringLiteral("480m Final"));
  h.Set_Hound_start_DateTime(QStringLiteral("18-05-2024 21:04:05"));
  h.Set_Hound_start_PC_mill(start_tick);
  h.Set_Hound_Goal_compensation(QStringLiteral("200"));
  h.Set_Hound_Goal_Finish(goal_line);
  for (int box = 1; box <= 8; ++box) {
    const Box b = box <= 6 ? boxes[static_cast<std::size_t>(box - 1)] : Box{};
    h.Set_Hound_Dog_name(box, QString::fromUtf8(b.name));
    h.Set_Hound_Heat_time(box, false, b.time);
    h.Set_Hound_Heat_time(box, true, 0);
    h.Set_Hound_Heat_Click_Time(box, b.click);
    h.Set_Hound_heat_frame(box, b.frame);
    h.Set_Hound_split_frame(box, 0);
    h.Set_Hound_dead_heat(box, b.dead_heat);
  }
  h.Write_XML_Header();
  h.Close_File();
}

} // namespace judged_file
