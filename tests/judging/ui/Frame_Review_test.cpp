// The review in a window of its own: the picture and "Set times" panels, the labels and menu
// items the main window has, and a host that records what the review asks of the window.
// The operator acts through the mouse, the keyboard and the scripted dialogs.

#include "judging/ui/Frame_Review.h"

#include "../Review_Fixture.h"
#include "common/Scripted_Operator.h"
#include "judging/Nose_Marks.h"
#include "judging/Result_Table.h"
#include "judging/Review_Host.h"
#include "judging/ui/Review_Picture.h"
#include "judging/ui/Set_Times_Panel.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <gtest/gtest.h>

namespace {
using review_fixture::Make_Heat;
using review_fixture::Recording;

// Stands in for the main window: each action the review asks for is appended to calls in order,
// and each question is answered from a public field that a test sets. Two calls reach back into
// real objects. Do_Close closes the heat file through heat. Open_Goal calls the review's
// Goto_Goal. Both pointers must be set before a heat is opened.
class Recording_Host final : public Review_Host {
public:
  void Stop_All_Live_Cameras() override { calls << QStringLiteral("Stop_All_Live_Cameras"); }
  bool Frames_Being_Recorded() const override { return recording; }
  bool Heat_In_Progress() const override { return heat_running; }
  void Finish_Heat() override {
    calls << QStringLiteral("Finish_Heat");
    // Finishing the heat clears heat_running, so a later Heat_In_Progress reports no running heat.
    heat_running = false;
  }
  void Do_Close() override {
    calls << QStringLiteral("Do_Close");
    // Dereferences heat without a check; SetUp sets it before any review call. The no_frames case
    // relies on this close.
    heat->Close_File();
  }
  void Update_File_Size(const QString &path) override { calls << QStringLiteral("Update_File_Size ") + path; }
  void Arrange_form() override { calls << QStringLiteral("Arrange_form"); }
  // The default of 2000 is taller than any recording these tests make, so pictures show at 1:1
  // unless a test lowers it.
  std::int32_t Max_Picture_Height() const override { return max_height; }
  void Show_Results_Window() override { calls << QStringLiteral("Show_Results_Window"); }
  void Open_Goal() override {
    calls << QStringLiteral("Open_Goal");
    review->Goto_Goal();
  }
  const Result_Array *Result_Table() const override { return table; }

  // Kept in call order; the opening test compares the whole list, so an extra or reordered host
  // call fails it.
  QStringList calls;
  bool recording = false;
  bool heat_running = false;
  std::int32_t max_height = 2000;
  // Null stands for "no result table yet"; jumps by box or rank then beep instead of moving.
  const Result_Array *table = nullptr;
  cls_VideoFile_handler *heat = nullptr;
  Frame_Review *review = nullptr;
};

// Builds a bare window whose children carry the object names of the main window's labels, frames
// and menu items. The helpers below look them up by those names with findChild and dereference the
// result without a check, so a name missing here fails as a crash rather than a test failure.
class Review_Window : public testing::Test {
protected:
  void SetUp() override {
    for (const char *name : {"Label_heat_time", "Label_field", "Label_read_framesize", "Label_heat_num",
                             "Label_Heat_name", "Label_event", "Label_heat_length"}) {
      // Parented to window_, so the window deletes them; no pointer is kept.
      auto *label = new QLabel(&window_);
      label->setObjectName(QString::fromLatin1(name));
    }
    filename_ = new QLineEdit(&window_);
    filename_->setObjectName(QStringLiteral("Text_filename"));
    // Plain widgets; the tests only check whether they are shown or hidden.
    for (const char *name : {"Frame_dogs_Heat", "Frame_Control_status"})
      (new QWidget(&window_))->setObjectName(QString::fromLatin1(name));
    // Menu items as actions; tests trigger them or check their checked state.
    for (const char *name : {"item_open_file", "item_last_heat", "item_reset_line", "item_displace_goalline"})
      (new QAction(&window_))->setObjectName(QString::fromLatin1(name));
    picture_ = new Review_Picture(&window_);
    settimes_ = new Set_Times_Panel(&window_);
    // Placed low in the 1200×1300 window, apart from the picture at the top-left.
    settimes_->move(0, 1100);
    // The host needs the heat before Do_Close can be called, and the review before Open_Goal can
    // be. So the review is built after heat_ and host_ exist, and is handed back to the host at
    // once.
    host_.heat = &heat_;
    review_ = new Frame_Review(window_, *picture_, *settimes_, heat_, host_);
    host_.review = review_;
    window_.resize(1200, 1300);
    // The window must be shown for isVisible to mean anything. Hiding the panel afterwards lets
    // tests tell that a good open shows it and a failed one leaves it hidden.
    window_.show();
    settimes_->hide();
  }
  // Runs after every test body, so answers queued with op_.Answer or Answer_File are checked by
  // the scripted operator before the next test.
  void TearDown() override { op_.Expect_All_Answered(); }

