/*
 * Gives heat files positional reads and writes over a POSIX descriptor, retried until done, turns
 * errno values into the program's failure numbers, and counts the whole frames a heat file really
 * holds. Header block rewrites are guarded by a side file of two CRC-checked slots.
 * Write_Header_Block_Safely flushes a new slot there, then writes the block in place without a
 * flush. Finish_Header_Writes flushes the heat file and then removes the side file.
 * Restore_Header_From_Side_File puts the newest complete slot back at offset 0. Walk_Records
 * trusts the header's frame count and record size only as far as the file's length and record
 * magics bear them out.
 */
#include "recording/QK3_File.h"

#include "support/Failure.h"
#include "support/Non_dependant.h"
#include "support/Trace.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A side file holds two slots, written in turn: the block, its sequence number and the CRC-32
// of both. A crash while one slot is written leaves the other complete.
constexpr std::size_t Slot_Size = QK3::Header_Block_Size + 8;
// Slot k starts at k * Slot_Size: the block, then the 4-byte sequence, then the 4-byte CRC of
// block and sequence.
constexpr std::size_t Side_File_Size = 2 * Slot_Size;

[[noreturn]] void Raise_Errno(int error_number, const QString &path,
                              std::source_location where = std::source_location::current()) {
  Raise(File_Failure_Number(error_number),
        QString::fromLocal8Bit(std::strerror(error_number)) + QStringLiteral(": ") + path, where);
}

void Remove_File(const QString &path) { ::unlink(QFile::encodeName(path).constData()); }

struct Side_Slot {
  bool complete = false;
  std::uint32_t sequence = 0;
};

// A slot counts only when its stored CRC matches block and sequence and the block's magics and XML
// length hold; a torn write fails the CRC first, so its sequence is never used.
Side_Slot Check_Slot(const std::uint8_t *slot) {
  Side_Slot result;
  const auto crc = static_cast<std::uint32_t>(QK3::Get_32(slot + QK3::Header_Block_Size + 4));
  if (crc != QK3::Crc32(slot, QK3::Header_Block_Size + 4))
    return result;
  const QK3::Header_Block_View view = QK3::Parse_Header_Block(std::span(slot, QK3::Header_Block_Size));
  result.complete = view.magic_ok && view.tail_magic_ok && view.length_ok();
  result.sequence = static_cast<std::uint32_t>(QK3::Get_32(slot + QK3::Header_Block_Size));
  return result;
}

// The newest complete slot of the side file's bytes; -1 when there is none.
int Newest_Slot(const std::vector<std::uint8_t> &side, std::uint32_t &sequence) {
  // Only slots wholly inside the bytes are checked, so a side file cut after its first slot offers
  // at most slot 0. Of two complete slots the higher sequence wins, and on equal sequences slot 0
  // stays; sequence is left untouched when no slot is complete.
  int newest = -1;
  for (int k = 0; k < 2; ++k) {
    if (side.size() < (static_cast<std::size_t>(k) + 1) * Slot_Size)
      break;
    const Side_Slot slot = Check_Slot(side.data() + static_cast<std::size_t>(k) * Slot_Size);
    if (slot.complete && (newest < 0 || slot.sequence > sequence)) {
      newest = k;
      sequence = slot.sequence;
    }
  }
  return newest;
}

std::vector<std::uint8_t> Read_Side_Bytes(const QString &side_path) {
  std::vector<std::uint8_t> bytes;
  QK3_File side;
  try {
    side.Open(side_path, QK3_File::Mode::Read_Only);
  } catch (const Lurcher_Failure &) {
    return bytes;
  }
  // A failed open gives no bytes, and the second resize keeps only what was read, so a short side
  // file yields a short vector.
  bytes.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(side.Size(), 0, Side_File_Size)));
  bytes.resize(side.Read_Some_At(0, bytes.data(), bytes.size()));
  return bytes;
}

