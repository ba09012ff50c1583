// The review: drawing the image under the slider with its goal line and heat time, and the
// jumps. A jump finds its image from the records' capture ticks and draws that one image;
// the heat time and the picture are those stepping would have ended on.

#include "judging/ui/Frame_Review.h"

#include "judging/HD_Frame_Data.h"
#include "judging/Result_Handler.h"
#include "judging/Review_Host.h"
#include "judging/ui/Review_Picture.h"
#include "judging/ui/Set_Times_Panel.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Failure.h"
#include "support/Flag_Raised.h"
#include "support/Non_dependant.h"
#include "support/Operator.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

namespace {
constexpr Location_Of Location{"Form", "Form_Lurcher"};

void Show_Now(QLabel *label, const QString &text) {
  if (!label)
    return;
  label->setText(text);
  label->repaint();
}
} // namespace

void Frame_Review::Slider_play_Scroll() {
  Guarded(Location("Slider_play_Scroll"), [&] {
    if (!Heat_Open())
      return;
    if (Frame_dogs_Heat_)
      Frame_dogs_Heat_->hide();
    if (m_Redraw_Busy)
      return;
    const Flag_Raised busy(m_Redraw_Busy);
    const std::int32_t position = Slider_play().value();
    // A frame that cannot be read leaves the image before it, marks included, on the screen.
    if (review_.Draw_Image(heat_, position, picture_)) {
      Draw_Active_Lines();
      Draw_Marks();
      Draw_HD_Data();
      picture_.Refresh();
    }
    m_Heat_Elapsed_AR = review_.Heat_Elapsed_AR(heat_);
    Show_Now(Label_heat_time_, Display_Mill_Time(m_Heat_Elapsed_AR, false));
    Show_Now(Label_field_, QString::number(position));
    Prepare_Other_Field(position);
  });
}

// The other field of the frame shown is readied while the window waits for the operator, so
// the step to it costs no split.
void Frame_Review::Prepare_Other_Field(std::int32_t position) {
  if (!review_.Show_Fields())
    return;
  const std::int32_t other = position % 2 != 0 ? position + 1 : position - 1;
  QTimer::singleShot(0, this, [this, position, other] {
    Guarded(Location("Slider_play_Scroll"), [&] {
      if (Heat_Open() && !m_Redraw_Busy && Slider_play().value() == position)
        heat_.Prepare_RGB_Field(other, picture_.Drawing_Size());
    });
  });
}

void Frame_Review::Draw_Active_Lines() {
  Guarded(Location("Draw_Goal_Line"), [&] {
    if (QImage *pixels = picture_.Pixels())
      lines_.Draw_Active(*pixels);
  });
}

void Frame_Review::Draw_HD_Data() {
  if (!m_Display_HD_Data)
    return;
  if (QImage *pixels = picture_.Pixels())
    Draw_HD_Frame_Data(*pixels, HD_Frame_Data_Lines(HD_Frame_Data_Of(heat_)));
}

void Frame_Review::Draw_Goal_Line(std::int32_t pt1x, std::int32_t pt1y, std::int32_t pt2x, std::int32_t pt2y,
                                  bool Displaced) {
  Guarded(Location("Draw_Goal_Line"), [&] {
    if (QImage *pixels = picture_.Pixels())
      ::Draw_Goal_Line(*pixels, pt1x, pt1y, pt2x, pt2y,
                       Goal_Line_Colour(lines_.Line_Index(), Displaced, lines_.displace_checked));
  });
}

void Frame_Review::Draw_Goalline_Selection_Boxes() {
  Guarded(Location("Draw_Goalline_Selection_Boxes"), [&] {
    if (QImage *pixels = picture_.Pixels())
      lines_.Draw_Selection_Boxes(*pixels);
  });
}

void Frame_Review::Draw_Live_Goal_Line() {
  Guarded(Location("Draw_Live_Goal_Line"), [&] {
    if (!lines_.Has_Active())
      return;
    const Goal_Line &line = lines_.Active();
    Draw_Goal_Line(line.pt_1.x, line.pt_1.y, line.pt_2.x, line.pt_2.y, false);
    Draw_Goalline_Selection_Boxes();
  });
}

// The image shown, drawn again from the picture in memory with the lines as they are now.
void Frame_Review::Redraw_Current(bool with_handles) {
  if (!Heat_Open() || m_Redraw_Busy)
    return;
  const Flag_Raised busy(m_Redraw_Busy);
  const bool drawn = heat_.Field_To_Show() == 1 || heat_.Field_To_Show() == 2 ? heat_.Draw_Current_Field(picture_)
                                                                              : heat_.Draw_Current_RGB_frame(picture_);
  if (!drawn)
    return;
  Draw_Active_Lines();
  Draw_Marks();
  Draw_HD_Data();
  if (with_handles)
    Draw_Goalline_Selection_Boxes();
  picture_.Refresh();
}

void Frame_Review::Option_selected_camera_Click(std::int16_t index) {
  Guarded(Location("Option_selected_camera_Click"), [&] {
    lines_.Set_Line_Index(index);
    Slider_play_Scroll();
  });
}

// ---------------------------------------------------------------- jumps

void Frame_Review::Show_Position(std::int32_t position) {
  if (position < 1)
    return;
  {
    const QSignalBlocker quiet(Slider_play());
    Slider_play().setValue(position);
  }
  Slider_play_Scroll();
}

void Frame_Review::Goto_Goal() {
  Guarded(Location("Goto_Goal"), [&] {
    if (Heat_Open())
      Show_Position(review_.Navigation().Goto_Goal());
  });
}

void Frame_Review::Goto_Time(std::int32_t Target_time) {
  Guarded(Location("Goto_Time"), [&] {
    if (Heat_Open())
      Show_Position(review_.Navigation().Goto_Time(Target_time));
  });
}

void Frame_Review::GoTo_Box(int rank) {
  Guarded(Location("GoTo_Box"), [&] {
    const Result_Array *table = host_.Result_Table();
    if (!table || !Heat_Open()) {
      Beep();
      return;
    }
    const std::int16_t frame = Goal_Frame_Of(*table, heat_, rank);
    if (frame == 0) {
      Beep();
      return;
    }
    Show_Position(frame);
  });
}

void Frame_Review::GoTo_rank(int rank) {
  Guarded(Location("GoTo_rank"), [&] { GoTo_Box(rank); });
}

void Frame_Review::Goto_SplitTime(int rank) {
  Guarded(Location("Goto_SplitTime"), [&] {
    const Result_Array *table = host_.Result_Table();
    if (!table || !Heat_Open()) {
      Beep();
      return;
    }
    const std::optional<std::int32_t> split = Split_Time_Of(*table, rank);
    if (!split) {
      Beep();
      return;
    }
    Goto_Time(*split);
  });
}
