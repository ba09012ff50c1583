// The main window's start-up and shutdown, offscreen, in a fresh application-data folder.

#include "app/Module_Lurcher.h"
#include "app/ui/Form_Lurcher.h"
#include "ui_Form_Lurcher.h"

#include <QSlider>

#include "capture/cls_Capture_HDMI.h"
#include "capture/ui/Form_select_Video.h"
#include "recording/CVideobuff_RGB.h"

#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "common/Trace_Capture.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {
// Each test starts with Closing cleared and Startup_Time zeroed, in its own application-data
// folder, with a scripted operator and a trace capture. TearDown clears Closing again because the
// shutdown tests leave it set.
class Startup_Test : public testing::Test {
protected:
  void SetUp() override {
    Globals::Closing = false;
    Globals::Startup_Time = 0;
  }
  void TearDown() override { Globals::Closing = false; }
  // Builds major.minor.revision; for example 2, 1 and 5 give "2.1.5", the text expected both in
  // the start-up trace and in Module_Lurcher::App_Version.
  QString Version() const {
    const App_Version_Info v = App_Version();
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
  }

  Temp_AppData appdata_;
  Scripted_Operator &op_ = Scripted_Operator::Install();
  Trace_Capture trace_;
};

TEST_F(Startup_Test, TheLoadTracesItsStepsInOrder) {
  // The file holds only four bytes, which is too short for a heat, so opening it ends in the two
  // messages checked at the end of the test.
  const QString heat = appdata_.Write(QStringLiteral("Spring Cup_3.qk3"), "QKR3");
  // The heat named on the command line is opened at the end of the start-up: this one is cut
  // short, and says so.
  op_.Answer(Msg_Result::OK);
  // One OK for each message: the corrupt-file message and then the failed open.
  op_.Answer(Msg_Result::OK);
  Form_Lurcher form;
  // The path is passed in quotes, as a command line gives it. Startup_Path must return it without
  // the quotes, while the Path_from_Command trace keeps them.
  form.Form_Load(QLatin1Char('"') + heat + QLatin1Char('"'));
  EXPECT_FALSE(form.Program_Ended());
  EXPECT_EQ(form.Startup_Path(), heat);
  // Only the relative order of these lines is asserted. Handle_Open on the startup heat comes
  // after the Phidget check and before the load's last line.
  EXPECT_TRUE(
      In_Order(trace_.Lines(), {QStringLiteral("*Form_Lurcher Form_Load, begin"), QStringLiteral("Test_Compiled start"),
                                QStringLiteral("*Computer name = ") + Globals::Computer_Name +
                                    QStringLiteral(" Windows = ") + Globals::OS_Caption + QStringLiteral(" CPU = ") +
                                    Globals::CPU_Bitness + QStringLiteral(" OS = ") + Globals::OS_Bitness,
                                QStringLiteral(" Lurcher starting, version = ") + Version() +
                                    QStringLiteral(" Computer = ") + Globals::Computer_Name,
                                QStringLiteral("*Before InstallHook"), QStringLiteral("*After InstallHook"),
                                QStringLiteral("*Path_from_Command \"") + heat + QLatin1Char('"'),
                                QStringLiteral("Form_Load, after load_Capture_Folder"),
                                QStringLiteral("*Check_Attached m_Phidget_Present = False"),
                                QStringLiteral("*Command_dollar = ") + heat, QStringLiteral("Handle_Open ") + heat,
                                QStringLiteral("Form_Lurcher Form_Load, end")}));
  EXPECT_TRUE(form.Hook_Installed());
  EXPECT_EQ(Module_Lurcher::App_Version, Version());
  // Event_Folder is placed under the temporary application-data folder, with a trailing slash.
  EXPECT_EQ(Globals::Event_Folder, Globals::AppData_Folder + QStringLiteral("/Lurcher Event Files/"));
  EXPECT_EQ(op_.Message_Texts(),
            (QStringList{QStringLiteral("Corrupt file, (Invalid file length)"), QStringLiteral("File open failed")}));
}

