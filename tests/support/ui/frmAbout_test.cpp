/*
 * Opens the about window through its static Open and Instance entry points, with injected
 * component lookups, and checks each label's text, the centred picture, and what happens when a
 * component is absent, failing or empty. Each test gets a manual clock, a recording error
 * presenter, a scripted operator and a temporary data folder as fixture state. TearDown deletes
 * any live window before unhooking the clock and presenter, so no window or hook carries into the
 * next test. Labels are found by object name, so renaming a widget in the form breaks these
 * lookups.
 */
#include "support/ui/frmAbout.h"

#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "support/Clock.h"
#include "support/Error_Handler.h"
#include "support/Globals.h"
#include "support/Non_dependant.h"
#include "support/ui/Picture_Box.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <array>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// Keeps each error report instead of showing it, so a test can count the reports and search their
// lines.
class Recording_Presenter final : public Error_Presenter {
public:
  void Present_Error(const QStringList &lines) override { reports << lines; }
  QList<QStringList> reports;
};

// The image routines' version: 64 bytes, the text ending at its first NUL.
const std::array<char, 64> graphics_text = [] {
  // Zero-filled, so every byte past the copied text is NUL until the second copy.
  std::array<char, 64> text{};
  const char shown[] = "Lurcher image routines 1.0";
  // std::end of a char array includes its terminating NUL, so the text is ended here.
  std::copy(std::begin(shown), std::end(shown), text.begin());
  const char beyond[] = "not part of it";
  // Placed at offset 40, past the first NUL; the first test proves this second text never reaches
  // the label.
  std::copy(std::begin(beyond), std::end(beyond), text.begin() + 40);
  return text;
}();

// Components whose lookups all succeed; the other tests start from this and change one or two
// lookups through Without.
About_Components All_Found() {
  About_Components c;
  c.capture_build_number = [] { return QStringLiteral("Lurcher capture 1.0 (GStreamer 1.22.0)"); };
  // Points into the static array, which lives for the whole run, so the pointer never dangles.
  c.graphics_version = [] { return graphics_text.data(); };
  c.kit_library_version = [] { return QStringLiteral("Phidget21 - Version 2.1.8 - Built Mar 31 2017 10:00:00"); };
  return c;
}

