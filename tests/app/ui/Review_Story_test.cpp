// A heat recorded on the test track through the real main window, opened and judged as an
// operator would: "Open last heat", the goal line dragged onto the track's line, then the
// slider stepped image by image. For each dog the first image in which its colour covers the
// goal line is found from the pictures alone; the heat time the window shows for it must lie
// between the dog's true heat time and that time plus one image period plus the chain's 2 ms,
// never before. The track shows each moment 200 ms late, as the goal compensation says.

#include "app/Simulated_Kit.h"
#include "app/ui/Form_Lurcher.h"
#include "app/ui/Race_Demo.h"
#include "capture/Module_HDMI_Support.h"
#include "capture/Test_Track_Scene.h"
#include "capture/Test_Track_Source.h"
#include "capture/ui/Form_select_Video.h"
#include "judging/ui/Frame_Review.h"
#include "judging/ui/Review_Picture.h"
#include "judging/ui/Set_Times_Panel.h"
#include "recording/CVideobuff_RGB.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Checked.h"
#include "support/Clock.h"
#include "support/Globals.h"
#include "support/Non_dependant.h"
#include "support/Settings_Store.h"
#include "ui_Form_Lurcher.h"

#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>
#include <array>
#include <gtest/gtest.h>
#include <iostream>
#include <map>

