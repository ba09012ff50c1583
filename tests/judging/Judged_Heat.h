#pragma once
// Judged heat files for the results tests: a short heat written by the program's own writer
// (three small frames), then given names and results box by box as the judging leaves them.

#include "recording/Heat_Frames.h"
#include "recording/cls_VideoFile_handler.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct Judged_Box {
  const char *name = "";
  std::int32_t time = 0;  // goal time or code; 0 none
  std::int32_t split = 0; // 0 none
  std::int32_t click = 0;
  std::int16_t frame = 0;
  std::int16_t split_frame = 0;
  bool dead_heat = false;
};

struct Judged_Heat {
  const char *event = "Spring meeting";
  const char *heat_id = "7";
  const char *heat_name = "Puppy stakes";
  const char *started = "23-05-2018 12:18:54";
  std::array<Judged_Box, 8> boxes{};
};

// Heat 7 of the clipboard example: a dead heat, a dog without a name, a disqualified dog and
// two dogs in one image.
inline Judged_Heat Heat_7() {
  Judged_Heat heat;
  heat.boxes[0] = {"Swift Lad", 28450, 12340, 5000100, 712, 301, false};
  heat.boxes[1] = {"", 30000, 0, 5000350, 760, 0, false};
  heat.boxes[2] = {"Blue Comet", 28450, 0, 5000200, 712, 0, true};
  heat.boxes[3] = {"Misty Dawn", 29120, 12980, 5000300, 729, 318, false};
  heat.boxes[4] = {"Red Rocket", 888887, 0, 5000400, 745, 0, false};
  heat.boxes[5] = {"Lucky Star", 29130, 0, 5000310, 729, 0, false};
  return heat;
}

// How heat 7 is shown with a box delay of 20 ms, place by place.
struct Shown_Row {
  std::int16_t box;
  const char *rank, *name, *time, *split;
  bool circle;
};
inline std::vector<Shown_Row> Heat_7_Shown_With_Delay_20() {
  return {{1, "1", "Swift Lad", "28,47", "12,36", false},  {3, "1", "Blue Comet", "28,47", "00,00", true},
          {4, "3", "Misty Dawn", "29,14", "13,00", false}, {6, "4", "Lucky Star", "29,15", "00,00", false},
          {2, "5", "", "30,02", "00,00", false},           {5, "---", "Red Rocket", "DSQ", "---,---", false}};
}

// Writes the heat to path, closed, as a finished and judged heat file.
inline void Write_Judged_Heat(const QString &path, const Judged_Heat &heat) {
  cls_VideoFile_handler h;
  h.Set_File_name(path);
  h.Set_Cropped_X(32);
  h.Set_Cropped_Y(16);
  h.Initiate_QK3_File();
  const Frame_Buffer_List frames = heat_frames::Flat_Capture(32, 16, 3);
  h.Calculate_Compressed_Size(frames);
  h.Open_qk3_for_Append();
  h.Append_RGB_Frames(frames, 1, 3);
  h.Close_File();
  h.Set_Hound_event(QString::fromUtf8(heat.event));
  h.Set_Hound_Heat_ID(QString::fromUtf8(heat.heat_id));
  h.Set_Hound_Heat_Name(QString::fromUtf8(heat.heat_name));
  h.Set_Hound_start_DateTime(QString::fromUtf8(heat.started));
  for (int box = 1; box <= 8; ++box) {
    const Judged_Box &b = heat.boxes[static_cast<std::size_t>(box - 1)];
    h.Set_Hound_Dog_name(box, QString::fromUtf8(b.name));
    h.Set_Hound_Heat_time(box, false, b.time);
    h.Set_Hound_Heat_time(box, true, b.split);
    h.Set_Hound_Heat_Click_Time(box, b.click);
    h.Set_Hound_heat_frame(box, b.frame);
    h.Set_Hound_split_frame(box, b.split_frame);
    h.Set_Hound_dead_heat(box, b.dead_heat);
  }
  h.Write_XML_Header();
  h.Close_File();
}
