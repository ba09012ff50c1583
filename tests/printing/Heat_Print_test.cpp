// The page's values and pictures taken from a judged heat file, as the program and
// lurcher-qk3 print them.

#include "printing/Heat_Print.h"

#include "Judged_Heat_File.h"
#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "judging/Goal_Lines.h"
#include "judging/Heat_Review.h"
#include "judging/Result_Handler.h"
#include "support/Failure.h"
#include "support/Non_dependant.h"

#include <gtest/gtest.h>

namespace {
// Each test starts from the same heat: the judged file is written into the temporary app data,
// opened, and loaded into the review. The goal lines are taken from the file's header and the
// result table is rebuilt from it, so every test reads the file the same way the program does.
class Heat_Print_Test : public testing::Test {
protected:
  void SetUp() override {
    judged_file::Write(path_);
    // The read-only flag is set before Open_File so that the open is made with it; the tests only
    // read the heat.
    heat_.Set_Open_For_Reading_Only(true);
    ASSERT_TRUE(heat_.Open_File(path_));
    review_.Load(heat_);
    // The goal lines come from the header's finish and split values, and Print_Picture later draws
    // them onto the image.
    lines_.Take_From_Header(heat_.Hound_Goal_Finish(), heat_.Hound_Goal_Split());
    // The table rebuilt here is what the first test expects the page's results to equal, row by
    // row.
    results_.Rebuild(heat_);
  }

  Temp_AppData appdata_;
  Scripted_Operator &operator_ = Scripted_Operator::Install();
  // The file is created inside the app data folder, but the page's file name (checked below) keeps
  // only "Summer Cup 7.qk3".
  QString path_ = appdata_.File(QStringLiteral("Summer Cup 7.qk3"));
  cls_VideoFile_handler heat_;
  Heat_Review review_;
  Goal_Lines lines_;
  Result_Handler results_;
};

TEST_F(Heat_Print_Test, ThePageTakesTheHeadersValuesAndTheFileNameWithoutItsFolder) {
  // The box delay of 20 passed here is only carried into the data; the test checks it comes back
  // as box_delay_ms.
  const Finish_Print_Data data = Heat_Print_Data(heat_, results_.Table(), 20);
  EXPECT_EQ(data.title, QStringLiteral("Summer Cup"));
  EXPECT_EQ(data.heat.heat_id, QStringLiteral("7"));
  EXPECT_EQ(data.heat.heat_name, QStringLiteral("480m Final"));
  EXPECT_EQ(data.heat.start_datetime, QStringLiteral("18-05-2024 21:04:05"));
  EXPECT_EQ(data.heat.Box(3).dog_name, QStringLiteral("Kilmore Kid"));
  for (int row = 1; row <= heat_boxes; ++row)
    EXPECT_EQ(data.results(row), results_.Table()(row)) << "row " << row;
  EXPECT_EQ(data.box_delay_ms, 20);
  EXPECT_EQ(data.file_name, QStringLiteral("Summer Cup 7.qk3"));
  // The series: placing order, the dead heat beside its partner, the code, no dog without time.
  const std::vector<Series_Thumbnail> expected = {{1, 2, 3}, {2, 1, 5}, {3, 3, 5}, {4, 6, 8}, {5, 4, 9}};
  // Against the judged boxes, the second and third numbers are each dog's box and frame. Box 2 at
  // frame 3 wins, boxes 1 and 3 share frame 5, box 6 is at frame 8, and disqualified box 4 at
  // frame 9 comes last. Box 5, with no time, is absent.
  EXPECT_EQ(Series_Thumbnails(data), expected);
}

TEST_F(Heat_Print_Test, APictureIsTheImageWithItsGoalLineAndItsHeatTime) {
  // Position 4 is the fourth frame, so the corner should be that frame's plain colour; the
  // tolerance of 8 per channel absorbs what the stored image loses.
  const QImage picture = Print_Picture(heat_, review_, lines_, 4);
  ASSERT_EQ(picture.size(), QSize(judged_file::width, judged_file::height));
  const QColor frame = judged_file::Frame_Colour(4);
  const QColor corner(picture.pixel(10, 10));
  EXPECT_NEAR(corner.red(), frame.red(), 8);
  EXPECT_NEAR(corner.green(), frame.green(), 8);
  EXPECT_NEAR(corner.blue(), frame.blue(), 8);
  // The goal line "80,10,80,110" runs down x = 80 from y 10 to 110, so pixel (80, 60) lies on it.
  EXPECT_EQ(picture.pixel(80, 60), 0xFFFFFFFFu) << "the goal line, white";
  // For image 4 the heat time is 12000 + 60 + 2 − 200 = 11862 ms.
  EXPECT_EQ(Print_Elapsed_Text(heat_, review_), Display_Mill_Time(judged_file::Heat_Time_Of(4), false));
}

TEST_F(Heat_Print_Test, AnImageTheHeatDoesNotHoldIsAFailureNotTheImageBefore) {
  (void)Print_Picture(heat_, review_, lines_, 2);
  // Positions 0 and 13 lie just outside the file's images 1 to 12.
  for (const std::int32_t position : {0, judged_file::frames + 1}) {
    try {
      (void)Print_Picture(heat_, review_, lines_, position);
      ADD_FAILURE() << "image " << position << " was drawn";
    } catch (const Lurcher_Failure &f) {
      EXPECT_EQ(f.Description(), QStringLiteral("Image %1 of the heat cannot be drawn").arg(position));
    }
  }
}
} // namespace
