/*
 * Connects the heat file object to the review. Load reads the timing and the capture ticks once
 * into the navigation, and the drawing functions then ask the heat file object for one field or
 * frame and lay the active goal line over it. The three picture functions nest: the bitmap form
 * calls Review_Picture_Of, which makes a 32-bit picture and fills it through the QImage form.
 */
#include "judging/Heat_Review.h"

#include "imaging/cDIBSection.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Checked.h"
#include "support/Image_Surface.h"

void Heat_Review::Load(cls_VideoFile_handler &heat) {
  // Review_Timing raises before anything is assigned, so a failed Load leaves navigation_ and
  // loaded_ as they were.
  const Heat_Timing timing =
      Review_Timing(heat.Hound_start_PC_mill(), heat.Interlaced(), heat.Hound_Goal_compensation());
  navigation_ = Review_Navigation::Of_Records(heat.Capture_Ticks(), timing);
  loaded_ = true;
}

bool Heat_Review::Draw_Image(cls_VideoFile_handler &heat, std::int32_t position, Draw_Surface &box) const {
  if (Show_Fields())
    return heat.Draw_RGB_Field(position, box);
  // Checked_16 guards the narrowing of the position to the frame draw's 16-bit number.
  return heat.Draw_RGB_frame(Checked_16(position), box);
}

std::int32_t Heat_Review::Heat_Elapsed_AR(const cls_VideoFile_handler &heat) const {
  return ::Heat_Elapsed_AR(navigation_.Timing(), heat.Timestamp_long(), heat.Field_To_Show());
}

bool Draw_Review_Picture(cls_VideoFile_handler &heat, const Heat_Review &review, std::int32_t position,
                         const Goal_Lines &lines, QImage &picture) {
  Image_Surface surface(picture);
  if (!review.Draw_Image(heat, position, surface))
    return false;
  surface.Pixels(); // a painter the draw may have used lets go of the picture
  lines.Draw_Active(picture);
  return true;
}

QImage Review_Picture_Of(cls_VideoFile_handler &heat, const Heat_Review &review, std::int32_t position,
                         const Goal_Lines &lines) {
  QImage drawn(heat.Shown_Size(), QImage::Format_RGB32);
  if (drawn.isNull() || !Draw_Review_Picture(heat, review, position, lines, drawn))
    return {};
  return drawn;
}

bool Draw_Review_Picture(cls_VideoFile_handler &heat, const Heat_Review &review, std::int32_t position,
                         const Goal_Lines &lines, cDIBSection &picture) {
  const QImage drawn = Review_Picture_Of(heat, review, position, lines);
  // A failed draw, or a bitmap that cannot be created, returns false before anything is painted
  // into the bitmap.
  if (drawn.isNull() || !picture.Create(drawn.width(), drawn.height()))
    return false;
  cDIBSection::Drawing drawing(picture);
  drawing.Painter().drawImage(0, 0, drawn);
  return true;
}
