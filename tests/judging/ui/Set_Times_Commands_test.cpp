// The "Set times" panel in a window of its own, over the review of a small heat: the box
// buttons write the shown image's time into the heat file at once, the toggles act on one
// press, "No Time" takes its reason from the right button, split mode writes only splits, the
// mode switch ignores a second click within 300 ms, and the colours say what is set.

#include "judging/ui/Set_Times_Commands.h"

#include "../Review_Fixture.h"
#include "common/Recorded_Errors.h"
#include "common/Scripted_Operator.h"
#include "judging/Nose_Marks.h"
#include "judging/Review_Host.h"
#include "judging/Set_Times_Host.h"
#include "judging/ui/Frame_Review.h"
#include "judging/ui/Review_Picture.h"
#include "judging/ui/Set_Times_Panel.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Clock.h"
#include "support/Error_Handler.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {
using review_fixture::Make_Heat;
using review_fixture::Recording;

// Drives the "Set times" commands inside a bare QWidget holding a review picture, the panel, and
// the named labels, menu and actions that the tests reach with findChild. A Frame_Review and a
// Set_Times_Commands are wired to two host stubs: Quiet_Review_Host ignores review requests except
// closing the heat and passing Open_Goal on to the commands, and Recording_Host logs what the
// commands ask of the main window. A Manual_Clock sets each press's click time and the timing of
// mode switches. Each test opens a generated heat, moves the slider to an image, clicks a box
// button, and reads the file back through a second handler to see what was stored.
class Quiet_Review_Host final : public Review_Host {
public:
  void Stop_All_Live_Cameras() override {}
  bool Frames_Being_Recorded() const override { return false; }
  bool Heat_In_Progress() const override { return false; }
  void Finish_Heat() override {}
  void Do_Close() override { heat->Close_File(); }
  void Update_File_Size(const QString &) override {}
  void Arrange_form() override {}
  std::int32_t Max_Picture_Height() const override { return 2000; }
  void Show_Results_Window() override {}
  void Open_Goal() override { commands->Open_Goal(); }
  const Result_Array *Result_Table() const override { return nullptr; }

  cls_VideoFile_handler *heat = nullptr;
  Set_Times_Commands *commands = nullptr;
};

// The main window as the commands see it: what they ask of it, in order.
class Recording_Host final : public Set_Times_Host {
public:
  bool Check_Read_Only() override {
    calls << QStringLiteral("Check_Read_Only");
    return false; // the commands' own refusal is what is tested here
  }
  void Loose_Focus() override { calls << QStringLiteral("Loose_Focus"); }
  // Calls Set_Buttons as the main window would, so that the button colours checked after a press
  // already show the new time.
  void Handle_results() override {
    calls << QStringLiteral("Handle_results");
    commands->Set_Buttons();
  }
  // Requests in the order they arrive; Open clears the list so that a test sees only what its own
  // clicks cause.
  QStringList calls;
  Set_Times_Commands *commands = nullptr;
};

// What the heat file on disk holds for a box.
struct Stored_Box {
  // Filled by On_Disk in this order: goal time, split time, click time, then the two frames and
  // the dead-heat flag.
  std::int32_t time, split, click;
  std::int16_t frame, split_frame;
  bool dead_heat;
  // The defaulted equality compares all six members, so a test that expects a whole box also
  // catches a stray write to a field it did not aim at.
  friend bool operator==(const Stored_Box &, const Stored_Box &) = default;
};
// Lets gtest print a mismatching box field by field instead of as raw bytes.
void PrintTo(const Stored_Box &b, std::ostream *out) {
  *out << "time " << b.time << " split " << b.split << " click " << b.click << " frame " << b.frame << " split_frame "
       << b.split_frame << (b.dead_heat ? " dead heat" : "");
}

// Every Press sets the clock to this value first, so an expected click time of press_tick proves
// the click time came from the press.
constexpr std::int32_t press_tick = 2000000;

