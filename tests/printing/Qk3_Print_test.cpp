// lurcher-qk3 print: the Print menu's page of a heat file, into a PDF, read back as a person
// reads it; and the one line it says when it cannot print.

#include "Judged_Heat_File.h"
#include "Print_Page_Fixture.h"
#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "support/Non_dependant.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <ostream>

using namespace pdf_reading;

namespace {
// The page is rendered at 50 dots per inch, which is coarse enough to read pixels from quickly.
constexpr int dpi = 50;

// A status of −1 with empty output is what a run gets when the tool has not finished in time.
struct Tool_Run {
  int status = -1;
  QString out, err;
};

class Qk3_Print_Test : public testing::Test {
protected:
  // Every test starts from a freshly written judged heat file with no settings file, so no box
  // delay comes from the settings unless a test writes one.
  void SetUp() override { judged_file::Write(heat_); }

  // The tool as someone publishing a meeting runs it, with the settings of appdata_.
  Tool_Run Print(const QStringList &args) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tool reads its settings from the folder named in LURCHER_APPDATA, here the test's
    // temporary app data.
    env.insert(QStringLiteral("LURCHER_APPDATA"), appdata_.Path());
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(LURCHER_QK3), QStringList{QStringLiteral("print")} + args);
    Tool_Run run;
    // The tool is given 120 s; if it is still running, the default Tool_Run is returned with
    // status −1.
    if (!tool.waitForFinished(120000))
      return run;
    run.status = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
  }
  // The page's pixels near the colour of frame k.
  static int Frame_Pixels(const QImage &page, int k) {
    // Only the page area from the origin, 12000 by 17000 twips, is counted. The tolerance of 12 is
    // tight enough that pixels of one frame's colour are not counted for another, so a count of
    // zero means that frame is absent.
    return print_fixture::Count_Pixels(page, QRectF(0, 0, 12000, 17000), dpi, [k](QRgb pixel) {
      return print_fixture::Near(pixel, judged_file::Frame_Colour(k), 12);
    });
  }

  Temp_AppData appdata_;
  Scripted_Operator &operator_ = Scripted_Operator::Install();
  QString heat_ = appdata_.File(QStringLiteral("Summer Cup 7.qk3"));
  QString pdf_ = appdata_.File(QStringLiteral("heat 7.pdf"));
};

TEST_F(Qk3_Print_Test, TheFinishPictureIsTheWinnersGoalImageUnlessAnImageIsNamed) {
  // Heat_Time_Of(3) is 11842 ms. Standard output holds this text trimmed, while the page holds it
  // as it stands.
  const QString elapsed_3 = Display_Mill_Time(judged_file::Heat_Time_Of(3), false);
  // Without --frame, the picture is the winner's goal image: box 2, judged at frame 3.
  const Tool_Run winner = Print({heat_, pdf_, QStringLiteral("--box-delay"), QStringLiteral("20")});
  ASSERT_EQ(winner.status, 0) << winner.err.toStdString();
  EXPECT_EQ(winner.err, QString());
  EXPECT_EQ(winner.out, pdf_ + QStringLiteral(": finish picture of frame 3, elapsed time ") + elapsed_3.trimmed() +
                            QLatin1Char('\n'));
  const QString flow = Pdf_Flow(pdf_);
  EXPECT_EQ(
      First_Missing(flow,
                    {QStringLiteral("Summer Cup"), QStringLiteral("Heat: 7 480m Final at: 18-05-2024 21:04:05"),
                     QStringLiteral("Box delay = 20 ms"), QStringLiteral("Elapsed time : ") + elapsed_3,
                     QStringLiteral("File name: Summer Cup 7.qk3"), QStringLiteral("Lurcher dog race timing system")}),
      QString())
      << flow.toStdString();
  const QImage page = Pdf_Page(pdf_, dpi);
  ASSERT_FALSE(page.isNull());
  // More than 2000 pixels of frame 3's colour means the picture itself is on the page, not just a
  // small patch.
  EXPECT_GT(Frame_Pixels(page, 3), 2000) << "frame 3 on the page";
  EXPECT_EQ(Frame_Pixels(page, 6), 0);

  // An image named, with a dog's name on it; no box delay in the settings, none printed.
  const Tool_Run named = Print({heat_, pdf_, QStringLiteral("--frame"), QStringLiteral("6"),
                                QStringLiteral("--dog-name"), QStringLiteral("Fast Freddy")});
  ASSERT_EQ(named.status, 0) << named.err.toStdString();
  EXPECT_FALSE(Pdf_Flow(pdf_).contains(QStringLiteral("Box delay")));
  // simplified() removes the padding that the Display_Mill_Time text may carry before it is looked
  // for in the flow.
  EXPECT_TRUE(Pdf_Flow(pdf_).contains(QStringLiteral("Elapsed time : ") +
                                      Display_Mill_Time(judged_file::Heat_Time_Of(6), false).simplified()));
  const QImage named_page = Pdf_Page(pdf_, dpi);
  EXPECT_GT(Frame_Pixels(named_page, 6), 2000) << "frame 6 on the page";
  EXPECT_EQ(Frame_Pixels(named_page, 3), 0);
  // The only yellow looked for is the dog's name written on the picture.
  EXPECT_GT(print_fixture::Count_Pixels(named_page, QRectF(0, 0, 12000, 17000), dpi, print_fixture::Yellow), 0)
      << "the dog's name in yellow";
}

