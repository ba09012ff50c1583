/*
 * Draws the active goal line, its displaced copy and its end handles into a QImage, and keeps two
 * goal lines that are read from and saved to the settings file or taken from a header. Lines are
 * numbered 1 and 2 and live in lines_[0] and lines_[1]; m_Line_Index names the active one.
 */
#include "judging/Goal_Lines.h"

#include "support/Checked.h"
#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"

namespace {
const QString section_write = QStringLiteral("Goal_lines");
const QString section_read = QStringLiteral("Goal_Lines");

void Put_Handle_Pixel(QImage &picture, std::int32_t x, std::int32_t y) {
  if (picture.valid(x, y))
    picture.setPixel(x, y, goal_handle_colour);
}
} // namespace

BGR_Colour Goal_Line_Colour(std::int16_t line_index, bool displaced, bool displace_checked) {
  if (displaced && displace_checked)
    return displaced_line_colour;
  return line_index == 2 ? goal_line_2_colour : goal_line_1_colour;
}

void Draw_Goal_Line(QImage &picture, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    BGR_Colour colour) {
  const Wu_Point p1{Checked_16(x1), Checked_16(y1)};
  const Wu_Point p2{Checked_16(x2), Checked_16(y2)};
  QImage_Wu_Surface surface(picture);
  Wu_Line(surface, p1, p2, colour, goal_line_width);
}

void Draw_Goalline_Selection_Boxes(QImage &picture, const Goal_Line &line) {
  for (const Goal_Point end : {line.pt_1, line.pt_2}) {
    const QRect r = Goal_Handle_Rect(end); // right and bottom edges excluded
    // The top and bottom rows take the full width and the sides skip their end pixels, so each
    // corner is set once; pixels off the picture are skipped.
    for (std::int32_t x = r.left(); x <= r.right(); ++x) {
      Put_Handle_Pixel(picture, x, r.top());
      Put_Handle_Pixel(picture, x, r.bottom());
    }
    for (std::int32_t y = r.top() + 1; y < r.bottom(); ++y) {
      Put_Handle_Pixel(picture, r.left(), y);
      Put_Handle_Pixel(picture, r.right(), y);
    }
  }
}

Goal_Line &Goal_Lines::Line(int index) {
  if (index != 1 && index != 2)
    Raise(Err_Subscript, Failure_Description(Err_Subscript));
  return lines_[static_cast<std::size_t>(index - 1)];
}

// The const form goes through the non-const one, so it raises on the same indexes.
const Goal_Line &Goal_Lines::Line(int index) const { return const_cast<Goal_Lines &>(*this).Line(index); }

void Goal_Lines::Set_Line_Index(std::int16_t index) {
  if (index < 0 || index > 2)
    Raise(Err_Subscript, Failure_Description(Err_Subscript));
  m_Line_Index = index;
}

void Goal_Lines::Read_Goal_Lines() {
  for (int index = 1; index <= 2; ++index) {
    const QString text =
        Read_INI(section_read, QStringLiteral("goal_Line%1").arg(index), Globals::Ini_File, QStringLiteral("N/A"));
    // The text read, with "N/A" as the default, goes to Goal_Line_Or together with the line held
    // now.
    Line(index) = Goal_Line_Or(text, Line(index));
  }
}

void Goal_Lines::Save_Goal_line() const {
  if (!Has_Active())
    return;
  Write_INI(section_write, QStringLiteral("Goal_line%1").arg(m_Line_Index), Goal_Line_Text(Active()),
            Globals::Ini_File);
}

void Goal_Lines::Take_From_Header(const QString &finish, const QString &split) {
  // A header text that does not parse leaves that line as it was.
  lines_[0] = Parse_Goal_Line(finish).value_or(lines_[0]);
  lines_[1] = Parse_Goal_Line(split).value_or(lines_[1]);
}

void Goal_Lines::Reset_Goal_Line(std::int16_t position, QSize picture) {
  // Position 0 does nothing; any other value but 1 and 2 raises in Line.
  if (position == 0)
    return;
  Line(position) = Default_Goal_Line(picture);
}

void Goal_Lines::Draw_Active(QImage &picture) const {
  if (!Has_Active())
    return;
  const Goal_Line &line = Active();
  Draw_Goal_Line(picture, line.pt_1.x, line.pt_1.y, line.pt_2.x, line.pt_2.y,
                 Goal_Line_Colour(m_Line_Index, false, displace_checked));
  // The copy is drawn second, so it lies over the line where they meet, and it takes the displaced
  // colour only when displace_checked is set.
  const Goal_Line copy = Displaced_Goal_Line(line, m_Goal_Offset);
  Draw_Goal_Line(picture, copy.pt_1.x, copy.pt_1.y, copy.pt_2.x, copy.pt_2.y,
                 Goal_Line_Colour(m_Line_Index, true, displace_checked));
}

void Goal_Lines::Draw_Selection_Boxes(QImage &picture) const {
  if (Has_Active())
    Draw_Goalline_Selection_Boxes(picture, Active());
}