class Set_Times_Window : public testing::Test {
protected:
  void SetUp() override {
    // Installed before the commands are built, so each time they read comes from clock_.
    Set_Clock(&clock_);
    for (const char *name : {"Label_heat_time", "Label_field"})
      (new QLabel(&window_))->setObjectName(QString::fromLatin1(name));
    // The window's "Notime" pop-up and the hidden "Assign times" items.
    auto *notime = new QMenu(&window_);
    notime->setObjectName(QStringLiteral("Menu_notime"));
    for (const char *name : {"item_disqualified", "item_DNF", "item_NoRank"}) {
      QAction *item = notime->addAction(QString::fromLatin1(name));
      item->setObjectName(QString::fromLatin1(name));
    }
    for (const char *name : {"item_set_time", "item_plus_one_hundredth", "item_set_split",
                             "item_split_plus_one_hundredth", "item_set_notime", "item_dead_heat"})
      (new QAction(&window_))->setObjectName(QString::fromLatin1(name));
    picture_ = new Review_Picture(&window_);
    panel_ = new Set_Times_Panel(&window_);
    panel_->move(0, 300);
    // Needed before Frame_Review is built so that Do_Close has a heat to close.
    review_host_.heat = &heat_;
    review_ = new Frame_Review(window_, *picture_, *panel_, heat_, review_host_);
    commands_ = std::make_unique<Set_Times_Commands>(window_, *panel_, *review_, heat_, host_);
    // The hosts exist before the commands do, so their back-pointers can only be filled in now.
    review_host_.commands = commands_.get();
    host_.commands = commands_.get();
    window_.resize(800, 500);
    // Shown and made active because the tests check the focus widget and which buttons are
    // visible, and those need a live, active window.
    window_.show();
    QApplication::setActiveWindow(&window_);
  }
  void TearDown() override {
    // The commands go first, while the manual clock is still installed. Expect_All_Answered then
    // fails the test if a scripted answer was never used.
    commands_.reset();
    Set_Clock(nullptr);
    op_.Expect_All_Answered();
  }

  // Ten progressive images 20 ms apart: image k shows 12,345 + 20 (k - 1) + 2 - 200 ms.
  void Open(const Recording &r = {}) {
    path_ = Make_Heat(appdata_, QStringLiteral("heat.qk3"), r);
    review_->Handle_Open(path_);
    ASSERT_TRUE(heat_.File_open());
    // Drops the calls made while opening, so that front() and back() in the tests belong to the
    // press.
    host_.calls.clear();
  }
  // For example, image 3 gives 12345 + 40 + 2 - 200 = 12187 ms.
  static std::int32_t Shown_Time(int image) { return 12345 + 20 * (image - 1) + 2 - 200; }
  // The slider's position is the image number, and it is also the frame the press stores.
  void Show(int image) { review_->Slider_play().setValue(image); }
  void Press(int box) {
    clock_.Set(static_cast<std::uint64_t>(press_tick));
    // The button array is zero-based, so box 1 is index 0.
    panel_->Command_BOX_set_time[static_cast<std::size_t>(box - 1)]->click();
  }
  Stored_Box On_Disk(int box) const {
    // A separate read-only handler shows what reached the file, not what the shared heat_ holds in
    // memory.
    cls_VideoFile_handler again;
    again.Set_Open_For_Reading_Only(true);
    EXPECT_TRUE(again.Open_File(path_));
    return {again.Hound_Heat_time(box, false), again.Hound_Heat_time(box, true), again.Hound_Heat_Click_Time(box),
            again.Hound_heat_frame(box),       again.Hound_split_frame(box),     again.Hound_dead_heat(box)};
  }
  // The colour of a button's face, beside its caption.
  static QRgb Face(QPushButton *button) {
    const QImage image = button->grab().toImage();
    // Samples the middle column 5 pixels above the bottom edge, below the caption. Forcing alpha
    // to opaque makes it compare equal to the opaque colour constants.
    return image.pixel(image.width() / 2, image.height() - 5) | 0xFF000000u;
  }
  // The system's button face: no colour of its own, a shade of the palette's grey.
  static bool Plain(QPushButton *button) {
    const QRgb face = Face(button);
    const QColor grey = button->palette().button().color();
    // A button counts as plain only with an empty style sheet and with each colour channel within
    // 24 of the palette's button colour.
    return button->styleSheet().isEmpty() && std::abs(qRed(face) - grey.red()) < 24 &&
           std::abs(qGreen(face) - grey.green()) < 24 && std::abs(qBlue(face) - grey.blue()) < 24;
  }

  Temp_AppData appdata_;
  Scripted_Operator &op_ = Scripted_Operator::Install();
  Manual_Clock clock_{1000000};
  cls_VideoFile_handler heat_;
  Quiet_Review_Host review_host_;
  Recording_Host host_;
  QWidget window_;
  Review_Picture *picture_ = nullptr;
  Set_Times_Panel *panel_ = nullptr;
  Frame_Review *review_ = nullptr;
  std::unique_ptr<Set_Times_Commands> commands_;
  QString path_;
};