TEST_F(Startup_Test, TheVideoSourceWindowLoadsHiddenAndTheCaptureObjectComesLate) {
  Form_Lurcher form;
  form.Form_Load(QStringLiteral("/nowhere/heat.qk3"));
  ASSERT_NE(form.Video_Source_Window(), nullptr);
  EXPECT_FALSE(form.Video_Source_Window()->isVisible());
  ASSERT_NE(form.obj_Capture_HDMI, nullptr);
  EXPECT_FALSE(form.obj_Capture_HDMI->Is_Running());
  const QStringList lines = trace_.Lines();
  // Found by pattern because the initialise line carries more text after its name.
  const qsizetype capture_line = lines.indexOf(QRegularExpression(QStringLiteral("\\*Cls_Capture_HDMI Initialize.*")));
  // On failure the whole trace is printed, to show what ran instead.
  ASSERT_GE(capture_line, 0) << lines.join(QLatin1Char('\n')).toStdString();

  // A command line naming no file is only traced.
  const qsizetype command_line = lines.indexOf(QStringLiteral("*Command_dollar = /nowhere/heat.qk3"));
  ASSERT_GE(command_line, 0);
  // The capture object is initialised after the command line is handled but still inside
  // Form_Load.
  EXPECT_GT(capture_line, command_line);

  EXPECT_LT(capture_line, lines.indexOf(QStringLiteral("Form_Lurcher Form_Load, end")));

  // The menu shows the window and leaves the main window to the operator.
  form.show();
  form.ui->item_Select_Video_Source->trigger();
  EXPECT_TRUE(form.Video_Source_Window()->isVisible());
  // The window is not modal and no prompt is asked, so the main window stays usable while the
  // source window is open.
  EXPECT_FALSE(form.Video_Source_Window()->isModal());
  EXPECT_TRUE(op_.Prompts().empty());
}

TEST_F(Startup_Test, WithoutAKitTheControlBoxSaysSo) {
  Form_Lurcher form;
  form.Form_Load(QString());
  // With no Phidget drivers the control box is disabled, and both status labels say so and are
  // greyed.
  EXPECT_FALSE(form.ui->Frame_Control_box->isEnabled());
  for (const QLabel *label : {form.ui->Label_attached, form.ui->Label_Phidget_attached}) {
    EXPECT_EQ(label->text(), QStringLiteral("No Phidget drivers"));
    EXPECT_FALSE(label->isEnabled());
  }
  EXPECT_TRUE(form.Shape_circle1[2]->isHidden());
  EXPECT_TRUE(form.Shape_circle1[3]->isHidden());
  // Camera option 1 is checked by default, and circles 2 and 3 stay hidden.
  EXPECT_TRUE(form.Option_selected_camera[1]->isChecked());
  EXPECT_TRUE(form.ui->Label_read_framesize->text().isEmpty());
  EXPECT_TRUE(form.ui->Frame_settimes->Slider_play->toolTip().isEmpty());
  EXPECT_GT(form.m_Max_Picture_Height, 0);
}

// A stored Heat_ID text and the heat the selector is expected to show for it.
struct Heat_Case {
  const char *stored; // nullptr: no setting
  int heat;
};

// Lets googletest name each case by its stored text, or "absent" when nothing is written, instead
// of dumping the raw struct.
void PrintTo(const Heat_Case &c, std::ostream *out) {
  *out << "Heat_ID " << (c.stored ? '"' + std::string(c.stored) + '"' : std::string("absent"));
}

class Heat_ID_Test : public Startup_Test, public testing::WithParamInterface<Heat_Case> {};

TEST_P(Heat_ID_Test, TheHeatSelectorTakesTheStoredHeat) {
  // A null stored value leaves the key out of the settings file altogether.
  if (GetParam().stored)
    Write_INI(QStringLiteral("Settings"), QStringLiteral("Heat_ID"), QString::fromLatin1(GetParam().stored),
              Globals::Ini_File);
  Form_Lurcher form;
  form.Form_Load(QString());
  EXPECT_EQ(form.ui->UpDown_heat->value(), GetParam().heat);
  // Checks that the load runs to its end whatever Heat_ID holds.
  EXPECT_TRUE(In_Order(trace_.Lines(), {QStringLiteral("Form_Lurcher Form_Load, end")}));
}

INSTANTIATE_TEST_SUITE_P(Settings, Heat_ID_Test,
                         testing::Values(Heat_Case{nullptr, 1}, Heat_Case{"7", 7}, Heat_Case{"", 1},
                                         Heat_Case{"seven", 1}));

