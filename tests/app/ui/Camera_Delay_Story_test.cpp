// The camera delay measured as an operator measures it before a meeting: the test track as
// the camera, its lamp lit by the simulated kit's output 0, "Measure camera delay" in the
// settings window, then "Accept". The track shows everything a fixed delay late; the figure
// must come within 3 ms of it, at 50 fps progressive and 25 fps interlaced, for delays of 0,
// 137 and 200 ms. Escape, "Hide" and a camera that stops end a measurement with nothing
// stored.

#include "app/Module_Lurcher.h"
#include "app/Simulated_Kit.h"
#include "app/ui/Camera_Delay_Panel.h"
#include "app/ui/Form_Lurcher.h"
#include "app/ui/Form_Lurcher_settings.h"
#include "app/ui/Race_Demo.h"
#include "capture/cls_Capture_HDMI.h"
#include "capture/ui/Form_select_Video.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"
#include "ui_Form_Lurcher.h"

#include "Test_Track_Story.h"
#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "common/Trace_Capture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <iostream>

namespace {
struct Delay_Case {
  const char *name;
  int format; // of the test track
};
void PrintTo(const Delay_Case &c, std::ostream *out) { *out << c.name; }

constexpr std::int32_t measurement_wait_ms = 60000;

QString Stored(const QString &key) { return Read_INI(QStringLiteral("Settings"), key, Globals::Ini_File, QString()); }

class Delay_Window {
public:
  explicit Delay_Window(int format) {
    Choose_Test_Track(format);
    Write_INI(QStringLiteral("Settings"), QStringLiteral("lastcrop"), QStringLiteral("576*720"), Globals::Ini_File);
    form.Simulate_Kit = true;
    form.Form_Load(QString());
    form.show();
    // Every frame of the camera: "Select Video Source" limits to 25 fps.
    if (auto *limit = form.Video_Source_Window()->findChild<QCheckBox *>(QStringLiteral("Check_limit_fps")))
      limit->setChecked(false);
    Race_Demo::Wait_For([&] { return form.Phidget_Attached(); }, 5000);
    form.ui->item_show_settings->trigger();
    settings = &form.Settings_Window();
    panel = settings->findChild<Camera_Delay_Panel *>(QStringLiteral("Frame_camera_delay"));
  }
  ~Delay_Window() {
    Globals::Closing = false;
    unsetenv("LURCHER_TEST_TRACK_DELAY_MS");
  }

  // The camera started with the track showing everything delay_ms late.
  bool Start_Camera(std::int32_t delay_ms) {
    qputenv("LURCHER_TEST_TRACK_DELAY_MS", QByteArray::number(delay_ms));
    if (form.Camera_Running())
      Toggle_Camera();
    Toggle_Camera();
    return Race_Demo::Wait_For([&] { return form.obj_Capture_HDMI->HDMI_events() > 10; }, 10000);
  }
  void Toggle_Camera() {
    // The button ignores a second click within a second.
    Race_Demo::Wait_For([] { return false; }, 1000);
    form.Command_start_camera_Click();
  }
  Simulated_Kit &Kit() { return dynamic_cast<Simulated_Kit &>(*form.obj_Phidget); }
  QString Result_Text() const { return panel->Label_delay_result->text(); }