TEST_F(Set_Times_Window, ABoxButtonWritesTheShownTimeIntoTheFileAtOnce) {
  Open();
  Show(3);
  ASSERT_EQ(review_->Heat_Elapsed_AR(), Shown_Time(3));
  Press(2);
  // The stored frame is the slider position 3, and the split and its frame stay 0 in goal mode.
  EXPECT_EQ(On_Disk(2), (Stored_Box{Shown_Time(3), 0, press_tick, 3, 0, false}));
  EXPECT_EQ(On_Disk(1), (Stored_Box{0, 0, 0, 0, 0, false})) << "the other boxes untouched";
  ASSERT_FALSE(host_.calls.isEmpty());
  EXPECT_EQ(host_.calls.front(), QStringLiteral("Check_Read_Only")) << "before anything is written";
  EXPECT_EQ(host_.calls.back(), QStringLiteral("Handle_results")) << "the table follows the press";
  // After a press the focus goes back to the slider, ready for the next image.
  EXPECT_EQ(window_.focusWidget(), &review_->Slider_play()) << "the operator steps on";
  EXPECT_EQ(Face(panel_->Command_BOX_set_time[1]), Set_Times_Commands::timed_box_colour);
  EXPECT_TRUE(Plain(panel_->Command_BOX_set_time[0]));
  // Re-assigning the box overwrites its time, frame, click time and flag.
  Show(5);
  panel_->Cmd_DeadHeat->click();
  // A new click time, so the second write can be told apart from the first.
  clock_.Set(press_tick + 5000);
  panel_->Command_BOX_set_time[1]->click();
  EXPECT_EQ(On_Disk(2), (Stored_Box{Shown_Time(5), 0, press_tick + 5000, 5, 0, true}));
  EXPECT_TRUE(op_.Prompts().empty());
}

TEST_F(Set_Times_Window, NoseMarksAstrideTheLineGiveTheTimeBetweenTheImagesAndTheFrameOnTheLine) {
  Open(); // the goal line at x = 8
  // The nose's tip 3.5 pixels before the line on image 4 and 1.5 past it on image 5: 0.7 of
  // the 20 ms between them.
  Show(5);
  review_->Picture_out_NoseMark(Qt::LeftButton, QPointF(9.2, 3.7));
  Show(4);
  review_->Picture_out_NoseMark(Qt::LeftButton, QPointF(4.9, 3.1));
  panel_->Cmd_add_hundredth->click();
  Press(1);
  // Image 4's tip is 3.5 before the line and image 5's is 1.5 past it, so 3.5 / (3.5 + 1.5) = 0.7
  // of the 20 ms between them, or 14 ms, is added to image 4's time. The frame stored is 5 and the
  // "+ 1/100" toggle is switched off unused.
  EXPECT_EQ(On_Disk(1), (Stored_Box{Shown_Time(4) + 14, 0, press_tick, 5, 0, false}))
      << "\"+ 1/100\" ignored; the frame is the image on the line though image 4 is shown";
  EXPECT_FALSE(commands_->Toggles().plus_hundredth);
  // After the press both marks carry box 1 as their third value, and they are stored as whole
  // pixels.
  EXPECT_EQ(review_->Marks().All(), (std::vector<Nose_Mark>{{5, {9, 3}, 1, false}, {4, {4, 3}, 1, false}}));
  // The marks went with box 1: the next press is an image's time again.
  Press(2);
  EXPECT_EQ(On_Disk(2), (Stored_Box{Shown_Time(4), 0, press_tick, 4, 0, false}));
  // Marks that make no crossing (both before the line) give nothing and go with the press.
  review_->Picture_out_NoseMark(Qt::LeftButton, QPointF(2, 3));
  Show(5);
  review_->Picture_out_NoseMark(Qt::LeftButton, QPointF(6, 3));
  Press(3);
  EXPECT_EQ(On_Disk(3), (Stored_Box{Shown_Time(5), 0, press_tick, 5, 0, false}));
  EXPECT_TRUE(review_->Marks().Pending().empty());
  EXPECT_TRUE(op_.Prompts().empty());
}