// Writes the block into the slot after the newest one and flushes it.
void Write_Side_Slot(const QString &side_path, const Header_Block &block) {
  // Sampled before the open below creates the file, so a new side file also gets its folder
  // flushed and its name survives a crash.
  const bool existed = QFileInfo::exists(side_path);
  const std::vector<std::uint8_t> before = Read_Side_Bytes(side_path);
  std::uint32_t sequence = 0;
  const int newest = Newest_Slot(before, sequence);
  // Sequences rise by one per write, starting at 1. Example: slot 0 complete with sequence 4 and
  // slot 1 with 3 gives newest 0, so sequence 5 goes into slot 1 and slot 0 stays whole should
  // this write tear.
  const std::vector<std::uint8_t> slot = Header_Side_Slot(block, newest < 0 ? 1 : sequence + 1);
  QK3_File side;
  // Create mode opens without truncating, so the slot not written keeps its bytes.
  side.Open(side_path, QK3_File::Mode::Create);
  side.Write_At(newest == 0 ? static_cast<std::int64_t>(Slot_Size) : 0, slot.data(), slot.size());
  side.Sync();
  side.Close();
  if (!existed)
    Sync_Folder_Of(side_path);
}
} // namespace

std::int16_t File_Failure_Number(int error_number) {
  switch (error_number) {
  case ENOENT:
    return Err_File_Not_Found;
  case EACCES:
  case EPERM:
  case EROFS:
  case ETXTBSY:
    return Err_Permission_Denied;
  case ENOSPC:
  case EDQUOT:
  case EFBIG:
    return Err_Disk_Full;
  case ENOTDIR:
    return Err_Path_Not_Found;
  default:
    return 57; // device I/O error
  }
}

QK3_File::~QK3_File() { Close(); }

void QK3_File::Open(const QString &path, Mode mode) {
  Close();
  const QByteArray name = QFile::encodeName(path);
  int flags = O_CLOEXEC;
  if (mode == Mode::Read_Only)
    flags |= O_RDONLY;
  else
    flags |= O_RDWR | (mode == Mode::Create ? O_CREAT : 0);
  const int fd = ::open(name.constData(), flags, 0644);
  if (fd < 0)
    Raise_Errno(errno, path);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    Raise(Err_Bad_File_Name, QStringLiteral("Is a directory: ") + path);
  }
  fd_ = fd;
  writeback_from_ = 0;
  writable_ = mode != Mode::Read_Only;
  path_ = path;
}

void QK3_File::Close() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  writable_ = false;
}

std::int64_t QK3_File::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0)
    return 0;
  return st.st_size;
}

std::size_t QK3_File::Read_Some_At(std::int64_t offset, std::uint8_t *out, std::size_t size) const {
  std::size_t done = 0;
  // pread may return fewer bytes than asked; the loop carries on from where it stopped, retries
  // after a signal and stops at end of file, so the count is short only there.
  while (done < size) {
    const ssize_t n =
        ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      Raise_Errno(errno, path_);
    }
    if (n == 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void QK3_File::Read_At(std::int64_t offset, std::uint8_t *out, std::size_t size) const {
  if (Read_Some_At(offset, out, size) != size)
    Raise(62, QStringLiteral("Input past end of file: ") + path_); // 62: input past end of file
}

void QK3_File::Write_At(std::int64_t offset, const std::uint8_t *data, std::size_t size) {
  if (!writable_)
    Raise(Err_Permission_Denied, QStringLiteral("Permission denied: ") + path_);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n =
        ::pwrite(fd_, data + done, size - done, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      Raise_Errno(errno, path_);
    }
    // A write of zero bytes would loop for ever, so it is reported as a full disk.
    if (n == 0)
      Raise_Errno(ENOSPC, path_);
    done += static_cast<std::size_t>(n);
  }
}

void QK3_File::Truncate(std::int64_t length) {
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0)
    Raise_Errno(errno, path_);
}

void QK3_File::Sync() {
  if (::fdatasync(fd_) != 0)
    Raise_Errno(errno, path_);
}

