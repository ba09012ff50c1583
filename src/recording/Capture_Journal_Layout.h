#pragma once
// The byte layout of a capture journal ("<heat>.qk3.capture"): everything needed to write the
// heat file of a capture as its end would, kept on disk while the capture runs so that a crash
// or a power cut loses none of it. All integers are little-endian.
//
// Header (written once, flushed before any frame):
//   0   "LQKJ"
//   4   version (1)
//   8   header size H: the first frame record starts at H
//   12  frame width, 16 frame height (pixels of the kept frames)
//   20  base JPEG quality
//   24  slot size the heat file already has (0: chosen at the end from the largest frame)
//   28  frames the heat file held when the journal began
//   32  tick at which the journal began
//   36  length L of the heat file's name in UTF-8 bytes
//   40  the heat file's 32016-byte header block as it stood
//   32056  the heat file's name (L bytes)
//   H-4 CRC-32 of bytes 0 to H-5
// Frame record, one per kept frame in capture order:
//   0   "LQKF"
//   4   frame number in the journal, from 1
//   8   capture tick, 12 capture delta, 16 local capture time (as in the heat file's record)
//   20  JPEG quality used, 24 JPEG size J
//   28  flags: 1 = the frame could not be compressed (J is 0)
//   32  J bytes of JPEG
//   32+J  CRC-32 of bytes 0 to 31+J
// A record cut short, with a wrong number or a wrong CRC ends the journal: a crash in the
// middle of a write leaves a tail that is cut at the last whole frame.

#include "recording/QK3_Layout.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace QKJ {

constexpr char Journal_Magic[] = "LQKJ";
constexpr char Frame_Magic[] = "LQKF";
constexpr std::int32_t Version = 1;
constexpr std::int32_t Fixed_Header_Size = 40;
constexpr std::int32_t Header_Block_Offset = 40;
constexpr std::int32_t Name_Offset = Header_Block_Offset + QK3::Header_Block_Size;
constexpr std::int32_t Frame_Fixed_Size = 32;
constexpr std::int32_t Frame_Overhead = Frame_Fixed_Size + 4;
constexpr std::int32_t Flag_Not_Compressed = 1;
// Names longer than any path the system allows are refused.
constexpr std::int32_t Max_Name_Bytes = 4096;
// The file name of the journal of a heat file, and back.
QString Journal_File_For(const QString &heat_file);
bool Is_Journal_File(const QString &path);
QString Heat_File_For(const QString &journal_file);

struct Header {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t base_quality = 80;
  std::int32_t fixed_slot = 0;
  std::int32_t frames_before = 0;
  std::int32_t begin_tick = 0;
  QString heat_file;
  std::array<std::uint8_t, QK3::Header_Block_Size> block{};
};

// The whole header, CRC included.
std::vector<std::uint8_t> Build_Header(const Header &header);
// Reads a header from the start of a journal's bytes; false (and why) when there is no whole,
// sound header of this version.
bool Parse_Header(std::span<const std::uint8_t> bytes, Header &header, std::int32_t &header_size, QString &why);

struct Frame_Fields {
  std::int32_t number = 0;
  QK3::Sample_Fields sample; // times, quality and JPEG size
  std::int32_t flags = 0;
};

// A whole frame record around the JPEG bytes.
std::vector<std::uint8_t> Build_Frame(const Frame_Fields &fields, const std::uint8_t *jpeg);
// The fields of a record's fixed part; false when its magic is missing or a size is impossible.
bool Parse_Frame_Fixed(const std::uint8_t *fixed, Frame_Fields &fields);
// Whether a whole record of Frame_Overhead + J bytes carries the CRC of its bytes.
bool Frame_Crc_Sound(std::span<const std::uint8_t> record);

} // namespace QKJ