  QString Text(const char *name) const { return window_.findChild<QLabel *>(QString::fromLatin1(name))->text(); }
  QWidget *Widget(const char *name) const { return window_.findChild<QWidget *>(QString::fromLatin1(name)); }
  QAction *Action(const char *name) const { return window_.findChild<QAction *>(QString::fromLatin1(name)); }
  // The slider's value is the field or image position; stepping, jumps and the field label all
  // follow it.
  QSlider &Slider() const { return *settimes_->Slider_play; }
  // Writes a recording into the temporary app-data folder under the given name. A test that opens
  // two heats passes a second name.
  QString Heat(const Recording &r, const QString &name = QStringLiteral("heat.qk3")) {
    return Make_Heat(appdata_, name, r);
  }
  // A press, moves and a release of the left button on the picture, in the box's own pixels.
  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}) {
    // Qt gives moves no triggering button, so only press and release name LeftButton; buttons
    // carries what is held. The global position is mapped from the picture so both positions
    // agree.
    QMouseEvent e(type, at, picture_->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, modifiers);
    QApplication::sendEvent(picture_, &e);
  }
  // A single move straight to the target; a grabbed end travels in one step.
  void Drag(QPointF from, QPointF to) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }
  // The text argument matters for keypad digits, which the displaced-copy test sends with "4" or
  // "6" and KeypadModifier.
  void Key(QWidget *target, int key, Qt::KeyboardModifiers modifiers, const QString &text = {}) {
    QKeyEvent e(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &e);
  }
  // Reads the picture's own pixel buffer, in the frame's pixels, not the scaled widget on screen.
  QRgb Shown(int x, int y) { return picture_->Pixels()->pixel(x, y); }

  // Members are destroyed in reverse order, so window_ and its children go before host_, heat_ and
  // the temporary folder.
  Temp_AppData appdata_;
  // Installs the scripted operator that stands in for message boxes, beeps and file dialogs for
  // this test.
  Scripted_Operator &op_ = Scripted_Operator::Install();
  cls_VideoFile_handler heat_;
  Recording_Host host_;
  QWidget window_;
  QLineEdit *filename_ = nullptr;
  Review_Picture *picture_ = nullptr;
  Set_Times_Panel *settimes_ = nullptr;
  Frame_Review *review_ = nullptr;
};

// ---- opening ----

