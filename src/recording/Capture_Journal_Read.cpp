// Reading a capture journal back: at start-up and by lurcher-qk3 recover, after a crash.

#include "recording/Capture_Journal.h"

#include "recording/QK3_File.h"
#include "support/Failure.h"

#include <algorithm>

bool Read_Capture_Journal(const QString &path, Journal_Contents &contents, std::int64_t &whole_length, QString &why) {
  contents = Journal_Contents{};
  contents.path = path;
  whole_length = 0;
  QK3_File file;
  try {
    file.Open(path, QK3_File::Mode::Read_Only);
  } catch (const Lurcher_Failure &f) {
    why = f.Description();
    return false;
  }
  const std::int64_t size = file.Size();
  // At most the largest header Parse_Header can accept is read; a shorter file simply gives fewer
  // bytes.
  std::vector<std::uint8_t> head(
      static_cast<std::size_t>(std::min<std::int64_t>(size, QKJ::Name_Offset + QKJ::Max_Name_Bytes + 4)));
  // Only the bytes actually read are kept, so a short file fails the size checks in Parse_Header.
  head.resize(file.Read_Some_At(0, head.data(), head.size()));
  std::int32_t header_size = 0;
  if (!QKJ::Parse_Header(head, contents.header, header_size, why))
    return false;
  std::int64_t offset = header_size;
  std::vector<std::uint8_t> record;
  while (size - offset >= QKJ::Frame_Overhead) {
    std::uint8_t fixed[QKJ::Frame_Fixed_Size];
    if (file.Read_Some_At(offset, fixed, sizeof fixed) != sizeof fixed)
      break;
    QKJ::Frame_Fields fields;
    if (!QKJ::Parse_Frame_Fixed(fixed, fields) ||
        fields.number != static_cast<std::int32_t>(contents.frames.size()) + 1)
      break;
    const std::int64_t length = QKJ::Frame_Overhead + static_cast<std::int64_t>(fields.sample.jpeg_size);
    if (offset + length > size)
      break;
    record.resize(static_cast<std::size_t>(length));
    if (file.Read_Some_At(offset, record.data(), record.size()) != record.size() || !QKJ::Frame_Crc_Sound(record))
      break;
    // jpeg_offset points past the 32 fixed bytes, straight at the JPEG data.
    contents.frames.push_back({fields, offset + QKJ::Frame_Fixed_Size});
    offset += length;
  }
  // This is the end of the last whole record, or header_size when no frame is whole.
  whole_length = offset;
  return true;
}
