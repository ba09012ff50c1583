/*
 * Reads and writes the layout's little-endian integers and four-byte magics, builds and parses the
 * header block, and encodes, decodes and checks sample records. It also computes the record
 * checksum and a table-driven CRC-32. Each function works on a byte area its caller supplies; only
 * Build_Header_Block raises, on text too long for its area.
 */
#include "recording/QK3_Layout.h"

#include "support/Failure.h"

#include <algorithm>
#include <cstring>

namespace QK3 {

std::int16_t Get_16(const std::uint8_t *at) {
  // The two bytes are joined as unsigned and then taken as signed, so bytes FF FF read as -1.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

std::int32_t Get_32(const std::uint8_t *at) {
  // Each byte is widened to unsigned before shifting, so the top byte lands in bit 31 without
  // signed overflow.
  const std::uint32_t u = static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
                          (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
  return static_cast<std::int32_t>(u);
}

void Put_16(std::uint8_t *at, std::int16_t value) {
  const auto u = static_cast<std::uint16_t>(value);
  at[0] = static_cast<std::uint8_t>(u & 0xFF);
  at[1] = static_cast<std::uint8_t>(u >> 8);
}

void Put_32(std::uint8_t *at, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    at[i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF);
}

// Only the four characters are compared; the string's terminating zero is neither compared here
// nor written by Put_Magic.
bool Has_Magic(const std::uint8_t *at, const char (&magic)[5]) { return std::memcmp(at, magic, 4) == 0; }

void Put_Magic(std::uint8_t *at, const char (&magic)[5]) { std::memcpy(at, magic, 4); }

std::array<std::uint8_t, Header_Block_Size> Build_Header_Block(const QByteArray &xml) {
  if (xml.size() > Xml_Area_Size)
    Raise(Err_Overflow, QStringLiteral("The heat header of %1 bytes does not fit the header block of %2 bytes")
                            .arg(xml.size())
                            .arg(Xml_Area_Size));
  // Zero-filled, so the bytes after the XML up to the tail magic stay zero.
  std::array<std::uint8_t, Header_Block_Size> block{};
  Put_Magic(block.data(), Header_Magic);
  Put_32(block.data() + Header_Size_Offset, Header_Block_Size);
  Put_32(block.data() + Xml_Length_Offset, static_cast<std::int32_t>(xml.size()));
  std::memcpy(block.data() + Xml_Offset, xml.constData(), static_cast<size_t>(xml.size()));
  Put_Magic(block.data() + Tail_Magic_Offset, Header_Tail_Magic);
  return block;
}

Header_Block_View Parse_Header_Block(std::span<const std::uint8_t> block) {
  Header_Block_View view;
  if (block.size() < static_cast<size_t>(Header_Block_Size))
    return view;
  const std::uint8_t *b = block.data();
  view.magic_ok = Has_Magic(b, Header_Magic);
  view.tail_magic_ok = Has_Magic(b + Tail_Magic_Offset, Header_Tail_Magic);
  view.block_size = Get_32(b + Header_Size_Offset);
  view.xml_length = Get_32(b + Xml_Length_Offset);
  // A length beyond the area reads the whole area; a negative one reads nothing.
  const std::int32_t take = view.xml_length < 0 ? 0 : std::min(view.xml_length, Xml_Area_Size);
  view.xml = QByteArray(reinterpret_cast<const char *>(b + Xml_Offset), take);
  return view;
}

std::int64_t Whole_Records(std::int64_t file_length, std::int64_t record_size) {
  if (record_size <= 0 || file_length <= Header_Block_Size)
    return 0;
  // A partial record at the end is not counted. Example: 32016 bytes plus 2.5 records of 1000
  // bytes gives 2.
  return (file_length - Header_Block_Size) / record_size;
}

void Encode_Record(std::uint8_t *out, std::int32_t slot_size, const Sample_Fields &fields, const std::uint8_t *jpeg) {
  // Bytes of the fixed part that the layout does not set stay zero.
  std::memset(out, 0, static_cast<size_t>(Data_Offset));
  Put_Magic(out, Record_Magic);
  Put_32(out + Capture_Mill_Offset, fields.capture_mill);
  Put_32(out + Capture_Delta_Offset, fields.capture_delta);
  Put_32(out + Capture_Local_Offset, fields.capture_local);
  Put_32(out + Quality_Offset, fields.quality);
  Put_32(out + Jpeg_Size_Offset, fields.jpeg_size);
  Put_Magic(out + End_Magic_Offset, Record_End_Magic);
  Put_16(out + Dimensions_Offset, 1);
  Put_32(out + Element_Count_Offset, slot_size);
  Put_32(out + Lower_Bound_Offset, 1);
  // At most slot_size JPEG bytes are copied, though jpeg_size is stored as given. Example: slot
  // 1000 and jpeg_size 600 copies 600 bytes, zeroes 400 and puts the final magic at offset 1054.
  const std::int32_t used = std::max(0, std::min(fields.jpeg_size, slot_size));
  // The copy is skipped when the JPEG already lies in the data area, since memcpy onto itself is
  // not allowed.
  if (used > 0 && jpeg != out + Data_Offset)
    std::memcpy(out + Data_Offset, jpeg, static_cast<size_t>(used));
  std::memset(out + Data_Offset + used, 0, static_cast<size_t>(slot_size - used));
  Put_Magic(out + Data_Offset + slot_size, Record_Final_Magic);
}

Sample_Fields Decode_Fixed_Part(const std::uint8_t *record) {
  Sample_Fields f;
  f.capture_mill = Get_32(record + Capture_Mill_Offset);
  f.capture_delta = Get_32(record + Capture_Delta_Offset);
  f.capture_local = Get_32(record + Capture_Local_Offset);
  f.quality = Get_32(record + Quality_Offset);
  f.jpeg_size = Get_32(record + Jpeg_Size_Offset);
  return f;
}

Record_Check Check_Record(std::span<const std::uint8_t> record) {
  Record_Check c;
  if (record.size() < static_cast<size_t>(Record_Overhead)) {
    c.start_magic = c.end_magic = c.final_magic = c.descriptor = c.jpeg_size = false;
    return c;
  }
  const std::uint8_t *r = record.data();
  // The slot size comes from the span's length, so the stored element count must match the record
  // size the caller used.
  const auto slot = static_cast<std::int64_t>(record.size()) - Record_Overhead;
  c.start_magic = Has_Magic(r, Record_Magic);
  c.end_magic = Has_Magic(r + End_Magic_Offset, Record_End_Magic);
  c.final_magic = Has_Magic(r + Data_Offset + slot, Record_Final_Magic);
  c.descriptor = Get_16(r + Dimensions_Offset) == 1 && Get_32(r + Element_Count_Offset) == slot &&
                 Get_32(r + Lower_Bound_Offset) == 1;
  const std::int32_t jpeg_size = Get_32(r + Jpeg_Size_Offset);
  c.jpeg_size = jpeg_size >= 0 && jpeg_size <= slot;
  return c;
}

std::int32_t Record_Checksum(const std::uint8_t *data, std::int32_t jpeg_size) {
  std::int32_t sum = 0;
  // Example: jpeg_size 2500 sums the bytes at zero-based 99, 1099 and 2099; a JPEG under 100 bytes
  // gives 0.
  for (std::int32_t index = 100; index <= jpeg_size; index += 1000)
    sum += data[index - 1];
  return sum;
}

// Eight bytes a step (slicing by 8): journals are checked at every frame and whole at start-up.
std::uint32_t Crc32(const std::uint8_t *data, std::size_t size) {
  // Table 0 is the byte-at-a-time table; table k gives the effect of a byte followed by k zero
  // bytes, which lets one step fold in eight bytes.
  static const std::array<std::array<std::uint32_t, 256>, 8> table = [] {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i)
      for (std::size_t k = 1; k < 8; ++k)
        t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    // The first four bytes are XORed into the running CRC, then each of the eight is looked up in
    // the table for its distance from the step's end; leftover bytes take one lookup each.
    const std::uint32_t low =
        crc ^ (static_cast<std::uint32_t>(data[i]) | static_cast<std::uint32_t>(data[i + 1]) << 8 |
               static_cast<std::uint32_t>(data[i + 2]) << 16 | static_cast<std::uint32_t>(data[i + 3]) << 24);
    crc = table[7][low & 0xFF] ^ table[6][(low >> 8) & 0xFF] ^ table[5][(low >> 16) & 0xFF] ^ table[4][low >> 24] ^
          table[3][data[i + 4]] ^ table[2][data[i + 5]] ^ table[1][data[i + 6]] ^ table[0][data[i + 7]];
  }
  for (; i < size; ++i)
    crc = table[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

} // namespace QK3
