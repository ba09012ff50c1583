// Judging in the main window: the results window comes with the heat and follows every box
// press, its clicks jump the review, clearing and renaming go through the window's heat file,
// a read-only heat refuses once, and closing the heat empties the results.

#include "app/ui/Form_Lurcher.h"
#include "events/ui/Form_heat_competitors.h"
#include "judging/Nose_Marks.h"
#include "judging/Review_Fixture.h"
#include "judging/ui/Form_Hound_Results.h"
#include "judging/ui/Frame_Review.h"
#include "judging/ui/Set_Times_Commands.h"
#include "judging/ui/Set_Times_Panel.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Clock.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"
#include "support/ui/Picture_Box.h"
#include "ui_Form_Lurcher.h"

#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// Sends a press and then a release at the widget's centre. The release carries no held buttons,
// because the one pressed has just been let go.
void Release_On(QWidget &widget, Qt::MouseButton button = Qt::LeftButton) {
  const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, widget.mapToGlobal(at), button, type == QEvent::MouseButtonPress ? button : Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&widget, &e);
  }
}

class Main_Window_Judging : public testing::Test {
protected:
  // The manual clock is installed before Form_Load. The window is shown and made active, so the
  // focus checks see real focus.
  void SetUp() override {
    Set_Clock(&clock_);
    form_.Form_Load(QString());
    form_.show();
    QApplication::setActiveWindow(&form_);
  }
  void TearDown() override {
    Set_Clock(nullptr);
    // Each test must use every scripted answer it set.
    op_.Expect_All_Answered();
  }

  // Twenty images 20 ms apart from 12,345 ms: image k shows 12,147 + 20 (k - 1) ms.
  void Open(bool read_only = false) {
    path_ = review_fixture::Make_Heat(appdata_, QStringLiteral("heat.qk3"), {.frames = 20});
    if (read_only) {
      // Owner and group keep only read permission, so the heat cannot be written.
      ASSERT_TRUE(QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup));
    }
    form_.Review().Handle_Open(path_);
    ASSERT_TRUE(form_.obj_QK3_Handler->File_open());
  }
  // For example, Shown_Time(5) = 12147 + 80 = 12227 and Shown_Time(9) = 12307.
  static std::int32_t Shown_Time(int image) { return 12147 + 20 * (image - 1); }
  Set_Times_Panel &Panel() { return *form_.ui->Frame_settimes; }
  QSlider &Slider() { return *Panel().Slider_play; }
  // The operator shows an image and presses a box button, a little later each time.
  void Judge(int image, int box) {
    Slider().setValue(image);
    // Each press comes 700 ms after the previous one on the manual clock.
    clock_.Advance(700);
    Panel().Command_BOX_set_time[static_cast<std::size_t>(box - 1)]->click();
  }
  Form_Hound_Results &Results() {
    Form_Hound_Results *results = form_.Results_Window_Loaded();
    // Raising here fails the test at once when no results window is loaded.
    if (!results)
      throw std::runtime_error("no results window");
    return *results;
  }
  // Joins rank, name, time and split with '|'. Row i is the i-th results line.
  QString Row(int i) {
    Form_Hound_Results &r = Results();
    const auto n = static_cast<std::size_t>(i);
    return r.Label_rank[n]->text() + QLatin1Char('|') + r.Label_name[n]->text() + QLatin1Char('|') +
           r.Label_time[n]->text() + QLatin1Char('|') + r.Label_Split[n]->text();
  }
  void Name_Dogs() {
    cls_VideoFile_handler &heat = *form_.obj_QK3_Handler;
    const char *names[] = {"Swift Lad", "Blue Comet", "Misty Dawn", "Red Rocket", "Lucky Star", "Fast Eddie"};
    for (int box = 1; box <= 6; ++box)
      heat.Set_Hound_Dog_name(box, QString::fromLatin1(names[box - 1]));
    // The header is written and the results are rebuilt, so the names reach the results window.
    heat.Write_XML_Header();
    form_.Handle_results();
  }

  Temp_AppData appdata_;
  Scripted_Operator &op_ = Scripted_Operator::Install();
  Manual_Clock clock_{5000000};
  Form_Lurcher form_;
  QString path_;
};

