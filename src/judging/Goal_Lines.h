#pragma once
// The program's two goal lines (line 1 the goal camera's, line 2 the split camera's), which
// of them is active, its displaced copy, and how they are drawn, stored in the settings and
// taken from a heat header. Plain data: the review, the live view and the prints draw the
// lines alike, over a picture in its own pixels.

#include "imaging/Wu_Line.h"
#include "judging/Goal_Line.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>

// Line 1 white, line 2 yellow, the displaced copy pink; the handles pure blue.
inline constexpr BGR_Colour goal_line_1_colour{255, 255, 255};
inline constexpr BGR_Colour goal_line_2_colour{0, 255, 255};
inline constexpr BGR_Colour displaced_line_colour{255, 100, 255};
inline constexpr QRgb goal_handle_colour = 0xFF0000FF;
// The pen the goal lines are drawn with.
inline constexpr std::int16_t goal_line_width = 2;

// The colour of a line drawn for the active line index: the displaced copy's colour only
// while "Displace goalline" is checked.
BGR_Colour Goal_Line_Colour(std::int16_t line_index, bool displaced, bool displace_checked);

// Draw_Goal_Line without the window: the antialiased line of width 2 between the two ends,
// each coordinate taken as a 16-bit number (a larger one raises 6). Ends that coincide draw
// nothing. The picture must have colours of its own (32-bit or 24-bit).
void Draw_Goal_Line(QImage &picture, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    BGR_Colour colour);

// The hollow 12 x 12 squares round the ends, outlined one pixel wide in the handle colour;
// what lies outside the picture is left out.
void Draw_Goalline_Selection_Boxes(QImage &picture, const Goal_Line &line);

class Goal_Lines {
public:
  // Goal_pt_1(index), Goal_pt_2(index) for index 1 or 2; others raise 9.
  Goal_Line &Line(int index);
  const Goal_Line &Line(int index) const;
  // The line being drawn and edited: 1 goal camera, 2 split camera, 0 none.
  std::int16_t Line_Index() const { return m_Line_Index; }
  void Set_Line_Index(std::int16_t index);
  bool Has_Active() const { return m_Line_Index == 1 || m_Line_Index == 2; }
  Goal_Line &Active() { return Line(m_Line_Index); }
  const Goal_Line &Active() const { return Line(m_Line_Index); }

  // The displaced copy: its horizontal shift, and whether "Displace goalline" is checked.
  std::int16_t m_Goal_Offset = 0;
  bool displace_checked = false;

  // Read_Goal_Lines: both lines from the settings. A value of 6 characters or fewer (the
  // default "N/A") or one that reads as no line leaves that line as it is.
  void Read_Goal_Lines();
  // Save_Goal_line: the active line into the settings ("Goal_line1" or "Goal_line2").
  void Save_Goal_line() const;
  // The lines a heat header carries (Hound_Goal_Finish, Hound_Goal_Split). A text that reads
  // as no line leaves that line as it is.
  void Take_From_Header(const QString &finish, const QString &split);
  // Reset_Goal_Line: line `position` back to the middle of the picture; 0 does nothing.
  void Reset_Goal_Line(std::int16_t position, QSize picture);

  // Slider_play_Scroll's lines: the active line, then its copy shifted by m_Goal_Offset.
  void Draw_Active(QImage &picture) const;
  void Draw_Selection_Boxes(QImage &picture) const;

private:
  std::array<Goal_Line, 2> lines_{};
  std::int16_t m_Line_Index = 1;
};
