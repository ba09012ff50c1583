// Nose marks: the crossing two marks make against the goal line and its interpolated time,
// which box the marks belong to, how they are drawn, and their file beside the heat.

#include "judging/Nose_Marks.h"
#include "judging/Nose_Marks_File.h"

#include "Judging_Test_Support.h"
#include "common/Temp_AppData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Images 20 ms apart from 1000 ms on; image 6 a millisecond odd, as a chain rounding may leave it.
std::int32_t Time_At(std::int32_t position) { return 1000 + 20 * position + (position == 9 ? 1 : 0); }

const Goal_Line upright{{100, 10}, {100, 500}};

struct Crossing_Case {
  const char *name;
  Goal_Line line;
  std::vector<Nose_Mark> marks;
  std::optional<std::int32_t> time_ms; // nullopt: no crossing
  std::int32_t on_position = 0;
};
void PrintTo(const Crossing_Case &c, std::ostream *out) { *out << c.name; }

Nose_Mark Mark(std::int32_t position, std::int32_t x, std::int32_t y = 200) { return {position, {x, y}, 0, false}; }

class Crossings : public testing::TestWithParam<Crossing_Case> {};

TEST_P(Crossings, TimeIsInterpolatedByTheTipsDistanceSquareToTheLine) {
  const Crossing_Case &c = GetParam();
  const std::optional<Nose_Crossing> crossing = Crossing_Of(c.marks, c.line, Time_At);
  ASSERT_EQ(crossing.has_value(), c.time_ms.has_value());
  if (!crossing)
    return;
  EXPECT_EQ(crossing->time_ms, *c.time_ms);
  EXPECT_EQ(crossing->on_position, c.on_position);
  EXPECT_EQ(crossing->before_position, c.on_position - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, Crossings,
    testing::Values(
        // The tip is half a pixel ahead of the marked pixel: -4.5 and +4.5, half way.
        Crossing_Case{"left_to_right_half_way", upright, {Mark(5, 95), Mark(6, 104)}, 1110, 6},
        Crossing_Case{"right_to_left_half_way", upright, {Mark(5, 105), Mark(6, 96)}, 1110, 6},
        // -7.5 and +0.5: 7.5 / 8 of the way, 1098.75.
        Crossing_Case{"nose_on_the_line_in_the_second", upright, {Mark(4, 92), Mark(5, 100)}, 1099, 5},
        // On the line in the first image already: that image is the time, no interpolation.
        Crossing_Case{"nose_on_the_line_in_the_first", upright, {Mark(5, 100), Mark(6, 110)}, std::nullopt},
        // 1160 + 21 x 0.5 = 1170.5, halves to even.
        Crossing_Case{"half_a_millisecond_to_even", upright, {Mark(8, 96), Mark(9, 103)}, 1170, 9},
        Crossing_Case{"images_not_neighbours", upright, {Mark(5, 95), Mark(7, 104)}, std::nullopt},
        Crossing_Case{"both_before_the_line", upright, {Mark(5, 90), Mark(6, 98)}, std::nullopt},
        Crossing_Case{"both_past_the_line", upright, {Mark(5, 101), Mark(6, 108)}, std::nullopt},
        Crossing_Case{"one_mark", upright, {Mark(5, 95)}, std::nullopt},
        Crossing_Case{"no_line", Goal_Line{{100, 10}, {100, 10}}, {Mark(5, 95), Mark(6, 104)}, std::nullopt},
        // Across, back, and across again: which is meant cannot be told.
        Crossing_Case{"back_and_forth", upright, {Mark(5, 95), Mark(6, 104), Mark(7, 97), Mark(8, 106)}, std::nullopt},
        // A third mark that crosses nothing leaves the pair.
        Crossing_Case{"a_third_mark_before", upright, {Mark(4, 80), Mark(5, 95), Mark(6, 104)}, 1110, 6},
        // Line x = 100 + y / 4. At y = 200 the marks are 10 pixels left and right of it, 9.70
        // square to it: tips -9.20 and +10.20, 1109.48. Measured sideways it would be 1109.5,
        // which rounds to 1110.
        Crossing_Case{"slanted_line", Goal_Line{{100, 0}, {200, 400}}, {Mark(5, 140), Mark(6, 160)}, 1109, 6}),
    [](const testing::TestParamInfo<Crossing_Case> &param_info) { return std::string(param_info.param.name); });

TEST(Nose_Marks, TwoDogsBetweenTheSameImagesEachGetTheirOwnMarks) {
  Nose_Marks marks;
  marks.Place(5, {95, 200});
  marks.Place(6, {110, 200}); // moved below
  marks.Place(6, {104, 200});
  ASSERT_EQ(marks.Pending().size(), 2u);
  std::optional<Nose_Crossing> first = marks.Pending_Crossing(upright, Time_At);
  ASSERT_TRUE(first);
  marks.Box_Assigned(3, false, first);
  EXPECT_TRUE(marks.Pending().empty());
  // The second dog, a head behind in lane 5.
  marks.Place(5, {90, 300});
  marks.Place(6, {101, 300});
  const std::optional<Nose_Crossing> second = marks.Pending_Crossing(upright, Time_At);
  ASSERT_TRUE(second);
  EXPECT_GT(second->time_ms, first->time_ms);
  marks.Box_Assigned(5, false, second);
  EXPECT_EQ(
      marks.All(),
      (std::vector<Nose_Mark>{
          {5, {95, 200}, 3, false}, {6, {104, 200}, 3, false}, {5, {90, 300}, 5, false}, {6, {101, 300}, 5, false}}));

  // Box 3 judged again the plain way: its marks no longer give its time and go; a stray
  // pending mark goes with the press too.
  marks.Place(7, {120, 200});
  marks.Box_Assigned(3, false, std::nullopt);
  EXPECT_EQ(marks.All(), (std::vector<Nose_Mark>{{5, {90, 300}, 5, false}, {6, {101, 300}, 5, false}}));
  // A split time of box 5 keeps its goal marks.
  marks.Place(2, {95, 300});
  marks.Place(3, {104, 300});
  marks.Box_Assigned(5, true, marks.Pending_Crossing(upright, Time_At));
  EXPECT_EQ(marks.All().size(), 4u);
  EXPECT_TRUE(marks.Remove_Pending(3) == false) << "a used mark is no pending one";
  marks.Place(9, {1, 1});
  EXPECT_TRUE(marks.Remove_Pending(9));
  EXPECT_EQ(marks.All().size(), 4u);
  // The results cleared: the marks that gave times go, a pending one stays.
  marks.Place(9, {1, 1});
  EXPECT_TRUE(marks.Forget_Assigned());
  EXPECT_EQ(marks.All(), (std::vector<Nose_Mark>{{9, {1, 1}, 0, false}}));
  EXPECT_FALSE(marks.Forget_Assigned());
}

class Nose_Marks_File_Test : public testing::Test {
protected:
  QTemporaryDir dir;
  QString heat_file = dir.path() + QStringLiteral("/heat 7.qk3");
  QString path = Nose_Marks_Path(heat_file);
  Marks_Heat heat{123456, -40, 200, QSize(576, 720)};

  void Write_Text(const QByteArray &text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
};

TEST_F(Nose_Marks_File_Test, MarksComeBackAsTheyWereAndNoMarksNoFile) {
  EXPECT_EQ(path, dir.path() + QStringLiteral("/heat 7.qk3.marks"));
  const std::vector<Nose_Mark> marks{{5, {95, 200}, 3, false}, {6, {104, 200}, 3, false}, {9, {0, 719}, 0, true}};
  QString why;
  ASSERT_TRUE(Write_Nose_Marks(path, heat, marks, why)) << why.toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("Lurcher nose marks 1\nheat 123456 -40\nmark 5 95 200 3 goal\n"
                                       "mark 6 104 200 3 goal\nmark 9 0 719 0 split\n"));
  const Marks_Read read = Read_Nose_Marks(path, heat);
  EXPECT_TRUE(read.problem.isEmpty());
  EXPECT_EQ(read.marks, marks);
  ASSERT_TRUE(Write_Nose_Marks(path, heat, {}, why));
  EXPECT_FALSE(QFile::exists(path));
  const Marks_Read none = Read_Nose_Marks(path, heat);
  EXPECT_TRUE(none.problem.isEmpty());
  EXPECT_TRUE(none.marks.empty());
}

TEST_F(Nose_Marks_File_Test, ADamagedOrForeignFileIsNamedAndNothingIsTaken) {
  const struct {
    const char *text;
    const char *problem;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n", "it is not a file of nose marks"},
      {"", "it is not a file of nose marks"},
      {"Lurcher nose marks 1\nheat 999 -40\nmark 5 95 200 3 goal\n", "they belong to another recording of that name"},
      {"Lurcher nose marks 1\nheat 123456 -40\nmark 5 95 200 3 goal\nmark 6 104\n", "line 4 cannot be read"},
      {"Lurcher nose marks 1\nheat 123456 -40\nmark 201 95 200 0 goal\n", "line 3 cannot be read"},
      {"Lurcher nose marks 1\nheat 123456 -40\nmark 5 576 200 0 goal\n", "line 3 cannot be read"},
      {"Lurcher nose marks 1\nheat 123456 -40\nmark 5 5 200 9 goal\n", "line 3 cannot be read"},
      {"Lurcher nose marks 1\nheat 123456 -40\nmark 5 5 200 0 home\n", "line 3 cannot be read"},
      {"Lurcher nose marks 1\nheat 123456 -40\nmark 5 5 200 0 goal\nmark 5 6 200 0 goal\n", "line 4 cannot be read"},
  };
  for (const auto &c : cases) {
    Write_Text(c.text);
    const Marks_Read read = Read_Nose_Marks(path, heat);
    EXPECT_EQ(read.problem, QString::fromLatin1(c.problem)) << c.text;
    EXPECT_TRUE(read.marks.empty()) << c.text;
  }
  Write_Text(QByteArray(2 << 20, 'x'));
  EXPECT_EQ(Read_Nose_Marks(path, heat).problem, QStringLiteral("the file cannot be read"));
}

TEST_F(Nose_Marks_File_Test, AFolderThatCannotBeWrittenSaysWhy) {
  QString why;
  EXPECT_FALSE(
      Write_Nose_Marks(dir.path() + QStringLiteral("/gone/heat.qk3.marks"), heat, {{5, {95, 200}, 0, false}}, why));
  EXPECT_FALSE(why.isEmpty());
}

} // namespace