TEST_F(Main_Window_Judging, TheResultsWindowComesWithTheHeatAndFollowsEveryPress) {
  EXPECT_EQ(form_.Results_Window_Loaded(), nullptr) << "created on first use";
  Open();
  ASSERT_NE(form_.Results_Window_Loaded(), nullptr);
  EXPECT_TRUE(Results().isVisible());
  EXPECT_EQ(Results().parentWidget(), &form_) << "it floats over the main window";
  EXPECT_EQ(form_.focusWidget(), &Slider()) << "the keyboard stays with the review";
  Name_Dogs();
  EXPECT_EQ(Row(0), QStringLiteral("---|Swift Lad|---,---|---,---")) << "no dog has a time yet";
  Judge(5, 3);
  Judge(5, 6); // the same image, behind it
  Panel().Cmd_add_hundredth->click();
  Panel().Command_BOX_set_time[0]->click();
  Judge(9, 2);
  Panel().Cmd_DeadHeat->click();
  Judge(9, 4);
  // Box 3 and box 6 both show image 5, 12227 ms, displayed 12,23, and take places 1 and 2 without
  // a dead heat. Box 1 gets 12227 + 10 = 12237 (12,24). Boxes 2 and 4 are at image 9, 12307
  // (12,31), and share place 4 through the dead heat. Box 5 has no time and comes last.
  EXPECT_EQ(Row(0), QStringLiteral("1|Misty Dawn|12,23|00,00"));
  EXPECT_EQ(Row(1), QStringLiteral("2|Fast Eddie|12,23|00,00")) << "equal times in the order given";
  EXPECT_EQ(Row(2), QStringLiteral("3|Swift Lad|12,24|00,00")) << "+ 1/100";
  EXPECT_EQ(Row(3), QStringLiteral("4|Blue Comet|12,31|00,00"));
  EXPECT_EQ(Row(4), QStringLiteral("4|Red Rocket|12,31|00,00")) << "the dead heat shares the place";
  EXPECT_TRUE(Results().Shape_dead_circle[4]->isVisible());
  EXPECT_EQ(Row(5), QStringLiteral("---|Lucky Star|---,---|---,---"));
  EXPECT_EQ(form_.obj_QK3_Handler->Hound_Heat_time(1, false), Shown_Time(5) + 10);
  // A box with a time gets a style sheet; a box without one keeps none.
  for (int box : {1, 2, 3, 4, 6})
    EXPECT_FALSE(Panel().Command_BOX_set_time[static_cast<std::size_t>(box - 1)]->styleSheet().isEmpty()) << box;
  EXPECT_TRUE(Panel().Command_BOX_set_time[4]->styleSheet().isEmpty()) << "box 5 has no time";
  EXPECT_EQ(form_.focusWidget(), &Slider());
  EXPECT_TRUE(op_.Prompts().empty());
}

TEST_F(Main_Window_Judging, ClicksInTheResultsWindowJumpTheReview) {
  Open();
  Name_Dogs();
  Judge(4, 2);
  Judge(11, 5);
  Panel().Cmd_Split->click(); // split mode; the clock has moved on past the ignore window
  Judge(2, 5);
  // Box 5's split time is image 2's shown time, 12167.
  ASSERT_EQ(form_.obj_QK3_Handler->Hound_Heat_time(5, true), Shown_Time(2));
  Slider().setValue(20);
  // Box 2 at image 4 comes first and box 5 at image 11 second. The slider starts at 20 so each
  // jump shows.
  Release_On(*Results().Picture_box[1]); // second place: box 5
  EXPECT_EQ(Slider().value(), 11);
  Release_On(*Results().Label_name[0]);
  EXPECT_EQ(Slider().value(), 4);
  Release_On(*Results().Label_Split[1]);
  EXPECT_EQ(Slider().value(), 2) << "the first image at the split time";
  Release_On(*Results().Label_rank[1]);
  EXPECT_EQ(Slider().value(), 11);
  EXPECT_EQ(form_.m_Print_Dog_Name, QStringLiteral("Lucky Star")) << "for the next finish picture";
  // The fourth line's box has no time. The slider stays put, and the only beep of the test comes
  // from this click.
  Release_On(*Results().Picture_box[3]); // no time: nothing to jump to
  EXPECT_EQ(Slider().value(), 11);
  EXPECT_EQ(op_.Beeps(), 1);
}

TEST_F(Main_Window_Judging, ClearingAllResultsKeepsNamesAndSplitFrames) {
  Open();
  Name_Dogs();
  Judge(3, 1);
  Panel().Cmd_Split->click();
  // In split mode this press gives box 1 its split at image 2, which the clearing keeps.
  Judge(2, 1);
  Panel().Cmd_Split->click();
  // Cancel on the menu item's question leaves box 1's time.
  op_.Answer(Msg_Result::Cancel);
  form_.ui->item_clear_result->trigger(); // the hidden "Assign times" -> "Clear result" asks too
  EXPECT_EQ(form_.obj_QK3_Handler->Hound_Heat_time(1, false), Shown_Time(3));
  op_.Answer(Msg_Result::OK);
  Results().item_clear_results_Click();
  ASSERT_EQ(op_.Prompts().size(), 2u);
  EXPECT_EQ(op_.Prompts()[1].text, QStringLiteral("Clearing all results, are you sure?"));
  // A second handler, opened read-only, shows what the clearing wrote to the file.
  cls_VideoFile_handler again;
  again.Set_Open_For_Reading_Only(true);
  ASSERT_TRUE(again.Open_File(path_));
  EXPECT_EQ(again.Hound_Heat_time(1, false), 0);
  EXPECT_EQ(again.Hound_Heat_time(1, true), 0);
  EXPECT_EQ(again.Hound_heat_frame(1), 0);
  EXPECT_EQ(again.Hound_split_frame(1), 2) << "split frames stay";
  EXPECT_EQ(again.Hound_Dog_name(1), QStringLiteral("Swift Lad"));
  EXPECT_EQ(Row(0), QStringLiteral("---|Swift Lad|---,---|---,---"));
  EXPECT_TRUE(Panel().Command_BOX_set_time[0]->styleSheet().isEmpty());
}