void QK3_File::Start_Writeback_Before(std::int64_t end) {
  // Write-back starts only once 8 << 20 bytes (8 MiB) have built up since the last start. Example:
  // from 0, an end of 5 MiB does nothing; an end of 9 MiB starts the range 0 to 9 MiB and moves
  // the mark to 9 MiB.
  constexpr std::int64_t batch = 8 << 20;
  if (fd_ < 0 || end < writeback_from_ + batch)
    return;
  // Only a hint: where it fails, the flush before the header still writes everything.
  ::sync_file_range(fd_, static_cast<off_t>(writeback_from_), static_cast<off_t>(end - writeback_from_),
                    SYNC_FILE_RANGE_WRITE);
  writeback_from_ = end;
}

QString Header_Side_File(const QString &heat_file) { return heat_file + QStringLiteral(".hdr"); }

std::vector<std::uint8_t> Header_Side_Slot(const Header_Block &block, std::uint32_t sequence) {
  std::vector<std::uint8_t> slot(Slot_Size);
  std::memcpy(slot.data(), block.data(), block.size());
  QK3::Put_32(slot.data() + QK3::Header_Block_Size, static_cast<std::int32_t>(sequence));
  QK3::Put_32(slot.data() + QK3::Header_Block_Size + 4,
              static_cast<std::int32_t>(QK3::Crc32(slot.data(), QK3::Header_Block_Size + 4)));
  return slot;
}

void Write_Header_Block_Safely(QK3_File &file, const Header_Block &block, bool records_written) {
  // A file open for reading only gets no side copy either: a side copy of a header that never
  // reached the heat file would later be taken for the newest one.
  if (!file.Writable())
    Raise(Err_Permission_Denied, QStringLiteral("Permission denied: ") + file.Path());
  const QString side = Header_Side_File(file.Path());
  // Records written before this header are flushed first, so no copy of a block counting them
  // reaches the disk ahead of them.
  if (records_written)
    file.Sync();
  try {
    Write_Side_Slot(side, block);
  } catch (const Lurcher_Failure &f) {
    // No room for the side copy (a full disk): the block is still written in place and
    // flushed, since losing the judged result is worse than the short unprotected moment.
    // An older side copy must not outlive it.
    Write_Trace(QStringLiteral("*Write_QK3_header, no side file: ") + f.Description());
    Remove_File(side);
    file.Write_At(0, block.data(), block.size());
    file.Sync();
    return;
  }
  // The flushed side copy guards the block until the file is closed, so the block itself
  // needs no flush of its own: one flush a judging click.
  file.Write_At(0, block.data(), block.size());
}

void Finish_Header_Writes(QK3_File &file) {
  // A block written through Write_Header_Block_Safely is either flushed at once or guarded by a
  // side file, so without a side file nothing is pending.
  if (!file.Is_Open() || !file.Writable())
    return;
  const QString side = Header_Side_File(file.Path());
  if (!QFileInfo::exists(side))
    return;
  file.Sync();
  // Once the block is on disk the side copy says nothing new; should its removal be lost in
  // a crash, opening the file finds the same block and drops it.
  Remove_File(side);
}

bool Read_Header_Side_File(const QString &heat_file, Header_Block &block) {
  const std::vector<std::uint8_t> side = Read_Side_Bytes(Header_Side_File(heat_file));
  std::uint32_t sequence = 0;
  const int newest = Newest_Slot(side, sequence);
  if (newest < 0)
    return false;
  std::memcpy(block.data(), side.data() + static_cast<std::size_t>(newest) * Slot_Size, block.size());
  return true;
}

