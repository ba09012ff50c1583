// The review: nose marks placed on the picture with Ctrl and a click, drawn on their own
// image over the goal line, given to the next box button, and kept beside the heat file.

#include "judging/ui/Frame_Review.h"

#include "judging/ui/Review_Picture.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Failure.h"
#include "support/Operator.h"
#include "support/Trace.h"

#include <QFile>
#include <QSlider>
#include <cmath>

namespace {
constexpr Location_Of Location{"Form", "Form_Lurcher"};
} // namespace

// Describes the heat that is open now; reading and writing the marks file both take this
// description.
Marks_Heat Frame_Review::Marks_Of_Heat() const {
  return {review_.Start_PC_mill(), review_.Navigation().First_Frame_Tick(), review_.Slider_Max(), heat_.Shown_Size()};
}

void Frame_Review::Load_Nose_Marks() {
  // Both flags reset with each heat, so a new heat starts with no file set aside and can report a
  // save failure once again.
  marks_.Clear();
  marks_unread_ = false;
  marks_failure_told_ = false;
  const QString path = Nose_Marks_Path(m_File_Name);
  Marks_Read read = Read_Nose_Marks(path, Marks_Of_Heat());
  // A non-empty problem means a marks file is there but could not be taken. marks_unread_ keeps
  // Save_Nose_Marks from writing over it until it has been moved aside.
  if (!read.problem.isEmpty()) {
    // The heat opens all the same; the file is not written over.
    marks_unread_ = true;
    Trace_String(QStringLiteral("*Nose marks not taken: ") + read.problem);
    Msg_Box(QStringLiteral("The nose marks beside this heat are not shown: %1.\n%2\nThe file is kept as %3 when new "
                           "marks are saved.")
                .arg(read.problem, path, path + QStringLiteral(".unread")));
    return;
  }
  marks_.Set_All(std::move(read.marks));
}

void Frame_Review::Save_Nose_Marks() {
  const QString path = Nose_Marks_Path(m_File_Name);
  // Before the first save, any older ".unread" file is removed and the marks file is renamed to
  // it. If the rename fails but no file is in the way, writing goes ahead. Otherwise the write is
  // skipped, why stays empty, and the message names the unread file as the obstacle.
  if (marks_unread_) {
    const QString aside = path + QStringLiteral(".unread");
    QFile::remove(aside);
    if (QFile::rename(path, aside) || !QFile::exists(path))
      marks_unread_ = false;
  }
  QString why;
  if (!marks_unread_ && Write_Nose_Marks(path, Marks_Of_Heat(), marks_.All(), why))
    return;
  Trace_String(QStringLiteral("*Nose marks not saved: ") + why);
  // The message is shown once per heat; later failures are only traced, and the marks stay in
  // memory.
  if (marks_failure_told_)
    return;
  marks_failure_told_ = true;
  Msg_Box(QStringLiteral("The nose marks cannot be saved beside the heat file (%1). They are kept while the heat is "
                         "open.\n%2")
              .arg(why.isEmpty() ? QStringLiteral("the unread marks file is in the way") : why, path));
}

void Frame_Review::Draw_Marks() {
  // Marks are drawn into the picture's own pixels for the image at the slider's position; nothing
  // is drawn when the picture has no pixel buffer.
  if (QImage *pixels = picture_.Pixels())
    Draw_Nose_Marks(*pixels, marks_.All(), Slider_play().value());
}

void Frame_Review::Picture_out_NoseMark(Qt::MouseButton button, QPointF at) {
  Guarded(Location("Picture_out_NoseMark"), [&] {
    if (!Heat_Open())
      return;
    if (heat_.Read_only()) {
      Beep();
      Trace_String(QStringLiteral("*Nose mark refused: the heat file is read-only"));
      return;
    }
    const std::int32_t position = Slider_play().value();
    const QSize picture = heat_.Shown_Size();
    // Floor, not truncation: 12.7 gives 12, and -0.3 gives -1, which the bounds check below then
    // rejects.
    const Goal_Point pixel{static_cast<std::int32_t>(std::floor(at.x())),
                           static_cast<std::int32_t>(std::floor(at.y()))};
    if (button == Qt::RightButton) {
      // A right click on an image with no pending mark changes nothing, so nothing is saved or
      // redrawn.
      if (!marks_.Remove_Pending(position))
        return;
      Trace_String(QStringLiteral("*Nose mark removed from image %1").arg(position));
    } else {
      if (pixel.x < 0 || pixel.y < 0 || pixel.x >= picture.width() || pixel.y >= picture.height())
        return;
      // A damaged record leaves the image before it on the screen: a nose marked there would
      // be given the wrong image, and its time cannot be had.
      if (!review_.Navigation().Image_Readable(position)) {
        Beep();
        Trace_String(QStringLiteral("*Nose mark refused: image %1 cannot be read").arg(position));
        return;
      }
      marks_.Place(position, pixel);
      Trace_String(QStringLiteral("*Nose mark on image %1 at %2,%3").arg(position).arg(pixel.x).arg(pixel.y));
    }
    // Every change is saved at once and then drawn.
    Save_Nose_Marks();
    Redraw_Current(false);
  });
}

std::optional<Nose_Crossing> Frame_Review::Nose_Crossing_For_Box() const {
  if (!Heat_Open() || !lines_.Has_Active())
    return std::nullopt;
  // Each image's heat time comes from the navigation, so the crossing time falls between the times
  // of two marked images.
  return marks_.Pending_Crossing(lines_.Active(),
                                 [this](std::int32_t position) { return review_.Navigation().Heat_Time_At(position); });
}

void Frame_Review::Nose_Marks_Assigned(int box, bool split, const std::optional<Nose_Crossing> &crossing) {
  Guarded(Location("Nose_Marks_Assigned"), [&] {
    const std::size_t before = marks_.All().size();
    // Copied before Box_Assigned, which may use the pending marks up; the copy decides the trace
    // and whether anything is saved.
    const std::vector<Nose_Mark> pending = marks_.Pending();
    marks_.Box_Assigned(box, split, crossing);
    if (crossing) {
      Trace_String(QStringLiteral("*Nose marks of box %1: images %2 and %3, %4 and %5 px from the line, %6 ms")
                       .arg(box)
                       .arg(crossing->before_position)
                       .arg(crossing->on_position)
                       .arg(crossing->before_px, 0, 'f', 2)
                       .arg(crossing->on_px, 0, 'f', 2)
                       .arg(crossing->time_ms));
    } else if (!pending.empty()) {
      Trace_String(QStringLiteral("*Nose marks not used by box %1: they make no crossing of the line").arg(box));
    }
    // Saving is skipped only when the count of marks is unchanged and none were pending.
    if (marks_.All().size() == before && pending.empty())
      return; // nothing changed
    Save_Nose_Marks();
    Redraw_Current(false);
  });
}

void Frame_Review::Results_Cleared() {
  Guarded(Location("Results_Cleared"), [&] {
    // Forget_Assigned reports whether anything was removed; only then are the marks saved and
    // redrawn.
    if (!Heat_Open() || !marks_.Forget_Assigned())
      return;
    Trace_String(QStringLiteral("*Nose marks of the cleared results removed"));
    Save_Nose_Marks();
    Redraw_Current(false);
  });
}