TEST_F(Main_Window_Judging, ClearingAllResultsTakesAwayTheNoseMarksThatGaveTimes) {
  Open();
  // The line is x = 8: the nose 3 pixels before it on image 2 and 2 past it on image 3.
  Slider().setValue(2);
  form_.Review().Picture_out_NoseMark(Qt::LeftButton, QPointF(5.5, 3.5));
  Slider().setValue(3);
  form_.Review().Picture_out_NoseMark(Qt::LeftButton, QPointF(10.5, 3.5));
  Judge(3, 1);
  // The time is midway between images 2 and 3: (12167 + 12187) / 2 = 12177.
  EXPECT_EQ(form_.obj_QK3_Handler->Hound_Heat_time(1, false), (Shown_Time(2) + Shown_Time(3)) / 2);
  ASSERT_EQ(form_.Review().Marks().All().size(), 2u);
  form_.Review().Picture_out_NoseMark(Qt::LeftButton, QPointF(4.5, 4.5)); // the next dog's, pending
  op_.Answer(Msg_Result::OK);
  Results().item_clear_results_Click();
  // Only the mark not yet used for a time survives the clearing.
  const std::vector<Nose_Mark> pending{{3, {4, 4}, 0, false}};
  EXPECT_EQ(form_.Review().Marks().All(), pending);
  form_.Review().Handle_Open(path_);
  EXPECT_EQ(form_.Review().Marks().All(), pending) << "the marks file holds what is left";
}

// A read-only heat gives one message for the press, stores no time and leaves the button unstyled.
TEST_F(Main_Window_Judging, AReadOnlyHeatRefusesOnceAndChangesNothing) {
  Open(true);
  op_.Answer(Msg_Result::OK);
  Judge(3, 2);
  EXPECT_EQ(op_.Message_Texts(), QStringList{QStringLiteral("File is read only!")});
  EXPECT_EQ(form_.obj_QK3_Handler->Hound_Heat_time(2, false), 0);
  EXPECT_TRUE(Panel().Command_BOX_set_time[1]->styleSheet().isEmpty());
}

TEST_F(Main_Window_Judging, ANameEditedInTheCompetitorsWindowReachesTheResults) {
  Open();
  form_.ui->item_dog_names->trigger();
  ASSERT_NE(form_.Competitors_Window(), nullptr);
  // Box 3's name shows as the third line, since no box has a time yet. Judged at image 6 (12247
  // ms, shown 12,25), it moves to first.
  form_.Competitors_Window()->Text_dog_name(3).setText(QStringLiteral("Late Entry"));
  EXPECT_EQ(Row(2), QStringLiteral("---|Late Entry|---,---|---,---")) << "shown at once";
  Judge(6, 3);
  EXPECT_EQ(Row(0), QStringLiteral("1|Late Entry|12,25|00,00"));
  form_.Competitors_Window()->close();
}

TEST_F(Main_Window_Judging, ClosingTheHeatEmptiesTheResultsAndReturnsToGoalMode) {
  Open();
  Name_Dogs();
  Judge(3, 1);
  Panel().Cmd_Split->click();
  ASSERT_TRUE(form_.Set_Times().Split_Mode());
  form_.ui->item_close_file->trigger();
  EXPECT_FALSE(form_.Set_Times().Split_Mode());
  EXPECT_EQ(Panel().Cmd_Split->text(), QStringLiteral("Split"));
  // With the heat closed, the line has no rank and no name, and both times read 00,00.
  EXPECT_EQ(Row(0), QStringLiteral("||00,00|00,00"));
  EXPECT_TRUE(Panel().Command_BOX_set_time[0]->styleSheet().isEmpty());
  // Reopened: the same results, read from the file.
  form_.Review().Handle_Open(path_);
  // Box 1 was judged at image 3, 12187 ms, shown 12,19.
  EXPECT_EQ(Row(0), QStringLiteral("1|Swift Lad|12,19|00,00"));
}

TEST_F(Main_Window_Judging, EndingTheProgramStoresWhereTheResultsWindowWas) {
  form_.ui->item_show_result->trigger();
  Results().move(120, 80);
  const int dpi = Results().logicalDpiX();
  form_.close();
  ASSERT_TRUE(form_.Program_Ended());
  const QString stored =
      Read_INI(QStringLiteral("windowpos"), QStringLiteral("Form_Hound_Results"), Globals::Ini_File, QString());
  // The stored left position is in twips: 120 pixels x 1440 / dpi, so 1800 at 96 dpi.
  EXPECT_EQ(stored.section(QLatin1Char(','), 0, 0).toInt(), 120 * 1440 / dpi) << stored.toStdString();
}
} // namespace