TEST_F(Qk3_Print_Test, TheSeriesTakesItsBoxDelayFromTheSettingsAsResultsDoes) {
  // The settings file gives a box delay of 20 ms; the series uses it even though no --box-delay is
  // passed.
  appdata_.Write(QStringLiteral("Lurcher_HDMI.ini"), "[Settings]\r\nbox_delay=20\r\n");
  const Tool_Run run = Print({heat_, pdf_, QStringLiteral("--series")});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  // Five dogs: the four placed and the disqualified one. Idle Jack, with no time, is not counted.
  EXPECT_EQ(run.out, pdf_ + QStringLiteral(": goal photo series of 5 dog(s)\n"));
  // The lines are joined by the page's layout, so each expected row reads as the cells of one
  // table row.
  const QString flow = Pdf_Layout_Lines(pdf_).join(QLatin1Char(' '));
  EXPECT_EQ(
      First_Missing(flow,
                    {QStringLiteral("Summer Cup"), QStringLiteral("Goal photos"), QStringLiteral("Dog Name Split Time"),
                     QStringLiteral("1 2 Droopys Sydney 00,00 11,86"), QStringLiteral("2 1 Ballymac Eske 00,00 11,90"),
                     QStringLiteral("2 3 Kilmore Kid 00,00 11,90 Dead heat"),
                     QStringLiteral("4 6 Blue Comet 00,00 11,96"), QStringLiteral("--- 4 Swift Rebel 00,00 DSQ"),
                     QStringLiteral("Box delay = 20 ms"), QStringLiteral("File name: Summer Cup 7.qk3")}),
      QString())
      << flow.toStdString();
  // A box without a time is left out of the series entirely, not printed with an empty time.
  EXPECT_FALSE(flow.contains(QStringLiteral("Idle Jack")));
  const QImage page = Pdf_Page(pdf_, dpi);
  // These are the goal frames of the dogs in the series: 3, 5 (the dead heat shares it), 8 and 9.
  // The threshold is low because the thumbnails are small.
  for (const int k : {3, 5, 8, 9})
    EXPECT_GT(Frame_Pixels(page, k), 50) << "the thumbnail of frame " << k;
}

// One way the tool refuses. The name labels the test case. A status of 2 means a usage error,
// whose message is checked only by its first line, so err stays empty for those cases.
struct Refusal {
  const char *name;
  QStringList args; // {heat} and {pdf} stand for the test's files
  QString err;      // the same
  int status = 1;
};

// gtest uses this function to print a parameter, so a failing case shows its name instead of its
// bytes.
void PrintTo(const Refusal &r, std::ostream *out) { *out << r.name; }

class Qk3_Print_Refusal_Test : public Qk3_Print_Test, public testing::WithParamInterface<Refusal> {
protected:
  // Replaces the placeholders with this test's heat and PDF paths and the fixtures folder, in
  // arguments and expected messages alike.
  QString Filled(QString text) const {
    return text.replace(QStringLiteral("{heat}"), heat_)
        .replace(QStringLiteral("{pdf}"), pdf_)
        .replace(QStringLiteral("{fixtures}"), QStringLiteral(LURCHER_FIXTURES));
  }
};

TEST_P(Qk3_Print_Refusal_Test, SaysWhyInOneLineAndLeavesNoPdf) {
  QStringList args;
  for (const QString &arg : GetParam().args)
    args << Filled(arg);
  const Tool_Run run = Print(args);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_EQ(run.out, QString());
  // Usage errors (status 2) print more than one line, so only their start is compared.
  if (GetParam().status == 2)
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("usage: lurcher-qk3 info FILE\n"))) << run.err.toStdString();
  else
    EXPECT_EQ(run.err, Filled(GetParam().err) + QLatin1Char('\n'));
  // Every refusal, including the series that fails partway through, must leave no PDF behind.
  EXPECT_FALSE(QFile::exists(pdf_));
}

// Each case's name is also its test name. The series case uses a fixture heat whose goal image 712
// is not held in the file, which makes the page fail while it is being drawn.
INSTANTIATE_TEST_SUITE_P(
    Lines, Qk3_Print_Refusal_Test,
    testing::Values(
        Refusal{"NoSuchHeat", {"{heat}.gone", "{pdf}"}, "lurcher-qk3: {heat}.gone: no such file"},
        Refusal{"FolderOfThePdfMissing",
                {"{heat}", "/no-such-folder/heat 7.pdf"},
                "lurcher-qk3: /no-such-folder/heat 7.pdf: cannot be written"},
        Refusal{"NotAHeatFile",
                {"{fixtures}/recording/broken_not_xml.xml", "{pdf}"},
                "lurcher-qk3: {fixtures}/recording/broken_not_xml.xml: Corrupt file, (Invalid file length)"},
        Refusal{"FrameBeyondTheHeat",
                {"{heat}", "{pdf}", "--frame", "13"},
                "lurcher-qk3: {heat}: frame 13 is not in 1..12"},
        Refusal{"FieldOfAProgressiveHeat",
                {"{heat}", "{pdf}", "--field", "3"},
                "lurcher-qk3: {heat}: the heat is progressive: its images are frames; give --frame N (1..12)"},
        // A goal image the file does not hold: the page is abandoned, not printed half.
        Refusal{"SeriesImageNotInTheFile",
                {"{fixtures}/judging/heat_7_judged.qk3", "{pdf}", "--series", "--box-delay", "0"},
                "lurcher-qk3: {fixtures}/judging/heat_7_judged.qk3: Image 712 of the heat cannot be drawn"},
        Refusal{"SeriesOfOneImage", {"{heat}", "{pdf}", "--series", "--frame", "3"}, "", 2},
        Refusal{"FrameAndField", {"{heat}", "{pdf}", "--frame", "3", "--field", "5"}, "", 2}),
    [](const testing::TestParamInfo<Refusal> &param_info) { return std::string(param_info.param.name); });
} // namespace