class About : public testing::Test {
protected:
  // The clock and presenter are fixture members, so they outlive every window a test opens and are
  // unhooked in TearDown before they go.
  void SetUp() override {
    Set_Clock(&clock);
    Set_Error_Presenter(&presenter);
  }
  void TearDown() override {
    // Instance is null when a test already closed the window with Ok, so there is nothing to
    // delete then.
    if (frmAbout *about = frmAbout::Instance())
      delete about;
    Set_Error_Presenter(nullptr);
    Set_Clock(nullptr);
    // Fails the test if a queued scripted answer was never asked for.
    op.Expect_All_Answered();
  }
  static QString Text(const char *label) {
    // Dereferences Instance and the found label unchecked, so call it only while the window is
    // open and the label exists.
    return frmAbout::Instance()->findChild<QLabel *>(QString::fromLatin1(label))->text();
  }
  // "Ok": the window goes, as far as the event loop takes it.
  static void Press_Ok() {
    frmAbout::Instance()->findChild<QPushButton *>(QStringLiteral("Command_OK"))->click();
    // Runs the deletion the close queued, so Instance reads null straight after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Declared first, so it is built before the operator and clock and destroyed after them;
  // Label_userapp shows its path.
  Temp_AppData appdata;
  Scripted_Operator &op = Scripted_Operator::Install();
  Manual_Clock clock;
  Recording_Presenter presenter;
};

TEST_F(About, ShowsTheBuildTheComponentsAndTheFolder) {
  frmAbout &about = frmAbout::Open(All_Found());
  EXPECT_TRUE(about.isVisible());
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Lurcher_HDMI"));
  // Built from the same App_Version and Compile_Date_Text the window reads, so the test follows
  // any change of version.
  const App_Version_Info v = App_Version();
  EXPECT_EQ(Text("Lblversion"),
            QStringLiteral("Version %1.%2.%3, Compile date: ").arg(v.major).arg(v.minor).arg(v.revision) +
                Compile_Date_Text());
  EXPECT_EQ(Text("Lbl_filedate"), QStringLiteral(".exe Filedate = ") + FileDate());
  EXPECT_EQ(Text("Lbldescription"), QStringLiteral("Lurcher_HDMI"));
  EXPECT_EQ(Text("Lbl_heroncap"), QStringLiteral("HeronCap: Lurcher capture 1.0 (GStreamer 1.22.0)"));
  EXPECT_EQ(Text("Lbl_herongraphics"), QStringLiteral("HeronGraphics: Lurcher image routines 1.0"));
  EXPECT_EQ(Text("Label_phidget_version"), QStringLiteral("Phidget21 - Version 2.1.8 - Built Mar 31 2017 10:00:00"));
  // The caption and the path are joined by a CR LF pair.
  EXPECT_EQ(Text("Label_userapp"), QStringLiteral("User appdata at: \r\n") + appdata.Path());
  EXPECT_TRUE(about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(presenter.reports.isEmpty());
  // The picture, centred.
  const auto *picture = about.findChild<Picture_Box *>(QStringLiteral("Picture_product"));
  ASSERT_FALSE(picture->Picture().isNull());
  // Within one pixel: a 200-wide picture at x 100 in a 400-wide window has its centre at 200,
  // which is 400/2.
  EXPECT_NEAR(picture->x() + picture->width() / 2.0, about.width() / 2.0, 1);
}

// One way the capture and kit lookups can go missing, with the two lines the window must show for
// it; name becomes the test's name.
struct Missing_Case {
  const char *name;
  About_Components components;
  QString capture_line;
  QString kit_line;
};

class About_Missing : public About, public testing::WithParamInterface<Missing_Case> {};

// A missing capture component or kit library is no failure: the window opens and says so.
TEST_P(About_Missing, ComponentsThatCannotBeAskedLeaveTheirLinesPlain) {
  frmAbout::Open(GetParam().components);
  EXPECT_EQ(Text("Lbl_heroncap"), GetParam().capture_line);
  EXPECT_EQ(Text("Label_phidget_version"), GetParam().kit_line);
  EXPECT_TRUE(presenter.reports.isEmpty());
}

// Copies the all-found components and lets the lambda null or replace some lookups.
About_Components Without(std::function<void(About_Components &)> change) {
  About_Components c = All_Found();
  change(c);
  return c;
}

// A null lookup, a throwing one and an empty kit text all give the plain kit line; the capture
// line keeps its prefix and nothing after it unless its lookup still works.
INSTANTIATE_TEST_SUITE_P(
    Components, About_Missing,
    testing::Values(Missing_Case{"none_installed", Without([](About_Components &c) {
                                   // Null lookups stand for a component that is not installed at
                                   // all.
                                   c.capture_build_number = nullptr;
                                   c.kit_library_version = nullptr;
                                 }),
                                 QStringLiteral("HeronCap: "), QStringLiteral("No Phidget driver found")},
                    Missing_Case{"failing", Without([](About_Components &c) {
                                   // Throwing lookups must be caught inside the window, since the
                                   // test expects no report.
                                   c.capture_build_number = []() -> QString {
                                     throw std::runtime_error("no component");
                                   };
                                   c.kit_library_version = []() -> QString { throw std::runtime_error("no library"); };
                                 }),
                                 QStringLiteral("HeronCap: "), QStringLiteral("No Phidget driver found")},
                    Missing_Case{"empty_kit_text",
                                 Without([](About_Components &c) { c.kit_library_version = [] { return QString(); }; }),
                                 QStringLiteral("HeronCap: Lurcher capture 1.0 (GStreamer 1.22.0)"),
                                 QStringLiteral("No Phidget driver found")}),
    [](const testing::TestParamInfo<Missing_Case> &case_info) { return std::string(case_info.param.name); });

TEST_F(About, AMissingImageLibraryIsReportedAndItsLineStaysEmpty) {
  // Unlike the capture and kit lookups, a null graphics text counts as a failure: exactly one
  // report naming the routine, and the label left blank.
  frmAbout::Open(
      Without([](About_Components &c) { c.graphics_version = [] { return static_cast<const char *>(nullptr); }; }));
  EXPECT_TRUE(Text("Lbl_herongraphics").isEmpty());
  ASSERT_EQ(presenter.reports.size(), 1);
  EXPECT_TRUE(
      presenter.reports[0].join(QLatin1Char('\n')).contains(QStringLiteral("Display_HeronGraphics of Sub frmAbout")));
}

TEST_F(About, AboutTwiceLeavesOneWindowWithItsLinesReadAgain) {
  frmAbout &first = frmAbout::Open(Without([](About_Components &c) { c.kit_library_version = nullptr; }));
  EXPECT_EQ(Text("Label_phidget_version"), QStringLiteral("No Phidget driver found"));
  // Clears the picture so the second Open can be shown to load it again.
  first.findChild<Picture_Box *>(QStringLiteral("Picture_product"))->Set_Picture(QImage());
  frmAbout &second = frmAbout::Open(All_Found());
  // A second Open hands back the window already open rather than making another.
  EXPECT_EQ(&second, &first);
  int about_windows = 0;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (qobject_cast<frmAbout *>(w))
      ++about_windows;
  EXPECT_EQ(about_windows, 1);
  EXPECT_EQ(Text("Label_phidget_version"), QStringLiteral("Phidget21 - Version 2.1.8 - Built Mar 31 2017 10:00:00"));
  EXPECT_FALSE(second.findChild<Picture_Box *>(QStringLiteral("Picture_product"))->Picture().isNull());
}

TEST_F(About, OkThenAboutRebuildsEveryLine) {
  frmAbout::Open(All_Found());
  // Marks each line stale; once Ok has closed and deleted the window, a new Open must build every
  // line afresh.
  for (const char *line : {"Lblversion", "Lbl_filedate", "Lbl_heroncap", "Lbl_herongraphics", "Label_phidget_version"})
    frmAbout::Instance()->findChild<QLabel *>(QString::fromLatin1(line))->setText(QStringLiteral("stale"));
  Press_Ok();
  EXPECT_EQ(frmAbout::Instance(), nullptr);
  frmAbout::Open(All_Found());
  EXPECT_TRUE(Text("Lblversion").startsWith(QStringLiteral("Version ")));
  EXPECT_TRUE(Text("Lbl_filedate").startsWith(QStringLiteral(".exe Filedate = ")));
  EXPECT_TRUE(Text("Lbl_heroncap").startsWith(QStringLiteral("HeronCap: Lurcher")));
  EXPECT_TRUE(Text("Lbl_herongraphics").startsWith(QStringLiteral("HeronGraphics: ")));
  EXPECT_TRUE(Text("Label_phidget_version").startsWith(QStringLiteral("Phidget21")));
}

TEST_F(About, AClickOnTheFolderLineOpensTheFolder) {
  frmAbout &about = frmAbout::Open(All_Found());
  QList<QUrl> opened;
  // Records the URL instead of launching a file browser.
  about.Set_Url_Opener([&](const QUrl &url) {
    opened << url;
    return true;
  });
  about.Label_userapp_Click();
  EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(appdata.Path())}));
  EXPECT_EQ(about.findChild<QLabel *>(QStringLiteral("Label_userapp"))->toolTip(),
            QStringLiteral("Click to open this folder!"));
}

