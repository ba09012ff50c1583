// What the camera delay measurement of the settings window needs of the main window: the
// lamp on kit output 0, drawn on the on-screen LED as it switches, the running camera and
// which camera it is. With the simulated kit the test track shows the lamp in its scene.

#include "app/ui/Form_Lurcher.h"
#include "ui_Form_Lurcher.h"

#include "app/Kit_Controller.h"
#include "app/ui/Control_Box.h"
#include "capture/Capture_Component.h"
#include "capture/cls_Capture_HDMI.h"
#include "support/Failure.h"

#include <QRadioButton>

namespace {
constexpr Location_Of Location{"Form", "Form_Lurcher"};
} // namespace

bool Form_Lurcher::Lamp_Kit_Attached() const { return Kit && Kit->Present() && Kit->Phidget_Attached(); }

void Form_Lurcher::Drive_Lamp(bool on) {
  if (!Kit)
    return;
  Kit->Drive_Lamp(on);
  if (Control_box)
    Control_box->draw_LED();
}

void Form_Lurcher::Release_Lamp() {
  if (!Kit)
    return;
  Kit->Release_Lamp();
  if (Control_box)
    Control_box->draw_LED();
}

cls_Capture_HDMI *Form_Lurcher::Running_Camera() {
  return Camera_Running() && obj_Capture_HDMI && obj_Capture_HDMI->Is_Running() ? obj_Capture_HDMI.get() : nullptr;
}

bool Form_Lurcher::Split_Camera_Chosen() const {
  return Option_selected_camera[2] && Option_selected_camera[2]->isChecked();
}

bool Form_Lurcher::Race_Busy() const { return Heat_Running || Frames_Being_Recorded(); }

void Form_Lurcher::Show_Lamp_On_Track(std::int32_t tick, bool on) {
  Guarded(Location("Show_Lamp_On_Track"), [&] {
    // Only the test track has a lamp to show; a camera would refuse the value.
    if (!obj_Capture_HDMI || obj_Capture_HDMI->Current_FriendlyName() != Embedded_Source_Friendly_Name())
      return;
    obj_Capture_HDMI->Component().SetValue(QStringLiteral("TrackLamp"),
                                           QStringLiteral("%1 %2").arg(on ? 1 : 0).arg(tick));
  });
}
