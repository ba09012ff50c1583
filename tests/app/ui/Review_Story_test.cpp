// A heat recorded on the test track through the real main window, opened and judged as an
// operator would: "Open last heat", the goal line dragged onto the track's line, then the
// slider stepped image by image. For each dog the first image in which its colour covers the
// goal line is found from the pictures alone; the heat time the window shows for it must lie
// between the dog's true heat time and that time plus one image period plus the chain's 2 ms,
// never before. The track shows each moment 200 ms late, as the goal compensation says.
// Then each dog gets its time from its box button on that image ("+ 1/100" for a dog behind
// another in the same image, "Dead heat" where the track ran one); the results window lists
// them in the order they crossed.
// Then the same heat is judged again with nose marks, as for a close finish: the dog's nose
// marked (Ctrl and a click) on the first image on the line and the last image before it,
// then its box button. Each time must come within 3 ms of the truth (plus the chain's 2 ms),
// dogs in one image in their true order with "+ 1/100" ignored, and the frame stored the
// image on the line. The heat file keeps the times once the program is closed, the marks
// stay beside it, and lurcher-qk3 results gives the same table.

#include "app/Simulated_Kit.h"
#include "app/ui/Form_Lurcher.h"
#include "app/ui/Race_Demo.h"
#include "capture/Capture_Component.h"
#include "capture/Test_Track_Scene.h"
#include "capture/cls_Capture_HDMI.h"
#include "capture/ui/Form_select_Video.h"
#include "events/ui/Form_heat_competitors.h"
#include "judging/Nose_Marks.h"
#include "judging/Nose_Marks_File.h"
#include "judging/Result_Handler.h"
#include "judging/ui/Form_Hound_Results.h"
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

#include "Test_Track_Story.h"
#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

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
// The track's races from this seed on have a dead heat for second place and dogs a few
// milliseconds apart, often in one image.
constexpr int track_seed = 634;
const char *const dog_names[] = {"Swift Lad", "Blue Comet", "Misty Dawn", "Red Rocket", "Lucky Star", "Fast Eddie"};

// The dogs crossing in image order; within an image, the order of the truth.
std::vector<int> Crossing_Order(const std::map<int, int> &judged_at, const std::map<int, std::int32_t> &truth,
                                std::int32_t start_tick) {
  std::vector<int> order;
  for (const auto &[box, position] : judged_at)
    order.push_back(box);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (judged_at.at(a) != judged_at.at(b))
      return judged_at.at(a) < judged_at.at(b);
    return Ticks_Between(start_tick, truth.at(a)) < Ticks_Between(start_tick, truth.at(b));
  });
  return order;
}

// A row of the results window as it reads.
struct Shown_Row {
  QString rank, name, time, split;
};
std::vector<Shown_Row> Rows_Of(const Form_Hound_Results &results) {
  std::vector<Shown_Row> rows;
  for (std::size_t i = 0; i < Form_Hound_Results::rows; ++i)
    rows.push_back({results.Label_rank[i]->text(), results.Label_name[i]->text(), results.Label_time[i]->text(),
                    results.Label_Split[i]->text()});
  return rows;
}