TEST_F(Set_Times_Window, TogglesAreYellowWhileOnAndActOnOnePress) {
  Open();
  Show(4);
  Press(1);
  // A second dog in the same image goes behind the first.
  panel_->Cmd_add_hundredth->click();
  EXPECT_TRUE(commands_->Toggles().plus_hundredth);
  EXPECT_EQ(Face(panel_->Cmd_add_hundredth), Set_Times_Commands::toggle_on_colour);
  Press(4);
  // The toggle adds one hundredth: 10 ms on top of image 4's time.
  EXPECT_EQ(On_Disk(4).time, Shown_Time(4) + 10);
  EXPECT_FALSE(commands_->Toggles().plus_hundredth);
  EXPECT_TRUE(Plain(panel_->Cmd_add_hundredth));
  // A dead heat with the dog before: the flag goes with this press only.
  panel_->Cmd_DeadHeat->click();
  EXPECT_EQ(Face(panel_->Cmd_DeadHeat), Set_Times_Commands::toggle_on_colour);
  Press(6);
  EXPECT_EQ(On_Disk(6), (Stored_Box{Shown_Time(4), 0, press_tick, 4, 0, true}));
  EXPECT_FALSE(commands_->Toggles().dead_heat);
  EXPECT_TRUE(Plain(panel_->Cmd_DeadHeat));
  // The dead-heat flag was used up by box 6's press, so box 3 is stored without it.
  Press(3);
  EXPECT_FALSE(On_Disk(3).dead_heat);
  // A toggle clicked twice is off again.
  panel_->Cmd_add_hundredth->click();
  panel_->Cmd_add_hundredth->click();
  Press(5);
  EXPECT_EQ(On_Disk(5).time, Shown_Time(4));
}

TEST_F(Set_Times_Window, NoTimeTakesItsReasonFromTheRightButton) {
  Open();
  // A right-button press sent straight to the button, not a click(), to check that it opens the
  // menu without switching "No Time" on.
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), panel_->Cmd_Notime->mapToGlobal(QPointF(5, 5)),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(panel_->Cmd_Notime, &right);
  auto *menu = window_.findChild<QMenu *>(QStringLiteral("Menu_notime"));
  EXPECT_TRUE(menu->isVisible()) << "the reasons pop up";
  EXPECT_FALSE(commands_->Toggles().no_time) << "the right button is no click";
  menu->hide();
  struct Reason {
    const char *item;
    const char *caption;
    std::int32_t code;
  };
  int box = 1;
  // Each reason's menu item, the caption it gives the button, and the code the press must store as
  // the box's time.
  for (const Reason &r : {Reason{"item_disqualified", "DSQ", 888887}, Reason{"item_DNF", "DNF", 888886},
                          Reason{"item_NoRank", "No Rnk", 888888}}) {
    SCOPED_TRACE(r.caption);
    window_.findChild<QAction *>(QString::fromLatin1(r.item))->trigger();
    EXPECT_EQ(panel_->Cmd_Notime->text(), QString::fromLatin1(r.caption));
    EXPECT_FALSE(commands_->Toggles().no_time) << "choosing the reason only names it";
    panel_->Cmd_Notime->click();
    EXPECT_EQ(Face(panel_->Cmd_Notime), Set_Times_Commands::toggle_on_colour);
    Press(box);
    EXPECT_EQ(On_Disk(box).time, r.code);
    // With no Show, the frame stored is whatever position the slider was left at by opening the
    // heat.
    EXPECT_EQ(On_Disk(box).frame, review_->Slider_play().value());
    EXPECT_FALSE(commands_->Toggles().no_time);
    EXPECT_EQ(panel_->Cmd_Notime->text(), QString::fromLatin1(r.caption)) << "the reason stays chosen";
    EXPECT_EQ(Face(panel_->Command_BOX_set_time[static_cast<std::size_t>(box - 1)]),
              Set_Times_Commands::timed_box_colour)
        << "a code counts as a time";
    ++box;
  }
  EXPECT_TRUE(op_.Prompts().empty());
}

