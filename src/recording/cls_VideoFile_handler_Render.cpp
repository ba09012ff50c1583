// Field and frame rendering of the heat file object: a stored frame turned into the picture
// of the review. A frame is decoded once; its second field is split again from the decoded
// picture, not read again. Drawing is one copy at 1:1, with no painter when the box keeps its
// pixels in memory (a picture box, a picture being printed); a field is split on the way,
// in the same pass.

#include "recording/cls_VideoFile_handler.h"

#include "imaging/Image_Routines.h"
#include "support/Checked.h"
#include "support/Failure.h"
#include "support/Operator.h"
#include "support/Trace.h"

namespace {
constexpr Location_Of Location{"Class", "cls_VideoFile_handler"};
constexpr std::int32_t ms_per_field = 20;

bool Same_Size(const cDIBSection &a, const cDIBSection &b) {
  return a.Width() == b.Width() && a.Height() == b.Height();
}

// One copy at the top-left of the box, at the bitmap's own size.
QImage *Box_Pixels(Draw_Surface &box) {
  QImage *pixels = box.Pixels();
  return pixels && pixels->format() == QImage::Format_RGB32 ? pixels : nullptr;
}

bool Copy_To_Box(const cDIBSection &bitmap, Draw_Surface &box) {
  if (!bitmap.DIBSectionBitsPtr())
    return false;
  if (QImage *pixels = Box_Pixels(box))
    return DIB_To_RGB32(bitmap.DIBSectionBitsPtr(), bitmap.Width(), bitmap.Height(), pixels->bits(),
                        pixels->bytesPerLine(), pixels->width(), pixels->height());
  return const_cast<cDIBSection &>(bitmap).DIB_PaintPicture(box, 0, 0, -1, -1);
}

// The renderer's selector for a field of its frame: 2 keeps the first (top line's) field.
std::int32_t Field_Selector(std::int16_t field_in_frame) { return field_in_frame == 1 ? 2 : 1; }
} // namespace

std::vector<std::optional<std::int32_t>> cls_VideoFile_handler::Capture_Ticks() {
  std::vector<std::optional<std::int32_t>> ticks;
  Guarded(Location("Capture_Ticks"), [&] {
    if (!m_File.Is_Open() || m_Record_Size <= 0)
      return;
    ticks.reserve(static_cast<std::size_t>(m_Num_Frames));
    std::uint8_t fixed[QK3::Fixed_Part_Size];
    for (std::int32_t n = 1; n <= m_Num_Frames; ++n) {
      const bool whole = m_File.Read_Some_At(QK3::Record_Offset(n, m_Record_Size), fixed, sizeof fixed) == sizeof fixed;
      if (whole && QK3::Has_Magic(fixed, QK3::Record_Magic))
        ticks.emplace_back(QK3::Decode_Fixed_Part(fixed).capture_mill);
      else
        ticks.emplace_back(std::nullopt);
    }
  });
  return ticks;
}

void cls_VideoFile_handler::Fit_Rotation_Bitmap() {
  if (m_Width > 0 && m_Height > 0 && (m_Rotation.Width() != m_Height || m_Rotation.Height() != m_Width))
    m_Rotation.Create(m_Height, m_Width);
}

bool cls_VideoFile_handler::Draw_RGB_Field(std::int32_t field, Draw_Surface &box) {
  return Guarded(Location("Draw_RGB_Field"), false, [&] {
    // Fields 2k - 1 and 2k are frame k.
    const std::int16_t frame = Checked_16((static_cast<long long>(field) + 1) / 2);
    if (!Read_RGB_sample(frame, true))
      return false;
    m_Field_In_Frame = field % 2 != 0 ? 1 : 2;
    m_Displayed_Frame = frame;
    if (!Same_Size(m_Field, m_Source)) {
      m_Field.Create(m_Source.Width(), m_Source.Height());
      const QString line = QStringLiteral("Deinterlace, size mismatch for file = ") + m_File_Name;
      Write_Trace(line);
      Log_Event(line);
      if (m_MismatchSize)
        m_MismatchSize();
    }
    m_Displayed_Time = Checked_32((static_cast<long long>(field) - 1) * ms_per_field);
    m_Field_Stale = true;
    if (!Same_Size(m_Field, m_Source) || !m_Field.DIBSectionBitsPtr() || !m_Source.DIBSectionBitsPtr()) {
      Msg_Box(QStringLiteral(" Draw_RFB_field deinterlaceFrame2 size mismatch!"));
      return false;
    }
    return Take_Prepared_Field(field, box) || Draw_Current_Field(box);
  });
}