// lurcher-qk3 results --json on the heat file: one object per row.
QJsonArray Tool_Results(const QString &heat_file) {
  QProcess tool;
  tool.start(QStringLiteral(LURCHER_QK3), {QStringLiteral("results"), QStringLiteral("--json"),
                                           QStringLiteral("--box-delay"), QStringLiteral("0"), heat_file});
  EXPECT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(tool.readAllStandardOutput()).array();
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

  // The dog's nose as the judge marks it: the frontmost pixel on the line through its head
  // whose lightness is nearer the dog's (either of the striped dog's) than that of the sand or
  // the goal line there. Lightness, as in Covers: the colours of an interlaced picture's two
  // fields share their chroma in the JPEG, so the colour of a field's line carries some of the
  // dog of the other field, 20 ms further on.
  Goal_Point Nose(int box, int goal_column) const {
    const int row = Own_Row(box, 0);
    const QRgb sand = picture_.pixel(picture_.width() - 2, row);
    for (int x = picture_.width() - 1; x >= 0; --x) {
      const QRgb pixel = picture_.pixel(x, row);
      const QRgb ground = x == goal_column ? (Test_Track_Scene::goal_line_colour | 0xFF000000u) : sand;
      const double dog = std::min(Distance(pixel, Test_Track_Scene::Box_Colour(box, false) | 0xFF000000u),
                                  Distance(pixel, Test_Track_Scene::Box_Colour(box, true) | 0xFF000000u));
      if (dog < Distance(pixel, ground))
        return {x, row};
    }
    return {-1, row};
  }

private:
  static double Distance(QRgb a, QRgb b) { return std::abs(Luma(a) - Luma(b)); }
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
    Clear_Story_State();
    Choose_Test_Track(GetParam().format);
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
  void Mouse(Review_Picture &picture, QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent e(type, at, picture.mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
    QApplication::sendEvent(&picture, &e);
  }
  // Ctrl and a click on a pixel of the picture: a nose mark.
  void Mark_Nose(Review_Picture &picture, Goal_Point nose) {
    const QPointF at = On_Box(picture, nose);
    Mouse(picture, QEvent::MouseButtonPress, at, Qt::ControlModifier);
    Mouse(picture, QEvent::MouseButtonRelease, at, Qt::ControlModifier);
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

TEST_P(Review_Story, EachDogIsJudgedFromThePictureWithItsNoseOnTheLine) {
  const Story_Case &c = GetParam();
  auto form_owner = std::make_unique<Form_Lurcher>();
  Form_Lurcher &form = *form_owner;
  form.Simulate_Kit = true;
  form.Form_Load(QString());
  ASSERT_FALSE(form.Program_Ended());
  form.show();
  // Every frame of the camera, not a frame in two: "Select Video Source" limits to 25 fps.
  auto *limit = form.Video_Source_Window()->findChild<QCheckBox *>(QStringLiteral("Check_limit_fps"));
  ASSERT_NE(limit, nullptr);
  limit->setChecked(false);
  // A track whose next races have a dead heat and dogs close behind one another.
  Capture_Component &track = form.obj_Capture_HDMI->Component();
  ASSERT_TRUE(track.SelectSource(QStringLiteral("video:%1").arg(track.Source_Count())));
  ASSERT_TRUE(track.SetValue(QStringLiteral("TrackSeed"), QString::number(track_seed)));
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
  ASSERT_NE(form.Results_Window_Loaded(), nullptr) << "the results window comes with the heat";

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
  std::map<int, std::int32_t> shown_ms; // slider position -> heat time shown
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
    shown_ms[position] = previous_ms;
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

  // The dogs' names, typed into "Dog names" as the operator does.
  form.ui->item_dog_names->trigger();
  ASSERT_NE(form.Competitors_Window(), nullptr);
  for (int box = 1; box <= 6; ++box)
    form.Competitors_Window()->Text_dog_name(box).setText(QString::fromLatin1(dog_names[box - 1]));
  form.Competitors_Window()->close();

  // Each dog's box button on its image, in the order they cross. Which of two noses in one
  // image leads, and whether it is a dead heat, is the judge's call: the track's truth.
  const std::vector<int> order = Crossing_Order(judged_at, truth, heat.start_tick);
  std::map<int, std::int32_t> given; // box -> the time its button gave
  std::map<int, bool> hundredth;     // box -> given with "+ 1/100"
  std::map<int, bool> dead_heat;     // box -> given with "Dead heat"
  int same_image = 0, dead_heats = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const int box = order[k];
    slider.setValue(judged_at[box]);
    ASSERT_EQ(form.Review().Heat_Elapsed_AR(), judged[box]);
    hundredth[box] = false;
    dead_heat[box] = false;
    if (k > 0 && judged_at[order[k - 1]] == judged_at[box]) {
      const int before = order[k - 1];
      if (truth.at(before) == truth.at(box)) {
        form.ui->Frame_settimes->Cmd_DeadHeat->click();
        dead_heat[box] = true;
        hundredth[box] = hundredth[before]; // the same time as the dog it dead-heats with
        ++dead_heats;
      } else {
        hundredth[box] = true;
        ++same_image;
      }
      if (hundredth[box])
        form.ui->Frame_settimes->Cmd_add_hundredth->click();
    }
    given[box] = judged[box] + (hundredth[box] ? 10 : 0);
    form.ui->Frame_settimes->Command_BOX_set_time[static_cast<std::size_t>(box - 1)]->click();
    EXPECT_EQ(file.Hound_Heat_time(box, false), given[box]) << "box " << box;
  }
  std::cout << c.name << ": " << same_image << " dog(s) a hundredth behind in the same image, " << dead_heats
            << " dead heat(s)\n";
  for (const auto &[box, cross_tick] : truth) {
    const std::int32_t true_ms = Ticks_Between(heat.start_tick, cross_tick);
    EXPECT_GE(given[box], true_ms) << "box " << box;
    EXPECT_LE(given[box], true_ms + period_before[box] + chain_delay + 10) << "box " << box;
  }

  // The same heat judged again with nose marks. For each dog the judge finds its nose on the
  // first image on the line and on the image before, marks both, and presses its box while
  // the image before is shown: the frame stored is the one on the line all the same. A dog
  // behind another in one image has "+ 1/100" set as before, which the marks leave nothing
  // to do. A dead heat of the truth stays the judge's call: the dog the marks put behind
  // gets "Dead heat".
  Review_Picture &picture_box = *form.ui->Picture_out;
  const Goal_Line line = form.Review().Lines().Active();
  const auto heat_time_of = [&](std::int32_t position) { return shown_ms.at(position); };
  std::map<int, std::array<Goal_Point, 2>> noses; // box -> nose before the line, on it
  std::map<int, std::int32_t> expected;           // box -> the time the two marks make
  for (const int box : order) {
    for (const int side : {0, 1}) {
      slider.setValue(judged_at[box] - 1 + side);
      picture = shown_picture();
      noses[box][static_cast<std::size_t>(side)] =
          Picture_Eye(c, scene, picture, file.Field_To_Show() == 2).Nose(box, goal);
    }
    const std::optional<Nose_Crossing> crossing =
        Crossing_Of({{judged_at[box] - 1, noses[box][0]}, {judged_at[box], noses[box][1]}}, line, heat_time_of);
    ASSERT_TRUE(crossing) << "box " << box << ": noses at " << noses[box][0].x << " and " << noses[box][1].x
                          << ", line at " << line.pt_1.x;
    expected[box] = crossing->time_ms;
  }
  std::vector<int> marked_order = order;
  for (std::size_t k = 1; k < marked_order.size(); ++k) {
    int &a = marked_order[k - 1], &b = marked_order[k];
    if (truth.at(a) == truth.at(b) && expected[b] < expected[a])
      std::swap(a, b);
  }
  std::map<int, std::int32_t> marked; // box -> the time its button gave with the marks
  for (std::size_t k = 0; k < marked_order.size(); ++k) {
    const int box = marked_order[k];
    dead_heat[box] = false;
    for (const int side : {1, 0}) {
      slider.setValue(judged_at[box] - 1 + side);
      Mark_Nose(picture_box, noses[box][static_cast<std::size_t>(side)]);
    }
    ASSERT_EQ(form.Review().Marks().Pending().size(), 2u) << "box " << box;
    if (k > 0 && judged_at[marked_order[k - 1]] == judged_at[box]) {
      const int before = marked_order[k - 1];
      if (truth.at(before) == truth.at(box)) {
        form.ui->Frame_settimes->Cmd_DeadHeat->click();
        dead_heat[box] = true;
      } else {
        form.ui->Frame_settimes->Cmd_add_hundredth->click();
      }
    }
    form.ui->Frame_settimes->Command_BOX_set_time[static_cast<std::size_t>(box - 1)]->click();
    marked[box] = file.Hound_Heat_time(box, false);
    EXPECT_EQ(marked[box], expected[box]) << "box " << box;
    EXPECT_EQ(file.Hound_heat_frame(box), judged_at[box]) << "box " << box << ": the image on the line";
    EXPECT_TRUE(form.Review().Marks().Pending().empty());
  }
  for (const auto &[box, cross_tick] : truth) {
    const std::int32_t true_ms = Ticks_Between(heat.start_tick, cross_tick);
    std::cout << c.name << ", box " << box << ": image by image " << judged[box] - true_ms << " ms, with nose marks "
              << marked[box] - true_ms << " ms after the truth\n";
    EXPECT_GE(marked[box], true_ms - 3) << "box " << box;
    EXPECT_LE(marked[box], true_ms + chain_delay + 3) << "box " << box;
  }
  for (std::size_t k = 1; k < order.size(); ++k) {
    const int a = order[k - 1], b = order[k];
    if (judged_at[a] == judged_at[b] && truth.at(a) != truth.at(b)) {
      EXPECT_LT(marked[a], marked[b]) << "boxes " << a << " and " << b << " in one image, in their true order";
    }
  }
  given = marked; // the times the heat keeps
  // The first image on the line of a dog that crossed in one image with another.
  for (std::size_t k = 1; k < order.size(); ++k) {
    if (judged_at[order[k - 1]] == judged_at[order[k]]) {
      slider.setValue(judged_at[order[k]]);
      Save_Screenshot(form, QStringLiteral("nose_marks_") + QString::fromLatin1(c.name));
      break;
    }
  }

  // The results window: the six dogs in the order they crossed, dead heats sharing a place.
  Form_Hound_Results &results = *form.Results_Window_Loaded();
  ASSERT_TRUE(results.isVisible());
  const std::vector<Shown_Row> shown = Rows_Of(results);
  const Result_Array table = form.Results().Table(); // kept past the program's end
  for (int row = 1; row <= 6; ++row) {
    const int box = table(row).Box;
    const Shown_Row &r = shown[static_cast<std::size_t>(row - 1)];
    EXPECT_EQ(r.name, QString::fromLatin1(dog_names[box - 1])) << "row " << row;
    EXPECT_EQ(r.time, Display_Mill_Time(given[box], true)) << "row " << row;
    if (row > 1) {
      const int above = table(row - 1).Box;
      EXPECT_GE(Ticks_Between(truth.at(above), truth.at(box)), 0) << "row " << row << " crossed after the row above";
      EXPECT_EQ(r.rank, dead_heat[box] ? shown[static_cast<std::size_t>(row - 2)].rank : QString::number(row));
      EXPECT_EQ(results.Shape_dead_circle[static_cast<std::size_t>(row - 1)]->isVisible(), dead_heat[box]);
    } else {
      EXPECT_EQ(r.rank, QStringLiteral("1"));
    }
  }
  Save_Screenshot(results, QStringLiteral("results_") + QString::fromLatin1(c.name));
  Save_Screenshot(form, QStringLiteral("judging_") + QString::fromLatin1(c.name));

  // The program closed, the heat file opened again: the same times in its header, and the
  // same table from the command line.
  EXPECT_TRUE(op_.Prompts().empty());
  form.close();
  ASSERT_TRUE(form.Program_Ended());
  form_owner.reset();
  cls_VideoFile_handler again;
  again.Set_Open_For_Reading_Only(true);
  ASSERT_TRUE(again.Open_File(heat.heat_file));
  for (const auto &[box, time] : given) {
    EXPECT_EQ(again.Hound_Heat_time(box, false), time) << "box " << box;
    EXPECT_EQ(again.Hound_heat_frame(box), judged_at[box]) << "box " << box;
    EXPECT_EQ(again.Hound_dead_heat(box), dead_heat[box]) << "box " << box;
  }
  again.Close_File();
  // The marks stay beside the heat, two for each box, for the heat opened again.
  QFile marks_file(Nose_Marks_Path(heat.heat_file));
  ASSERT_TRUE(marks_file.open(QIODevice::ReadOnly));
  std::map<int, int> marks_of_box;
  for (const QByteArray &mark_line : marks_file.readAll().split('\n'))
    if (mark_line.startsWith("mark "))
      ++marks_of_box[mark_line.split(' ').value(4).toInt()];
  EXPECT_EQ(marks_of_box, (std::map<int, int>{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}));
  const QJsonArray tool_rows = Tool_Results(heat.heat_file);
  ASSERT_EQ(tool_rows.size(), 6);
  for (int row = 1; row <= 6; ++row) {
    const QJsonObject t = tool_rows[row - 1].toObject();
    const Shown_Row &r = shown[static_cast<std::size_t>(row - 1)];
    EXPECT_EQ(t.value(QStringLiteral("rank")).toString(), r.rank) << "row " << row;
    EXPECT_EQ(t.value(QStringLiteral("box")).toInt(), table(row).Box) << "row " << row;
    EXPECT_EQ(t.value(QStringLiteral("dog")).toString(), r.name) << "row " << row;
    EXPECT_EQ(t.value(QStringLiteral("time")).toString(), r.time) << "row " << row;
    EXPECT_EQ(t.value(QStringLiteral("split")).toString(), r.split) << "row " << row;
    EXPECT_EQ(t.value(QStringLiteral("time_ms")).toInt(), given[table(row).Box]) << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, Review_Story,
                         testing::Values(Story_Case{"progressive_50fps", 3, 1280, 720, false},
                                         Story_Case{"interlaced_25fps", 2, 720, 576, true}),
                         [](const testing::TestParamInfo<Story_Case> &param_info) {
                           return std::string(param_info.param.name);
                         });
} // namespace
