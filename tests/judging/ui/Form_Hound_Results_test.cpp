// The results window, offscreen, over a host of the test's own and a judged heat file: its
// stored position, the rows it shows, renaming through the input box, the jumps its clicks
// ask of the main window, clearing, printing and the clipboard export.

#include "judging/ui/Form_Hound_Results.h"

#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "judging/Judged_Heat.h"
#include "judging/Judging_Test_Support.h"
#include "judging/Result_Handler.h"
#include "judging/Results_Host.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"
#include "support/ui/Paint_box.h"
#include "support/ui/Picture_Box.h"
#include "support/ui/Printer_Wrapper.h"
#include "support/ui/Window_Helpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// A control of the window by its name, as the .ui gives it.
template <class T> T *Child(QObject &window, const char *name) {
  // findChild searches the whole tree of children by object name. Throwing here makes a renamed or
  // missing control fail the test with its name, instead of crashing on a null pointer.
  T *child = window.findChild<T *>(QString::fromLatin1(name));
  if (!child)
    throw std::runtime_error(std::string("no control ") + name);
  return child;
}

// The main window as the results window sees it: the calls it gets, in order.
class Fake_Host final : public Results_Host {
public:
  // The window reaches the heat and the results table only through these two members, so the test
  // opens and rebuilds them itself and the window sees the same objects.
  cls_VideoFile_handler &Heat_File() override { return heat; }
  Result_Handler &Results() override { return results; }
  // Each jump is recorded as one line carrying the rank it was given, so a test can compare the
  // whole sequence of calls, in order, with one QStringList.
  void GoTo_rank(std::int16_t rank) override { calls << QStringLiteral("GoTo_rank %1").arg(rank); }
  void GoTo_Box(std::int16_t rank) override { calls << QStringLiteral("GoTo_Box %1").arg(rank); }
  void Goto_SplitTime(std::int16_t rank) override { calls << QStringLiteral("Goto_SplitTime %1").arg(rank); }
  void Focus_Slider() override { calls << QStringLiteral("Focus_Slider"); }
  void Clear_all_Results() override { calls << QStringLiteral("Clear_all_Results"); }
  void Set_Print_Dog_Name(const QString &name) override { calls << QStringLiteral("Print_Dog_Name ") + name; }
  // The call is recorded whatever is returned. printer_chosen lets a test stand for an operator
  // who cancels the printer dialog.
  bool Select_Printer() override {
    calls << QStringLiteral("Select_Printer");
    return printer_chosen;
  }

  cls_VideoFile_handler heat;
  Result_Handler results;
  QStringList calls;
  bool printer_chosen = true;
};