TEST_F(Review_Window, OpeningAHeatShowsItsGoalAreaWithTheHeatTime) {
  // Interlaced at 40 ms a frame gives two fields 20 ms apart: 200 frames make fields 1 to 400.
  const QString path = Heat({.interlaced = true, .period_ms = 40, .frames = 200, .first_ms = 8000});
  {
    // Writes the heat's names into the header and closes the file, so the review reads them on
    // open.
    cls_VideoFile_handler writer; // the heat's names, as the recording gave them
    ASSERT_TRUE(writer.Open_File(path));
    writer.Set_Hound_Heat_ID(QStringLiteral("7"));
    writer.Set_Hound_Heat_Name(QStringLiteral("Puppy final"));
    writer.Set_Hound_event(QStringLiteral("Summer Cup"));
    writer.Header().Set_Hound_Heat_Length(QStringLiteral("480"));
    writer.Write_XML_Header();
    writer.Close_File();
  }
  // Checked beforehand to show that opening a heat unchecks it.
  Action("item_displace_goalline")->setChecked(true);
  review_->Handle_Open(path);
  EXPECT_EQ(host_.calls, (QStringList{QStringLiteral("Stop_All_Live_Cameras"),
                                      QStringLiteral("Update_File_Size ") + path, QStringLiteral("Arrange_form"),
                                      QStringLiteral("Show_Results_Window"), QStringLiteral("Open_Goal")}));
  EXPECT_TRUE(review_->Show_Fields());
  EXPECT_EQ(Slider().minimum(), 1);
  EXPECT_EQ(Slider().maximum(), 400);
  // The goal area: 8,000 + 2 - 200 ms at field 1, 20 ms a field: 12,002 ms at field 211.
  EXPECT_EQ(Slider().value(), 213) << "the first of 1, 5, 9, ... past 12 s";
  // Field 211 is at 12,002 ms, and two more fields of 20 ms give 12,042 at field 213.
  EXPECT_EQ(review_->Heat_Elapsed_AR(), 12042);
  // The label shows hundredths: 12,042 ms reads as 12,04.
  EXPECT_EQ(Text("Label_heat_time"), QStringLiteral(" 00:12,04"));
  EXPECT_EQ(Text("Label_field"), QStringLiteral("213"));
  EXPECT_EQ(Text("Label_read_framesize"), QStringLiteral("16*8"));
  EXPECT_EQ(filename_->text(), path);
  EXPECT_EQ(Text("Label_heat_num"), QStringLiteral("7"));
  EXPECT_EQ(Text("Label_Heat_name"), QStringLiteral("Puppy final"));
  EXPECT_EQ(Text("Label_event"), QStringLiteral("Summer Cup"));
  EXPECT_EQ(Widget("Label_event")->toolTip(), QStringLiteral("Summer Cup"));
  EXPECT_EQ(Text("Label_heat_length"), QStringLiteral("480 m"));
  // The caption is the fixed prefix followed directly by the path.
  EXPECT_EQ(window_.windowTitle(), QStringLiteral("Lurcher_HDMI") + path);
  EXPECT_TRUE(settimes_->isVisible());
  EXPECT_FALSE(Widget("Frame_Control_status")->isVisible());
  EXPECT_FALSE(Action("item_displace_goalline")->isChecked());
  // The slider gets focus, so arrow keys step fields right after opening.
  EXPECT_EQ(window_.focusWidget(), &Slider());
  // Opening a heat remembers its folder for the next open dialog.
  EXPECT_EQ(Read_INI(QStringLiteral("Settings"), QStringLiteral("last_folder"), Globals::Ini_File, QString()),
            appdata_.Path());
  // The header's goal line, white, over the shown field.
  EXPECT_EQ(Shown(8, 3), 0xFFFFFFFFu);
  // A good open asks the operator nothing.
  EXPECT_TRUE(op_.Prompts().empty());
}

TEST_F(Review_Window, AReadOnlyHeatSaysSoInTheCaption) {
  const QString path = Heat({});
  // Removing the owner's write bit makes the file read-only for the review.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
  review_->Handle_Open(path);
  EXPECT_EQ(window_.windowTitle(), QStringLiteral("Lurcher_HDMI") + path + QStringLiteral("(read-only)"));
  // Image 1 of a default recording is at 12,147 ms, and the label rounds it to 12,15.
  EXPECT_EQ(Text("Label_heat_time"), QStringLiteral(" 00:12,15"));
}

// One bad file to open. file chooses how it is made. messages are the texts expected in order,
// each answered with OK. closed says whether the host is asked to close it.
struct Failure_Case {
  const char *name;
  int file; // 0 none, 1 cut to 99 bytes, 2 no frames
  QStringList messages;
  bool closed;
};

// Lets gtest print a failing case by its name.
void PrintTo(const Failure_Case &c, std::ostream *out) { *out << c.name; }

class Open_Failures : public Review_Window, public testing::WithParamInterface<Failure_Case> {};

TEST_P(Open_Failures, SayWhyAndShowNothing) {
  const Failure_Case &c = GetParam();
  // The path starts as a file that does not exist; case 0 keeps it.
  QString path = appdata_.File(QStringLiteral("missing.qk3"));
  if (c.file == 1) {
    path = Heat({});
    // Truncated to 99 bytes, so the length check fails before any frame is read.
    QFile::resize(path, 99);
  } else if (c.file == 2) {
    path = Heat({.frames = 0});
  }
  // One OK answer is queued for each expected message before the open that shows them.
  for (qsizetype i = 0; i < c.messages.size(); ++i)
    op_.Answer(Msg_Result::OK);
  review_->Handle_Open(path);
  EXPECT_EQ(op_.Message_Texts(), c.messages);
  // Only no_frames opens the file before failing, so it alone is closed through the host.
  EXPECT_EQ(host_.calls.contains(QStringLiteral("Do_Close")), c.closed);
  EXPECT_FALSE(host_.calls.contains(QStringLiteral("Open_Goal")));
  EXPECT_FALSE(settimes_->isVisible());
}