  Form_Lurcher form;
  Form_Lurcher_settings *settings = nullptr;
  Camera_Delay_Panel *panel = nullptr;
};

// The measurement's trace lines, for the figures and for a failure.
QString Delay_Lines(Trace_Capture &trace) {
  return trace.Lines().filter(QStringLiteral("Camera delay")).join(QLatin1Char('\n'));
}

class Camera_Delay_Story : public testing::TestWithParam<Delay_Case> {
protected:
  Temp_AppData appdata_;
  Trace_Capture trace_;
  Scripted_Operator &op_ = Scripted_Operator::Install();
};

TEST_P(Camera_Delay_Story, TheLampOnTheTrackGivesItsDelayWithinThreeMs) {
  Delay_Window window(GetParam().format);
  ASSERT_NE(window.panel, nullptr);
  for (const std::int32_t delay : {0, 137, 200}) {
    ASSERT_TRUE(window.Start_Camera(delay)) << delay;
    window.panel->Command_measure_delay->click();
    EXPECT_TRUE(window.panel->Measuring());
    EXPECT_EQ(window.panel->Command_measure_delay->text(), QStringLiteral("Cancel measurement"));
    ASSERT_TRUE(Race_Demo::Wait_For([&] { return !window.panel->Measuring(); }, measurement_wait_ms)) << delay;
    ASSERT_TRUE(window.panel->Proposed_ms().has_value()) << window.Result_Text().toStdString() << "\n"
                                                         << Delay_Lines(trace_).toStdString();
    const QStringList trials = trace_.Lines().filter(QStringLiteral("*Camera delay trial "));
    EXPECT_GE(trials.size(), 20) << "every trial in the trace";
    trace_.Clear();
    const std::int32_t measured = *window.panel->Proposed_ms();
    std::cout << GetParam().name << ", track delay " << delay
              << " ms: " << window.Result_Text().section('.', 0, 0).toStdString() << "\n";
    EXPECT_LE(std::abs(measured - delay), 3) << window.Result_Text().toStdString();
    EXPECT_TRUE(window.Result_Text().startsWith(QStringLiteral("Camera delay %1 ms, from ").arg(measured)));
    if (delay == 137)
      Save_Screenshot(*window.settings, QStringLiteral("camera_delay_") + QString::fromLatin1(GetParam().name));
    // Nothing is stored until the operator accepts.
    EXPECT_NE(Stored(QStringLiteral("goal_compensation")), QString::number(measured));
    ASSERT_TRUE(window.panel->Command_accept_delay->isEnabled());
    EXPECT_EQ(window.panel->Command_accept_delay->text(), QStringLiteral("Accept as goal compensation"));
    window.panel->Command_accept_delay->click();
    EXPECT_EQ(Stored(QStringLiteral("goal_compensation")), QString::number(measured));
    EXPECT_EQ(Module_Lurcher::Goal_Compensation, measured);
    EXPECT_FALSE(window.panel->Command_accept_delay->isEnabled());
    EXPECT_FALSE(window.Kit().Output_State()) << "the lamp is the contact's again";
  }
  EXPECT_TRUE(op_.Prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, Camera_Delay_Story,
                         testing::Values(Delay_Case{"progressive_50fps", 3}, Delay_Case{"interlaced_25fps", 2}),
                         [](const testing::TestParamInfo<Delay_Case> &param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(Camera_Delay_Window, NothingIsStoredWithoutACameraOrWhenCancelledOrTheCameraStops) {
  Temp_AppData appdata;
  Scripted_Operator &op = Scripted_Operator::Install();
  Delay_Window window(3);
  const QString before = Stored(QStringLiteral("goal_compensation"));

  // No camera: said so, and nothing switched.
  op.Answer(Msg_Result::OK);
  window.panel->Command_measure_delay->click();
  ASSERT_EQ(op.Message_Texts(),
            QStringList{QStringLiteral("The camera is not running: start the camera that sees the lamp, then measure "
                                       "again.")});
  EXPECT_FALSE(window.panel->Measuring());

  // Escape in the settings window cancels; the lamp goes back to the contact.
  ASSERT_TRUE(window.Start_Camera(137));
  window.panel->Command_measure_delay->click();
  ASSERT_TRUE(window.panel->Measuring());
  Race_Demo::Wait_For([&] { return window.Kit().Output_State(); }, 3000);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(window.settings, &escape);
  EXPECT_FALSE(window.panel->Measuring());
  EXPECT_FALSE(window.Kit().Output_State());
  EXPECT_EQ(window.Result_Text(), QStringLiteral("Measurement cancelled. Nothing was stored."));
  EXPECT_EQ(window.panel->Command_measure_delay->text(), QStringLiteral("Measure camera delay"));

  // The camera stopping part way: said so, nothing stored.
  window.panel->Command_measure_delay->click();
  ASSERT_TRUE(window.panel->Measuring());
  window.Toggle_Camera();
  op.Answer(Msg_Result::OK);
  ASSERT_TRUE(Race_Demo::Wait_For([&] { return !window.panel->Measuring(); }, 5000));
  EXPECT_EQ(op.Message_Texts().back(), QStringLiteral("No picture came from the camera for a second: the camera "
                                                      "stopped.\nNothing was stored."));
  EXPECT_FALSE(window.panel->Command_accept_delay->isEnabled());

  // "Hide" while measuring cancels, and the window goes.
  ASSERT_TRUE(window.Start_Camera(137));
  window.panel->Command_measure_delay->click();
  ASSERT_TRUE(window.panel->Measuring());
  window.settings->findChild<QPushButton *>(QStringLiteral("Command_hide"))->click();
  QApplication::processEvents();
  EXPECT_FALSE(window.Kit().Output_State());
  EXPECT_EQ(Stored(QStringLiteral("goal_compensation")), before);
  op.Expect_All_Answered();
}

} // namespace