namespace {
struct Story_Case {
  const char *name;
  int format; // of the test track
  int width, height;
  bool interlaced;
};
void PrintTo(const Story_Case &c, std::ostream *out) { *out << c.name; }

constexpr std::int32_t crop_x = 576, crop_y = 720;
constexpr std::int32_t image_period_ms = 20; // a frame at 50 fps, a field at 25 fps
constexpr std::int32_t chain_delay = 2;

std::map<int, std::int32_t> Parse_Truth(const QString &truth) {
  std::map<int, std::int32_t> crossing;
  for (const QString &line : truth.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    crossing[line.section(QLatin1Char(' '), 0, 0).toInt()] = line.section(QLatin1Char(' '), 1, 1).toInt();
  return crossing;
}

double Luma(QRgb colour) { return 0.299 * qRed(colour) + 0.587 * qGreen(colour) + 0.114 * qBlue(colour); }

// The eye of the story: the picture the review shows, without the marks drawn over it.
class Picture_Eye {
public:
  Picture_Eye(const Story_Case &c, const Test_Track_Scene &scene, const QImage &picture, bool field_2)
      : scene_(scene), picture_(picture), crop_top_(static_cast<int>(Round_Half_Even(c.height / 2.0 - crop_y / 2.0))),
        parity_(c.interlaced ? (field_2 ? 1 : 0) : -1) {}

  // The track's goal line: the brightest column of the lanes across the middle of the picture.
  int Goal_Column() const {
    int best = -1;
    double brightest = 0;
    for (int x = picture_.width() / 4; x < picture_.width() * 3 / 4; ++x) {
      double sum = 0;
      for (int box = 1; box <= 6; ++box)
        sum += Luma(picture_.pixel(x, Own_Row(box, 0)));
      if (sum > brightest) {
        brightest = sum;
        best = x;
      }
    }
    return best;
  }
  // Whether the dog's colour covers the goal line at its nose: most of the picture lines of
  // its head are nearer the lightness of the dog's colours (two for the striped dog) than the
  // line's. The line is far lighter or darker than every dog's colour but white, and white
  // is lighter still.
  bool Covers(int box, int goal_column) const {
    const double dog = Luma(Test_Track_Scene::Box_Colour(box, false) | 0xFF000000u);
    const double stripe = Luma(Test_Track_Scene::Box_Colour(box, true) | 0xFF000000u);
    const double line = Luma(Test_Track_Scene::goal_line_colour | 0xFF000000u);
    int votes = 0, lines = 0;
    for (int dy = -6; dy <= 6; dy += parity_ < 0 ? 1 : 2, ++lines) {
      const double y = Luma(picture_.pixel(goal_column, Own_Row(box, dy)));
      votes += std::min(std::abs(y - dog), std::abs(y - stripe)) < std::abs(y - line);
    }
    return 2 * votes > lines;
  }

private:
  // A picture line through the dog's head that belongs to the field shown.
  int Own_Row(int box, int dy) const {
    int row = scene_.Nose_Row(box) - crop_top_ + dy;
    if (parity_ >= 0 && (row & 1) != parity_)
      ++row;
    return row;
  }

  const Test_Track_Scene &scene_;
  const QImage &picture_;
  int crop_top_;
  int parity_;
};

class Review_Story : public testing::TestWithParam<Story_Case> {
protected:
  void SetUp() override {
    Globals::Closing = false;
    Globals::Stop_Frame_Events = false;
    Frame_Buffers().clear();
    namespace M = Module_HDMI_Support;
    const Story_Case &c = GetParam();
    Write_INI(M::Settings_Section, M::Key_Friendly_Name, Test_Track_Source::Friendly_Name(), Globals::Ini_File);
    Write_INI(M::Settings_Section, M::Key_Video_Property, QString::number(c.format), Globals::Ini_File);
    Write_INI(QStringLiteral("Settings"), QStringLiteral("lastcrop"), QStringLiteral("%1*%2").arg(crop_x).arg(crop_y),
              Globals::Ini_File);
  }
  void TearDown() override {
    Frame_Buffers().clear();
    Globals::Closing = false;
  }

  // The drawing of the picture box at the end's position, on the box.
  QPointF On_Box(const Review_Picture &picture, Goal_Point end) {
    const QSize drawing = picture.Drawing_Size();
    return {(end.x + 0.5) * picture.width() / drawing.width(), (end.y + 0.5) * picture.height() / drawing.height()};
  }
  void Mouse(Review_Picture &picture, QEvent::Type type, QPointF at) {
    QMouseEvent e(type, at, picture.mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&picture, &e);
  }
  // Drags an end sideways onto the column, a box pixel at a time as a hand would.
  void Drag_End_To(Form_Lurcher &form, int end, int column) {
    Review_Picture &picture = *form.ui->Picture_out;
    const Goal_Line &line = form.Review().Lines().Active();
    QPointF at = On_Box(picture, end == 1 ? line.pt_1 : line.pt_2);
    Mouse(picture, QEvent::MouseButtonPress, at);
    for (int step = 0; step < 400; ++step) {
      const int x = end == 1 ? line.pt_1.x : line.pt_2.x;
      if (x == column)
        break;
      at.rx() += x < column ? 1 : -1;
      Mouse(picture, QEvent::MouseMove, at);
    }
    Mouse(picture, QEvent::MouseButtonRelease, at);
  }

  Temp_AppData appdata_;
  Scripted_Operator &op_ = Scripted_Operator::Install();
};

TEST_P(Review_Story, EachDogIsGivenItsTrueTimeFromThePictureWithItsNoseOnTheLine) {
  const Story_Case &c = GetParam();
  Form_Lurcher form;
  form.Simulate_Kit = true;
  form.Form_Load(QString());
  ASSERT_FALSE(form.Program_Ended());
  form.show();
  // Every frame of the camera, not a frame in two: "Select Video Source" limits to 25 fps.
  auto *limit = form.Video_Source_Window()->findChild<QCheckBox *>(QStringLiteral("Check_limit_fps"));
  ASSERT_NE(limit, nullptr);
  limit->setChecked(false);
  Race_Demo demo(form);
  const Race_Demo_Result heat = demo.Run();
  ASSERT_TRUE(heat.ok) << heat.failure.toStdString();
  const std::map<int, std::int32_t> truth = Parse_Truth(heat.truth);
  ASSERT_EQ(truth.size(), 6u);

  // Form -> "Open last heat": the heat just finished.
  form.ui->item_last_heat->trigger();
  cls_VideoFile_handler &file = *form.obj_QK3_Handler;
  ASSERT_TRUE(file.File_open());
  ASSERT_EQ(file.File_name(), heat.heat_file);
  ASSERT_EQ(file.Width(), crop_x);
  ASSERT_EQ(form.Review().Show_Fields(), c.interlaced);
  ASSERT_EQ(form.Review().Start_PC_mill(), heat.start_tick);

  // From the first image: where the track's goal line is. The operator puts his line on it.
  QSlider &slider = *form.ui->Frame_settimes->Slider_play;
  slider.setValue(1);
  const auto shown_picture = [&] {
    return (file.Field_To_Show() == 99 ? file.Source_Bitmap() : file.Field_Bitmap()).Image();
  };
  const Test_Track_Scene scene(c.width, c.height); // where the lanes are, nothing of the race
  QImage picture = shown_picture();
  const int goal = Picture_Eye(c, scene, picture, false).Goal_Column();
  ASSERT_GT(goal, 0);
  form.ui->item_reset_line->trigger();
  Drag_End_To(form, 1, goal);
  Drag_End_To(form, 2, goal);
  const Goal_Line placed = form.Review().Lines().Line(1);
  EXPECT_LE(std::abs(placed.pt_1.x - goal), 1) << "the line on the track's line";
  EXPECT_LE(std::abs(placed.pt_2.x - goal), 1);
  EXPECT_EQ(Read_INI(QStringLiteral("Goal_Lines"), QStringLiteral("Goal_line1"), Globals::Ini_File, QString()),
            Goal_Line_Text(placed));

  // Step image by image with the arrow key, as the operator does, and look at each one.
  std::map<int, std::int32_t> judged; // box -> heat time shown
  std::map<int, int> judged_at;       // box -> slider position
  // The time since the image before: one image period, unless the camera lost frames there
  // (a busy machine may), in which case the dog may have crossed any time since.
  std::map<int, std::int32_t> period_before;
  std::int32_t previous_ms = 0;
  for (int position = 1; position <= slider.maximum(); ++position) {
    if (position > 1) {
      QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
      QApplication::sendEvent(&slider, &right);
    }
    ASSERT_EQ(slider.value(), position);
    picture = shown_picture();
    const Picture_Eye eye(c, scene, picture, file.Field_To_Show() == 2);
    for (int box = 1; box <= 6; ++box) {
      if (judged.count(box) || !eye.Covers(box, goal))
        continue;
      judged[box] = form.Review().Heat_Elapsed_AR();
      judged_at[box] = position;
      period_before[box] = judged[box] - previous_ms;
      EXPECT_EQ(form.ui->Label_heat_time->text(), Display_Mill_Time(judged[box], false));
    }
    previous_ms = form.Review().Heat_Elapsed_AR();
  }
  ASSERT_EQ(judged.size(), 6u) << "every dog reaches the line in the heat";
  for (const auto &[box, cross_tick] : truth) {
    const std::int32_t true_ms = Ticks_Between(heat.start_tick, cross_tick);
    EXPECT_GT(judged_at[box], 1) << "box " << box << " is on the line before the first image";
    EXPECT_GE(judged[box], true_ms) << "box " << box << " never earlier than it crossed";
    EXPECT_LE(judged[box], true_ms + period_before[box] + chain_delay) << "box " << box;
    if (period_before[box] != image_period_ms) {
      std::cout << "box " << box << ": " << period_before[box] - image_period_ms
                << " ms of frames lost just before its image\n";
    }
  }
  EXPECT_TRUE(op_.Prompts().empty());
  form.ui->item_close_file->trigger();
}

INSTANTIATE_TEST_SUITE_P(Formats, Review_Story,
                         testing::Values(Story_Case{"progressive_50fps", 3, 1280, 720, false},
                                         Story_Case{"interlaced_25fps", 2, 720, 576, true}),
                         [](const testing::TestParamInfo<Story_Case> &param_info) {
                           return std::string(param_info.param.name);
                         });
} // namespace