// The lambda names each instantiated test after its case name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Open_Failures,
    testing::Values(Failure_Case{"no_such_file", 0, {QStringLiteral("File open failed")}, false},
                    Failure_Case{
                        "cut_short",
                        1,
                        {QStringLiteral("Corrupt file, (Invalid file length)"), QStringLiteral("File open failed")},
                        false},
                    Failure_Case{"no_frames", 2, {QStringLiteral("No video in this file!")}, true}),
    [](const testing::TestParamInfo<Failure_Case> &param_info) { return std::string(param_info.param.name); });

TEST_F(Review_Window, NothingIsOpenedWhileACaptureIsBeingWritten) {
  // While the host reports frames being recorded, Handle_Open must refuse before touching the
  // cameras or the file.
  host_.recording = true;
  op_.Answer(Msg_Result::OK);
  review_->Handle_Open(Heat({}));
  EXPECT_EQ(op_.Message_Texts(), QStringList{QStringLiteral(
                                     "A heat is being captured or written. Open a heat file once its frames are in.")});
  EXPECT_EQ(op_.Beeps(), 1);
  // Not even Stop_All_Live_Cameras is called, and the heat stays closed.
  EXPECT_TRUE(host_.calls.isEmpty()) << "the cameras run on";
  EXPECT_FALSE(heat_.File_open());
}

TEST_F(Review_Window, TheLastHeatFinishesTheHeatRunningFirst) {
  // No last_file is stored yet, so the first trigger only shows the message answered here.
  op_.Answer(Msg_Result::OK);
  Action("item_last_heat")->trigger();
  EXPECT_EQ(op_.Message_Texts(), QStringList{QStringLiteral("No last file found! Try using normal file open.")});

  const QString path = Heat({});
  Write_INI(QStringLiteral("Settings"), QStringLiteral("last_file"), path, Globals::Ini_File);
  // With a heat running, the last file is opened only after Finish_Heat, and that comes before the
  // cameras are stopped.
  host_.heat_running = true;
  Action("item_last_heat")->trigger();
  ASSERT_GE(host_.calls.size(), 2);
  EXPECT_EQ(host_.calls[0], QStringLiteral("Finish_Heat"));
  EXPECT_EQ(host_.calls[1], QStringLiteral("Stop_All_Live_Cameras"));
  EXPECT_EQ(filename_->text(), path);
}

TEST_F(Review_Window, TheOpenDialogStartsInTheLastFolder) {
  Write_INI(QStringLiteral("Settings"), QStringLiteral("last_folder"), appdata_.Path(), Globals::Ini_File);
  // A nullopt answer stands for the operator cancelling the file dialog.
  op_.Answer_File(std::nullopt);
  Action("item_open_file")->trigger();
  ASSERT_EQ(op_.Prompts().size(), 1u);
  EXPECT_EQ(op_.Prompts()[0].kind, QStringLiteral("file"));
  EXPECT_EQ(op_.Prompts()[0].title, QStringLiteral("Open"));
  EXPECT_TRUE(host_.calls.isEmpty()) << "cancelled: nothing happens";
  EXPECT_FALSE(Widget("Frame_Control_status")->isVisible());

  // The second trigger is answered with a real heat, which then opens.
  const QString path = Heat({});
  op_.Answer_File(path);
  Action("item_open_file")->trigger();
  EXPECT_EQ(filename_->text(), path);
}

// ---- stepping and the picture ----

TEST_F(Review_Window, StepsByFieldTwentyMsApart) {
  // 4 interlaced frames give fields 1 to 8, each 20 ms after the one before.
  review_->Handle_Open(Heat({.interlaced = true, .period_ms = 40, .frames = 4}));
  Slider().setValue(1);
  EXPECT_EQ(Text("Label_heat_time"), QStringLiteral(" 00:12,15"));
  EXPECT_EQ(Text("Label_field"), QStringLiteral("1"));
  // The right arrow steps one field: 12,147 at field 1 becomes 12,167 at field 2, shown as 12,17.
  Key(&Slider(), Qt::Key_Right, Qt::NoModifier);
  EXPECT_EQ(Slider().value(), 2);
  EXPECT_EQ(review_->Heat_Elapsed_AR(), 12167);
  EXPECT_EQ(Text("Label_heat_time"), QStringLiteral(" 00:12,17"));
  EXPECT_EQ(Text("Label_field"), QStringLiteral("2"));
  EXPECT_TRUE(Widget("Frame_dogs_Heat")->isHidden());
}

