// The review of heat files made from the layout: the heat time of each image as the slider
// steps through it, and the jumps, which find their image from the ticks alone and must land
// on the image, with the picture, that stepping through every image lands on.

#include "judging/Heat_Review.h"

#include "imaging/cDIBSection.h"

#include "Review_Fixture.h"
#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Image_Surface.h"
#include "support/Non_dependant.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {
using review_fixture::Recording;
using review_fixture::start_tick;

// Each test opens one heat written by review_fixture::Make_Heat into a temporary AppData folder.
// The handler is opened read-only, and the review is loaded from it before any drawing.
class Heat_Review_Test : public testing::Test {
protected:
  // Open uses ASSERT, which only returns from this helper, so the tests wrap each call in
  // ASSERT_NO_FATAL_FAILURE to stop there when the file fails to open.
  void Open(const Recording &r) {
    const QString path = review_fixture::Make_Heat(appdata_, QStringLiteral("heat.qk3"), r);
    heat_.Set_Open_For_Reading_Only(true);
    ASSERT_TRUE(heat_.Open_File(path));
    review_.Load(heat_);
  }
  // Slider_play_Scroll's image and time at a position.
  std::int32_t Shown_At(std::int32_t position) {
    // The time is read after the draw because Heat_Elapsed_AR gives the time of the image that the
    // draw left displayed. The check on QK3_Displayed_Frame after Shown_At(3) relies on that.
    EXPECT_TRUE(review_.Draw_Image(heat_, position, surface_));
    return review_.Heat_Elapsed_AR(heat_);
  }

  Temp_AppData appdata_;
  Scripted_Operator &operator_ = Scripted_Operator::Install();
  cls_VideoFile_handler heat_;
  Heat_Review review_;
  QImage picture_{16, 8, QImage::Format_RGB32};
  // surface_ is built on picture_, so picture_ has to be declared above it to be constructed
  // first.
  Image_Surface surface_{picture_};
};

TEST_F(Heat_Review_Test, InterlacedStepsByFieldAndTheSecondFieldIsTwentyMsLater) {
  ASSERT_NO_FATAL_FAILURE(Open({.interlaced = true, .period_ms = 40, .frames = 5}));
  EXPECT_TRUE(review_.Show_Fields());
  // Five interlaced frames give two positions each, which makes 10.
  EXPECT_EQ(review_.Slider_Max(), 10);
  EXPECT_EQ(review_.Start_PC_mill(), start_tick);
  // 12,345 ms after the start, "200": 12,345 + 2 - 200, shown " 00:12,15".
  EXPECT_EQ(Shown_At(1), 12147);
  EXPECT_EQ(Display_Mill_Time(12147, false), QStringLiteral(" 00:12,15"));
  EXPECT_EQ(Shown_At(2), 12167);
  // Position 3 is frame 2, field 1: one frame period (40 ms) after position 1, so 12147 + 40 =
  // 12187. Its frame number is checked next.
  EXPECT_EQ(Shown_At(3), 12187);
  EXPECT_EQ(heat_.QK3_Displayed_Frame(), 2);
  // Position 10 is frame 5, field 2: four periods after frame 1, plus the 20 ms field gap.
  EXPECT_EQ(Shown_At(10), 12147 + 4 * 40 + 20);
}

// With a progressive recording the slider has one position per frame. Field 99 means the whole
// frame is shown, and each step adds exactly one frame period, whatever the period is.
TEST_F(Heat_Review_Test, ProgressiveStepsByFrameAndNeverAddsTheFieldGap) {
  for (const std::int32_t period : {20, 40}) { // 50 fps, and a progressive 25 fps recording
    SCOPED_TRACE(period);
    ASSERT_NO_FATAL_FAILURE(Open({.interlaced = false, .period_ms = period, .frames = 6}));
    EXPECT_FALSE(review_.Show_Fields());
    EXPECT_EQ(review_.Slider_Max(), 6);
    EXPECT_EQ(Shown_At(1), 12147);
    EXPECT_EQ(heat_.Field_To_Show(), 99);
    EXPECT_EQ(Shown_At(2), 12147 + period);
    EXPECT_EQ(Shown_At(6), 12147 + 5 * period);
  }
}

// ---- the jumps ----

// Goto_Time and Goto_Goal as the operator's stepping would do them: every image drawn on the
// way, the picture left is the one stopped at.
struct Stepped {
  std::int32_t position = 0;
  QImage picture;
};

