// Writing a heat file from a capture journal: capture end and recovery alike. The frames are
// compressed already; each JPEG goes into its record as it is, through the same records,
// passes and header counts as frames compressed here, so the file is laid out exactly as a
// capture end lays it out.

#include "recording/cls_VideoFile_handler.h"

#include "recording/Capture_Journal.h"
#include "recording/mIntelJPEGLibrary.h"
#include "support/Failure.h"
#include "support/Non_dependant.h"
#include "support/Trace.h"

#include <QFileInfo>

namespace {
constexpr Location_Of Location{"Class", "cls_VideoFile_handler"};

const QString not_compressed_text = QStringLiteral("the frame could not be compressed when it was kept");
} // namespace

bool cls_VideoFile_handler::Write_From_Journal(const Journal_Contents &journal, const QString &path,
                                               const std::function<void(std::int32_t)> &progress) {
  const auto count = static_cast<std::int32_t>(journal.frames.size());
  std::int32_t written = 0;
  bool sound = false;
  try {
    Write_Trace(QStringLiteral("*Write_From_Journal ") + journal.path + QStringLiteral(", frames = ") +
                QString::number(count));
    Close_File();
    Set_File_name(path);
    QK3_File source;
    source.Open(journal.path, QK3_File::Mode::Read_Only);
    const bool made_anew = Restore_Journal_Start(journal.header);
    Choose_Journal_Slot(journal, made_anew);
    while (written < count && Prepare_Append()) {
      Append_Journal_Frame(source, journal.frames[static_cast<std::size_t>(written)]);
      ++written;
      if (progress)
        progress(written);
    }
    sound = written == count;
  } catch (...) {
    m_Pass_Refused = true;
    Report_Current_Failure(Location("Write_From_Journal"));
  }
  Close_File();
  return sound && QFileInfo::exists(path);
}

// The heat file as the journal found it: its header block as it stood and the records it held.
// A heat file that is gone is made anew with that header and no frame (its counters start
// again); true then. One that holds fewer records than it did is not the journal's.
bool cls_VideoFile_handler::Restore_Journal_Start(const QKJ::Header &header) {
  if (!QFileInfo::exists(m_File_Name)) {
    Write_Trace(QStringLiteral("*Write_From_Journal, heat file made anew: ") + m_File_Name);
    m_File.Open(m_File_Name, QK3_File::Mode::Create);
    m_File_Num = 1;
    m_Read_Only = false;
    m_File.Truncate(0);
    Header().Set_XML_string(QString::fromLatin1(QK3::Parse_Header_Block(header.block).xml));
    if (!Header().Valid())
      Raise(Err_Invalid_Call, QStringLiteral("The heat header of the capture journal cannot be read"));
    Reset_Header_Counters(Header());
    Write_QK3_header();
    m_Append_Settled = false;
    return true;
  }
  Open_For_Writing();
  const std::int64_t record_size = QK3::Record_Size_For_Slot(header.fixed_slot);
  const std::int64_t keep = header.frames_before > 0 ? QK3::Record_Offset(header.frames_before + 1, record_size)
                                                     : std::int64_t{QK3::Header_Block_Size};
  if (m_File.Size() < keep)
    Raise(Err_Invalid_Call, QStringLiteral("The heat file %1 holds fewer frames than the %2 it held when the capture "
                                           "began")
                                .arg(m_File_Name)
                                .arg(header.frames_before));
  // Records a capture end left behind a crash go; the header is the one they were added to.
  if (m_File.Size() != keep)
    m_File.Truncate(keep);
  Write_Header_Block_Safely(m_File, header.block, false);
  Read_QK3_Headers();
  m_Append_Settled = false;
  return false;
}

// A fresh header's counters: no frame, no segment, nothing measured.
void cls_VideoFile_handler::Reset_Header_Counters(Cls_XML_header &h) {
  Cls_XML_header fresh;
  fresh.rgb = true;
  fresh.Create_Header();
  h.Set_Frames_no(fresh.Frames_no());
  h.Set_Segments_no(fresh.Segments_no());
  h.Set_RGB_Sample_Size(fresh.RGB_Sample_Size());
  h.Set_RGB_Image_Size(fresh.RGB_Image_Size());
  h.Set_RGB_Compressed_max_Size(fresh.RGB_Compressed_max_Size());
  h.Set_RGB_Compressed_min_Size(fresh.RGB_Compressed_min_Size());
  h.Set_JPG_Reduced_Qual_num(fresh.JPG_Reduced_Qual_num());
}

// A file that holds frames keeps its slot. For the first frames the slot is chosen as from
// test frames, but from the largest of all: no frame of the capture needs a lower quality.
void cls_VideoFile_handler::Choose_Journal_Slot(const Journal_Contents &journal, bool made_anew) {
  Cls_XML_header &h = Header();
  const std::int32_t frames_before = made_anew ? 0 : journal.header.frames_before;
  if (frames_before > 0 && h.RGB_Image_Size() > 0) {
    m_Slot_Size = h.RGB_Image_Size();
  } else {
    m_Slot_Size = Slot_Size_For(journal.Largest_JPEG());
    h.Set_RGB_Image_Size(m_Slot_Size);
    Write_XML_Header();
  }
  m_Write_Record.assign(static_cast<std::size_t>(QK3::Record_Size_For_Slot(m_Slot_Size)), 0);
}

// One journal frame into its record: the JPEG is read straight into the data area. A frame that
// was not compressed, or does not fit a slot the file already had, keeps its times and no picture.
void cls_VideoFile_handler::Append_Journal_Frame(const QK3_File &source, const Journal_Frame &frame) {
  Compressed_Record compressed;
  compressed.fields = frame.fields.sample;
  std::uint8_t *record = m_Write_Record.data();
  const bool not_compressed = (frame.fields.flags & QKJ::Flag_Not_Compressed) != 0;
  if (not_compressed || compressed.fields.jpeg_size > m_Slot_Size) {
    compressed.fitted = false;
    compressed.fields.jpeg_size = 0;
    if (not_compressed)
      compressed.failure = not_compressed_text;
  } else if (compressed.fields.jpeg_size > 0) {
    source.Read_At(frame.jpeg_offset, record + QK3::Data_Offset, static_cast<std::size_t>(compressed.fields.jpeg_size));
  }
  QK3::Encode_Record(record, m_Slot_Size, compressed.fields, record + QK3::Data_Offset);
  m_Last_Compressed_Size = compressed.fields.jpeg_size;
  Write_Record(record, compressed);
}