// While the window waits for the next key, the other field of the frame is readied: the
// step to it shows the same picture as drawing it afresh.
TEST_F(Review_Window, TheFieldReadiedWhileWaitingIsTheFieldItself) {
  // Fields 3 and 4 are the two fields of frame 2, so 4 is the field readied while the window waits
  // at 3.
  const QString path =
      Heat({.interlaced = true, .period_ms = 40, .frames = 4, .width = 60, .height = 40, .goal_finish = "30,10,35,30"});
  review_->Handle_Open(path);
  Slider().setValue(3);
  // Lets the queued readying run before the step is taken.
  QApplication::processEvents();
  Slider().setValue(4);
  const QImage stepped = *picture_->Pixels();
  // A second handler on the same file draws field 4 from scratch with the review's own lines, for
  // comparison.
  cls_VideoFile_handler fresh;
  fresh.Set_Open_For_Reading_Only(true);
  ASSERT_TRUE(fresh.Open_File(path));
  Heat_Review review;
  review.Load(fresh);
  QImage expected(60, 40, QImage::Format_RGB32);
  ASSERT_TRUE(Draw_Review_Picture(fresh, review, 4, review_->Lines(), expected));
  EXPECT_EQ(stepped, expected);
  EXPECT_EQ(Text("Label_field"), QStringLiteral("4"));
}

TEST_F(Review_Window, ATallPictureIsShownScaledDownAndASmallOneAtOneToOne) {
  // A picture 108 high in a box at most 54 high is halved: 60×108 is shown as 30×54.
  host_.max_height = 54;
  review_->Handle_Open(Heat({.frames = 3, .width = 60, .height = 108, .goal_finish = "30,10,30,98"}));
  EXPECT_EQ(picture_->size(), QSize(30, 54)) << "the proportions kept";
  EXPECT_EQ(picture_->Drawing_Size(), QSize(60, 108)) << "drawn in the frame's own pixels";
  // Line x=30 runs from y 10 to 98 in the frame's pixels, so (30,50) lies on it even though the
  // screen shows half.
  EXPECT_EQ(Shown(30, 50), 0xFFFFFFFFu) << "the line in the frame's pixels";
  const QImage on_screen = picture_->grab().toImage();
  EXPECT_EQ(on_screen.size(), QSize(30, 54));

  // At 200 the 108-high picture fits, so it is shown 1:1.
  host_.max_height = 200;
  review_->Handle_Open(Heat({.frames = 3, .width = 60, .height = 108}, QStringLiteral("small.qk3")));
  EXPECT_EQ(picture_->size(), QSize(60, 108));
  EXPECT_EQ(picture_->Drawing_Size(), QSize(60, 108));
}

// ---- the goal line ----

TEST_F(Review_Window, DraggingAnEndMovesItStopsOnePixelInsideAndStoresIt) {
  // End 1 is (30,10) and end 2 is (30,30); Hit_Handle gives 1 for a press on end 1 and 0 for a
  // miss.
  review_->Handle_Open(Heat({.frames = 3, .width = 60, .height = 40, .goal_finish = "30,10,30,30"}));
  // The zone reaches 12 pixels right of an end but only 6 left of it.
  Mouse(QEvent::MouseButtonPress, QPointF(40, 10), Qt::LeftButton);
  EXPECT_EQ(review_->Hit_Handle(), 1) << "10 pixels to the right";
  Mouse(QEvent::MouseButtonRelease, QPointF(40, 10), Qt::NoButton);
  Mouse(QEvent::MouseButtonPress, QPointF(22, 10), Qt::LeftButton);
  EXPECT_EQ(review_->Hit_Handle(), 0) << "8 pixels to the left";
  Mouse(QEvent::MouseButtonRelease, QPointF(22, 10), Qt::NoButton);

  // The press lands 1 pixel right of and below the end, and the offset is kept. A drop at (46,15)
  // therefore puts the end at (45,14).
  Drag(QPointF(31, 11), QPointF(46, 15));
  EXPECT_EQ(review_->Lines().Line(1), (Goal_Line{{45, 14}, {30, 30}}));
  // The moved line is written at once to the ini file, as x1,y1,x2,y2.
  EXPECT_EQ(Read_INI(QStringLiteral("Goal_Lines"), QStringLiteral("goal_Line1"), Globals::Ini_File, QString()),
            QStringLiteral("45,14,30,30"));
  EXPECT_EQ(Shown(45, 14), 0xFFFFFFFFu) << "the picture shows the line where it was dropped";
  // Dragged to the edges: the end stops one pixel inside, never on the edge.
  Mouse(QEvent::MouseButtonPress, QPointF(45, 14), Qt::LeftButton);
  for (const QPointF to : {QPointF(59, 1), QPointF(60, 1), QPointF(59, 0), QPointF(100, -5)})
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, QPointF(100, -5), Qt::NoButton);
  // In a 60×40 picture the end is held at x ≤ 59 and y ≥ 1, so (100,-5) gives (59,1).
  EXPECT_EQ(review_->Lines().Line(1).pt_1, (Goal_Point{59, 1})) << "width 60, height 40";
}

