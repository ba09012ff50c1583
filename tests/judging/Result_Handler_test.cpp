// The result table the program keeps: built from an open heat file with the box delay of the
// current settings, read by rank for the jumps, and clearing a heat's results on disk.

#include "judging/Result_Handler.h"

#include "Judged_Heat.h"
#include "Judging_Test_Support.h"
#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Clock.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"

#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace {
// LURCHER_FIXTURES is a path given to the compiler; the committed heat 7 file lies below it, and
// the command-line tool's tests read the same file.
const QString Fixture_Folder = QStringLiteral(LURCHER_FIXTURES "/judging");
const QString Heat_7_Fixture = Fixture_Folder + QStringLiteral("/heat_7_judged.qk3");

class Result_Handler_File : public testing::Test {
protected:
  void SetUp() override {
    op_ = &Scripted_Operator::Install();
    path_ = app_.File(QStringLiteral("heat_7.qk3"));
    Judged_Heat heat = Heat_7();
    // Boxes 7 and 8 are filled in too, so that the clearing test can see every one of the eight
    // header boxes emptied.
    heat.boxes[6] = {"Reserve", 31000, 14000, 5000500, 780, 330, true}; // boxes 7 and 8 run in no heat
    heat.boxes[7] = {"Spare", 32000, 0, 5000600, 790, 0, false};
    Write_Judged_Heat(path_, heat);
  }
  // Box_Delay is a global setting, so it is reset after each test to keep the delay of 20 from
  // reaching later tests.
  void TearDown() override { Globals::Box_Delay = 0; }

  void Open(bool read_only = false) {
    // Dropping the write permission is what makes Open_File open the heat read-only; the assert
    // below checks that it did.
    if (read_only)
      QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    ASSERT_TRUE(heat_.Open_File(path_));
    ASSERT_EQ(heat_.Read_only(), read_only);
  }

  Temp_AppData app_;
  Scripted_Operator *op_ = nullptr;
  QString path_;
  cls_VideoFile_handler heat_;
};

TEST_F(Result_Handler_File, TheTableOfAnOpenHeatInPlacingOrderWithTheBoxDelayOfTheSettings) {
  Open();
  Globals::Box_Delay = 20;
  Result_Handler results;
  // Rebuild both loads and sorts. Display_Texts, given no delay, takes Globals::Box_Delay. For
  // Swift Lad that gives 28450 + 20 = 28470, shown as 28,47, and a split of 12340 + 20, shown as
  // 12,36. The two dogs tied on 28450 share rank 1, so the next dog is third.
  results.Rebuild(heat_);
  const Result_Display shown = results.Display_Texts(heat_);
  const std::vector<Shown_Row> rows = Heat_7_Shown_With_Delay_20();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(results.Table()(static_cast<int>(i + 1)).Box, rows[i].box);
    EXPECT_EQ(shown.rows[i], (Result_Row_Texts{QString::fromLatin1(rows[i].rank), rows[i].box,
                                               QString::fromLatin1(rows[i].name), QString::fromLatin1(rows[i].time),
                                               QString::fromLatin1(rows[i].split), rows[i].circle}));
  }
  EXPECT_EQ(shown.box_delay, QStringLiteral("Box delay = 20ms"));
  EXPECT_EQ(shown.heading.event, QStringLiteral("Spring meeting"));
  EXPECT_EQ(shown.heading.heat_id, QStringLiteral("7"));
  EXPECT_EQ(shown.heading.started, QStringLiteral("Started at: 23-05-2018 12:18:54"));
  // A delay given outright is the one shown (the command-line tool's).
  EXPECT_EQ(results.Display_Texts(heat_, 0).rows[0].time, QStringLiteral("28,45"));
  // When a delay is passed outright, no box delay line is produced, even though the delay is 0.
  EXPECT_EQ(results.Display_Texts(heat_, 0).box_delay, QString());
}