// The event lands at the widget's centre. The buttons held are the button itself on a press and
// none on a release, as Qt reports them once the button is up. sendEvent delivers the event at
// once, so its effects can be checked on the next line.
void Send_Mouse(QWidget &widget, QEvent::Type type, Qt::MouseButton button) {
  const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
  QMouseEvent event(type, at, widget.mapToGlobal(at), button, type == QEvent::MouseButtonPress ? button : Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

// A full click is a press followed by a release. Handlers that act on the press alone see it
// before the release arrives.
void Click(QWidget &widget, Qt::MouseButton button = Qt::LeftButton) {
  Send_Mouse(widget, QEvent::MouseButtonPress, button);
  Send_Mouse(widget, QEvent::MouseButtonRelease, button);
}

class Results_Window : public testing::Test {
protected:
  // A scripted operator answers and records every prompt. The screen size is fixed in twips so
  // that pixel positions worked out from twips do not depend on the machine's display. Each test
  // starts from a freshly written heat 7 in its own temporary application folder.
  void SetUp() override {
    op_ = &Scripted_Operator::Install();
    Set_Screen_Size_Twips(QSize(28800, 21600));
    path_ = app_.File(QStringLiteral("heat_7.qk3"));
    Write_Judged_Heat(path_, Heat_7());
  }
  // Box_Delay is global and some tests set it to 20. Resetting it here, and restoring the real
  // screen size, keeps one test's settings out of the next.
  void TearDown() override {
    Use_Real_Screen_Size();
    Globals::Box_Delay = 0;
  }

  // The heat opened for review and the table built, as the main window does on opening.
  void Open_Heat(bool read_only = false) {
    // With only owner read permission the file still opens, but it cannot be written. This is the
    // state the read-only rename test needs.
    if (read_only)
      QFile::setPermissions(path_, QFileDevice::ReadOwner);
    ASSERT_TRUE(host_.heat.Open_File(path_));
    // The table is built from the heat that was just opened, so it must come after Open_File.
    // Display_Result_Array then shows what the table holds.
    host_.results.Rebuild(host_.heat);
  }
  // The window is built lazily, at most once, so a test can write its stored position first.
  // Resetting form_ makes the next call build a fresh window that reads the INI again.
  Form_Hound_Results &Form() {
    if (!form_)
      form_ = std::make_unique<Form_Hound_Results>(host_);
    return *form_;
  }
  // The order matters: the heat is opened and the table rebuilt before the rows are filled from
  // them.
  Form_Hound_Results &Shown(bool read_only = false) {
    Open_Heat(read_only);
    Form().Display_Result_Array();
    return *form_;
  }
  // The header as a fresh reader finds it on disk.
  std::unique_ptr<cls_VideoFile_handler> Reread() const {
    auto again = std::make_unique<cls_VideoFile_handler>();
    again->Set_Open_For_Reading_Only(true);
    EXPECT_TRUE(again->Open_File(path_));
    return again;
  }

  // form_ is declared last, so it is destroyed first, before host_, which it was built over.
  Temp_AppData app_;
  Scripted_Operator *op_ = nullptr;
  QString path_;
  Fake_Host host_;
  std::unique_ptr<Form_Hound_Results> form_;
};

// ---- opening and closing ----

TEST_F(Results_Window, OpensAtItsStoredPositionWithItsRowsEmpty) {
  // The stored position is four comma-separated twips values. The window reads it when it is
  // constructed, so it is written before Form() is first called.
  Write_INI(QStringLiteral("windowpos"), QStringLiteral("Form_Hound_Results"), QStringLiteral("1500,3000,9000,7000"),
            Globals::Ini_File);
  Form_Hound_Results &form = Form();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Lurcher Results"));
  // The expected position is the stored twips converted to pixels through the form's own logical
  // DPI.
  EXPECT_EQ(form.pos(), QPoint(Twips_To_Pixels_X(form, 1500), Twips_To_Pixels_Y(form, 3000)));
  EXPECT_FALSE(Child<QMenu>(form, "menu_debug")->menuAction()->isVisible());
  EXPECT_TRUE(Child<QMenu>(form, "menu_form")->menuAction()->isVisible());
  // Before any heat is shown, every row has an empty rank and name and "00,00" for both times.
  for (std::size_t i = 0; i < Form_Hound_Results::rows; ++i) {
    EXPECT_EQ(form.Label_rank[i]->text(), QString());
    EXPECT_EQ(form.Label_name[i]->text(), QString());
    EXPECT_EQ(form.Label_time[i]->text(), QStringLiteral("00,00"));
    EXPECT_EQ(form.Label_Split[i]->text(), QStringLiteral("00,00"));
  }
  EXPECT_EQ(Child<QLabel>(form, "Label_Lurcher")->text(), QStringLiteral("Lurcher dog race timing system"));
  EXPECT_EQ(Child<QGroupBox>(form, "Frame_event")->title(), QStringLiteral("Event"));
  EXPECT_EQ(Child<QGroupBox>(form, "Frame_heat")->title(), QStringLiteral("Heat"));
  // Opening the window asks the operator nothing.
  EXPECT_TRUE(op_->Prompts().empty());
}

TEST_F(Results_Window, ClosingStoresItsPositionInTwips) {
  Form_Hound_Results &form = Form();
  form.move(100, 60);
  form.close();
  // At 1440 twips per inch, for example, 100 px at 96 dpi gives 100 * 1440 / 96 = 1500 twips. The
  // division truncates.
  const auto twips = [&](int pixels, int dpi) { return pixels * 1440 / dpi; };
  const QStringList stored =
      Read_INI(QStringLiteral("windowpos"), QStringLiteral("Form_Hound_Results"), Globals::Ini_File, QString())
          .split(QLatin1Char(','));
  ASSERT_EQ(stored.size(), 4);
  EXPECT_EQ(stored[0].toInt(), twips(form.x(), form.logicalDpiX()));
  EXPECT_EQ(stored[1].toInt(), twips(form.y(), form.logicalDpiY()));
  EXPECT_EQ(stored[2].toInt(), twips(form.width(), form.logicalDpiX()));
  // Opened again, it comes back where it was.
  form_.reset();
  // The rebuilt window converts the stored twips back to pixels. At 96 dpi, 1500 twips gives 100
  // px again.
  EXPECT_EQ(Form().pos(), QPoint(100, 60));
}

// ---- the rows ----

TEST_F(Results_Window, ShowsThePlacingOfTheHeatUnderReview) {
  // The box delay is set before the rows are filled, so the expected rows are the ones computed
  // with a delay of 20 ms.
  Globals::Box_Delay = 20;
  Form_Hound_Results &form = Shown();
  const std::vector<Shown_Row> rows = Heat_7_Shown_With_Delay_20();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(form.Label_rank[i]->text(), QString::fromLatin1(rows[i].rank));
    EXPECT_EQ(form.Label_name[i]->text(), QString::fromLatin1(rows[i].name));
    EXPECT_EQ(form.Label_name[i]->toolTip(), QString::fromLatin1(rows[i].name));
    EXPECT_EQ(form.Label_time[i]->text(), QString::fromLatin1(rows[i].time));
    EXPECT_EQ(form.Label_Split[i]->text(), QString::fromLatin1(rows[i].split));
    // The dead-heat circle shows only on rows whose flag is set.
    EXPECT_EQ(form.Shape_dead_circle[i]->isVisible(), rows[i].circle);
    const QImage tile = form.Picture_box[i]->Image();
    // The tile is sampled at its right edge, one eighth of the way down, where it shows the box's
    // background colour.
    EXPECT_EQ(tile.pixelColor(tile.width() - 1, tile.height() / 8), Box_Colours_Of(rows[i].box).background);
  }
  EXPECT_EQ(Child<QLabel>(form, "Label_event_name")->text(), QStringLiteral("Spring meeting"));
  EXPECT_EQ(Child<QLabel>(form, "Label_Heat_ID")->text(), QStringLiteral("7"));
  EXPECT_EQ(Child<QLabel>(form, "Label_Heat_name")->text(), QStringLiteral("Puppy stakes"));
  EXPECT_EQ(Child<QLabel>(form, "Label_Heat_name")->toolTip(), QStringLiteral("Puppy stakes"));
  EXPECT_EQ(Child<QLabel>(form, "Label_heat_started")->text(), QStringLiteral("Started at: 23-05-2018 12:18:54"));
  EXPECT_TRUE(Child<QLabel>(form, "Label_box_delay")->isVisible());
  EXPECT_EQ(Child<QLabel>(form, "Label_box_delay")->text(), QStringLiteral("Box delay = 20ms"));

  // With the delay back at zero, refilling hides the delay label and shows the first row's time
  // without the delay.
  Globals::Box_Delay = 0;
  form.Display_Result_Array();
  EXPECT_FALSE(Child<QLabel>(form, "Label_box_delay")->isVisible());
  EXPECT_EQ(form.Label_time[0]->text(), QStringLiteral("28,45"));
}

TEST_F(Results_Window, EmptyingTheRowsLeavesTilesCirclesStartAndBoxDelay) {
  Globals::Box_Delay = 20;
  Form_Hound_Results &form = Shown();
  const QImage tile = form.Picture_box[1]->Image();
  form.Clear_Results_Display();
  EXPECT_EQ(Child<QLabel>(form, "Label_event_name")->text(), QString());
  EXPECT_EQ(Child<QLabel>(form, "Label_Heat_ID")->text(), QString());
  EXPECT_EQ(Child<QLabel>(form, "Label_Heat_name")->text(), QString());
  EXPECT_EQ(form.Label_name[0]->text(), QString());
  EXPECT_EQ(form.Label_name[0]->toolTip(), QString());
  EXPECT_EQ(form.Label_rank[1]->text(), QString());
  EXPECT_EQ(form.Label_time[5]->text(), QStringLiteral("00,00"));
  EXPECT_EQ(form.Label_Split[0]->text(), QStringLiteral("00,00"));
  // Emptying the text leaves the tile image exactly as it was.
  EXPECT_EQ(form.Picture_box[1]->Image(), tile);
  EXPECT_TRUE(form.Shape_dead_circle[1]->isVisible());
  EXPECT_EQ(Child<QLabel>(form, "Label_heat_started")->text(), QStringLiteral("Started at: 23-05-2018 12:18:54"));
  EXPECT_EQ(Child<QLabel>(form, "Label_box_delay")->text(), QStringLiteral("Box delay = 20ms"));
}

// The heat is opened and then closed, so the table was built but no file is open. Filling the rows
// must then leave them empty.
TEST_F(Results_Window, NothingIsShownWhileNoHeatIsOpen) {
  Open_Heat();
  host_.heat.Close_File();
  Form_Hound_Results &form = Form();
  form.Display_Result_Array();
  EXPECT_EQ(form.Label_name[0]->text(), QString());
  EXPECT_EQ(form.Label_time[0]->text(), QStringLiteral("00,00"));
  EXPECT_EQ(Child<QLabel>(form, "Label_event_name")->text(), QString());
}

struct Fit_Case {
  std::string name;
  std::string dog;
  // The lowest and highest point size the name label may end at.
  int smallest, largest; // the name label's points
};
void PrintTo(const Fit_Case &c, std::ostream *out) { *out << c.name; }

class Results_Window_Fit : public Results_Window, public testing::WithParamInterface<Fit_Case> {};

TEST_P(Results_Window_Fit, ADogsNameIsFittedNeverBelow8Points) {
  const Fit_Case &c = GetParam();
  Judged_Heat heat = Heat_7();
  // The pointer refers to the test parameter, which outlives this test body.
  heat.boxes[0].name = c.dog.c_str();
  Write_Judged_Heat(path_, heat);
  Form_Hound_Results &form = Shown();
  const QLabel &label = *form.Label_name[0];
  EXPECT_EQ(label.text(), QString::fromStdString(c.dog));
  EXPECT_GE(label.font().pointSize(), c.smallest);
  EXPECT_LE(label.font().pointSize(), c.largest);
  // The fitted size is always even.
  EXPECT_EQ(label.font().pointSize() % 2, 0);
  // It fits, or it is at the floor.
  if (label.font().pointSize() > Form_Hound_Results::smallest_name_points) {
    EXPECT_LT(QFontMetrics(label.font()).horizontalAdvance(label.text()), label.width());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, Results_Window_Fit,
    testing::Values(Fit_Case{"a short name keeps 14 points", "Rex", 14, 14},
                    Fit_Case{"a long name is made smaller", std::string(28, 'W'), 8, 12},
                    Fit_Case{"a name too long for any size gets 8 points", std::string(120, 'W'), 8, 8}),
    [](const testing::TestParamInfo<Fit_Case> &param_info) { return Test_Name(param_info.param.name); });

TEST_F(Results_Window, EventAndHeatNamesAreFittedToTheirLabels) {
  Judged_Heat heat = Heat_7();
  const std::string long_event(35, 'M');
  const std::string endless_heat(400, 'M');
  // Both pointers refer to local strings that live until the end of the test.
  heat.event = long_event.c_str();
  heat.heat_name = endless_heat.c_str();
  Write_Judged_Heat(path_, heat);
  Form_Hound_Results &form = Shown();
  const QLabel &event = *Child<QLabel>(form, "Label_event_name");
  EXPECT_LT(event.font().pointSize(), 18);
  EXPECT_GE(event.font().pointSize(), 8);
  // The event name is fitted to less than 90% of its label's width.
  EXPECT_LT(QFontMetrics(event.font()).horizontalAdvance(event.text()), 0.9 * event.width());
  EXPECT_EQ(Child<QLabel>(form, "Label_Heat_name")->font().pointSize(), 6) << "none fits: the first size not above 7";

  // A short event name is shown at 18 points again.
  Judged_Heat short_names = Heat_7();
  // The heat is closed before its file is rewritten. Shown then reopens it and rebuilds the table.
  host_.heat.Close_File();
  Write_Judged_Heat(path_, short_names);
  Shown();
  // These are the same label objects as before. Their fonts go back to full size, so fitting
  // starts again from the largest size each time rather than from the shrunk font.
  EXPECT_EQ(event.font().pointSize(), 18);
  EXPECT_EQ(Child<QLabel>(form, "Label_Heat_name")->font().pointSize(), 16);
}

// ---- renaming ----

enum class Target { Event, Heat, Dog_Row_2 };
struct Rename_Case {
  std::string name;
  // Which label is pressed. Its enum value also indexes the expected prompt text below.
  Target target;
  Qt::MouseButton button;
  // Whether an input box is expected.
  bool asked;
  // The operator's answer: nullopt is a cancel, an empty string is an emptied name.
  std::optional<QString> answer;
  // Whether the name is expected to change. It does not for a cancel or an empty answer.
  bool renamed;
};
void PrintTo(const Rename_Case &c, std::ostream *out) { *out << c.name; }

class Results_Window_Rename : public Results_Window, public testing::WithParamInterface<Rename_Case> {
protected:
  QLabel &Label_Of(Form_Hound_Results &form, Target target) {
    switch (target) {
    case Target::Event:
      return *Child<QLabel>(form, "Label_event_name");
    case Target::Heat:
      return *Child<QLabel>(form, "Label_Heat_name");
    case Target::Dog_Row_2:
      break;
    }
    // The dog case falls out of the switch to the second row's name label.
    return *form.Label_name[1];
  }
  static QString Stored(cls_VideoFile_handler &heat, Target target) {
    switch (target) {
    case Target::Event:
      return heat.Hound_event();
    case Target::Heat:
      return heat.Hound_Heat_Name();
    case Target::Dog_Row_2:
      break;
    }
    return heat.Hound_Dog_name(3); // row 2 is box 3
  }
};

TEST_P(Results_Window_Rename, ThroughTheInputBox) {
  const Rename_Case &c = GetParam();
  Form_Hound_Results &form = Shown();
  QLabel &label = Label_Of(form, c.target);
  const QString before = label.text();
  // The answer is queued before the press, because the input box is shown while the press is being
  // handled.
  if (c.asked)
    op_->Answer_Input(c.answer);
  // A press alone is sent, so any rename happens on the press.
  Send_Mouse(label, QEvent::MouseButtonPress, c.button);
  if (c.asked) {
    ASSERT_EQ(op_->Prompts().size(), 1u);
    const Recorded_Prompt &p = op_->Prompts()[0];
    EXPECT_EQ(p.kind, QStringLiteral("input"));
    EXPECT_EQ(p.title, QStringLiteral("Lurcher results"));
    const char *prompts[] = {"Change Event name", "Change heat name", "Change dog name"};
    // The array follows the order of Target: event, heat, dog.
    EXPECT_EQ(p.text, QString::fromLatin1(prompts[static_cast<int>(c.target)]));
  } else {
    EXPECT_TRUE(op_->Prompts().empty());
  }
  // When nothing is renamed, both the label and the stored name keep the text shown before the
  // press.
  const QString expected = c.renamed ? *c.answer : before;
  EXPECT_EQ(label.text(), expected);
  EXPECT_EQ(Stored(host_.heat, c.target), expected);
  EXPECT_EQ(Stored(*Reread(), c.target), expected) << "on disk";
  if (c.target == Target::Dog_Row_2) {
    EXPECT_EQ(label.toolTip(), expected);
    EXPECT_EQ(host_.results.Table()(2).Dog_Name, expected);
    // The second row shares rank 1 with the first, as the export shows, and renaming keeps it
    // there.
    EXPECT_EQ(form.Label_rank[1]->text(), QStringLiteral("1")) << "renaming places no dog elsewhere";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Results_Window_Rename,
    testing::Values(
        Rename_Case{"event with the right button", Target::Event, Qt::RightButton, true, QStringLiteral("Autumn cup"),
                    true},
        Rename_Case{"event with the middle button", Target::Event, Qt::MiddleButton, true, QStringLiteral("Cup"), true},
        Rename_Case{"event with the left button is no rename", Target::Event, Qt::LeftButton, false, {}, false},
        Rename_Case{"heat name", Target::Heat, Qt::RightButton, true, QStringLiteral("Final 480m"), true},
        Rename_Case{"heat name cancelled", Target::Heat, Qt::RightButton, true, std::nullopt, false},
        Rename_Case{"dog", Target::Dog_Row_2, Qt::RightButton, true, QStringLiteral("Blue Lightning"), true},
        Rename_Case{"dog emptied", Target::Dog_Row_2, Qt::RightButton, true, QString(), false},
        Rename_Case{"dog cancelled", Target::Dog_Row_2, Qt::RightButton, true, std::nullopt, false},
        Rename_Case{"dog with the middle button is no rename", Target::Dog_Row_2, Qt::MiddleButton, false, {}, false}),
    [](const testing::TestParamInfo<Rename_Case> &param_info) { return Test_Name(param_info.param.name); });

TEST_F(Results_Window, NamesOfAReadOnlyHeatAreNotChanged) {
  Form_Hound_Results &form = Shown(true);
  for (QLabel *label :
       {form.Label_name[1], Child<QLabel>(form, "Label_event_name"), Child<QLabel>(form, "Label_Heat_name")}) {
    // The prompts are cleared for each label, so each must give exactly one message of its own.
    op_->Clear();
    // This answers the read-only message, which takes the place of the input box.
    op_->Answer(Msg_Result::OK);
    Send_Mouse(*label, QEvent::MouseButtonPress, Qt::RightButton);
    ASSERT_EQ(op_->Prompts().size(), 1u) << "no input box";
    EXPECT_EQ(op_->Prompts()[0].kind, QStringLiteral("message"));
    EXPECT_EQ(op_->Prompts()[0].text, QStringLiteral("File is Read Only!\r\nThis file can't be changed"));
  }
  EXPECT_EQ(host_.heat.Hound_Dog_name(3), QStringLiteral("Blue Comet"));
  EXPECT_EQ(host_.heat.Hound_event(), QStringLiteral("Spring meeting"));
  EXPECT_EQ(host_.heat.Hound_Heat_Name(), QStringLiteral("Puppy stakes"));
}

// With no heat open, each press on a name label only beeps, once per press, and asks nothing.
TEST_F(Results_Window, RenamingWithNoHeatOpenOnlyBeeps) {
  Form_Hound_Results &form = Form();
  Send_Mouse(*Child<QLabel>(form, "Label_event_name"), QEvent::MouseButtonPress, Qt::RightButton);
  Send_Mouse(*form.Label_name[0], QEvent::MouseButtonPress, Qt::RightButton);
  EXPECT_TRUE(op_->Prompts().empty());
  EXPECT_EQ(op_->Beeps(), 2);
}

// ---- jumps ----

struct Jump_Case {
  std::string name;
  // Picks the control from a window that is already built, since the window is made inside each
  // test.
  std::function<QWidget &(Form_Hound_Results &)> control;
  // The host calls expected, in order. Every click ends by handing the keyboard to the slider.
  QStringList calls;
};
void PrintTo(const Jump_Case &c, std::ostream *out) { *out << c.name; }

class Results_Window_Jump : public Results_Window, public testing::WithParamInterface<Jump_Case> {};

TEST_P(Results_Window_Jump, AClickAsksTheReviewToJumpAndGivesItTheKeyboard) {
  const Jump_Case &c = GetParam();
  Form_Hound_Results &form = Shown();
  Click(c.control(form));
  EXPECT_EQ(host_.calls, c.calls);
  EXPECT_TRUE(op_->Prompts().empty());
}

const QString focus = QStringLiteral("Focus_Slider");
// Rows are counted from one in the calls: row 3 is index 2. A click on a rank first names that
// row's dog for printing, then jumps. A click on a time, a title or the background only gives back
// the focus.
INSTANTIATE_TEST_SUITE_P(
    Controls, Results_Window_Jump,
    testing::Values(
        Jump_Case{"name of row 3",
                  [](auto &f) -> QWidget & { return *f.Label_name[2]; },
                  {QStringLiteral("GoTo_rank 3"), focus}},
        Jump_Case{"rank of row 2 also names the dog for the print",
                  [](auto &f) -> QWidget & { return *f.Label_rank[1]; },
                  {QStringLiteral("Print_Dog_Name Blue Comet"), QStringLiteral("GoTo_rank 2"), focus}},
        Jump_Case{"split of row 1",
                  [](auto &f) -> QWidget & { return *f.Label_Split[0]; },
                  {QStringLiteral("Goto_SplitTime 1"), focus}},
        Jump_Case{"tile of row 6",
                  [](auto &f) -> QWidget & { return *f.Picture_box[5]; },
                  {QStringLiteral("GoTo_Box 6"), focus}},
        Jump_Case{"time of row 4", [](auto &f) -> QWidget & { return *f.Label_time[3]; }, {focus}},
        Jump_Case{"event name", [](auto &f) -> QWidget & { return *Child<QLabel>(f, "Label_event_name"); }, {focus}},
        Jump_Case{"heat name", [](auto &f) -> QWidget & { return *Child<QLabel>(f, "Label_Heat_name"); }, {focus}},
        Jump_Case{"heat frame", [](auto &f) -> QWidget & { return *Child<QGroupBox>(f, "Frame_heat"); }, {focus}},
        Jump_Case{"column heading", [](auto &f) -> QWidget & { return *Child<QLabel>(f, "Label_header"); }, {focus}},
        Jump_Case{"background", [](auto &f) -> QWidget & { return *Child<QWidget>(f, "centralwidget"); }, {focus}}),
    [](const testing::TestParamInfo<Jump_Case> &param_info) { return Test_Name(param_info.param.name); });

// The right press opens the rename box, which is answered with a cancel. The click then only hands
// back the focus; no jump is made.
TEST_F(Results_Window, RenamingADogIsNoJump) {
  Form_Hound_Results &form = Shown();
  op_->Answer_Input(std::nullopt);
  Click(*form.Label_name[0], Qt::RightButton);
  EXPECT_EQ(host_.calls, QStringList{focus});
}

// ---- Form menu ----

// Keeps the whole question, default button included, and answers it.
class Question_Recorder final : public Operator {
public:
  // Unlike the scripted operator, this keeps the whole message prompt, buttons and default
  // included. Every other dialog returns nothing or false, and beeps are ignored.
  explicit Question_Recorder(Msg_Result answer) : answer_(answer) {}
  Msg_Result Message_Box(const Message_Prompt &prompt) override {
    asked.push_back(prompt);
    return answer_;
  }
  std::optional<QString> Input_Box(const QString &, const QString &, const QString &) override { return {}; }
  void Beep() override {}
  std::optional<QString> File_Dialog(const File_Prompt &) override { return {}; }
  std::optional<QString> Folder_Dialog(const QString &, const QString &) override { return {}; }
  bool Printer_Dialog(Printer_Choice &) override { return false; }
  std::vector<Message_Prompt> asked;

private:
  Msg_Result answer_;
};

TEST_F(Results_Window, ClearingAllResultsAsksFirstWithCancelPreselected) {
  Form_Hound_Results &form = Shown();
  for (const Msg_Result answer : {Msg_Result::Cancel, Msg_Result::OK}) {
    auto recorder = std::make_unique<Question_Recorder>(answer);
    Question_Recorder &questions = *recorder;
    // questions still refers to the recorder after ownership of it has passed on.
    Set_Operator(std::move(recorder));
    host_.calls.clear();
    Child<QAction>(form, "item_clear_results")->trigger();
    ASSERT_EQ(questions.asked.size(), 1u);
    const Message_Prompt &q = questions.asked[0];
    EXPECT_EQ(q.text, QStringLiteral("Clearing all results, are you sure?"));
    EXPECT_EQ(q.title, QStringLiteral("Lurcher clearing results"));
    EXPECT_EQ(q.buttons, Msg_Buttons::OK_Cancel);
    // Cancel is the default button, so pressing Enter does not clear anything.
    EXPECT_EQ(Default_Result(q), Msg_Result::Cancel);
    // Only the OK answer reaches the host's Clear_all_Results.
    EXPECT_EQ(host_.calls, answer == Msg_Result::OK ? QStringList{QStringLiteral("Clear_all_Results")} : QStringList{});
  }
}

// Hiding keeps the window and its rows, so showing it again needs no refill.
TEST_F(Results_Window, HideLeavesTheWindowLoaded) {
  Form_Hound_Results &form = Shown();
  Child<QAction>(form, "item_hide")->trigger();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.Label_name[0]->text(), QStringLiteral("Swift Lad"));
}

TEST_F(Results_Window, TheExportOfHeat7) {
  Form_Hound_Results &form = Shown();
  // This answers the message that shows the exported text.
  op_->Answer(Msg_Result::OK);
  Child<QAction>(form, "item_export_to_clipboard")->trigger();
  // The first line holds the heat ID. Each row is rank, name and time, plus a split where one was
  // taken, separated by tabs. Tied dogs share the rank, and a disqualified dog shows "---" and
  // DSQ.
  const QString expected = QStringLiteral("Heat7\r\n"
                                          "1\tSwift Lad\t28,45\t12,34\r\n"
                                          "1\tBlue Comet\t28,45\r\n"
                                          "3\tMisty Dawn\t29,12\t12,98\r\n"
                                          "4\tLucky Star\t29,13\r\n"
                                          "---\tRed Rocket\tDSQ\t---,---\r\n");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
  ASSERT_EQ(op_->Prompts().size(), 1u);
  EXPECT_EQ(op_->Prompts()[0].title, QStringLiteral("Lurcher results export"));
  EXPECT_EQ(op_->Prompts()[0].text, expected);
}

TEST_F(Results_Window, PrintingPutsTheWindowWithItsStampOnThePage) {
  Form_Hound_Results &form = Shown();
  const QString pdf = app_.File(QStringLiteral("results.pdf"));
  Set_Current_Printer(Printer_Wrapper::To_Pdf(pdf));
  // The window is grabbed before printing, as the reference with no stamp on it.
  const QImage unstamped = Child<QWidget>(form, "centralwidget")->grab().toImage();
  Child<QAction>(form, "item_print")->trigger();
  const Printer_Wrapper &printer = Current_Printer();
  EXPECT_EQ(printer.Documents_Ended(), 1);
  ASSERT_EQ(printer.Items().size(), 1);
  const Printed_Item &picture = printer.Items()[0];
  EXPECT_EQ(picture.kind, Printed_Item::Kind::Picture);
  // The page area is in twips: its width is the grabbed width in pixels times 1440 over the DPI.
  // For example, 600 px at 96 dpi gives 9000.
  EXPECT_EQ(picture.area.topLeft(), QPointF(800, 1200));
  EXPECT_EQ(picture.picture_size, unstamped.size());
  EXPECT_NEAR(picture.area.width(), unstamped.width() * 1440.0 / form.logicalDpiX(), 0.5);
  // The picture printed carries the stamp, which is gone from the window afterwards.
  const QImage printed = Child<Picture_Box>(form, "Picture1")->Picture();
  EXPECT_EQ(printed.size(), unstamped.size());
  // The printed picture differs from the grab because it carries the stamp. The stamp's label is
  // then emptied again.
  EXPECT_NE(printed, unstamped);
  EXPECT_EQ(Child<QLabel>(form, "Label_printed")->text(), QString());
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  // The setting for the printer dialog is not written, so Select_Printer is never called.
  EXPECT_TRUE(host_.calls.isEmpty()) << "no printer dialog unless asked";
  EXPECT_TRUE(op_->Prompts().empty());
  // The global printer is released so that later tests do not print to this PDF.
  Set_Current_Printer(nullptr);
}

TEST_F(Results_Window, ThePrinterDialogComesFirstWhenTheSettingsAskForIt) {
  Form_Hound_Results &form = Shown();
  // With this setting the host's Select_Printer is asked first. The fake host agrees, so printing
  // goes on to the named printer.
  Write_INI(QStringLiteral("Settings"), QStringLiteral("show_printer_dialog"), QStringLiteral("1"), Globals::Ini_File);
  Set_Current_Printer(std::make_unique<Printer_Wrapper>(QStringLiteral("No such printer")));
  // This answers the message given when the named printer cannot be used.
  op_->Answer(Msg_Result::OK);
  Child<QAction>(form, "item_print")->trigger();
  EXPECT_EQ(host_.calls, QStringList{QStringLiteral("Select_Printer")});
  EXPECT_EQ(op_->Message_Texts(), QStringList{QStringLiteral("No printer available!")});
  Set_Current_Printer(nullptr);
}

TEST_F(Results_Window, CancellingThePrinterDialogCancelsThePrint) {
  Form_Hound_Results &form = Shown();
  Write_INI(QStringLiteral("Settings"), QStringLiteral("show_printer_dialog"), QStringLiteral("1"), Globals::Ini_File);
  Set_Current_Printer(Printer_Wrapper::To_Pdf(app_.File(QStringLiteral("results.pdf"))));
  // The host refuses the dialog, so nothing is printed, no document is ended and nothing is asked.
  host_.printer_chosen = false;
  Child<QAction>(form, "item_print")->trigger();
  EXPECT_EQ(host_.calls, QStringList{QStringLiteral("Select_Printer")});
  EXPECT_EQ(Current_Printer().Documents_Ended(), 0);
  EXPECT_TRUE(Current_Printer().Items().empty());
  EXPECT_TRUE(op_->Prompts().empty());
  Set_Current_Printer(nullptr);
}

TEST_F(Results_Window, TheHiddenDebugMenuPaintsTheSixBoxes) {
  Form_Hound_Results &form = Form();
  // The debug item paints every row's tile in the colours of box row + 1, with no heat open.
  Child<QAction>(form, "item_paint_boxes")->trigger();
  for (std::size_t i = 0; i < Form_Hound_Results::rows; ++i) {
    const QImage tile = form.Picture_box[i]->Image();
    EXPECT_EQ(tile.pixelColor(tile.width() - 1, tile.height() / 8),
              Box_Colours_Of(static_cast<std::int16_t>(i + 1)).background);
  }
}
} // namespace