bool Restore_Header_From_Side_File(QK3_File &file) {
  const QString side = Header_Side_File(file.Path());
  if (!QFileInfo::exists(side) || !file.Writable())
    return false;
  Header_Block newest{};
  bool restored = false;
  if (Read_Header_Side_File(file.Path(), newest)) {
    Header_Block stored{};
    const std::size_t got = file.Read_Some_At(0, stored.data(), stored.size());
    // The block is rewritten when the file is shorter than a block or its stored block differs
    // from the newest complete slot; a side file with no complete slot restores nothing but is
    // still removed.
    if (got != stored.size() || stored != newest) {
      file.Write_At(0, newest.data(), newest.size());
      restored = true;
      Write_Trace("*Read_QK3_Headers, header restored from ", side);
    }
    // Flushed even when nothing was rewritten, since the in-place write before the crash may never
    // have been flushed.
    file.Sync();
  }
  Remove_File(side);
  Sync_Folder_Of(side);
  return restored;
}

namespace {
// Reads record 1's fixed part and array descriptor just after the header block, then checks both
// magics, a one-dimensional array with lower bound 1, a slot size in 1..Max_Slot_Size and the
// final magic right past that slot. Example: an element count of 100000 gives a record size of
// 100058; any failed check gives 0.
std::int32_t Record_Size_From_First_Record(const QK3_File &file) {
  std::uint8_t fixed[QK3::Data_Offset] = {};
  if (file.Read_Some_At(QK3::Header_Block_Size, fixed, sizeof fixed) != sizeof fixed)
    return 0;
  const std::int32_t slot = QK3::Get_32(fixed + QK3::Element_Count_Offset);
  if (!QK3::Has_Magic(fixed, QK3::Record_Magic) ||
      !QK3::Has_Magic(fixed + QK3::End_Magic_Offset, QK3::Record_End_Magic) ||
      QK3::Get_16(fixed + QK3::Dimensions_Offset) != 1 || QK3::Get_32(fixed + QK3::Lower_Bound_Offset) != 1 ||
      slot <= 0 || slot > QK3::Max_Slot_Size)
    return 0;
  std::uint8_t final_magic[4] = {};
  if (file.Read_Some_At(QK3::Header_Block_Size + QK3::Data_Offset + slot, final_magic, 4) != 4 ||
      !QK3::Has_Magic(final_magic, QK3::Record_Final_Magic))
    return 0;
  return slot + QK3::Record_Overhead;
}
} // namespace

QK3_Record_Walk Walk_Records(const QK3_File &file, std::int32_t header_record_size, std::int32_t header_frames) {
  QK3_Record_Walk w;
  const std::int64_t length = file.Size();
  w.stated = std::max<std::int32_t>(header_frames, 0);
  w.record_size = header_record_size;
  // The header's record size is used only when it exceeds the record overhead, stays within
  // Max_Record_Size and fits the bytes after the header block; otherwise record 1 supplies it.
  const bool size_possible = w.record_size > QK3::Record_Overhead && w.record_size <= QK3::Max_Record_Size &&
                             w.record_size <= length - QK3::Header_Block_Size;
  if (!size_possible) {
    w.record_size = Record_Size_From_First_Record(file);
    w.size_from_first_record = w.record_size > 0;
    if (w.record_size == 0)
      return w;
  }
  w.whole = QK3::Whole_Records(length, w.record_size);
  // A header claiming more frames than the file has room for is cut to the whole records, without
  // checking their magics.
  if (w.stated > w.whole) {
    w.frames = static_cast<std::int32_t>(std::min<std::int64_t>(w.whole, QK3::Max_Frames));
    return w;
  }
  // Frames beyond the stated count are accepted one by one while the next record has its start and
  // final magics. Example: stated 10, whole 12, record 11 sound and record 12 without its final
  // magic gives 11 frames.
  std::int32_t frames = w.stated;
  while (frames < w.whole && frames < QK3::Max_Frames) {
    std::uint8_t start[4] = {}, end[4] = {};
    const std::int64_t at = QK3::Record_Offset(frames + 1, w.record_size);
    if (file.Read_Some_At(at, start, 4) != 4 || file.Read_Some_At(at + w.record_size - 4, end, 4) != 4 ||
        !QK3::Has_Magic(start, QK3::Record_Magic) || !QK3::Has_Magic(end, QK3::Record_Final_Magic))
      break;
    ++frames;
  }
  w.frames = frames;
  return w;
}