TEST_F(Result_Handler_File, LoadingAloneKeepsBoxOrderUntilTheSort) {
  Open();
  Result_Handler results;
  // Load_Result_Array alone leaves row n on box n. Only Sort_Result_Array orders the rows, after
  // which row 2 is box 3, tied on time with box 1.
  results.Load_Result_Array(heat_);
  for (int row = 1; row <= heat_boxes; ++row)
    EXPECT_EQ(results.Table()(row).Box, row);
  results.Sort_Result_Array();
  EXPECT_EQ(results.Table()(2).Box, 3);
}

TEST_F(Result_Handler_File, TheJumpsOfARankFindItsDogsFrameAndSplit) {
  Open();
  Result_Handler results;
  results.Rebuild(heat_);
  // Ranks are looked up in the sorted table, so rank 1 is box 1 with frame 712 and rank 3 is box 4
  // with frame 729.
  EXPECT_EQ(Goal_Frame_Of(results.Table(), heat_, 1), 712); // box 1
  EXPECT_EQ(Goal_Frame_Of(results.Table(), heat_, 3), 729); // box 4
  EXPECT_EQ(Split_Time_Of(results.Table(), 1), std::optional<std::int32_t>(12340));
  EXPECT_EQ(Split_Time_Of(results.Table(), 3), std::optional<std::int32_t>(12980));
  // Rank 2, box 3, has no split time (0), so nullopt is returned and not 0.
  EXPECT_EQ(Split_Time_Of(results.Table(), 2), std::nullopt);
  // A rank that holds no dog is refused with Err_Subscript.
  EXPECT_EQ(Failure_Of([&] { Goal_Frame_Of(results.Table(), heat_, 7); }), Err_Subscript);
}

TEST_F(Result_Handler_File, ClearingAllResultsEmptiesAllEightBoxesOnDiskAndKeepsNamesAndSplitFrames) {
  Open();
  ASSERT_TRUE(Clear_all_Results(heat_));
  // The heat is closed and read back through a second handler, so the checks see what was written
  // to disk and not what is held in memory.
  heat_.Close_File();
  cls_VideoFile_handler again;
  ASSERT_TRUE(again.Open_File(path_));
  const std::vector<const char *> names = {"Swift Lad",  "",           "Blue Comet", "Misty Dawn",
                                           "Red Rocket", "Lucky Star", "Reserve",    "Spare"};
  const std::vector<std::int16_t> split_frames = {301, 0, 0, 318, 0, 0, 330, 0};
  for (int box = 1; box <= header_boxes; ++box) {
    SCOPED_TRACE(box);
    EXPECT_EQ(again.Hound_Heat_time(box, false), 0);
    EXPECT_EQ(again.Hound_Heat_time(box, true), 0);
    EXPECT_EQ(again.Hound_heat_frame(box), 0);
    EXPECT_EQ(again.Hound_Heat_Click_Time(box), 0);
    EXPECT_FALSE(again.Hound_dead_heat(box));
    EXPECT_EQ(again.Hound_Dog_name(box), QString::fromLatin1(names[static_cast<std::size_t>(box - 1)]));
    EXPECT_EQ(again.Hound_split_frame(box), split_frames[static_cast<std::size_t>(box - 1)]);
  }
  // A heat that can be written is cleared without asking the operator anything.
  EXPECT_TRUE(op_->Prompts().empty());
}

TEST_F(Result_Handler_File, ClearingAReadOnlyHeatIsRefusedAndChangesNothing) {
  Open(true);
  const QByteArray before = app_.Read(QStringLiteral("heat_7.qk3"));
  // The scripted OK answers the message box, which is raised before Clear_all_Results returns.
  op_->Answer(Msg_Result::OK);
  EXPECT_FALSE(Clear_all_Results(heat_));
  EXPECT_EQ(op_->Message_Texts(), QStringList{QStringLiteral("File is read only!")});
  // The refusal leaves the results in memory as well as on disk: box 1's time and box 3's click
  // time are still those of heat 7.
  EXPECT_EQ(heat_.Hound_Heat_time(1, false), 28450); // in memory too
  EXPECT_EQ(heat_.Hound_Heat_Click_Time(3), 5000200);
  EXPECT_EQ(app_.Read(QStringLiteral("heat_7.qk3")), before);
}

