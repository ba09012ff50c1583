/*
 * Finds leftover capture journals, reads each into an Unfinished_Heat, judges whether its heat
 * file already holds every journal frame, phrases the question for the user, and writes the heat
 * file from the journal. The expected order is Find_Capture_Journals, then Examine_Journal for
 * each path found, then Heat_Already_Finished or Recovery_Question, then Recover_Heat.
 * Recover_Heat first cuts the journal back to its last whole frame, then writes the heat through
 * cls_VideoFile_handler, and deletes the journal only after that write succeeds.
 */
#include "recording/Heat_Recovery.h"

#include "recording/Cls_XML_header.h"
#include "recording/QK3_File.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Failure.h"
#include "support/Trace.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <unistd.h>

namespace {
constexpr Location_Of Location{"Module", "Heat_Recovery"};

// A field the XML header cannot supply becomes empty text instead of ending the examination.
template <class Read> QString Header_Text(Read &&read) {
  try {
    return read();
  } catch (const Lurcher_Failure &) {
    return {};
  }
}

// When the header block's XML is invalid, the names keep their empty defaults.
void Read_Heat_Names(Unfinished_Heat &heat) {
  Cls_XML_header h;
  h.Set_XML_string(QString::fromLatin1(QK3::Parse_Header_Block(heat.contents.header.block).xml));
  if (!h.Valid())
    return;
  heat.event = Header_Text([&] { return h.Hound_event(); });
  heat.heat_id = Header_Text([&] { return h.Hound_Heat_ID(); });
  heat.heat_name = Header_Text([&] { return h.Hound_Heat_Name(); });
  heat.start = Header_Text([&] { return h.Hound_start_DateTime(); });
}

// The read can fail like any file read; Heat_Already_Finished calls this inside its try block.
std::int32_t Tick_Of_Record(const QK3_File &file, std::int32_t n, std::int64_t record_size) {
  std::uint8_t fixed[QK3::Fixed_Part_Size];
  file.Read_At(QK3::Record_Offset(n, record_size), fixed, sizeof fixed);
  return QK3::Decode_Fixed_Part(fixed).capture_mill;
}
} // namespace

QStringList Find_Capture_Journals(const QString &folder) {
  QStringList found;
  if (folder.isEmpty())
    return found;
  const QFileInfoList entries =
      QDir(folder).entryInfoList({QStringLiteral("*.qk3.capture")}, QDir::Files, QDir::Time | QDir::Reversed);
  for (const QFileInfo &entry : entries)
    found << entry.absoluteFilePath();
  return found;
}

Unfinished_Heat Examine_Journal(const QString &journal) {
  Unfinished_Heat heat;
  heat.journal = journal;
  heat.heat_file = QKJ::Heat_File_For(journal);
  // The file's own length is kept so that Recover_Heat can tell a damaged tail, whole_length <
  // file_length, from a clean end.
  heat.file_length = QFileInfo(journal).size();
  heat.readable = Read_Capture_Journal(journal, heat.contents, heat.whole_length, heat.why);
  if (!heat.readable) {
    // The header is written and flushed before any frame: a journal shorter than its fixed
    // part was cut off while it was being made, before it could hold a frame.
    heat.holds_nothing = heat.file_length < QKJ::Name_Offset + 4;
    return heat;
  }
  Read_Heat_Names(heat);
  return heat;
}

bool Heat_Already_Finished(const Unfinished_Heat &heat) {
  if (!heat.readable || heat.contents.frames.empty() || !QFileInfo::exists(heat.heat_file))
    return false;
  try {
    QK3_File file;
    file.Open(heat.heat_file, QK3_File::Mode::Read_Only);
    Header_Block block{};
    if (file.Read_Some_At(0, block.data(), block.size()) != block.size())
      return false;
    const QK3::Header_Block_View view = QK3::Parse_Header_Block(block);
    if (!view.magic_ok || !view.tail_magic_ok || !view.length_ok())
      return false;
    Cls_XML_header h;
    h.Set_XML_string(QString::fromLatin1(view.xml));
    if (!h.Valid())
      return false;
    // With frames_before = 100 and 50 journal frames, the heat file must count 150 records and
    // records 101 and 150 must match.
    const auto journal_frames = static_cast<std::int32_t>(heat.contents.frames.size());
    const std::int32_t first = heat.contents.header.frames_before + 1;
    const std::int32_t last = heat.contents.header.frames_before + journal_frames;
    // The header counts records only once they are on the disk.
    if (h.Frames_no() != last || h.RGB_Image_Size() <= 0)
      return false;
    // The record size follows from the slot size in the heat file's header, which the whole-record
    // count depends on.
    const std::int64_t record_size = QK3::Record_Size_For_Slot(h.RGB_Image_Size());
    if (QK3::Whole_Records(file.Size(), record_size) < last)
      return false;
    // Only the first and last capture ticks are compared, which is enough to tell whether this
    // journal's frames were the ones written.
    return Tick_Of_Record(file, first, record_size) == heat.contents.frames.front().fields.sample.capture_mill &&
           Tick_Of_Record(file, last, record_size) == heat.contents.frames.back().fields.sample.capture_mill;
  } catch (const Lurcher_Failure &) {
    return false;
  }
}

QString Recovery_Question(const Unfinished_Heat &heat) {
  // The heat name is shown in parentheses only when the header supplied one.
  const QString name = heat.heat_name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(heat.heat_name);
  return QStringLiteral("A heat was still being recorded when Lurcher stopped:\n\nEvent: %1\nHeat: %2%3\nStarted: "
                        "%4\nFrames kept: %5\nHeat file: %6\n\nRecover the heat now? (No keeps it for later.)")
      .arg(heat.event, heat.heat_id, name, heat.start)
      .arg(heat.contents.frames.size())
      .arg(heat.heat_file);
}

bool Recover_Heat(const Unfinished_Heat &heat, const QString &target, cls_VideoFile_handler &writer,
                  const std::function<void(std::int32_t)> &progress) {
  if (!heat.readable)
    return false;
  Write_Trace(QStringLiteral("*Recover_Heat ") + heat.journal + QStringLiteral(" into ") + target +
              QStringLiteral(", frames = ") + QString::number(heat.contents.frames.size()));
  // The damaged tail goes, so that the journal read next time is the one recovered now.
  if (heat.whole_length < heat.file_length) {
    const bool cut = Guarded(Location("Recover_Heat"), false, [&] {
      QK3_File journal;
      journal.Open(heat.journal, QK3_File::Mode::Read_Write);
      journal.Truncate(heat.whole_length);
      // The sync puts the shorter length on the disk before the heat file is written from the
      // contents read earlier.
      journal.Sync();
      return true;
    });
    if (!cut)
      return false;
    Write_Trace(QStringLiteral("*Recover_Heat, damaged tail cut at ") + QString::number(heat.whole_length));
  }
  // When writing fails, the journal stays, so the heat can be recovered later.
  if (!writer.Write_From_Journal(heat.contents, target, progress))
    return false;
  // The heat file is written by this point, so a journal that cannot be removed is only traced; at
  // the next start Heat_Already_Finished can recognise it.
  if (::unlink(QFile::encodeName(heat.journal).constData()) != 0)
    Write_Trace(QStringLiteral("*Recover_Heat, journal not removed: ") + heat.journal);
  return true;
}