TEST_F(Review_Window, DraggingOnAScaledPictureIsInThePicturesPixels) {
  host_.max_height = 54;
  review_->Handle_Open(Heat({.frames = 3, .width = 60, .height = 108, .goal_finish = "30,10,30,98"}));
  // Shown at half size: 5 box pixels right of the end are 10 of the picture's.
  Mouse(QEvent::MouseButtonPress, QPointF(20, 5), Qt::LeftButton);
  EXPECT_EQ(review_->Hit_Handle(), 1);
  // Box (25,10) is picture (50,20); the kept 10-pixel offset puts the end at (40,20).
  Mouse(QEvent::MouseMove, QPointF(25, 10), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, QPointF(25, 10), Qt::NoButton);
  EXPECT_EQ(review_->Lines().Line(1).pt_1, (Goal_Point{40, 20}));
}

TEST_F(Review_Window, ResetPutsTheLineInTheMiddleOfTheFrame) {
  // Halved on screen, but the reset uses the frame's 600×1080 pixels. x is 300, the middle, and y
  // runs from 108 to 972, a tenth in from top and bottom.
  host_.max_height = 540;
  review_->Handle_Open(Heat({.frames = 2, .width = 600, .height = 1080, .goal_finish = "10,10,20,20"}));
  Action("item_reset_line")->trigger();
  EXPECT_EQ(review_->Lines().Line(1), (Goal_Line{{300, 108}, {300, 972}}));
  EXPECT_EQ(Shown(300, 500), 0xFFFFFFFFu);
}