TEST_F(Set_Times_Window, NoTimeWithoutAReasonAssignsNothing) {
  Open();
  // All three toggles are on before the press, so the test can check that a refused press leaves
  // every one of them as it was.
  panel_->Cmd_add_hundredth->click();
  panel_->Cmd_DeadHeat->click();
  panel_->Cmd_Notime->click();
  const Judging_Toggles before = commands_->Toggles();
  // Scripted reply for the refusal message box that the press brings up.
  op_.Answer(Msg_Result::OK);
  Press(2);
  EXPECT_EQ(op_.Message_Texts(), QStringList{no_reason_refusal});
  EXPECT_EQ(On_Disk(2), (Stored_Box{0, 0, 0, 0, 0, false}));
  // Read from the shared handler too, to show the refusal came before anything changed in memory.
  EXPECT_EQ(heat_.Hound_Heat_time(2, false), 0) << "nothing in memory either, for the next save to store";
  EXPECT_EQ(heat_.Hound_Heat_Click_Time(2), 0);
  EXPECT_EQ(heat_.Hound_heat_frame(2), 0);
  EXPECT_FALSE(heat_.Hound_dead_heat(2));
  EXPECT_EQ(commands_->Toggles(), before) << "every toggle waits for the reason";
  EXPECT_FALSE(host_.calls.contains(QStringLiteral("Handle_results")));
}

TEST_F(Set_Times_Window, AReadOnlyHeatIsNotChanged) {
  const QString path = Make_Heat(appdata_, QStringLiteral("heat.qk3"), {});
  // Owner and group may only read, so opening the heat marks it read only.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
  path_ = path;
  review_->Handle_Open(path);
  ASSERT_TRUE(heat_.Read_only());
  panel_->Cmd_DeadHeat->click();
  op_.Answer(Msg_Result::OK);
  Press(1);
  EXPECT_EQ(op_.Message_Texts(), QStringList{QStringLiteral("File is read only!")});
  EXPECT_EQ(heat_.Hound_Heat_time(1, false), 0);
  EXPECT_FALSE(heat_.Hound_dead_heat(1));
  // The refused press leaves the dead-heat toggle on.
  EXPECT_TRUE(commands_->Toggles().dead_heat);
}

TEST_F(Set_Times_Window, SplitModeWritesOnlyTheSplitAndColoursBySplits) {
  Open();
  Show(2);
  Press(1); // a goal time for box 1
  panel_->Cmd_DeadHeat->click();
  // Set so the split click's time is known; the later switch back is placed exactly 300 ms after
  // it.
  clock_.Set(3000000);
  panel_->Cmd_Split->click();
  EXPECT_TRUE(commands_->Split_Mode());
  EXPECT_EQ(panel_->Cmd_Split->text(), QStringLiteral("Goal"));
  EXPECT_EQ(panel_->title(), QStringLiteral("Set Split times"));
  EXPECT_FALSE(panel_->Cmd_DeadHeat->isVisible());
  EXPECT_FALSE(panel_->Cmd_Notime->isVisible());
  EXPECT_EQ(review_->Lines().Line_Index(), 2) << "the split camera's line";
  EXPECT_TRUE(Plain(panel_->Command_BOX_set_time[0])) << "box 1 has no split";
  Show(7);
  Press(1);
  // The goal time and frame 2 from the first press are untouched. The split time and split frame
  // come from image 7, and the dead-heat flag is not stored in split mode.
  EXPECT_EQ(On_Disk(1), (Stored_Box{Shown_Time(2), Shown_Time(7), press_tick, 2, 7, false}));
  EXPECT_EQ(Face(panel_->Command_BOX_set_time[0]), Set_Times_Commands::timed_box_colour);
  EXPECT_TRUE(commands_->Toggles().dead_heat) << "kept for the next goal time";
  // Back to goal mode, 300 ms later.
  clock_.Set(3000300);
  panel_->Cmd_Split->click();
  EXPECT_FALSE(commands_->Split_Mode());
  EXPECT_EQ(panel_->Cmd_Split->text(), QStringLiteral("Split"));
  EXPECT_EQ(panel_->title(), QStringLiteral("Set Goal times"));
  EXPECT_TRUE(panel_->Cmd_DeadHeat->isVisible());
  EXPECT_EQ(review_->Lines().Line_Index(), 1);
}

TEST_F(Set_Times_Window, TheModeSwitchIgnoresASecondClickWithin300ms) {
  Open();
  clock_.Set(5000000);
  panel_->Cmd_Split->click();
  // 299 ms after the accepted click at 5000000, so this click is ignored.
  clock_.Set(5000299);
  panel_->Cmd_Split->click();
  EXPECT_TRUE(commands_->Split_Mode()) << "switched once";
  clock_.Set(5000598); // 299 ms after the last accepted click: the ignored one does not count
  panel_->Cmd_Split->click();
  EXPECT_FALSE(commands_->Split_Mode());
}

