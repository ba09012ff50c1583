// The review: the goal line dragged by its ends, stored in the settings, put back to the
// middle, and its displaced copy moved pixel by pixel from the keyboard. Positions are the
// picture's own pixels, however large the picture is shown.

#include "judging/ui/Frame_Review.h"

#include "judging/ui/Review_Picture.h"
#include "judging/ui/Set_Times_Panel.h"
#include "support/Failure.h"
#include "support/Operator.h"
#include "support/Trace.h"
#include "support/ui/Keyboard_State.h"
#include "support/ui/Window_Helpers.h"

#include <QAction>
#include <QSignalBlocker>
#include <QSlider>

namespace {
constexpr Location_Of Location{"Form", "Form_Lurcher"};
// A press this near the slider's left end sends it to the first image.
constexpr std::int32_t slider_start_zone_twips = 170;

QString Coordinate_Text(double v) { return QString::number(v); }
} // namespace

void Frame_Review::Check_Within_Goal_Selection_Boxes(double x, double y) {
  Guarded(Location("Check_Within_Goal_Selection_Boxes"), [&] {
    if (lines_.Has_Active())
      m_Hit_Handle = Goal_Handle_At(lines_.Active(), QPointF(x, y));
  });
}

void Frame_Review::Picture_out_MouseDown(Qt::MouseButton button, QPointF at, Qt::KeyboardModifiers modifiers) {
  Guarded(Location("Picture_out_MouseDown"), [&] {
    marking_ = modifiers.testFlag(Qt::ControlModifier) && Heat_Open();
    if (marking_) {
      Picture_out_NoseMark(button, at);
      return;
    }
    if (modifiers.testFlag(Qt::ShiftModifier))
      window_.setWindowTitle(QStringLiteral("X = ") + Coordinate_Text(at.x()) + QStringLiteral(" Y= ") +
                             Coordinate_Text(at.y()));
    if (!lines_.Has_Active()) {
      Beep();
      return;
    }
    Check_Within_Goal_Selection_Boxes(at.x(), at.y());
    drag_.Begin(lines_.Active(), at);
  });
}

void Frame_Review::Picture_out_MouseMove(Qt::MouseButtons buttons, QPointF at) {
  Guarded(Location("Picture_out_MouseMove"), [&] {
    if (!lines_.Has_Active()) {
      picture_.unsetCursor();
      return;
    }
    Check_Within_Goal_Selection_Boxes(at.x(), at.y());
    if (m_Hit_Handle != 0)
      picture_.setCursor(Qt::CrossCursor);
    else
      picture_.unsetCursor();
    if (!buttons.testFlag(Qt::LeftButton) || marking_)
      return;
    // The end follows the pointer; the operator sees it follow, handles and all.
    if (drag_.Move(lines_.Active(), at, picture_.Drawing_Size()))
      Redraw_Current(true);
  });
}

void Frame_Review::Picture_out_MouseUp(Qt::MouseButton /*button*/, QPointF /*at*/) {
  Guarded(Location("Picture_out_MouseUp"), [&] {
    if (marking_) {
      marking_ = false;
      return;
    }
    if (!lines_.Has_Active())
      return;
    m_Hit_Handle = 0;
    if (drag_.End()) {
      Save_Goal_line();
      Redraw_Current(false);
    }
  });
}

void Frame_Review::Save_Goal_line() {
  Guarded(Location("Save_Goal_line"), [&] { lines_.Save_Goal_line(); });
}

void Frame_Review::Read_Goal_Lines() {
  Guarded(Location("Read_Goal_Lines"), [&] { lines_.Read_Goal_Lines(); });
}

void Frame_Review::Reset_Goal_Line(std::int16_t Position) {
  Guarded(Location("Reset_Goal_Line"), [&] { lines_.Reset_Goal_Line(Position, picture_.Drawing_Size()); });
}

void Frame_Review::item_reset_line_Click() {
  Guarded(Location("item_reset_line_Click"), [&] {
    Reset_Goal_Line(lines_.Line_Index());
    Redraw_Current(false);
  });
}

void Frame_Review::item_displace_goalline_Click() {
  Guarded(Location("item_displace_goalline_Click"), [&] {
    const bool checked = item_displace_goalline_ && item_displace_goalline_->isChecked();
    lines_.displace_checked = checked;
    if (checked) {
      // The keypad must send its digits for keypad 4 and 6 to move the copy.
      if (!NumLock_State())
        NumLock_on();
      return;
    }
    lines_.m_Goal_Offset = 0;
    Slider_play_Scroll();
  });
}

void Frame_Review::Handle_Goal_Offset(std::int32_t keycode) {
  Guarded(Location("Handle_Goal_Offset"), [&] {
    if (!Heat_Open() || !lines_.displace_checked)
      return;
    Trace_String(QStringLiteral("*Handle_Goal_Offset, keycode = %1").arg(keycode));
    lines_.m_Goal_Offset = Goal_Offset_After_Key(lines_.m_Goal_Offset, keycode);
    Slider_play_Scroll();
  });
}

bool Frame_Review::Slider_play_KeyDown(std::int32_t KeyCode, bool alt_held) {
  return Guarded(Location("Slider_play_KeyDown"), false, [&] {
    Trace_String(QStringLiteral("*Slider_play_KeyDown , KeyCode = %1").arg(KeyCode));
    if (!lines_.displace_checked || !Is_Goal_Offset_Key(KeyCode, alt_held))
      return false;
    Handle_Goal_Offset(KeyCode);
    // Alt with an arrow moves the copy, not the slider.
    return true;
  });
}

bool Frame_Review::Slider_play_MouseDown(int x) {
  return Guarded(Location("Slider_play_MouseDown"), false, [&] {
    if (x >= Twips_To_Pixels_X(Slider_play(), slider_start_zone_twips))
      return false;
    {
      const QSignalBlocker quiet(Slider_play());
      Slider_play().setValue(Slider_play().minimum());
    }
    Slider_play_Scroll();
    return true;
  });
}