void cls_VideoFile_handler::Prepare_RGB_Field(std::int32_t field, QSize picture_size) {
  Guarded(Location("Prepare_RGB_Field"), [&] {
    m_Prepared_Field = 0;
    // Only a picture the frame's own size: the exchange must leave nothing of the old one.
    if (field < 1 || (static_cast<long long>(field) + 1) / 2 != m_Loaded_Record || !m_Loaded_Decoded || m_Rotated ||
        !m_Source.DIBSectionBitsPtr() || picture_size != QSize(m_Source.Width(), m_Source.Height()))
      return;
    if (m_Prepared_Picture.size() != picture_size || m_Prepared_Picture.format() != QImage::Format_RGB32)
      m_Prepared_Picture = QImage(picture_size, QImage::Format_RGB32);
    if (m_Prepared_Picture.isNull() ||
        !Field_To_RGB32(m_Source.DIBSectionBitsPtr(), m_Source.Width(), m_Source.Height(),
                        Field_Selector(field % 2 != 0 ? 1 : 2), m_Prepared_Picture.bits(),
                        m_Prepared_Picture.bytesPerLine(), picture_size.width(), picture_size.height()))
      return;
    m_Prepared_Field = field;
    m_Prepared_Record = m_Loaded_Record;
  });
}

// The field readied ahead goes to the box in exchange for the box's old picture, which is the
// next one readied.
bool cls_VideoFile_handler::Take_Prepared_Field(std::int32_t field, Draw_Surface &box) {
  if (m_Prepared_Field != field || m_Prepared_Record != m_Loaded_Record || m_Rotated)
    return false;
  m_Prepared_Field = 0;
  QImage *pixels = Box_Pixels(box);
  if (!pixels || pixels->size() != m_Prepared_Picture.size())
    return false;
  m_Prepared_Picture.setDotsPerMeterX(pixels->dotsPerMeterX());
  m_Prepared_Picture.setDotsPerMeterY(pixels->dotsPerMeterY());
  pixels->swap(m_Prepared_Picture);
  return true;
}

bool cls_VideoFile_handler::Make_Field_Bitmap() {
  if (!m_Field_Stale)
    return true;
  if (!Same_Size(m_Field, m_Source) ||
      !deinterlaceFrame2(m_Source.DIBSectionBitsPtr(), m_Field.DIBSectionBitsPtr(), m_Source.Width(), m_Source.Height(),
                         Field_Selector(m_Field_In_Frame)))
    return false;
  m_Field_Stale = false;
  return true;
}

const cDIBSection &cls_VideoFile_handler::Field_Bitmap() {
  Guarded(Location("Field_Bitmap"), [&] { Make_Field_Bitmap(); });
  return m_Field;
}

bool cls_VideoFile_handler::Draw_RGB_frame(std::int16_t frame, Draw_Surface &box) {
  return Guarded(Location("Draw_RGB_frame"), false, [&] {
    if (!Read_RGB_sample(frame, true))
      return false;
    m_Displayed_Frame = frame;
    m_Field_In_Frame = 99;
    m_Displayed_Time = Checked_32((static_cast<long long>(frame) - 1) * m_Ms_Per_Frame);
    return Draw_Current_RGB_frame(box);
  });
}

bool cls_VideoFile_handler::Draw_Current_Field(Draw_Surface &box) {
  return Guarded(Location("Draw_Current_Field"), false, [&] {
    if (m_Field_Stale && !m_Rotated && m_Source.DIBSectionBitsPtr()) {
      if (QImage *pixels = Box_Pixels(box))
        return Field_To_RGB32(m_Source.DIBSectionBitsPtr(), m_Source.Width(), m_Source.Height(),
                              Field_Selector(m_Field_In_Frame), pixels->bits(), pixels->bytesPerLine(), pixels->width(),
                              pixels->height());
    }
    return Make_Field_Bitmap() && Show_Bitmap(m_Field, box, "Draw_Current_Field rotate size mismatch!");
  });
}

bool cls_VideoFile_handler::Draw_Current_RGB_frame(Draw_Surface &box) {
  return Guarded(Location("Draw_Current_RGB_frame"), false,
                 [&] { return Show_Bitmap(m_Source, box, "Draw_Current_RGB_frame rotate size mismatch!"); });
}

bool cls_VideoFile_handler::Show_Bitmap(const cDIBSection &bitmap, Draw_Surface &box, const char *rotate_mismatch) {
  if (!m_Rotated)
    return Copy_To_Box(bitmap, box);
  // The turned picture has the bitmap's size with width and height swapped.
  if (bitmap.Width() != m_Rotation.Height() || bitmap.Height() != m_Rotation.Width() ||
      !Rotate90(bitmap.DIBSectionBitsPtr(), m_Rotation.DIBSectionBitsPtr(), bitmap.Width(), bitmap.Height(), 0)) {
    Msg_Box(QString::fromLatin1(rotate_mismatch));
    return false;
  }
  return Copy_To_Box(m_Rotation, box);
}
