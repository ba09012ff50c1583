// The camera delay measurement's beginning and end, against a host that records what is
// asked of it: it refuses without a kit, without a camera and during a heat, leaving the
// lamp alone; once begun the lamp is the measurement's until it is cancelled or destroyed.

#include "app/Camera_Delay_Host.h"
#include "app/Camera_Delay_Measurement.h"
#include "capture/Fake_Capture_Component.h"
#include "capture/cls_Capture_HDMI.h"
#include "common/Temp_AppData.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Each host answer is a plain field that the test sets. The three lamp requests only append "on",
// "off" or "release" to calls. So the test can check the order of lamp requests, and that a
// refusal made none.
class Recording_Host : public Camera_Delay_Host {
public:
  bool Lamp_Kit_Attached() const override { return kit; }
  void Drive_Lamp(bool on) override { calls << (on ? QStringLiteral("on") : QStringLiteral("off")); }
  void Release_Lamp() override { calls << QStringLiteral("release"); }
  cls_Capture_HDMI *Running_Camera() override { return camera; }
  bool Split_Camera_Chosen() const override { return split; }
  bool Race_Busy() const override { return busy; }

  bool kit = true;
  bool split = false;
  bool busy = false;
  cls_Capture_HDMI *camera = nullptr;
  QStringList calls;
};

class Camera_Delay_Measurement_Test : public testing::Test {
protected:
  Temp_AppData app;
  // A capture object on the fake component with one source, "Fake camera", in one 640 x 480
  // format. The tests only hand its address to the host as the running camera.
  cls_Capture_HDMI capture{std::make_unique<Fake_Capture_Component>(
      std::vector<Fake_Source>{{QStringLiteral("Fake camera"), {Fake_Format(640, 480)}}})};
  Recording_Host host;
};

TEST_F(Camera_Delay_Measurement_Test, RefusesWithoutKitCameraOrDuringAHeatAndTouchesNothing) {
  struct Refusal_Case {
    bool kit, camera, busy;
    const char *said;
  };
  // Each case fails exactly one of the three conditions: no kit, no camera, or a heat under way.
  // So each refusal text belongs to one condition.
  for (const Refusal_Case &c :
       {Refusal_Case{false, true, false,
                     "No interface kit is attached: the camera delay is measured with the lamp "
                     "on the kit's output 0."},
        Refusal_Case{true, false, false,
                     "The camera is not running: start the camera that sees the lamp, then "
                     "measure again."},
        Refusal_Case{true, true, true, "A heat is being recorded: measure the camera delay before or after it."}}) {
    host.kit = c.kit;
    host.camera = c.camera ? &capture : nullptr;
    host.busy = c.busy;
    // A new measurement for each case, so no case starts from an earlier one's state.
    Camera_Delay_Measurement measurement(host);
    EXPECT_EQ(measurement.Begin(), QString::fromUtf8(c.said));
    EXPECT_FALSE(measurement.Running());
  }
  // Checked once after all three cases: no refusal asked for the lamp, on or off, nor released it.
  EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(Camera_Delay_Measurement_Test, TheLampIsTheMeasurementsUntilCancelledOrGone) {
  host.camera = &capture;
  host.split = true;
  {
    Camera_Delay_Measurement measurement(host);
    EXPECT_EQ(measurement.Begin(), QString());
    EXPECT_TRUE(measurement.Running());
    // The host's split answer, read at Begin, is what Split_Camera reports afterwards.
    EXPECT_TRUE(measurement.Split_Camera());
    // A second Begin while running is refused with a message. The next check shows it switched
    // nothing.
    EXPECT_EQ(measurement.Begin(), QStringLiteral("The camera delay is being measured already."));
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("off")}) << "put out before the first switch";
    measurement.Cancel();
    EXPECT_FALSE(measurement.Running());
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("off"), QStringLiteral("release")}));
    // The calls are cleared, so the last check shows only what the measurement's end of scope adds
    // to a running measurement.
    host.calls.clear();
    // A cancelled measurement can begin again. This one is left running when the scope closes.
    EXPECT_EQ(measurement.Begin(), QString());
  }
  EXPECT_EQ(host.calls, (QStringList{QStringLiteral("off"), QStringLiteral("release")})) << "released when gone";
}

} // namespace