TEST_F(About, TheDebugMenuShowsOnlyWhileCtrlOpensTheFormMenu) {
  frmAbout &about = frmAbout::Open(All_Found());
  QMenu *debug = about.findChild<QMenu *>(QStringLiteral("menu_debug"));
  EXPECT_FALSE(debug->menuAction()->isVisible()) << "it starts hidden";
  debug->menuAction()->setVisible(true); // as an earlier opening with Ctrl left it
  // Opening the form menu without Ctrl held must hide the debug entry again.
  about.menu_form_click();
  EXPECT_FALSE(debug->menuAction()->isVisible());
}

TEST_F(About, DateFormatsShowsFiveLines) {
  frmAbout &about = frmAbout::Open(All_Found());
  // Queues the reply for the message box the click shows; TearDown fails if it goes unused.
  op.Answer(Msg_Result::OK);
  about.item_date_formats_Click();
  // value(0) gives an empty string when no message was shown, which splits into one line, so the
  // size check fails instead of crashing.
  const QStringList lines = op.Message_Texts().value(0).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 6) << "five lines, each ended by a line break";
  const QDateTime now = clock.Local_Now();
  EXPECT_EQ(lines[0], QStringLiteral("date = ") + QLocale().toString(now.date(), QLocale::ShortFormat));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("time = "))) << lines[1].toStdString();
  // mid(7) drops the seven characters of "time = "; the rest must be the tail of the general date
  // text.
  EXPECT_TRUE(General_Date_Text(now).endsWith(lines[1].mid(7)));
  EXPECT_EQ(lines[2], QStringLiteral("now = ") + General_Date_Text(now));
  // These fixed texts depend on the manual clock's starting time; changing that clock breaks them.
  EXPECT_EQ(lines[3], QStringLiteral("ISODate = 2018-05-23"));
  EXPECT_EQ(lines[4], QStringLiteral("ISOnow = 2018-05-23 12:18:54"));
  EXPECT_TRUE(lines[5].isEmpty());
}
} // namespace