TEST_F(Review_Window, TheDisplacedCopyMovesAPixelAKey) {
  review_->Handle_Open(Heat({.frames = 3, .width = 60, .height = 40, .goal_finish = "30,10,30,30"}));
  // Ignored while the displace item is unchecked.
  Key(&Slider(), Qt::Key_6, Qt::KeypadModifier, QStringLiteral("6"));
  EXPECT_EQ(review_->Lines().m_Goal_Offset, 0) << "only while \"Displace goalline\" is checked";
  Action("item_displace_goalline")->trigger();
  ASSERT_TRUE(Action("item_displace_goalline")->isChecked());
  // Three steps right and one left leave the copy 2 pixels right of the line.
  for (int i = 0; i < 3; ++i)
    Key(&Slider(), Qt::Key_6, Qt::KeypadModifier, QStringLiteral("6"));
  Key(&Slider(), Qt::Key_4, Qt::KeypadModifier, QStringLiteral("4"));
  EXPECT_EQ(review_->Lines().m_Goal_Offset, 2);
  EXPECT_EQ(Shown(32, 20), 0xFFFF64FFu) << "the copy, pink";
  EXPECT_EQ(Shown(30, 20), 0xFFFFFFFFu) << "the line stays";
  const int value = Slider().value();
  // Alt with an arrow key moves the copy one pixel and leaves the slider.
  Key(&Slider(), Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(review_->Lines().m_Goal_Offset, 1) << "Alt with an arrow moves the copy";
  EXPECT_EQ(Slider().value(), value) << "and not the slider";
  // Unchecking resets the offset to 0 and clears the copy. The pixel at x=31, where the copy stood
  // at offset 1, again matches background at x=5.
  Action("item_displace_goalline")->trigger();
  EXPECT_EQ(review_->Lines().m_Goal_Offset, 0);
  EXPECT_EQ(Shown(31, 20), Shown(5, 20)) << "the copy is gone";
}

// ---- jumps ----

TEST_F(Review_Window, JumpsToADogsImageBeepWithoutAResultTable) {
  const QString path = Heat({.frames = 20});
  {
    cls_VideoFile_handler writer;
    ASSERT_TRUE(writer.Open_File(path));
    // Records in the header that box 3 has its image 7, the image a box jump goes to.
    writer.Set_Hound_heat_frame(3, 7);
    writer.Write_XML_Header();
    writer.Close_File();
  }
  review_->Handle_Open(path);
  // Without a result table a box jump only beeps.
  review_->GoTo_Box(1);
  EXPECT_EQ(op_.Beeps(), 1) << "no result table yet";

  Result_Array table;
  table(1).Box = 3;                 // the winner was given his time on image 7
  table(2).Box = 5;                 // this one has none
  table(1).Split_time = 12147 + 60; // his split on image 4
  host_.table = &table;
  review_->GoTo_rank(1);
  // Image 7 at 20 ms an image is 6×20 = 120 ms after image 1.
  EXPECT_EQ(Slider().value(), 7);
  EXPECT_EQ(review_->Heat_Elapsed_AR(), 12147 + 120);
  // The second entry's box 5 has no recorded image, so this beeps.
  review_->GoTo_Box(2);
  EXPECT_EQ(op_.Beeps(), 2);
  // A split of 12,147 + 60 ms is 3 images on: image 4.
  review_->Goto_SplitTime(1);
  EXPECT_EQ(Slider().value(), 4);
  review_->Goto_SplitTime(2);
  EXPECT_EQ(op_.Beeps(), 3) << "no split time";
  // 200 ms on from image 1 is 10 images on: image 11.
  review_->Goto_Time(12147 + 200);
  EXPECT_EQ(Slider().value(), 11);
}

TEST_F(Review_Window, APressAtTheSlidersLeftEndGoesToTheFirstImage) {
  review_->Handle_Open(Heat({.frames = 20}));
  Slider().setValue(12);
  // A press 3 pixels from the slider's left end must jump to position 1, and the field label must
  // follow.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 5), Slider().mapToGlobal(QPointF(3, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Slider(), &press);
  EXPECT_EQ(Slider().value(), 1);
  EXPECT_EQ(Text("Label_field"), QStringLiteral("1"));
}

TEST_F(Review_Window, TheLiveViewShowsTheLineAndItsHandles) {
  // No heat is open; only a drawing area of 60×40 is set up for the live view.
  picture_->Show_Picture_Size(QSize(60, 40), 100);
  review_->Lines().Line(1) = Goal_Line{{30, 10}, {30, 30}};
  review_->Draw_Live_Goal_Line();
  EXPECT_EQ(Shown(30, 20), 0xFFFFFFFFu);
  // The handles are drawn a little way out from each end: (24,4) near (30,10) and (35,35) near
  // (30,30).
  EXPECT_EQ(Shown(24, 4), goal_handle_colour);
  EXPECT_EQ(Shown(35, 35), goal_handle_colour);
  // Without a heat open the camera choice only changes the line drawn next.
  review_->Option_selected_camera_Click(2);
  EXPECT_EQ(review_->Lines().Line_Index(), 2);
}

// ---- nose marks ----

TEST_F(Review_Window, ACtrlClickMarksTheNoseOnItsOwnImageAndTheMarksStayBesideTheHeat) {
  const QString path = Heat({.frames = 6, .width = 60, .height = 40, .goal_finish = "30,10,30,30"});
  review_->Handle_Open(path);
  // Moves the slider and reads the heat time there, so both times come from the same path the
  // marks use.
  const auto heat_time_at = [&](int position) {
    Slider().setValue(position);
    return review_->Heat_Elapsed_AR();
  };
  const std::int32_t before_ms = heat_time_at(2), on_ms = heat_time_at(3);
  // A Ctrl right click: press, then release, with RightButton held only during the press.
  const auto right_click = [&](QPointF at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, at, picture_->mapToGlobal(at), Qt::RightButton,
                    type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::ControlModifier);
      QApplication::sendEvent(picture_, &e);
    }
  };

  // On the line's end handle, Ctrl makes a mark and drags nothing.
  Slider().setValue(4);
  // Ctrl turns a press on the end handle into a mark: the line stays put, and 31.5 is cut to pixel
  // 31.
  Mouse(QEvent::MouseButtonPress, QPointF(31.5, 11.5), Qt::LeftButton, Qt::ControlModifier);
  Mouse(QEvent::MouseMove, QPointF(40, 15), Qt::LeftButton, Qt::ControlModifier);
  Mouse(QEvent::MouseButtonRelease, QPointF(40, 15), Qt::NoButton, Qt::ControlModifier);
  EXPECT_EQ(review_->Lines().Line(1), (Goal_Line{{30, 10}, {30, 30}}));
  // A new mark holds its image, its pixel, box 0 and false until it is given to a box.
  EXPECT_EQ(review_->Marks().Pending(), (std::vector<Nose_Mark>{{4, {31, 11}, 0, false}}));
  // The right button with Ctrl takes the image's mark away again.
  right_click(QPointF(5, 5));
  EXPECT_TRUE(review_->Marks().All().empty());

  // The nose 3.5 pixels before the line on image 2 and 3.5 past it on image 3: half way.
  Slider().setValue(2);
  Mouse(QEvent::MouseButtonPress, QPointF(26.5, 20.5), Qt::LeftButton, Qt::ControlModifier);
  Mouse(QEvent::MouseButtonRelease, QPointF(26.5, 20.5), Qt::NoButton, Qt::ControlModifier);
  // The pending mark is drawn over both the picture and the line, but not across all of y=22.
  EXPECT_EQ(Shown(24, 20), pending_mark_colour) << "over the picture";
  EXPECT_EQ(Shown(30, 22), 0xFFFFFFFFu) << "the line beside it";
  EXPECT_EQ(Shown(30, 20), pending_mark_colour) << "over the line";
  Slider().setValue(3);
  // Each mark is drawn only on the image it was made on.
  EXPECT_NE(Shown(24, 20), pending_mark_colour) << "image 2's mark is not on image 3";
  Mouse(QEvent::MouseButtonPress, QPointF(33.5, 20.5), Qt::LeftButton, Qt::ControlModifier);
  Mouse(QEvent::MouseButtonRelease, QPointF(33.5, 20.5), Qt::NoButton, Qt::ControlModifier);
  const std::optional<Nose_Crossing> crossing = review_->Nose_Crossing_For_Box();
  ASSERT_TRUE(crossing);
  EXPECT_EQ(crossing->on_position, 3);
  // The nose is 3.5 pixels either side of the line, so the crossing is taken half way in time
  // between images 2 and 3.
  EXPECT_EQ(crossing->time_ms, (before_ms + on_ms) / 2);

  // Given to box 4, opened again: the marks come back with their box.
  review_->Nose_Marks_Assigned(4, false, crossing);
  const std::vector<Nose_Mark> given{{2, {26, 20}, 4, false}, {3, {33, 20}, 4, false}};
  EXPECT_EQ(review_->Marks().All(), given);
  EXPECT_EQ(Shown(33 + 3, 20), used_mark_colour);
  // Closing and reopening reads the marks back from beside the heat with box 4 kept.
  heat_.Close_File();
  review_->Handle_Open(path);
  EXPECT_EQ(review_->Marks().All(), given);
  EXPECT_TRUE(op_.Prompts().empty());
}

