// The panels of the main window follow the crop size; the results window minimises with it.

#include "app/ui/Form_Lurcher.h"
#include "judging/ui/Form_Hound_Results.h"
#include "ui_Form_Lurcher.h"

#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "support/ui/Window_Helpers.h"

#include <gtest/gtest.h>

namespace {
class Layout_Test : public testing::Test {
protected:
  void SetUp() override { form_.show(); }
  // Crop_X and Crop_Y have to be set before Set_Cropping is called, because that call works from
  // whatever values the fields hold at that moment.
  void Crop(std::int16_t x, std::int16_t y) {
    form_.Crop_X = x;
    form_.Crop_Y = y;
    form_.Set_Cropping();
  }
  // Gap() is the vertical spacing Expect_Arranged requires between the bottom of the picture and
  // the top of the time frame, as Twips_To_Pixels_Y computes it for 20 on this form.
  int Gap() const { return Twips_To_Pixels_Y(form_, 20); }
  // Expect_Arranged checks the layout rules that must hold after any crop or rearrangement. The
  // time frame sits exactly one Gap below the picture, and the controls start right of the
  // picture. The central widget is wide enough for the controls and exactly as tall as the lower
  // of the controls' and time frame's bottom edges.
  void Expect_Arranged() {
    const QWidget &picture = *form_.ui->Picture_out;
    const QWidget &settimes = *form_.ui->Frame_settimes;
    const QWidget &controls = *form_.ui->Frame_controls;
    EXPECT_TRUE(settimes.isVisible());
    EXPECT_EQ(settimes.y(), Bottom_Edge(picture) + Gap()) << "the time frame directly under the picture";
    EXPECT_GT(controls.x(), Right_Edge(picture)) << "the controls clear the picture";
    // When the controls are at least as tall as the picture, they must also clear the time frame
    // to its right. When they are shorter, the time frame may run on beneath them, so the check is
    // skipped.
    if (controls.height() >= picture.height()) {
      EXPECT_GT(controls.x(), Right_Edge(settimes));
    }
    EXPECT_GE(form_.ui->centralwidget->width(), Right_Edge(controls));
    EXPECT_EQ(form_.ui->centralwidget->height(), std::max(Bottom_Edge(controls), Bottom_Edge(settimes)));
  }

  // These members are built in declaration order and destroyed in reverse. The temporary app data
  // and the scripted operator therefore exist before the form is built and outlive it.
  Temp_AppData appdata_;
  Scripted_Operator &op_ = Scripted_Operator::Install();
  Form_Lurcher form_;
};

TEST_F(Layout_Test, TheWindowIsDesignedAsItsPanels) {
  EXPECT_EQ(form_.windowTitle(), QStringLiteral("Lurcher HDMI"));
  const QWidget &picture = *form_.ui->Picture_out;
  EXPECT_GE(form_.ui->Frame_settimes->y(), Bottom_Edge(picture)) << "the time frame under the picture";
  EXPECT_GE(form_.ui->Frame_controls->x(), Right_Edge(picture)) << "the control column to the right";
  const QWidget *frames[] = {form_.ui->Frame_heat, form_.ui->Frame_Control_status, form_.ui->Frame_Control_box,
                             form_.ui->Frame_dogs_Heat};
  for (const QWidget *frame : frames)
    EXPECT_EQ(frame->parentWidget(), form_.ui->Frame_controls) << frame->objectName().toStdString();
}

TEST_F(Layout_Test, TheCropSizeSetsThePictureAndThePanelsFollow) {

  // A 400*880 crop leaves the shown size equal to the drawing size. Its window size is kept as the
  // reference for the next two crops: 576*720 must give a shorter, wider window, and 600*1080 a
  // taller one.
  Crop(400, 880);
  EXPECT_EQ(form_.ui->Picture_out->size(), QSize(400, 880)) << "1:1 where the screen has room";
  EXPECT_EQ(form_.ui->Picture_out->Drawing_Size(), QSize(400, 880));
  Expect_Arranged();
  const QSize tall = form_.size();

  Crop(576, 720);
  Expect_Arranged();
  EXPECT_LT(form_.height(), tall.height()) << "shorter";
  EXPECT_GT(form_.width(), tall.width()) << "wider";

  Crop(600, 1080);
  Expect_Arranged();
  EXPECT_GT(form_.height(), tall.height());
}

TEST_F(Layout_Test, AHiddenTimeFrameIsShownAgain) {
  form_.ui->Frame_settimes->hide();
  form_.Arrange_form();
  EXPECT_TRUE(form_.ui->Frame_settimes->isVisible());
}

TEST_F(Layout_Test, AWidePictureIsNeverCoveredByTheControls) {
  // The picture is resized directly, without Set_Cropping, so Arrange_form alone must push the
  // controls clear of a 900 pixel wide picture.
  form_.ui->Picture_out->resize(900, 500); // as an opened file may bring
  form_.Arrange_form();
  Expect_Arranged();
}

TEST_F(Layout_Test, LooseFocusGivesThePictureTheFocus) {
  form_.ui->Text_filename->setFocus();
  form_.Loose_Focus();
  EXPECT_EQ(form_.focusWidget(), form_.ui->Picture_out);
}

TEST_F(Layout_Test, WithNoFileUnderReviewNothingIsReadOnly) {
  EXPECT_FALSE(form_.Check_Read_Only());
  EXPECT_TRUE(op_.Prompts().empty());
}

// "Show result form" creates the results window; "Hide" on its menu hides it.
class Minimise_Test : public Layout_Test {
protected:
  // Triggering "Show result form" before asking for Results_Window makes sure the results window
  // has been created and shown.
  Form_Hound_Results &Results() {
    form_.ui->item_show_result->trigger();
    return form_.Results_Window();
  }
};

TEST_F(Minimise_Test, TheResultsWindowMinimisesAndReturnsWithTheMainWindow) {
  Form_Hound_Results &results = Results();
  ASSERT_TRUE(results.isVisible());
  form_.showMinimized();
  EXPECT_TRUE(results.isMinimized());
  form_.showNormal();
  EXPECT_FALSE(results.isMinimized());
  EXPECT_TRUE(results.isVisible());
}

TEST_F(Minimise_Test, AHiddenResultsWindowStaysHidden) {
  Form_Hound_Results &results = Results();
  // Hiding through the results window's own menu must survive a minimise and restore of the main
  // window, so restoring does not re-show it.
  results.item_hide_Click();
  form_.showMinimized();
  form_.showNormal();
  EXPECT_FALSE(results.isVisible());
  EXPECT_FALSE(results.isMinimized());
}

TEST_F(Minimise_Test, ShowResultFormBringsAMinimisedResultsWindowBack) {
  Form_Hound_Results &results = Results();
  results.showMinimized();
  form_.ui->item_show_result->trigger();
  EXPECT_TRUE(results.isVisible());
  EXPECT_FALSE(results.isMinimized());
}
} // namespace