// This fixture checks each direct jump of Navigation against a slow reference that draws every
// image in turn, the way the operator's stepping does.
class Jumps : public Heat_Review_Test, public testing::WithParamInterface<Recording> {
protected:
  // The reference returns the first position whose time reaches the target. When no position
  // reaches it, the loop has drawn every image, so the position is set to the last one and the
  // picture left is that last image's.
  Stepped Step_To_Time(std::int32_t target) {
    Stepped s;
    for (s.position = 1; s.position <= review_.Slider_Max(); ++s.position)
      if (Drawn_With_Line(s.position, s.picture) >= target)
        return s;
    s.position = review_.Slider_Max();
    return s;
  }
  // The search steps by goal_search_step from position 1 and stops at the first step past
  // goal_area_ms. On a heat too short for that, it stays on the last step it reached, which need
  // not be Slider_Max.
  Stepped Step_To_Goal() {
    Stepped s;
    for (std::int32_t p = 1; p <= review_.Slider_Max(); p += goal_search_step) {
      s.position = p;
      if (Drawn_With_Line(p, s.picture) > goal_area_ms)
        break;
    }
    return s;
  }
  std::int32_t Drawn_With_Line(std::int32_t position, QImage &picture) {
    // Each draw gets a fresh picture, so a draw that fails cannot leave an earlier image behind
    // for the comparison.
    picture = QImage(16, 8, QImage::Format_RGB32);
    EXPECT_TRUE(Draw_Review_Picture(heat_, review_, position, lines_, picture));
    return review_.Heat_Elapsed_AR(heat_);
  }
  // The picture is drawn once at the position, with no stepping before it. Its equality with the
  // stepped picture shows that the picture does not depend on earlier draws.
  QImage Direct(std::int32_t position) {
    QImage picture(16, 8, QImage::Format_RGB32);
    EXPECT_TRUE(Draw_Review_Picture(heat_, review_, position, lines_, picture));
    return picture;
  }
  Goal_Lines lines_;
};

TEST_P(Jumps, LandOnTheImageAndPictureSteppingLandsOn) {
  ASSERT_NO_FATAL_FAILURE(Open(GetParam()));
  lines_.Take_From_Header(heat_.Hound_Goal_Finish(), heat_.Hound_Goal_Split());
  // The targets run from 0, before any image, through times on and between images, to 99999, past
  // the last image.
  for (const std::int32_t target : {0, 12147, 12148, 12187, 12200, 12500, 13000, 99999}) {
    const Stepped stepped = Step_To_Time(target);
    const std::int32_t direct = review_.Navigation().Goto_Time(target);
    EXPECT_EQ(direct, stepped.position) << "target " << target;
    EXPECT_EQ(Direct(direct), stepped.picture) << "target " << target;
  }
  const Stepped goal = Step_To_Goal();
  EXPECT_EQ(review_.Navigation().Goto_Goal(), goal.position);
  EXPECT_EQ(Direct(goal.position), goal.picture);
}

// Two of the recordings are long enough to pass the goal area and two are shorter, for both the
// interlaced and the progressive cases.
INSTANTIATE_TEST_SUITE_P(
    Recordings, Jumps,
    testing::Values(Recording{.interlaced = true, .period_ms = 40, .frames = 30, .first_ms = 11500},
                    Recording{.interlaced = false, .period_ms = 20, .frames = 60, .first_ms = 11500},
                    // shorter than the goal area: the last step of 4 reached
                    Recording{.interlaced = false, .period_ms = 20, .frames = 23, .first_ms = 4000},
                    Recording{.interlaced = true, .period_ms = 40, .frames = 9, .first_ms = 4000}));

TEST_F(Heat_Review_Test, GotoGoalOnAHeatUnderTwelveSecondsEndsOnTheLastStepOfFour) {
  ASSERT_NO_FATAL_FAILURE(Open({.interlaced = false, .period_ms = 20, .frames = 23, .first_ms = 4000}));
  // With 23 positions and steps of 4, the search visits 1, 5, 9, 13, 17 and 21 without passing the
  // goal area; the next step, 25, is past the last image.
  EXPECT_EQ(review_.Navigation().Goto_Goal(), 21) << "1, 5, ..., 21; 25 is past the last image";
}

TEST_F(Heat_Review_Test, ThePrintedPictureHasTheGoalLine) {
  ASSERT_NO_FATAL_FAILURE(Open({}));
  Goal_Lines lines;
  lines.Take_From_Header(heat_.Hound_Goal_Finish(), heat_.Hound_Goal_Split());
  QImage picture(16, 8, QImage::Format_RGB32);
  ASSERT_TRUE(Draw_Review_Picture(heat_, review_, 3, lines, picture));
  // The goal line from the header is drawn white at x = 8, and the pixel at x = 2 is not white.
  EXPECT_EQ(picture.pixel(8, 3), 0xFFFFFFFFu) << "the goal line from the header, white";
  EXPECT_NE(picture.pixel(2, 3), 0xFFFFFFFFu);
  EXPECT_FALSE(Draw_Review_Picture(heat_, review_, 11, lines, picture)) << "beyond the last frame";
  cDIBSection bitmap;
  ASSERT_TRUE(Draw_Review_Picture(heat_, review_, 3, lines, bitmap));
  // The picture is drawn again because the failed draw at position 11 may have changed it before
  // the comparison with the bitmap.
  ASSERT_TRUE(Draw_Review_Picture(heat_, review_, 3, lines, picture));
  EXPECT_EQ(bitmap.Image().convertToFormat(QImage::Format_RGB32), picture) << "the bitmap holds the same picture";
}
} // namespace