TEST_F(Review_Window, MarksThatCannotBeReadAreNamedTheHeatOpensAndTheyAreSetAsideNotOverwritten) {
  const QString path = Heat({.frames = 6, .width = 60, .height = 40, .goal_finish = "30,10,30,30"});
  const QString marks = path + QStringLiteral(".marks");
  {
    QFile file(marks);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A marks file whose contents the review will not take for this recording.
    file.write("Lurcher nose marks 1\nheat 1 2\nmark 2 26 20 0 goal\n");
  }
  op_.Answer(Msg_Result::OK);
  // The heat still opens; only one message is shown, naming the marks file.
  review_->Handle_Open(path);
  ASSERT_TRUE(heat_.File_open());
  EXPECT_EQ(op_.Message_Texts(),
            QStringList{QStringLiteral("The nose marks beside this heat are not shown: they belong to another "
                                       "recording of that name.\n%1\nThe file is kept as %1.unread when new marks "
                                       "are saved.")
                            .arg(marks)});
  EXPECT_TRUE(review_->Marks().All().empty());
  // A new mark makes the review save marks. The unreadable file is first moved to .unread
  // unchanged, and then a fresh file is written.
  Mouse(QEvent::MouseButtonPress, QPointF(26.5, 20.5), Qt::LeftButton, Qt::ControlModifier);
  Mouse(QEvent::MouseButtonRelease, QPointF(26.5, 20.5), Qt::NoButton, Qt::ControlModifier);
  QFile aside(marks + QStringLiteral(".unread"));
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), QByteArray("Lurcher nose marks 1\nheat 1 2\nmark 2 26 20 0 goal\n"));
  QFile mine(marks);
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  // The new file's last line is the new mark at the slider's current position, in the same form as
  // the old file's line.
  EXPECT_TRUE(mine.readAll().endsWith(QStringLiteral("\nmark %1 26 20 0 goal\n").arg(Slider().value()).toUtf8()));
}
} // namespace