TEST(Result_Handler, ClearingWithNoHeatOpenOnlyBeeps) {
  Scripted_Operator &op = Scripted_Operator::Install();
  cls_VideoFile_handler heat;
  // A handler with no file open has nothing to clear, so the only reaction is one beep and no
  // prompt.
  EXPECT_FALSE(Clear_all_Results(heat));
  EXPECT_EQ(op.Beeps(), 1);
  EXPECT_TRUE(op.Prompts().empty());
}

TEST(Result_Handler, TheStoredBoxDelay) {
  Temp_AppData app;
  const QString ini = app.File(QStringLiteral("Lurcher_HDMI.ini"));
  // A missing settings file gives a delay of 0, not a failure.
  EXPECT_EQ(Stored_Box_Delay(ini), 0) << "no settings file";
  struct Case {
    const char *text;
    std::int32_t delay;
    std::int16_t failure;
  };
  // The cases show that the section and key match in any letter case, that blanks around the value
  // are dropped, and that an empty value gives 0. A unit after the number is Err_Type_Mismatch,
  // and a value too large for 32 bits is Err_Overflow. After a failure, delay keeps its 0 because
  // the assignment never happens.
  for (const Case &c :
       {Case{"[Settings]\nBox_delay=20\n", 20, 0}, Case{"[settings]\nbox_delay= -5 \n", -5, 0},
        Case{"[Settings]\nbox_delay=\n", 0, 0}, Case{"[Settings]\nbox_delay=20ms\n", 0, Err_Type_Mismatch},
        Case{"[Settings]\nbox_delay=99999999999\n", 0, Err_Overflow}}) {
    SCOPED_TRACE(c.text);
    app.Write(QStringLiteral("Lurcher_HDMI.ini"), c.text);
    std::int32_t delay = 0;
    EXPECT_EQ(Failure_Of([&] { delay = Stored_Box_Delay(ini); }), c.failure);
    EXPECT_EQ(delay, c.delay);
  }
}

// The heat the command-line tool's tests read; LURCHER_WRITE_FIXTURES=1 writes it afresh.
TEST(Result_Handler, TheToolsFixtureIsHeat7) {
  if (qEnvironmentVariableIntValue("LURCHER_WRITE_FIXTURES") == 1) {
    // While the fixture is written afresh, the program's clock is a manual one fixed at 5000000.
    // Set_Clock(nullptr) hands the clock back afterwards.
    Manual_Clock clock(5000000);
    Set_Clock(&clock);
    QFile::remove(Heat_7_Fixture);
    Write_Judged_Heat(Heat_7_Fixture, Heat_7());
    Set_Clock(nullptr);
  }
  cls_VideoFile_handler heat;
  heat.Set_Open_For_Reading_Only(true);
  // The fixture is opened read-only, so reading it never changes the committed file.
  ASSERT_TRUE(heat.Open_File(Heat_7_Fixture));
  const Judged_Heat expected = Heat_7();
  for (int box = 1; box <= heat_boxes; ++box) {
    const Judged_Box &b = expected.boxes[static_cast<std::size_t>(box - 1)];
    EXPECT_EQ(heat.Hound_Dog_name(box), QString::fromUtf8(b.name));
    EXPECT_EQ(heat.Hound_Heat_time(box, false), b.time);
    EXPECT_EQ(heat.Hound_Heat_time(box, true), b.split);
    EXPECT_EQ(heat.Hound_dead_heat(box), b.dead_heat);
  }
}
} // namespace
