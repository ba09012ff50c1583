/*
 * Builds and checks the bytes of capture journal headers and frame records, and maps a heat file's
 * name to its journal's name and back. Build_Header and Build_Frame place each field at its layout
 * offset and end the image with a CRC-32 of every byte before it. The read side runs in a fixed
 * order: Parse_Header checks magic, version, sizes, CRC and then value ranges, while a frame's
 * fixed part is read with Parse_Frame_Fixed before its full length is known and Frame_Crc_Sound
 * checks the whole record afterwards.
 */
#include "recording/Capture_Journal_Layout.h"

#include "recording/mIntelJPEGLibrary.h"

#include <cstring>

namespace {
const QString journal_suffix = QStringLiteral(".capture");

// The stored CRC word is read back unsigned, the same cast Build_Header and Build_Frame apply when
// they put it, so the comparison with QK3::Crc32 is bit for bit.
std::uint32_t Get_U32(const std::uint8_t *at) { return static_cast<std::uint32_t>(QK3::Get_32(at)); }
} // namespace

namespace QKJ {

QString Journal_File_For(const QString &heat_file) { return heat_file + journal_suffix; }

bool Is_Journal_File(const QString &path) {
  // The length test refuses ".capture" on its own, which would otherwise map to an empty heat file
  // name.
  return path.endsWith(journal_suffix) && path.size() > journal_suffix.size();
}

QString Heat_File_For(const QString &journal_file) {
  // For example "heat.qk3.capture" gives "heat.qk3"; a path without the suffix gives an empty
  // QString, never a wrong name.
  return Is_Journal_File(journal_file) ? journal_file.chopped(journal_suffix.size()) : QString();
}

std::vector<std::uint8_t> Build_Header(const Header &header) {
  // Cutting to Max_Name_Bytes keeps the header size within the bound that Parse_Header accepts.
  const QByteArray name = header.heat_file.toUtf8().left(Max_Name_Bytes);
  // Name_Offset, then the name, then 4 CRC bytes: a 10-byte name gives 32056 + 10 + 4 = 32070
  // bytes.
  const std::size_t size = static_cast<std::size_t>(Name_Offset) + static_cast<std::size_t>(name.size()) + 4;
  std::vector<std::uint8_t> bytes(size, 0);
  std::uint8_t *p = bytes.data();
  QK3::Put_Magic(p, Journal_Magic);
  QK3::Put_32(p + 4, Version);
  QK3::Put_32(p + 8, static_cast<std::int32_t>(size));
  QK3::Put_32(p + 12, header.width);
  QK3::Put_32(p + 16, header.height);
  QK3::Put_32(p + 20, header.base_quality);
  QK3::Put_32(p + 24, header.fixed_slot);
  QK3::Put_32(p + 28, header.frames_before);
  QK3::Put_32(p + 32, header.begin_tick);
  QK3::Put_32(p + 36, static_cast<std::int32_t>(name.size()));
  std::memcpy(p + Header_Block_Offset, header.block.data(), header.block.size());
  std::memcpy(p + Name_Offset, name.constData(), static_cast<std::size_t>(name.size()));
  // The CRC covers bytes 0 to size - 5 and fills the last four; Parse_Header recomputes exactly
  // this range.
  QK3::Put_32(p + size - 4, static_cast<std::int32_t>(QK3::Crc32(p, size - 4)));
  return bytes;
}

bool Parse_Header(std::span<const std::uint8_t> bytes, Header &header, std::int32_t &header_size, QString &why) {
  // Name_Offset + 4 is the smallest header there can be, one with an empty name, so the fixed
  // fields can be read before the name length is known.
  if (bytes.size() < static_cast<std::size_t>(Name_Offset) + 4 || !QK3::Has_Magic(bytes.data(), Journal_Magic)) {
    why = QStringLiteral("it is no capture journal, or its beginning is cut short");
    return false;
  }
  const std::uint8_t *p = bytes.data();
  const std::int32_t version = QK3::Get_32(p + 4);
  // The remaining fields are read at version 1 offsets, so they are touched only once the version
  // matches.
  if (version != Version) {
    why = QStringLiteral("it is a capture journal of version %1, this program reads version %2")
              .arg(version)
              .arg(Version);
    return false;
  }
  const std::int32_t name_bytes = QK3::Get_32(p + 36);
  const std::int32_t size = QK3::Get_32(p + 8);
  // The declared size must equal what the name length implies and must lie within the bytes at
  // hand; the CRC read at p + size - 4 relies on both.
  if (name_bytes < 0 || name_bytes > Max_Name_Bytes || size != Name_Offset + name_bytes + 4 ||
      bytes.size() < static_cast<std::size_t>(size)) {
    why = QStringLiteral("its header is cut short or damaged");
    return false;
  }
  // Checking the CRC before any value is taken means a torn or damaged header yields nothing at
  // all.
  if (Get_U32(p + size - 4) != QK3::Crc32(p, static_cast<std::size_t>(size) - 4)) {
    why = QStringLiteral("its header is damaged (checksum)");
    return false;
  }
  header.width = QK3::Get_32(p + 12);
  header.height = QK3::Get_32(p + 16);
  header.base_quality = QK3::Get_32(p + 20);
  header.fixed_slot = QK3::Get_32(p + 24);
  header.frames_before = QK3::Get_32(p + 28);
  header.begin_tick = QK3::Get_32(p + 32);
  // A sound CRC proves only that the bytes are as they were written, so the values are still held
  // to the ranges a capture can have.
  if (header.width <= 0 || header.height <= 0 || header.width > QK3::Max_Frame_Side ||
      header.height > QK3::Max_Frame_Side || header.fixed_slot < 0 || header.fixed_slot > QK3::Max_Slot_Size ||
      header.frames_before < 0 || header.frames_before > QK3::Max_Frames || header.base_quality < 1 ||
      header.base_quality > 100) {
    why = QStringLiteral("its header holds values no capture has");
    return false;
  }
  std::memcpy(header.block.data(), p + Header_Block_Offset, header.block.size());
  header.heat_file = QString::fromUtf8(reinterpret_cast<const char *>(p + Name_Offset), name_bytes);
  header_size = size;
  return true;
}

std::vector<std::uint8_t> Build_Frame(const Frame_Fields &fields, const std::uint8_t *jpeg) {
  const std::int32_t jpeg_size = fields.sample.jpeg_size;
  // The record is 36 + J bytes: with J = 1000 it is 1036 bytes, with the CRC at 1032.
  std::vector<std::uint8_t> record(static_cast<std::size_t>(Frame_Overhead + jpeg_size));
  std::uint8_t *p = record.data();
  QK3::Put_Magic(p, Frame_Magic);
  QK3::Put_32(p + 4, fields.number);
  QK3::Put_32(p + 8, fields.sample.capture_mill);
  QK3::Put_32(p + 12, fields.sample.capture_delta);
  QK3::Put_32(p + 16, fields.sample.capture_local);
  QK3::Put_32(p + 20, fields.sample.quality);
  QK3::Put_32(p + 24, jpeg_size);
  QK3::Put_32(p + 28, fields.flags);
  // With J = 0 (a frame that could not be compressed) nothing is copied, so jpeg is not read at
  // all.
  if (jpeg_size > 0)
    std::memcpy(p + Frame_Fixed_Size, jpeg, static_cast<std::size_t>(jpeg_size));
  const std::size_t covered = record.size() - 4;
  QK3::Put_32(p + covered, static_cast<std::int32_t>(QK3::Crc32(p, covered)));
  return record;
}

// Only the 32 fixed bytes are parsed here; the JPEG size it yields tells the caller how much more
// to read.
bool Parse_Frame_Fixed(const std::uint8_t *fixed, Frame_Fields &fields) {
  if (!QK3::Has_Magic(fixed, Frame_Magic))
    return false;
  fields.number = QK3::Get_32(fixed + 4);
  fields.sample.capture_mill = QK3::Get_32(fixed + 8);
  fields.sample.capture_delta = QK3::Get_32(fixed + 12);
  fields.sample.capture_local = QK3::Get_32(fixed + 16);
  fields.sample.quality = QK3::Get_32(fixed + 20);
  fields.sample.jpeg_size = QK3::Get_32(fixed + 24);
  fields.flags = QK3::Get_32(fixed + 28);
  // The bound on jpeg_size caps what a reader allocates for a damaged record, and numbers start at
  // 1.
  return fields.sample.jpeg_size >= 0 && fields.sample.jpeg_size <= JPEG_Output_Capacity &&
         fields.sample.quality >= 1 && fields.sample.quality <= 100 && fields.number >= 1;
}

bool Frame_Crc_Sound(std::span<const std::uint8_t> record) {
  // A record shorter than Frame_Overhead cannot hold the fixed part and the CRC.
  if (record.size() < static_cast<std::size_t>(Frame_Overhead))
    return false;
  const std::size_t covered = record.size() - 4;
  return Get_U32(record.data() + covered) == QK3::Crc32(record.data(), covered);
}

} // namespace QKJ
