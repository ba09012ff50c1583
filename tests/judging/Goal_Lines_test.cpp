// The two goal lines: stored in the settings, taken from a heat header, and drawn over a
// picture with the active line's colour, its displaced copy and the end handles.

#include "judging/Goal_Lines.h"

#include "common/Temp_AppData.h"
#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"

#include "Judging_Test_Support.h"

#include <gtest/gtest.h>

// Lets gtest print a goal line as its two points in failure messages instead of as raw bytes.
void PrintTo(const Goal_Line &line, std::ostream *out) {
  *out << "(" << line.pt_1.x << "," << line.pt_1.y << ")-(" << line.pt_2.x << "," << line.pt_2.y << ")";
}

namespace {
// Distinct values in every coordinate, so any line a test replaces shows up.
const Goal_Line start_1{{10, 20}, {30, 40}};
const Goal_Line start_2{{50, 60}, {70, 80}};

// Reads a goal line setting, giving "none" when the key is missing so an absent key can be told
// from an empty one.
QString Setting(const char *section, const char *key) {
  return Read_INI(QString::fromLatin1(section), QString::fromLatin1(key), Globals::Ini_File, QStringLiteral("none"));
}

// The temporary settings folder is declared first, so it exists before the goal lines are built.
class Goal_Lines_Test : public testing::Test {
protected:
  void SetUp() override {
    lines.Line(1) = start_1;
    lines.Line(2) = start_2;
  }
  Temp_AppData appdata;
  Goal_Lines lines;
};

// ---- settings and header ----

struct Stored_Case {
  const char *name;
  const char *line1; // nullptr: no such key
  const char *line2;
  Goal_Line expected1, expected2;
};
class Goal_Lines_From_Settings : public Goal_Lines_Test, public testing::WithParamInterface<Stored_Case> {};

TEST_P(Goal_Lines_From_Settings, ReadGoalLines) {
  const Stored_Case &c = GetParam();
  // Written in other letter cases than they are read: names match regardless.
  if (c.line1)
    Write_INI(QStringLiteral("GOAL_LINES"), QStringLiteral("Goal_line1"), QString::fromLatin1(c.line1),
              Globals::Ini_File);
  if (c.line2)
    Write_INI(QStringLiteral("goal_lines"), QStringLiteral("GOAL_LINE2"), QString::fromLatin1(c.line2),
              Globals::Ini_File);
  lines.Read_Goal_Lines();
  EXPECT_EQ(lines.Line(1), c.expected1);
  EXPECT_EQ(lines.Line(2), c.expected2);
}

// Each case keeps the starting line unless its text is four comma-separated numbers; "N/A", a
// short "1,2,34" and hand-edited text all keep it. The lambda names each case after its name
// field.
INSTANTIATE_TEST_SUITE_P(
    Cases, Goal_Lines_From_Settings,
    testing::Values(Stored_Case{"none_stored", nullptr, nullptr, start_1, start_2},
                    Stored_Case{
                        "both_stored", "1,2,3,4", "300,108,300,972", {{1, 2}, {3, 4}}, {{300, 108}, {300, 972}}},
                    Stored_Case{"NA_keeps_the_line", "N/A", "5,6,7,8", start_1, {{5, 6}, {7, 8}}},
                    Stored_Case{"six_characters_keep_it", "1,2,34", "N/A", start_1, start_2},
                    Stored_Case{"hand_edited_nonsense_keeps_it", "left of the post", "9,9,9,x", start_1, start_2}),
    [](const testing::TestParamInfo<Stored_Case> &param_info) { return std::string(param_info.param.name); });

// Saving is stored as x1,y1,x2,y2 under the active line's key only; index 0 writes nothing at all.
TEST_F(Goal_Lines_Test, SavingWritesTheActiveLineOnly) {
  lines.Set_Line_Index(2);
  lines.Save_Goal_line();
  EXPECT_EQ(Setting("Goal_lines", "Goal_line2"), QStringLiteral("50,60,70,80"));
  EXPECT_EQ(Setting("Goal_lines", "Goal_line1"), QStringLiteral("none"));
  lines.Set_Line_Index(0);
  lines.Save_Goal_line();
  EXPECT_EQ(Setting("Goal_lines", "Goal_line1"), QStringLiteral("none")) << "no active line, nothing to save";
}

TEST_F(Goal_Lines_Test, AHeaderReplacesTheLinesItCarries) {
  lines.Take_From_Header(QStringLiteral("100,200,110,900"), QStringLiteral("Hound goal split"));
  EXPECT_EQ(lines.Line(1), (Goal_Line{{100, 200}, {110, 900}}));
  EXPECT_EQ(lines.Line(2), start_2) << "the header's placeholder text is no line";
}

// Centring on a 600 by 1080 picture: x is 600 / 2 = 300, and the ends are 1080 / 10 = 108 and 1080
// * 9 / 10 = 972. Index 0 changes nothing, and index 3 fails with Err_Subscript.
TEST_F(Goal_Lines_Test, ResetPutsTheLineInTheMiddle) {
  lines.Reset_Goal_Line(2, QSize(600, 1080));
  EXPECT_EQ(lines.Line(2), (Goal_Line{{300, 108}, {300, 972}}));
  EXPECT_EQ(lines.Line(1), start_1);
  lines.Reset_Goal_Line(0, QSize(600, 1080));
  EXPECT_EQ(lines.Line(1), start_1);
  EXPECT_EQ(Failure_Of([&] { lines.Set_Line_Index(3); }), Err_Subscript);
}

// ---- drawing ----

constexpr QRgb ground = 0xFF102030;

QImage Ground(int w, int h) {
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(ground);
  return picture;
}

// A vertical line at x: the pen covers x - 1 and x, x + 1 keeps the picture.
struct Colour_Case {
  const char *name;
  std::int16_t index;
  bool displace_checked;
  std::int16_t offset;
  QRgb line, copy;
};
class Goal_Lines_Drawn : public Goal_Lines_Test, public testing::WithParamInterface<Colour_Case> {};

// A vertical line at x 10 from y 2 to 17 is checked at both ends and the middle. With offset 5 the
// copy covers x 14 and 15, and x 16 keeps the ground. Rows 1 and 18 keep the ground, so the pen
// adds nothing past the ends.
TEST_P(Goal_Lines_Drawn, TheActiveLineAndItsCopy) {
  const Colour_Case &c = GetParam();
  lines.Line(c.index) = Goal_Line{{10, 2}, {10, 17}};
  lines.Set_Line_Index(c.index);
  lines.displace_checked = c.displace_checked;
  lines.m_Goal_Offset = c.offset;
  QImage picture = Ground(30, 20);
  lines.Draw_Active(picture);
  for (int y : {2, 9, 17}) {
    EXPECT_EQ(picture.pixel(9, y), c.line) << "y " << y;
    EXPECT_EQ(picture.pixel(11, y), ground);
    if (c.offset != 0) {
      EXPECT_EQ(picture.pixel(10, y), c.line);
      EXPECT_EQ(picture.pixel(9 + c.offset, y), c.copy) << "the copy, y " << y;
      EXPECT_EQ(picture.pixel(10 + c.offset, y), c.copy);
      EXPECT_EQ(picture.pixel(11 + c.offset, y), ground);
    } else {
      EXPECT_EQ(picture.pixel(10, y), c.copy) << "the copy lies on the line, drawn last";
    }
  }
  EXPECT_EQ(picture.pixel(9, 1), ground);
  EXPECT_EQ(picture.pixel(9, 18), ground);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Goal_Lines_Drawn,
    testing::Values(Colour_Case{"goal_line_white", 1, false, 0, 0xFFFFFFFF, 0xFFFFFFFF},
                    Colour_Case{"split_line_yellow", 2, false, 0, 0xFFFFFF00, 0xFFFFFF00},
                    Colour_Case{"displaced_copy_pink", 1, true, 5, 0xFFFFFFFF, 0xFFFF64FF},
                    Colour_Case{"copy_to_the_left", 2, true, -4, 0xFFFFFF00, 0xFFFF64FF},
                    // unchecked, an offset left over is drawn in the line's colour
                    Colour_Case{"unchecked_copy_in_line_colour", 1, false, 5, 0xFFFFFFFF, 0xFFFFFFFF}),
    [](const testing::TestParamInfo<Colour_Case> &param_info) { return std::string(param_info.param.name); });

// Neither index 0 nor a line whose ends coincide may change a single pixel.
TEST_F(Goal_Lines_Test, NoActiveLineOrCoincidingEndsDrawNothing) {
  QImage picture = Ground(30, 20);
  lines.Set_Line_Index(0);
  lines.Draw_Active(picture);
  lines.Draw_Selection_Boxes(picture);
  lines.Set_Line_Index(1);
  lines.Line(1) = Goal_Line{{5, 5}, {5, 5}};
  lines.Draw_Active(picture);
  EXPECT_EQ(picture, Ground(30, 20));
}

// 40000 is beyond the int16 maximum of 32767, so drawing fails with Err_Overflow before touching
// the picture.
TEST_F(Goal_Lines_Test, CoordinatesBeyondSixteenBitsAreAFailure) {
  QImage picture = Ground(30, 20);
  EXPECT_EQ(Failure_Of([&] { Draw_Goal_Line(picture, 40000, 0, 5, 5, goal_line_1_colour); }), Err_Overflow);
  EXPECT_EQ(picture, Ground(30, 20));
}

// Hollow 12 x 12 squares from (x - 6, y - 6): outlined on x - 6 and x + 5, y - 6 and y + 5.
TEST_F(Goal_Lines_Test, HandlesAreHollowBlueSquaresRoundTheEnds) {
  QImage picture = Ground(40, 40);
  lines.Line(1) = Goal_Line{{10, 10}, {30, 33}};
  lines.Draw_Selection_Boxes(picture);
  int blue = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      blue += picture.pixel(x, y) == goal_handle_colour;
  // A 12 by 12 outline has 4 * 12 - 4 = 44 pixels; the squares round (10, 10) and (30, 33) do not
  // overlap, and nothing else is drawn in this colour.
  EXPECT_EQ(blue, 2 * 44) << "44 outline pixels round each end";
  for (const QPoint corner : {QPoint(4, 4), QPoint(15, 4), QPoint(4, 15), QPoint(15, 15), QPoint(24, 27),
                              QPoint(35, 38), QPoint(10, 4), QPoint(4, 10)})
    EXPECT_EQ(picture.pixel(corner), goal_handle_colour) << corner.x() << "," << corner.y();
  for (const QPoint inside : {QPoint(10, 10), QPoint(5, 5), QPoint(14, 14), QPoint(16, 10), QPoint(10, 16)})
    EXPECT_EQ(picture.pixel(inside), ground) << inside.x() << "," << inside.y();
  // A handle at the picture's edge is cut, not drawn elsewhere.
  QImage edge = Ground(12, 12);
  // The square round (1, 1) spans -5 to 6, so only its right and bottom sides fall inside the
  // picture, and no pixel is drawn elsewhere.
  Draw_Goalline_Selection_Boxes(edge, Goal_Line{{1, 1}, {1, 1}});
  EXPECT_EQ(edge.pixel(6, 0), goal_handle_colour);
  EXPECT_EQ(edge.pixel(0, 6), goal_handle_colour);
  EXPECT_EQ(edge.pixel(7, 7), ground);
}
} // namespace
