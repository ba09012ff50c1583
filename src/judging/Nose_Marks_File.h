#pragma once
// The nose marks of a heat, kept beside its heat file in "<heat>.qk3.marks" (the header's
// layout is fixed), so a heat opened again shows them. A small text of ours:
//
//   Lurcher nose marks 1
//   heat <start tick> <first frame's capture tick>
//   mark <slider position> <x> <y> <box, 0 pending> goal|split
//
// The heat line ties the marks to their recording: a heat file made anew under the same name
// is another recording. The file is replaced whole (written aside, then renamed); a heat
// without marks has no such file. A file that cannot be read is never taken in part.

#include "judging/Nose_Marks.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

// What the marks must fit: the recording and the review's images.
struct Marks_Heat {
  std::int32_t start_tick = 0;
  std::int32_t first_frame_tick = 0;
  std::int32_t images = 0; // the slider's last position
  QSize picture;           // the image as shown
};

QString Nose_Marks_Path(const QString &heat_file);

struct Marks_Read {
  std::vector<Nose_Mark> marks;
  // Empty when the marks were read or there are none; otherwise why they are not taken.
  QString problem;
};
Marks_Read Read_Nose_Marks(const QString &path, const Marks_Heat &heat);

// Writes the marks (removes the file when there are none). False with the reason in why.
bool Write_Nose_Marks(const QString &path, const Marks_Heat &heat, const std::vector<Nose_Mark> &marks, QString &why);
