// The review in the main window: the window fits its screen with the tallest crop, the
// keyboard moves the displaced line once per key, the camera choice draws its own line, the
// live view shows the line and its handles, and closing the file ends the review.

#include "Race_Window.h"

#include "app/ui/Form_Lurcher.h"
#include "judging/Review_Fixture.h"
#include "judging/ui/Frame_Review.h"
#include "judging/ui/Review_Picture.h"
#include "judging/ui/Set_Times_Panel.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Image_Surface.h"
#include "ui_Form_Lurcher.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>

namespace {
// Each test gets a fresh application-data folder, a scripted operator and a main window loaded
// with no command line, then shown and made active.
class Main_Window_Review : public testing::Test {
protected:
  void SetUp() override {
    // Written before Form_Load so the load reads it; TheSplitCameraShowsItsOwnLine later reads the
    // pixel at (3,3) for this split line.
    Write_INI(QStringLiteral("Goal_Lines"), QStringLiteral("Goal_line2"), QStringLiteral("3,1,3,6"), Globals::Ini_File);
    form_.Form_Load(QString());
    form_.show();
    // QWidget::hasFocus is only true in the active window, so the keypad test depends on this
    // call.
    QApplication::setActiveWindow(&form_);
  }
  QString Heat(const review_fixture::Recording &r) {
    return review_fixture::Make_Heat(appdata_, QStringLiteral("heat.qk3"), r);
  }
  // Reads the picture's own pixel buffer, so coordinates are in drawing pixels, not in the scaled
  // widget's pixels.
  QRgb Shown(int x, int y) { return form_.ui->Picture_out->Pixels()->pixel(x, y); }
  QSlider &Slider() { return *form_.ui->Frame_settimes->Slider_play; }

  Temp_AppData appdata_;
  Scripted_Operator &op_ = Scripted_Operator::Install();
  Form_Lurcher form_;
};

TEST_F(Main_Window_Review, TheTallestCropLeavesTheTimeFrameOnTheScreen) {
  // The widget keeps the crop's aspect while it shrinks to fit: with m_Max_Picture_Height at 900,
  // the height is 900 and the width is qRound(600 * 900 / 1080) = 500.
  form_.item_crop_size[1]->trigger(); // 600*1080
  const QRect screen = form_.screen()->availableGeometry();
  const Review_Picture &picture = *form_.ui->Picture_out;
  ASSERT_GT(form_.m_Max_Picture_Height, 0);
  EXPECT_EQ(picture.Drawing_Size(), QSize(600, 1080)) << "the crop keeps its own pixels";
  EXPECT_EQ(picture.height(), std::min(1080, form_.m_Max_Picture_Height));
  EXPECT_EQ(picture.width(), qRound(600.0 * picture.height() / 1080));
  const QWidget &settimes = *form_.ui->Frame_settimes;
  // The mapped point is one past the frame's last row, and QRect::bottom() is top plus height
  // minus one, hence the + 1.
  EXPECT_LE(settimes.mapToGlobal(QPoint(0, settimes.height())).y(), screen.bottom() + 1)
      << "\"Set times\" on the screen";
  // Switching back to crop 0 checks that the drawing size follows every crop change, not just the
  // first.
  form_.item_crop_size[0]->trigger(); // 400*880
  EXPECT_EQ(picture.Drawing_Size(), QSize(400, 880));
}

TEST_F(Main_Window_Review, AKeypadKeyMovesTheDisplacedLineOnce) {
  // With the finish line stored as "30,10,30,30", one step of offset puts the displaced line at x
  // 31, which the check at (31,20) reads.
  form_.Review().Handle_Open(Heat({.frames = 3, .width = 60, .height = 40, .goal_finish = "30,10,30,30"}));
  ASSERT_TRUE(form_.obj_QK3_Handler->File_open());
  // Displace mode is switched on before the key is sent, so the key acts on the displaced line.
  form_.ui->item_displace_goalline->trigger();
  Slider().setFocus();
  ASSERT_TRUE(Slider().hasFocus());
  // The keyboard hook sees the key before the slider does; one of them moves the line.
  QKeyEvent keypad_6(QEvent::KeyPress, Qt::Key_6, Qt::KeypadModifier, QStringLiteral("6"));
  QApplication::sendEvent(&Slider(), &keypad_6);
  // An offset of 2 would mean both the hook and the slider acted on the same key.
  EXPECT_EQ(form_.Review().Lines().m_Goal_Offset, 1);
  EXPECT_EQ(Shown(31, 20), 0xFFFF64FFu);
}

TEST_F(Main_Window_Review, TheSplitCameraShowsItsOwnLine) {
  form_.Review().Handle_Open(Heat({}));
  EXPECT_EQ(Shown(8, 3), 0xFFFFFFFFu) << "the heat's goal line, white";
  // Option 2 selects the split camera, whose line replaces the heat's goal line; that is why the
  // white pixel at (8,3) goes.
  form_.Option_selected_camera[2]->click();
  EXPECT_EQ(form_.Review().Lines().Line_Index(), 2);
  EXPECT_EQ(Shown(3, 3), 0xFFFFFF00u) << "the split line from the settings, yellow";
  EXPECT_NE(Shown(8, 3), 0xFFFFFFFFu);
  // Going back to camera 1 brings the heat's own goal line back at (8,3).
  form_.Option_selected_camera[1]->click();
  EXPECT_EQ(Shown(8, 3), 0xFFFFFFFFu);
}

TEST_F(Main_Window_Review, ClosingTheFileEndsTheReview) {
  const QString path = Heat({});
  form_.Review().Handle_Open(path);
  // The title is the program name followed straight by the path, with no separator between them.
  ASSERT_EQ(form_.windowTitle(), QStringLiteral("Lurcher_HDMI") + path);
  form_.ui->item_close_file->trigger();
  EXPECT_FALSE(form_.obj_QK3_Handler->File_open());
  EXPECT_EQ(form_.windowTitle(), QStringLiteral("Lurcher_HDMI"));
  EXPECT_FALSE(form_.ui->Frame_settimes->isVisible());
  const QString shown = form_.ui->Label_heat_time->text();
  // Moving the slider after the close must leave the time label as it was.
  Slider().setValue(2);
  EXPECT_EQ(form_.ui->Label_heat_time->text(), shown) << "nothing is drawn with no heat open";
}

// ---- the live view ----

class Live_View_Line : public Race_Window_Test {
protected:
  void SetUp() override {
    // Written before the base SetUp runs, so the goal line is already in the settings file when
    // the base fixture starts.
    Write_INI(QStringLiteral("Goal_Lines"), QStringLiteral("Goal_line1"), QStringLiteral("100,100,100,800"),
              Globals::Ini_File);
    Race_Window_Test::SetUp();
  }
};

TEST_F(Live_View_Line, EachLiveFrameShowsTheGoalLineAndItsHandles) {
  ASSERT_NO_FATAL_FAILURE(Start_Camera());
  Review_Picture &picture = *Form().ui->Picture_out;
  EXPECT_EQ(picture.Drawing_Size(), QSize(400, 880));
  const QImage shown = *picture.Pixels();
  EXPECT_EQ(shown.pixel(100, 400), 0xFFFFFFFFu);
  // The handles sit just beyond the two ends of the line, so both ends are checked.
  EXPECT_EQ(shown.pixel(94, 94), goal_handle_colour);
  EXPECT_EQ(shown.pixel(105, 805), goal_handle_colour);
}
} // namespace
