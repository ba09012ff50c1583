// The capture journal: what the worker writes for each kept frame, frames leaving the capture
// at its end, a slot the heat file already has, and the reader that cuts a damaged tail at the
// last whole frame.

#include "Heat_Frames.h"
#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "recording/Capture_Journal.h"
#include "recording/QK3_File.h"
#include "recording/mIntelJPEGLibrary.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// The frames are kept small so that every test's compression is quick.
constexpr int W = 64, H = 48;

// Test_Header fills every field, with begin_tick negative and a block of varied bytes, so a round
// trip that drops a sign or reorders bytes would show.
QKJ::Header Test_Header(std::int32_t fixed_slot = 0, std::int32_t frames_before = 0) {
  QKJ::Header header;
  header.width = W;
  header.height = H;
  header.fixed_slot = fixed_slot;
  header.frames_before = frames_before;
  header.begin_tick = -123456;
  header.heat_file = QStringLiteral("/races/Spring Cup_3_2024_05_23 14_02_07.qk3");
  // Here i*31+7 gives each byte a different value, so swapped or shifted bytes do not compare
  // equal.
  for (std::size_t i = 0; i < header.block.size(); ++i)
    header.block[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return header;
}

// The JPEG the journal's frame holds.
std::vector<std::uint8_t> Jpeg_Of(const Journal_Contents &journal, const Journal_Frame &frame) {
  // Jpeg_Of reads exactly jpeg_size bytes from the journal file at the frame's jpeg_offset.
  std::vector<std::uint8_t> jpeg(static_cast<std::size_t>(frame.fields.sample.jpeg_size));
  QK3_File file;
  file.Open(journal.path, QK3_File::Mode::Read_Only);
  file.Read_At(frame.jpeg_offset, jpeg.data(), jpeg.size());
  return jpeg;
}

// The frame compressed as capture end would, at the base quality.
std::vector<std::uint8_t> Expected_Jpeg(const CVideobuff_RGB &frame, std::int32_t quality = JPEG_Base_Quality) {
  std::vector<std::uint8_t> out(JPEG_Output_Capacity);
  // size goes in as the buffer's capacity and comes back as the number of bytes written, which the
  // resize below keeps.
  std::int32_t size = JPEG_Output_Capacity;
  Encode_Bits_To_JPG(frame.Video_Adress(), W, H, heat_frames::Row_Bytes(W), out.data(), size, quality);
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// Journal_Test gives each test a journal path inside its own temporary app data folder.
class Journal_Test : public testing::Test {
protected:
  QString Path() const { return app.File(QStringLiteral("heat.qk3.capture")); }

  Journal_Contents Read_Back(std::int64_t *whole = nullptr) const {
    Journal_Contents contents;
    std::int64_t whole_length = 0;
    QString why;
    // EXPECT rather than ASSERT lets the caller go on and check whatever contents were read, while
    // the failure is still recorded along with the reader's reason.
    EXPECT_TRUE(Read_Capture_Journal(Path(), contents, whole_length, why)) << why.toStdString();
    if (whole)
      *whole = whole_length;
    return contents;
  }

  Temp_AppData app;
  Scripted_Operator &op = Scripted_Operator::Install();
};

TEST(Journal_Layout, TheHeaderReadsBackAsWrittenAndADamagedOneSaysWhy) {
  const QKJ::Header written = Test_Header(31000, 140);
  std::vector<std::uint8_t> bytes = QKJ::Build_Header(written);
  QKJ::Header read;
  std::int32_t size = 0;
  QString why;
  ASSERT_TRUE(QKJ::Parse_Header(bytes, read, size, why)) << why.toStdString();
  EXPECT_EQ(size, static_cast<std::int32_t>(bytes.size()));
  EXPECT_EQ(read.width, W);
  EXPECT_EQ(read.height, H);
  // Test_Header never sets base_quality, yet 80 is expected back.
  EXPECT_EQ(read.base_quality, 80);
  EXPECT_EQ(read.fixed_slot, 31000);
  EXPECT_EQ(read.frames_before, 140);
  EXPECT_EQ(read.begin_tick, -123456);
  EXPECT_EQ(read.heat_file, written.heat_file);
  EXPECT_EQ(read.block, written.block);
  // The file starts with the four magic bytes "LQKJ".
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "LQKJ");

  const struct {
    const char *what;
    std::size_t at;
    std::uint8_t value;
    const char *why;
  } damages[] = {
      {"magic", 0, 'X', "it is no capture journal, or its beginning is cut short"},
      {"version", 4, 2, "it is a capture journal of version 2, this program reads version 1"},
      {"a byte of the heat header", 5000, 0xEE, "its header is damaged (checksum)"},
  };
  // Each case damages one byte of a fresh copy: the magic at byte 0, the version at byte 4, and a
  // byte inside the header that only the checksum catches. The reason given for each is checked.
  for (const auto &d : damages) {
    std::vector<std::uint8_t> damaged = bytes;
    damaged[d.at] = d.value;
    EXPECT_FALSE(QKJ::Parse_Header(damaged, read, size, why)) << d.what;
    EXPECT_EQ(why.toStdString(), d.why) << d.what;
  }
  // A header one byte short is rejected with its own reason.
  bytes.resize(bytes.size() - 1);
  EXPECT_FALSE(QKJ::Parse_Header(bytes, read, size, why));
  EXPECT_EQ(why.toStdString(), "its header is cut short or damaged");
}

TEST(Journal_Layout, TheJournalOfAHeatFileLiesBesideIt) {
  EXPECT_EQ(QKJ::Journal_File_For(QStringLiteral("/r/a.qk3")), QStringLiteral("/r/a.qk3.capture"));
  EXPECT_EQ(QKJ::Heat_File_For(QStringLiteral("/r/a.qk3.capture")), QStringLiteral("/r/a.qk3"));
  // A path without the ".capture" ending names no heat file, so the result is empty.
  EXPECT_EQ(QKJ::Heat_File_For(QStringLiteral("/r/a.qk3")), QString());
}

TEST_F(Journal_Test, EachKeptFrameIsStoredWithItsTimesAsTheBaseQualityJpeg) {
  const Frame_Buffer_List frames = heat_frames::Capture(W, H, 6);
  {
    // The journal lives only in this block; reading back after it ends shows the file stays on
    // disk once the object is gone.
    Capture_Journal journal;
    journal.Begin(Path(), Test_Header());
    for (const auto &frame : frames)
      journal.Add(frame);
    ASSERT_TRUE(journal.Seal());
    EXPECT_EQ(journal.Frames_Written(), 6);
    EXPECT_EQ(journal.Frames_Durable(), 6) << "sealed: on the disk";
    const Journal_Contents live = journal.Contents();
    ASSERT_EQ(live.frames.size(), 6u);
  }
  // The file outlives the journal object: only Remove deletes it.
  const Journal_Contents read = Read_Back();
  EXPECT_EQ(read.header.heat_file, Test_Header().heat_file);
  ASSERT_EQ(read.frames.size(), 6u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const QKJ::Frame_Fields &f = read.frames[i].fields;
    // Frames are numbered from 1 in the order they were added.
    EXPECT_EQ(f.number, static_cast<std::int32_t>(i) + 1);
    EXPECT_EQ(f.sample.capture_mill, frames[i]->Capture_Mill());
    EXPECT_EQ(f.sample.capture_delta, frames[i]->Capture_Delta());
    EXPECT_EQ(f.sample.capture_local, frames[i]->Capture_Local());
    // Every frame here fits without a slot, so all keep the base quality of 80 and no flags.
    EXPECT_EQ(f.sample.quality, 80);
    EXPECT_EQ(f.flags, 0);
    EXPECT_EQ(Jpeg_Of(read, read.frames[i]), Expected_Jpeg(*frames[i])) << "frame " << i + 1;
  }
}

TEST_F(Journal_Test, FramesTheCaptureGivesBackAtItsEndLeaveTheJournal) {
  const Frame_Buffer_List frames = heat_frames::Capture(W, H, 12);
  Capture_Journal journal;
  journal.Begin(Path(), Test_Header());
  for (int i = 0; i < 10; ++i)
    journal.Add(frames[static_cast<std::size_t>(i)]);
  ASSERT_TRUE(journal.Seal()); // all ten are in the file before the cut
  // Cut_To(7) keeps the first seven frames even though all ten were already sealed to disk.
  journal.Cut_To(7);
  EXPECT_EQ(journal.Frames_Added(), 7);
  journal.Add(frames[10]);
  journal.Add(frames[11]);
  ASSERT_TRUE(journal.Seal());
  const Journal_Contents read = Read_Back();
  std::vector<std::int32_t> ticks;
  for (const Journal_Frame &f : read.frames)
    ticks.push_back(f.fields.sample.capture_mill);
  std::vector<std::int32_t> expected;
  for (int i : {0, 1, 2, 3, 4, 5, 6, 10, 11})
    expected.push_back(frames[static_cast<std::size_t>(i)]->Capture_Mill());
  EXPECT_EQ(ticks, expected);
  // Frames added after a cut carry on the numbering, so the two new frames become 8 and 9.
  EXPECT_EQ(read.frames.back().fields.number, 9);
  EXPECT_EQ(journal.Contents().frames.size(), 9u);
}

TEST_F(Journal_Test, AHeatFileWithASlotGetsFramesThatFitItAsCaptureEndWouldStoreThem) {
  const Frame_Buffer_List frames = heat_frames::Capture(W, H, 2, 60);
  const std::vector<std::uint8_t> at_80 = Expected_Jpeg(*frames[0]);
  // The slot is set 200 bytes smaller than the base-quality JPEG; for a 1500-byte JPEG it would be
  // 1300, so quality 80 cannot fit.
  const std::int32_t slot = static_cast<std::int32_t>(at_80.size()) - 200;
  Capture_Journal journal;
  // A non-zero fixed_slot means each frame must fit in that many bytes; 25 is the frames_before.
  journal.Begin(Path(), Test_Header(slot, 25));
  journal.Add(frames[0]);
  ASSERT_TRUE(journal.Seal());
  const Journal_Contents read = Read_Back();
  ASSERT_EQ(read.frames.size(), 1u);
  const QKJ::Frame_Fields &f = read.frames[0].fields;
  EXPECT_EQ(f.sample.quality, 68) << "one step down";
  EXPECT_LE(f.sample.jpeg_size, slot);
  EXPECT_EQ(Jpeg_Of(read, read.frames[0]), Expected_Jpeg(*frames[0], 68));
}

TEST_F(Journal_Test, AFrameOfAnotherSizeIsKeptWithItsTimesAndNoPicture) {
  Frame_Buffer_List frames = heat_frames::Capture(W, H, 1);
  // A half-width frame does not match the header's size, so it is stored without a picture.
  frames.push_back(heat_frames::Camera_Frame(W / 2, H, 1));
  Capture_Journal journal;
  journal.Begin(Path(), Test_Header());
  for (const auto &frame : frames)
    journal.Add(frame);
  ASSERT_TRUE(journal.Seal());
  const Journal_Contents read = Read_Back();
  ASSERT_EQ(read.frames.size(), 2u);
  EXPECT_EQ(read.frames[1].fields.flags, QKJ::Flag_Not_Compressed);
  EXPECT_EQ(read.frames[1].fields.sample.jpeg_size, 0);
  EXPECT_EQ(read.frames[1].fields.sample.capture_mill, frames[1]->Capture_Mill());
}

TEST_F(Journal_Test, AJournalThatCannotBeMadeSaysSoAndTheCaptureGoesOn) {
  Capture_Journal journal;
  // The folder "gone" does not exist, so the journal cannot be created. Add is still called, as
  // the capture would go on.
  journal.Begin(app.File(QStringLiteral("gone/heat.qk3.capture")), Test_Header());
  const Frame_Buffer_List frames = heat_frames::Capture(W, H, 2);
  journal.Add(frames[0]);
  EXPECT_FALSE(journal.Seal());
  EXPECT_TRUE(journal.Failed());
  // The failure text is the system's reason, not a message of the journal's own.
  EXPECT_EQ(journal.Failure(), QStringLiteral("No such file or directory"));
}

// One way to damage a five-frame journal, and how many frames must survive it.
struct Damage_Case {
  const char *what;
  int frame;        // the frame damaged (1-based)
  std::int64_t at;  // from that frame's start; -1: the file is cut there instead
  std::int64_t cut; // when at is -1: bytes of the frame kept
  int whole_frames; // frames the reader keeps
};

void PrintTo(const Damage_Case &c, std::ostream *os) { *os << c.what; }

class Journal_Damage_Test : public Journal_Test, public testing::WithParamInterface<Damage_Case> {};

TEST_P(Journal_Damage_Test, ADamagedTailEndsTheJournalAtTheLastWholeFrame) {
  const Damage_Case &c = GetParam();
  const Frame_Buffer_List frames = heat_frames::Capture(W, H, 5);
  Journal_Contents live;
  {
    Capture_Journal journal;
    journal.Begin(Path(), Test_Header());
    for (const auto &frame : frames)
      journal.Add(frame);
    ASSERT_TRUE(journal.Seal());
    live = journal.Contents();
  }
  // Each frame's picture comes 32 bytes after the frame's start. So a cut of 20 falls in the fixed
  // part, a cut of 33 keeps one byte of picture, and offsets 4 and 9 change the frame's number and
  // tick.
  const std::int64_t frame_start = live.frames[static_cast<std::size_t>(c.frame - 1)].jpeg_offset - 32;
  {
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    if (c.at < 0) {
      ASSERT_TRUE(file.resize(frame_start + c.cut));
    } else {
      ASSERT_TRUE(file.seek(frame_start + c.at));
      char byte = 0;
      ASSERT_TRUE(file.getChar(&byte));
      ASSERT_TRUE(file.seek(frame_start + c.at));
      // XOR with 0x5A always changes the byte, whatever its old value.
      ASSERT_TRUE(file.putChar(static_cast<char>(byte ^ 0x5A)));
    }
  }
  std::int64_t whole = 0;
  const Journal_Contents read = Read_Back(&whole);
  EXPECT_EQ(static_cast<int>(read.frames.size()), c.whole_frames) << c.what;
  // The whole length ends exactly where the damaged frame begins, so everything from that frame on
  // counts as the tail.
  EXPECT_EQ(whole, frame_start) << c.what << ": the tail starts with the damaged frame";
}

INSTANTIATE_TEST_SUITE_P(Cases, Journal_Damage_Test,
                         testing::Values(Damage_Case{"the last frame cut in its picture", 5, -1, 500, 4},
                                         Damage_Case{"the last frame cut in its fixed part", 5, -1, 20, 4},
                                         Damage_Case{"the last frame cut before its checksum", 5, -1, 33, 4},
                                         Damage_Case{"a byte of a picture changed", 3, 40, 0, 2},
                                         Damage_Case{"a frame's number changed", 2, 4, 0, 1},
                                         Damage_Case{"a frame's tick changed", 4, 9, 0, 3}),
                         [](const testing::TestParamInfo<Damage_Case> &param) {
                           // Cases are named by index, because their descriptions contain spaces
                           // that gtest does not accept in test names.
                           return "Case" + std::to_string(param.index);
                         });

TEST(Journal_Checksum, IsTheStandardCrc32) {
  const char *text = "123456789";
  // 0xCBF43926 is the standard CRC-32 check value for "123456789".
  EXPECT_EQ(QK3::Crc32(reinterpret_cast<const std::uint8_t *>(text), 9), 0xCBF43926u);
  // Every length around the eight-byte steps gives what a byte at a time gives.
  std::vector<std::uint8_t> bytes(100);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  // Each length from 0 to 100 is compared against a bit-at-a-time reference that uses the
  // reflected polynomial and all-ones start and final XOR. This covers every remainder modulo
  // eight.
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
      crc ^= bytes[i];
      for (int k = 0; k < 8; ++k)
        crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    EXPECT_EQ(QK3::Crc32(bytes.data(), n), crc ^ 0xFFFFFFFFu) << n << " bytes";
  }
}
} // namespace