TEST_F(Set_Times_Window, OpeningAHeatReturnsToGoalMode) {
  Open();
  panel_->Cmd_Split->click();
  ASSERT_TRUE(commands_->Split_Mode());
  // Opening the same file again resets the mode even though nothing in the file changed.
  review_->Handle_Open(path_);
  EXPECT_FALSE(commands_->Split_Mode());
  EXPECT_EQ(panel_->Cmd_Split->text(), QStringLiteral("Split"));
  EXPECT_EQ(panel_->title(), QStringLiteral("Set Goal times"));
  Show(3);
  Press(4);
  EXPECT_EQ(On_Disk(4).time, Shown_Time(3)) << "a goal time";
  EXPECT_EQ(On_Disk(4).split, 0);
}

TEST_F(Set_Times_Window, TheHiddenAssignTimesItemsChooseModeAndToggles) {
  Open();
  const auto item = [&](const char *name) { window_.findChild<QAction *>(QString::fromLatin1(name))->trigger(); };
  item("item_split_plus_one_hundredth");
  EXPECT_TRUE(commands_->Split_Mode());
  EXPECT_TRUE(commands_->Toggles().plus_hundredth);
  item("item_set_split");
  EXPECT_TRUE(commands_->Split_Mode());
  // item_set_split in split mode leaves the plus-hundredth toggle as it is.
  EXPECT_TRUE(commands_->Toggles().plus_hundredth) << "a mode already chosen changes nothing";
  item("item_set_time");
  EXPECT_FALSE(commands_->Split_Mode());
  EXPECT_TRUE(commands_->Toggles().plus_hundredth);
  item("item_dead_heat");
  item("item_set_notime");
  EXPECT_TRUE(commands_->Toggles().dead_heat);
  EXPECT_TRUE(commands_->Toggles().no_time);
  item("item_NoRank");
  Show(2);
  Press(3);
  // The No Rank code 888888 with the dead-heat flag. No "+ 1/100" is applied, because a code is
  // not a time.
  EXPECT_EQ(On_Disk(3), (Stored_Box{888888, 0, press_tick, 2, 0, true}));
  item("item_plus_one_hundredth");
  Press(5);
  // The plus-hundredth toggle set by the earlier item was not used by the coded press, so 10 ms is
  // added here.
  EXPECT_EQ(On_Disk(5).time, Shown_Time(2) + 10);
}

TEST_F(Set_Times_Window, WithNoHeatOpenTheButtonsOnlyBeep) {
  panel_->show();
  Press(1);
  // Moves the clock 1000 ms past the press before the Split click.
  clock_.Advance(1000);
  panel_->Cmd_Split->click();
  // One beep from the box button and one from the Split button, with no call to the main window.
  EXPECT_EQ(op_.Beeps(), 2);
  EXPECT_FALSE(commands_->Split_Mode());
  EXPECT_TRUE(host_.calls.isEmpty());
}

// The header keeps a frame in 16 bits; the slider counts fields, so an interlaced heat of
// more than 16,383 frames has positions it cannot store.
TEST_F(Set_Times_Window, APositionBeyond16BitsIsRefusedAsAnOverflow) {
  Open({.interlaced = true, .period_ms = 40, .frames = 16400, .first_ms = 100});
  // Interlaced, so the slider counts two fields a frame: 2 x 16400 = 32800 positions.
  ASSERT_EQ(review_->Slider_play().maximum(), 32800);
  Recorded_Errors errors;
  Show(32767);
  Press(1);
  // 32767 is the largest value a signed 16-bit frame can hold, so it is still stored.
  EXPECT_EQ(On_Disk(1).frame, 32767);
  Show(32768);
  Press(2);
  // Position 32768 does not fit, so exactly one error report is expected and box 2 stays empty on
  // disk and in memory.
  ASSERT_EQ(errors.reports.size(), 1);
  EXPECT_TRUE(errors.reports[0].contains(QStringLiteral("error description: 6, Overflow")))
      << errors.reports[0].toStdString();
  EXPECT_TRUE(errors.reports[0].contains(QStringLiteral("Command_BOX_set_time_Click of Form Form_Lurcher")));
  EXPECT_EQ(On_Disk(2), (Stored_Box{0, 0, 0, 0, 0, false}));
  EXPECT_EQ(heat_.Hound_Heat_time(2, false), 0);
}
} // namespace