TEST_F(Startup_Test, ASecondInstanceIsRefusedWithoutTouchingTheSettings) {
  Form_Lurcher first;
  first.Form_Load(QString());
  ASSERT_FALSE(first.Program_Ended());
  // Startup_Time and the settings bytes are kept, to prove that the refused second load changes
  // neither.
  const std::int32_t startup_time = Globals::Startup_Time;
  const QByteArray settings = appdata_.Read(QStringLiteral("Lurcher_HDMI.ini"));
  // Cleared so that the trace checks below see only the second instance's lines.
  trace_.Clear();

  // The single OK answers the refusal message.
  op_.Answer(Msg_Result::OK);
  Form_Lurcher second;
  // Shown first, so that the test can see the refusal hide it again.
  second.show();
  second.Form_Load(QString());
  EXPECT_EQ(op_.Message_Texts(), QStringList{QStringLiteral("A previous instance of Lurcher is running!")});
  EXPECT_TRUE(second.Program_Ended());
  EXPECT_FALSE(second.isVisible());
  EXPECT_EQ(Globals::Startup_Time, startup_time);
  EXPECT_EQ(appdata_.Read(QStringLiteral("Lurcher_HDMI.ini")), settings);
  // The refused load never reaches the capture-folder step and makes no capture object.
  EXPECT_FALSE(trace_.Lines().contains(QStringLiteral("Form_Load, after load_Capture_Folder")));
  EXPECT_EQ(second.obj_Capture_HDMI, nullptr) << "a refused start takes no camera";
  EXPECT_FALSE(first.Program_Ended());
}

TEST_F(Startup_Test, AReloadWhileClosingStopsAfterTheHook) {
  // Closing is set as it is during a shutdown, and the load is expected to stop right after it
  // installs the hook.
  Globals::Closing = true;
  Form_Lurcher form;
  form.Form_Load(QStringLiteral("/heats/a.qk3"));
  const QStringList lines = trace_.Lines();
  EXPECT_EQ(lines.last(), QStringLiteral("*After InstallHook"));
  EXPECT_TRUE(In_Order(lines, {QStringLiteral("*Form_Lurcher Form_Load, begin"), QStringLiteral("*Before InstallHook"),
                               QStringLiteral("*After InstallHook")}));
  EXPECT_FALSE(lines.contains(QStringLiteral("*Path_from_Command /heats/a.qk3")));
  // No lock file is made and the form is not marked ended, because this stop is not a refusal.
  EXPECT_FALSE(QFile::exists(appdata_.File(QStringLiteral("Lurcher_HDMI.lock"))));
  EXPECT_FALSE(form.Program_Ended());
}

TEST_F(Startup_Test, ShutdownStopsTheCameraFirstUnloadsEveryWindowAndSavesNothing) {
  Form_Lurcher form;
  form.Form_Load(QString());
  form.show();
  // A second top-level widget shows that the shutdown also closes windows the main window does not
  // own.
  QWidget other;
  other.show();
  form.ui->item_Select_Video_Source->trigger();
  // One buffer is pushed so that the shutdown's release of the frame list can be seen.
  Frame_Buffers().push_back(std::make_unique<CVideobuff_RGB>()); // a frame left from a capture
  // The settings bytes are kept to show that the shutdown writes nothing to the settings file.
  const QByteArray settings = appdata_.Read(QStringLiteral("Lurcher_HDMI.ini"));
  trace_.Clear();

  form.close(); // the window's close runs the shutdown
  // Stop_Camera comes before Stop_Lurcher, and both run between the begin and end lines of
  // Lurcher_end.
  EXPECT_TRUE(In_Order(trace_.Lines(), {QStringLiteral("*Lurcher_end, begin"), QStringLiteral("*Stop_Camera"),
                                        QStringLiteral("*Stop_Lurcher"), QStringLiteral("*Stop_Lurcher, end"),
                                        QStringLiteral("*Lurcher_end, end")}));
  // Closing stays set after the shutdown, which is why TearDown resets it.
  EXPECT_TRUE(Globals::Closing);
  EXPECT_FALSE(form.Hook_Installed());
  EXPECT_FALSE(other.isVisible());
  EXPECT_FALSE(form.Video_Source_Window()->isVisible());
  EXPECT_TRUE(Frame_Buffers().empty()) << "the frame list is released";

  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(form.Program_Ended());
  EXPECT_EQ(appdata_.Read(QStringLiteral("Lurcher_HDMI.ini")), settings);
}

TEST_F(Startup_Test, ExitFromTheMenuRunsTheSameShutdownOnce) {
  Form_Lurcher form;
  form.Form_Load(QString());
  form.show();
  trace_.Clear();
  form.ui->item_Exit->trigger();
  // The begin line is counted to prove that Lurcher_end ran only once across Exit and the later
  // close.
  form.close(); // a second request while shutting down changes nothing
  EXPECT_EQ(trace_.Lines().count(QStringLiteral("*Lurcher_end, begin")), 1);
  EXPECT_TRUE(form.Program_Ended());
}
} // namespace
