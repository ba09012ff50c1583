// The heat file written from a capture journal: at capture end and after a crash it is the
// same file, byte for byte, laid out as a capture end lays out a capture, with every frame at
// the base quality; a heat file a crash left half written is put back first; a heat file that
// is gone is made anew; and what the operator is asked at start-up.

#include "Heat_Frames.h"
#include "common/Recorded_Errors.h"
#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "recording/Heat_Recovery.h"
#include "recording/QK3_Layout.h"
#include "recording/QK3_Verify.h"
#include "recording/cls_VideoFile_handler.h"
#include "recording/mIntelJPEGLibrary.h"
#include "support/Clock.h"
#include "support/Error_Handler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
constexpr int W = 96, H = 64;

QByteArray Read_All(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::int32_t Int32_At(const QByteArray &b, qsizetype at) {
  return QK3::Get_32(reinterpret_cast<const std::uint8_t *>(b.constData()) + at);
}

std::int32_t Read_Heat_Frames(const QString &path) {
  cls_VideoFile_handler h;
  h.Set_Open_For_Reading_Only(true);
  return h.Open_File(path) ? h.Num_Frames() : -1;
}

class Heat_Recovery_Test : public testing::Test {
protected:
  void SetUp() override { Set_Clock(&clock); }
  void TearDown() override { Set_Clock(nullptr); }

  QString Path(const QString &name) const { return app.File(name); }

  // A heat file as the race control leaves it at the start signal.
  void Initiate(const QString &path) {
    cls_VideoFile_handler h;
    h.Set_File_name(path);
    h.Set_Cropped_X(width);
    h.Set_Cropped_Y(height);
    h.Initiate_QK3_File();
    h.Set_Hound_event(QStringLiteral("Spring Cup"));
    h.Set_Hound_Heat_ID(QStringLiteral("3"));
    h.Set_Hound_Heat_Name(QStringLiteral("Puppy Stakes"));
    h.Set_Hound_start_PC_mill(-2000123);
    h.Set_Hound_heat_start_local(50400000);
    h.Set_Hound_start_DateTime(QStringLiteral("23.05.2024 14:00:00"));
    h.Set_Hound_Goal_compensation(QStringLiteral("200"));
    h.Write_XML_Header();
    h.Close_File();
  }

  // The journal of a capture of these frames, begun on the heat file as it stands.
  Journal_Contents Journal_For(const QString &heat_path, const Frame_Buffer_List &frames) {
    cls_VideoFile_handler h;
    h.Set_Open_For_Reading_Only(true);
    EXPECT_TRUE(h.Open_File(heat_path));
    QKJ::Header header;
    header.width = width;
    header.height = height;
    header.frames_before = h.Header().Frames_no();
    header.fixed_slot = header.frames_before > 0 ? h.Header().RGB_Image_Size() : 0;
    header.heat_file = heat_name.isEmpty() ? heat_path : heat_name;
    header.block = QK3::Build_Header_Block(h.Header().XML_bytes());
    h.Close_File();
    Capture_Journal journal;
    journal.Begin(QKJ::Journal_File_For(heat_path), header);
    for (const auto &frame : frames)
      journal.Add(frame);
    EXPECT_TRUE(journal.Seal());
    return journal.Contents();
  }

  // Capture end: the heat file from the live journal, which then goes.
  static bool Capture_End(const Journal_Contents &journal, const QString &heat_path) {
    cls_VideoFile_handler h;
    const bool written = h.Write_From_Journal(journal, heat_path);
    if (written)
      QFile::remove(journal.path);
    return written;
  }

  int width = W, height = H; // of the heat's frames
  QString heat_name;         // the heat file a journal names, when not its path
  Temp_AppData app;
  Scripted_Operator &op = Scripted_Operator::Install();
  Manual_Clock clock{7000000};
};

TEST_F(Heat_Recovery_Test, RecoveryWritesTheSameBytesAsCaptureEndLaidOutAsCaptureEndLaysThemOut) {
  const Frame_Buffer_List frames = heat_frames::Capture(W, H, 23);
  const QString ended = Path(QStringLiteral("ended.qk3"));
  const QString crashed = Path(QStringLiteral("crashed.qk3"));
  Initiate(ended);
  ASSERT_TRUE(QFile::copy(ended, crashed));
  const Journal_Contents journal = Journal_For(ended, frames);
  // The same journal left behind by a crash beside the other heat file.
  ASSERT_TRUE(QFile::copy(journal.path, QKJ::Journal_File_For(crashed)));

  ASSERT_TRUE(Capture_End(journal, ended));
  EXPECT_FALSE(QFile::exists(journal.path));
  const Unfinished_Heat heat = Examine_Journal(QKJ::Journal_File_For(crashed));
  ASSERT_TRUE(heat.readable) << heat.why.toStdString();
  EXPECT_FALSE(Heat_Already_Finished(heat));
  cls_VideoFile_handler writer;
  ASSERT_TRUE(Recover_Heat(heat, crashed, writer));
  EXPECT_FALSE(QFile::exists(heat.journal)) << "the journal goes once the heat file holds its frames";

  const QByteArray bytes = Read_All(ended);
  EXPECT_EQ(Read_All(crashed), bytes);
  // The slot rule on the largest frame of all; one pass: two segments; every frame at 80.
  std::int32_t largest = 0;
  for (const Journal_Frame &f : journal.frames)
    largest = std::max(largest, f.fields.sample.jpeg_size);
  const std::int32_t slot = (largest + 5500) / 1000 * 1000;
  const std::int64_t S = slot + 58;
  ASSERT_EQ(bytes.size(), 32016 + 23 * S);
  cls_VideoFile_handler check;
  check.Set_Open_For_Reading_Only(true);
  ASSERT_TRUE(check.Open_File(ended));
  Cls_XML_header &h = check.Header();
  EXPECT_EQ(h.Frames_no(), 23);
  EXPECT_EQ(h.Segments_no(), 2);
  EXPECT_EQ(h.RGB_Image_Size(), slot);
  EXPECT_EQ(h.RGB_Sample_Size(), S);
  EXPECT_EQ(h.RGB_Compressed_max_Size(), largest);
  EXPECT_EQ(h.JPG_Reduced_Qual_num(), 0);
  EXPECT_EQ(check.Hound_start_PC_mill(), -2000123);
  EXPECT_EQ(check.Hound_event(), QStringLiteral("Spring Cup"));
  for (int n = 1; n <= 23; ++n) {
    const qsizetype start = static_cast<qsizetype>(QK3::Record_Offset(n, S));
    const CVideobuff_RGB &frame = *frames[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(Int32_At(bytes, start + 8), frame.Capture_Mill()) << n;
    EXPECT_EQ(Int32_At(bytes, start + 24), 80) << n;
    std::vector<std::uint8_t> jpeg(JPEG_Output_Capacity);
    std::int32_t size = JPEG_Output_Capacity;
    Encode_Bits_To_JPG(frame.Video_Adress(), W, H, heat_frames::Row_Bytes(W), jpeg.data(), size, 80);
    ASSERT_EQ(Int32_At(bytes, start + 32), size) << n;
    EXPECT_EQ(bytes.mid(start + 54, size), QByteArray(reinterpret_cast<const char *>(jpeg.data()), size)) << n;
    EXPECT_EQ(bytes.mid(start + 54 + size, slot - size), QByteArray(slot - size, '\0')) << n;
  }
  check.Close_File();
  EXPECT_TRUE(Verify_Heat_File(ended).Sound());
}

TEST_F(Heat_Recovery_Test, NoFrameIsStoredBelowTheBaseQualityWhereThreeTestFramesWouldChooseTooSmallASlot) {
  width = 320;
  height = 240;
  // The three test frames (items 2, C/2 and C-1) miss the dogs: flat, small pictures.
  Frame_Buffer_List frames;
  for (int k = 0; k < 9; ++k)
    frames.push_back(k == 1 || k == 3 || k == 7 ? heat_frames::Flat_Frame(width, height, k)
                                                : heat_frames::Camera_Frame(width, height, k, 60));
  const QString classic = Path(QStringLiteral("classic.qk3"));
  const QString journaled = Path(QStringLiteral("journaled.qk3"));
  Initiate(classic);
  Initiate(journaled);
  {
    cls_VideoFile_handler h;
    h.Set_File_name(classic);
    h.Set_Cropped_X(width);
    h.Set_Cropped_Y(height);
    h.Calculate_Compressed_Size(frames);
    h.Open_qk3_for_Append();
    ASSERT_EQ(h.Append_RGB_Frames(frames, 1, 9), 9);
    h.Close_File();
  }
  ASSERT_TRUE(Capture_End(Journal_For(journaled, frames), journaled));
  const auto reduced = [](const QString &path) {
    cls_VideoFile_handler h;
    h.Set_Open_For_Reading_Only(true);
    EXPECT_TRUE(h.Open_File(path));
    return h.Header().JPG_Reduced_Qual_num();
  };
  EXPECT_EQ(reduced(classic), 6) << "the busy frames did not fit the slot of the test frames";
  EXPECT_EQ(reduced(journaled), 0);
}

TEST_F(Heat_Recovery_Test, ASecondCaptureKeepsTheFirstOnesRecordsAndSlot) {
  width = 320;
  height = 240;
  const QString path = Path(QStringLiteral("heat.qk3"));
  Initiate(path);
  ASSERT_TRUE(Capture_End(Journal_For(path, heat_frames::Capture(width, height, 5)), path));
  const QByteArray first = Read_All(path);
  const std::int32_t slot = Int32_At(first, 32016 + 46);
  // Busier frames than the slot was chosen for: stored lower, as capture end stores them.
  const Journal_Contents second = Journal_For(path, heat_frames::Capture(width, height, 4, 250, 5));
  EXPECT_EQ(second.header.frames_before, 5);
  EXPECT_EQ(second.header.fixed_slot, slot);
  ASSERT_TRUE(Capture_End(second, path));
  const QByteArray bytes = Read_All(path);
  const std::int64_t S = slot + 58;
  ASSERT_EQ(bytes.size(), 32016 + 9 * S);
  EXPECT_EQ(bytes.mid(32016, 5 * S), first.mid(32016, 5 * S)) << "the first capture's records stay as they were";
  cls_VideoFile_handler h;
  h.Set_Open_For_Reading_Only(true);
  ASSERT_TRUE(h.Open_File(path));
  EXPECT_EQ(h.Header().Frames_no(), 9);
  EXPECT_EQ(h.Header().Segments_no(), 4);
  for (std::int16_t n = 6; n <= 9; ++n) {
    ASSERT_TRUE(h.Read_RGB_sample(n, true));
    EXPECT_LE(h.QK3_JPEG_Size(), slot);
    EXPECT_LT(h.QK3_Compression_Quality(), 80) << n;
  }
  EXPECT_EQ(h.Header().JPG_Reduced_Qual_num(), 4);
}

struct Crash_Case {
  const char *what;
  int earlier_frames;      // frames of an earlier capture in the heat file
  int records_left;        // records of the finished file a crash left; -1: the heat file is lost
  std::int64_t extra;      // bytes of the next record left as well
  bool header_as_it_stood; // the header block the capture began on, not the finished one
};

void PrintTo(const Crash_Case &c, std::ostream *os) { *os << c.what; }

class Heat_Recovery_Crash_Test : public Heat_Recovery_Test, public testing::WithParamInterface<Crash_Case> {};

// A crash in the middle of capture end leaves a heat file with records the header may not count
// and a header that may count them; recovery puts it back and writes the same file.
TEST_P(Heat_Recovery_Crash_Test, AHeatFileACrashLeftHalfWrittenIsPutBackAndWrittenAsCaptureEndWould) {
  const Crash_Case &c = GetParam();
  const QString path = Path(QStringLiteral("heat.qk3"));
  Initiate(path);
  if (c.earlier_frames > 0) {
    ASSERT_TRUE(Capture_End(Journal_For(path, heat_frames::Capture(W, H, c.earlier_frames)), path));
  }
  const Journal_Contents journal = Journal_For(path, heat_frames::Capture(W, H, 11, 6, 40));
  const QString kept = Path(QStringLiteral("journal.kept"));
  ASSERT_TRUE(QFile::copy(journal.path, kept));
  ASSERT_TRUE(Capture_End(journal, path));
  const QByteArray finished = Read_All(path);
  const std::int64_t S = Int32_At(finished, 32016 + 46) + 58;

  ASSERT_TRUE(QFile::rename(kept, journal.path));
  if (c.records_left < 0) {
    ASSERT_TRUE(QFile::remove(path));
  } else {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(QK3::Record_Offset(c.records_left + 1, S) + c.extra));
    if (c.header_as_it_stood)
      f.write(reinterpret_cast<const char *>(journal.header.block.data()), QK3::Header_Block_Size);
  }
  const Unfinished_Heat heat = Examine_Journal(journal.path);
  EXPECT_FALSE(Heat_Already_Finished(heat));
  cls_VideoFile_handler writer;
  ASSERT_TRUE(Recover_Heat(heat, path, writer)) << c.what;
  if (c.records_left >= 0) {
    EXPECT_EQ(Read_All(path), finished) << c.what;
  } else {
    // Made anew from the header the journal carries: the heat's stamps and names, this capture.
    cls_VideoFile_handler h;
    h.Set_Open_For_Reading_Only(true);
    ASSERT_TRUE(h.Open_File(path));
    EXPECT_EQ(h.Num_Frames(), 11);
    EXPECT_EQ(h.Header().Segments_no(), 2);
    EXPECT_EQ(h.Hound_start_PC_mill(), -2000123);
    EXPECT_EQ(h.Hound_heat_start_local(), 50400000);
    EXPECT_EQ(h.Hound_Heat_Name(), QStringLiteral("Puppy Stakes"));
    ASSERT_TRUE(h.Read_RGB_sample(1, false));
    EXPECT_EQ(h.QK3_Capture_mill(), journal.frames.front().fields.sample.capture_mill);
    EXPECT_EQ(h.QK3_Compression_Quality(), 80);
  }
  EXPECT_TRUE(Verify_Heat_File(path).Sound()) << c.what;
  EXPECT_FALSE(QFile::exists(journal.path));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Heat_Recovery_Crash_Test,
    testing::Values(Crash_Case{"before any record", 0, 0, 0, false},
                    Crash_Case{"in the middle of a record", 0, 3, 1234, false},
                    Crash_Case{"with every record, before the header counted them", 0, 11, 0, true},
                    Crash_Case{"after an earlier capture, in the new records", 7, 9, 77, false},
                    Crash_Case{"after an earlier capture, before the header counted them", 7, 18, 0, true},
                    Crash_Case{"the heat file lost", 0, -1, 0, false}),
    [](const testing::TestParamInfo<Crash_Case> &param) { return "Case" + std::to_string(param.index); });

TEST_F(Heat_Recovery_Test, AHeatFileHoldingFewerFramesThanTheJournalBeganOnIsLeftAloneAndTheJournalKept) {
  const QString path = Path(QStringLiteral("heat.qk3"));
  Initiate(path);
  ASSERT_TRUE(Capture_End(Journal_For(path, heat_frames::Capture(W, H, 6)), path));
  const Journal_Contents journal = Journal_For(path, heat_frames::Capture(W, H, 3, 6, 6));
  // Someone put an older copy in its place.
  Initiate(path);
  const QByteArray before = Read_All(path);
  Recorded_Errors errors;
  cls_VideoFile_handler writer;
  EXPECT_FALSE(Recover_Heat(Examine_Journal(journal.path), path, writer));
  EXPECT_EQ(Read_All(path), before);
  EXPECT_TRUE(QFile::exists(journal.path));
  ASSERT_EQ(errors.reports.size(), 1);
  EXPECT_TRUE(
      errors.reports[0].contains(QStringLiteral("holds fewer frames than the 6 it held when the capture began")))
      << errors.reports[0].toStdString();
}

TEST_F(Heat_Recovery_Test, AJournalWhoseHeatFileHoldsEveryFrameWasFinished) {
  const QString path = Path(QStringLiteral("heat.qk3"));
  Initiate(path);
  const Journal_Contents journal = Journal_For(path, heat_frames::Capture(W, H, 4));
  const QString kept = Path(QStringLiteral("journal.kept"));
  ASSERT_TRUE(QFile::copy(journal.path, kept));
  ASSERT_TRUE(Capture_End(journal, path));
  ASSERT_TRUE(QFile::rename(kept, journal.path)); // the crash came before it was removed
  EXPECT_TRUE(Heat_Already_Finished(Examine_Journal(journal.path)));
}

TEST_F(Heat_Recovery_Test, TheOperatorIsAskedWithTheEventTheHeatAndItsStart) {
  const QString path = Path(QStringLiteral("heat.qk3"));
  Initiate(path);
  const Journal_Contents journal = Journal_For(path, heat_frames::Capture(W, H, 3));
  const Unfinished_Heat heat = Examine_Journal(journal.path);
  EXPECT_EQ(Recovery_Question(heat),
            QStringLiteral("A heat was still being recorded when Lurcher stopped:\n\nEvent: Spring Cup\nHeat: 3 (Puppy "
                           "Stakes)\nStarted: 23.05.2024 14:00:00\nFrames kept: 3\nHeat file: ") +
                path + QStringLiteral("\n\nRecover the heat now? (No keeps it for later.)"));
}

// The pair lurcher-qk3 recover is tried on: a heat file as the start signal left it and the
// journal of a capture of 5 frames, its tail torn by the crash. LURCHER_WRITE_FIXTURES=1
// writes them afresh.
TEST_F(Heat_Recovery_Test, TheCrashedHeatFixtureRecoversFiveFramesFromItsTornJournal) {
  const QString folder = QStringLiteral(LURCHER_FIXTURES "/recording/journal");
  const QString fixture_heat = folder + QStringLiteral("/crashed.qk3");
  if (qEnvironmentVariableIntValue("LURCHER_WRITE_FIXTURES") == 1) {
    QDir().mkpath(folder);
    QFile::remove(fixture_heat);
    QFile::remove(QKJ::Journal_File_For(fixture_heat));
    Initiate(fixture_heat);
    heat_name = QStringLiteral("/media/Race Day/crashed.qk3");
    Journal_For(fixture_heat, heat_frames::Capture(W, H, 5));
    QFile journal(QKJ::Journal_File_For(fixture_heat));
    ASSERT_TRUE(journal.open(QIODevice::Append));
    QByteArray torn("LQKF\x06\0\0\0", 8); // the sixth frame's beginning
    journal.write(torn + "torn by the crash");
  }
  const QString path = Path(QStringLiteral("crashed.qk3"));
  ASSERT_TRUE(QFile::copy(fixture_heat, path));
  ASSERT_TRUE(QFile::copy(QKJ::Journal_File_For(fixture_heat), QKJ::Journal_File_For(path)));
  const Unfinished_Heat heat = Examine_Journal(QKJ::Journal_File_For(path));
  ASSERT_TRUE(heat.readable) << heat.why.toStdString();
  EXPECT_EQ(heat.contents.frames.size(), 5u);
  EXPECT_EQ(heat.file_length - heat.whole_length, 25);
  cls_VideoFile_handler writer;
  ASSERT_TRUE(Recover_Heat(heat, path, writer));
  EXPECT_EQ(Read_Heat_Frames(path), 5);
}

TEST_F(Heat_Recovery_Test, JournalsAreFoundOldestFirstAndOneCutShortAtBirthHoldsNothing) {
  const QString folder = Path(QStringLiteral("heats"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QStringList names = {QStringLiteral("b.qk3.capture"), QStringLiteral("a.qk3.capture")};
  for (int i = 0; i < names.size(); ++i) {
    QFile f(folder + QLatin1Char('/') + names[i]);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("LQKJ");
    f.flush();
    ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + i * 100), QFileDevice::FileModificationTime));
    f.close();
  }
  QFile other(folder + QStringLiteral("/c.qk3"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  EXPECT_EQ(Find_Capture_Journals(folder),
            (QStringList{folder + QStringLiteral("/b.qk3.capture"), folder + QStringLiteral("/a.qk3.capture")}));
  const Unfinished_Heat heat = Examine_Journal(folder + QStringLiteral("/a.qk3.capture"));
  EXPECT_FALSE(heat.readable);
  EXPECT_TRUE(heat.holds_nothing);
}
} // namespace
