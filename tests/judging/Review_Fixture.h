#pragma once
// Heat files for the review's tests, made from the layout: 16 x 8 frames whose colour changes
// from one to the next (so any two pictures differ), stamped a fixed period apart, with a
// goal compensation, a goal line, the heat's names and its eight boxes in the header.

#include "recording/QK3_Fixture.h"

#include "common/Temp_AppData.h"

#include <algorithm>
#include <ostream>

namespace review_fixture {
constexpr std::int32_t start_tick = 1000000;

struct Recording {
  bool interlaced = false;
  std::int32_t period_ms = 20;
  int frames = 10;
  std::int32_t first_ms = 12345; // the first frame's stamp after the start
  const char *compensation = "200";
  int width = 16, height = 8;
  const char *goal_finish = "8,1,8,6";
};

inline void PrintTo(const Recording &r, std::ostream *out) {
  *out << (r.interlaced ? "interlaced " : "progressive ") << r.frames << " frames " << r.period_ms << " ms apart from "
       << r.first_ms << " ms";
}

inline QString Make_Heat(const Temp_AppData &dir, const QString &name, const Recording &r) {
  fixture::Heat h;
  h.width = r.width;
  h.height = r.height;
  h.interlaced = r.interlaced;
  h.start_pc_mill = start_tick;
  for (int k = 0; k < r.frames; ++k) {
    fixture::Frame f;
    f.mill = start_tick + r.first_ms + k * r.period_ms;
    f.jpeg = fixture::Flat_Jpeg(h.width, h.height, static_cast<std::uint8_t>(20 + (k * 37) % 200),
                                static_cast<std::uint8_t>((k * 53) % 250), static_cast<std::uint8_t>(k * 7 % 250));
    h.slot = std::max(h.slot, static_cast<std::int32_t>(f.jpeg.size()));
    h.frames.push_back(f);
  }
  QByteArray lurcher = QByteArray("<hound_heat_ID>1</hound_heat_ID>\r\n<hound_heat_name>Heat</hound_heat_name>\r\n"
                                  "<hound_heat_length></hound_heat_length>\r\n"
                                  "<hound_start_datetime>13-12-2026 14:05:09</hound_start_datetime>\r\n"
                                  "<hound_goal_time_offset>") +
                       r.compensation + "</hound_goal_time_offset>\r\n<hound_goal_finish>" + r.goal_finish +
                       "</hound_goal_finish>\r\n";
  // The eight boxes as the writer makes them, so that times can be given and cleared.
  for (int box = 1; box <= 8; ++box)
    lurcher += "<box id=\"" + QByteArray::number(box) +
               "\">\r\n<dog_name>dog name</dog_name>\r\n<dog_heat_time>000000</dog_heat_time>\r\n"
               "<dog_heat_click_time>000000</dog_heat_click_time>\r\n<dog_heat_frame>000000</dog_heat_frame>\r\n"
               "<dog_split_time>000000</dog_split_time>\r\n<dog_split_frame>000000</dog_split_frame>\r\n"
               "<dog_dead_heat>f</dog_dead_heat>\r\n</box>\r\n";
  QByteArray xml = fixture::Header_Text(h);
  xml.replace("</lurcher>", lurcher + "</lurcher>");
  const QString path = dir.File(name);
  fixture::Write(path, fixture::File_Of(h, xml));
  return path;
}

} // namespace review_fixture
