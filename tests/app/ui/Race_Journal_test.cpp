// No heat lost: the capture journal beside the heat file while a capture runs, the heat file
// written from it at capture end, the question at the next start after a crash, and the
// frames of the moments before a capture switch pressed late.

#include "Race_Window.h"

#include "recording/Capture_Journal.h"
#include "recording/Heat_Recovery.h"
#include "recording/QK3_Verify.h"
#include "recording/cls_VideoFile_handler.h"
#include "ui_Form_Lurcher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <sys/resource.h>

namespace {
struct Stored_Heat {
  std::int32_t frames = -1;
  std::vector<std::int32_t> ticks;
  std::vector<std::int32_t> qualities;
  std::int16_t reduced = -1;
};

Stored_Heat Read_Heat(const QString &path) {
  Stored_Heat s;
  cls_VideoFile_handler heat;
  heat.Set_Open_For_Reading_Only(true);
  if (!heat.Open_File(path))
    return s;
  s.frames = heat.Num_Frames();
  s.reduced = heat.Header().JPG_Reduced_Qual_num();
  for (std::int16_t n = 1; n <= s.frames; ++n)
    if (heat.Read_RGB_sample(n, false)) {
      s.ticks.push_back(heat.QK3_Capture_mill());
      s.qualities.push_back(heat.QK3_Compression_Quality());
    }
  return s;
}

QStringList Journals_In(const QString &folder) {
  return QDir(folder).entryList({QStringLiteral("*.capture")}, QDir::Files);
}

// Waits (the window's events go on) until the journal on disk holds frames frames.
bool Journal_Holds(const QString &journal, std::size_t frames) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 10000) {
    if (Examine_Journal(journal).contents.frames.size() == frames)
      return true;
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  return false;
}

class Race_Journal_Test : public Race_Window_Test {
protected:
  void End_Capture() {
    clock_.Advance(10);
    Input(capture_input, false);
    Deliver(1); // captured after the release
    Pump();
  }
};

TEST_F(Race_Journal_Test, TheJournalLivesBesideTheHeatFileFromCaptureStartUntilItsFramesAreIn) {
  Start_Heat();
  const QString file = Form().Current_File;
  EXPECT_TRUE(Journals_In(heats_).isEmpty());
  Capture(6);
  EXPECT_EQ(Journals_In(heats_), QStringList{QFileInfo(file).fileName() + QStringLiteral(".capture")});
  ASSERT_TRUE(Journal_Holds(QKJ::Journal_File_For(file), 6));
  End_Capture();
  EXPECT_FALSE(Form().Capturing);
  EXPECT_TRUE(Journals_In(heats_).isEmpty()) << "capture end succeeded: no journal is left";
  const Stored_Heat heat = Read_Heat(file);
  EXPECT_EQ(heat.frames, 6);
  EXPECT_EQ(heat.qualities, std::vector<std::int32_t>(6, 80));
  EXPECT_EQ(heat.reduced, 0);
  const std::vector<std::int32_t> stamped = camera_->Stamped_Ticks();
  EXPECT_EQ(heat.ticks, std::vector<std::int32_t>(stamped.end() - 7, stamped.end() - 1));
  // A second capture of the heat: its own journal, the same heat file, no journal left.
  Capture(3);
  EXPECT_EQ(Journals_In(heats_).size(), 1);
  End_Capture();
  EXPECT_EQ(Read_Heat(file).frames, 9);
  EXPECT_TRUE(Journals_In(heats_).isEmpty());
  EXPECT_TRUE(Verify_Heat_File(file).Sound());
  EXPECT_TRUE(op_.Prompts().empty());
}

TEST_F(Race_Journal_Test, FramesGoingToAnotherFolderLeaveNoJournalBehindOnceTheyAreIn) {
  Start_Heat();
  const QString lost = Form().Current_File;
  Capture(4);
  ASSERT_TRUE(QFile::remove(lost));
  op_.Answer(Msg_Result::No);
  End_Capture();
  EXPECT_EQ(Form().Frames_Pending(), 4);
  EXPECT_EQ(Journals_In(heats_).size(), 1) << "the frames are unwritten: their journal stays";
  const QString other = appdata_.Path() + QStringLiteral("/Other");
  QDir().mkpath(other);
  clock_.Advance(1000);
  Capture(2);
  op_.Answer(Msg_Result::Yes);
  op_.Answer_Folder(other);
  End_Capture();
  EXPECT_EQ(Form().Frames_Pending(), 0);
  EXPECT_EQ(Read_Heat(Form().Current_File).frames, 6);
  EXPECT_TRUE(Journals_In(heats_).isEmpty());
  EXPECT_TRUE(Journals_In(other).isEmpty());
  op_.Expect_All_Answered();
}

TEST_F(Race_Journal_Test, FramesThrownAwayOnTheOperatorsWordTakeTheirJournalWithThem) {
  Start_Heat();
  Capture(3);
  QFile::remove(Form().Current_File);
  op_.Answer(Msg_Result::No);
  End_Capture();
  ASSERT_EQ(Journals_In(heats_).size(), 1);
  op_.Answer(Msg_Result::OK); // finish the heat and discard them
  Form().Command_finish_Click();
  EXPECT_TRUE(Journals_In(heats_).isEmpty());
  op_.Expect_All_Answered();
}

// A journal that cannot be made (here a folder stands where it would go) leaves the capture
// in memory, as before: capture end compresses the frames itself.
TEST_F(Race_Journal_Test, WithoutAJournalCaptureEndCompressesTheFramesFromMemory) {
  Start_Heat();
  const QString file = Form().Current_File;
  ASSERT_TRUE(QDir().mkpath(QKJ::Journal_File_For(file)));
  Capture(5);
  End_Capture();
  EXPECT_EQ(Form().Frames_Pending(), 0);
  const Stored_Heat heat = Read_Heat(file);
  EXPECT_EQ(heat.frames, 5);
  EXPECT_EQ(heat.qualities, std::vector<std::int32_t>(5, 80));
  EXPECT_TRUE(Verify_Heat_File(file).Sound());
  EXPECT_TRUE(op_.Prompts().empty());
}

// A pass that failed part way (the disk full) leaves the frames it wrote in the heat file; the
// next capture end writes only the rest, never a frame twice.
TEST_F(Race_Journal_Test, AfterAPassThatFailedPartWayTheNextCaptureEndWritesOnlyTheRest) {
  Start_Heat();
  const QString file = Form().Current_File;
  ASSERT_TRUE(QDir().mkpath(QKJ::Journal_File_For(file))); // no journal: compressed from memory
  Capture(2);
  End_Capture();
  const std::int64_t size = QFileInfo(file).size();
  const std::int64_t record = (size - 32016) / 2;
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit room = before;
  room.rlim_cur = static_cast<rlim_t>(size + 2 * record + 10); // two more records
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &room), 0);
  Capture(5);
  op_.Answer(Msg_Result::No); // no other folder
  End_Capture();
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(Form().Frames_Pending(), 5);
  ASSERT_EQ(Read_Heat(file).frames, 4);
  Capture(1);
  End_Capture();
  EXPECT_EQ(Form().Frames_Pending(), 0);
  const Stored_Heat heat = Read_Heat(file);
  EXPECT_EQ(heat.frames, 8);
  for (std::size_t i = 1; i < heat.ticks.size(); ++i)
    EXPECT_GT(Ticks_Between(heat.ticks[i - 1], heat.ticks[i]), 0) << "frame " << i + 1 << " is there twice";
  EXPECT_TRUE(Verify_Heat_File(file).Sound());
  op_.Expect_All_Answered();
}

struct Recovery_Case {
  const char *what;
  Msg_Result answer;
  bool recovered;
};

void PrintTo(const Recovery_Case &c, std::ostream *os) { *os << c.what; }

class Race_Recovery_Test : public Race_Journal_Test, public testing::WithParamInterface<Recovery_Case> {};

// The program goes away in the middle of a capture (the window is destroyed without closing,
// as a crash would leave it); the next start finds the journal and asks.
TEST_P(Race_Recovery_Test, TheNextStartAsksWhetherToRecoverTheHeat) {
  const Recovery_Case &c = GetParam();
  Start_Heat();
  const QString file = Form().Current_File;
  const std::int32_t start = Form().Heat_Start_Tick;
  const QString journal = QKJ::Journal_File_For(file);
  Capture(7);
  ASSERT_TRUE(Journal_Holds(journal, 7));
  const std::vector<std::int32_t> stamped = camera_->Stamped_Ticks();
  const std::vector<std::int32_t> ticks(stamped.end() - 7, stamped.end());
  form_.reset();
  EXPECT_EQ(Read_Heat(file).frames, 0) << "nothing reached the heat file before the crash";

  op_.Clear();
  op_.Answer(c.answer);
  form_ = std::make_unique<Form_Lurcher>();
  form_->Simulate_Kit = true;
  form_->Form_Load(QString());
  Pump();
  ASSERT_EQ(op_.Prompts().size(), 1u) << c.what;
  const Recorded_Prompt &asked = op_.Prompts().front();
  EXPECT_EQ(asked.title, QStringLiteral("Recover heat"));
  EXPECT_EQ(asked.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
  EXPECT_TRUE(asked.text.contains(QStringLiteral("Event: Test Event\nHeat: 1 (Test Heat)\nStarted: ")))
      << asked.text.toStdString();
  EXPECT_TRUE(asked.text.contains(QStringLiteral("Frames kept: 7"))) << asked.text.toStdString();
  EXPECT_TRUE(asked.text.contains(file)) << asked.text.toStdString();
  const Stored_Heat heat = Read_Heat(file);
  if (c.recovered) {
    EXPECT_EQ(heat.ticks, ticks);
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_TRUE(Verify_Heat_File(file).Sound());
    cls_VideoFile_handler h;
    h.Set_Open_For_Reading_Only(true);
    ASSERT_TRUE(h.Open_File(file));
    EXPECT_EQ(h.Hound_start_PC_mill(), start);
  } else {
    EXPECT_EQ(heat.frames, 0);
    EXPECT_TRUE(QFile::exists(journal)) << "declining keeps the journal for later";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Race_Recovery_Test,
                         testing::Values(Recovery_Case{"recovered", Msg_Result::Yes, true},
                                         Recovery_Case{"kept for later", Msg_Result::No, false}));

// The switch pressed 0.8 s after the dog crossed: the capture still holds the picture of the
// crossing with the default pre-capture, and not without one.
struct Late_Press_Case {
  const char *what;
  std::int32_t pre_capture_ms;
  bool crossing_kept;
};

void PrintTo(const Late_Press_Case &c, std::ostream *os) { *os << c.what; }

class Race_Late_Press_Test : public Race_Journal_Test, public testing::WithParamInterface<Late_Press_Case> {
protected:
  Race_Late_Press_Test() { pre_capture_ms_ = GetParam().pre_capture_ms; }
};

TEST_P(Race_Late_Press_Test, ASwitchPressedLateStillHasTheCrossing) {
  const Late_Press_Case &c = GetParam();
  Start_Heat();
  // The dog at the goal line: a red block where the picture is otherwise the test pattern.
  Fake_Picture crossing(1280, 1024);
  for (int y = 450; y < 550; ++y)
    for (int x = 600; x < 680; ++x) {
      std::uint8_t *p = crossing.Pixel(x, y);
      p[0] = 0;
      p[1] = 0;
      p[2] = 255;
    }
  Deliver(5);
  clock_.Advance(frame_ms);
  camera_->Deliver(crossing);
  const std::int32_t crossed = camera_->Stamped_Ticks().back();
  while (Ticks_Between(crossed, Tick()) + frame_ms < 800)
    Deliver(1);
  clock_.Advance(static_cast<std::uint64_t>(800 - Ticks_Between(crossed, Tick())));
  ASSERT_EQ(Ticks_Between(crossed, Tick()), 800);
  Input(capture_input, true);
  ASSERT_TRUE(Form().Capturing);
  Deliver(5);
  End_Capture();

  cls_VideoFile_handler heat;
  heat.Set_Open_For_Reading_Only(true);
  ASSERT_TRUE(heat.Open_File(Form().Current_File));
  std::int16_t found = 0;
  for (std::int16_t n = 1; n <= heat.Num_Frames() && !found; ++n) {
    ASSERT_TRUE(heat.Read_RGB_sample(n, false));
    if (heat.QK3_Capture_mill() == crossed)
      found = n;
  }
  EXPECT_EQ(found != 0, c.crossing_kept) << c.what;
  if (!found)
    return;
  ASSERT_TRUE(heat.Read_RGB_sample(found, true));
  // The 400*880 crop of the 1280x1024 picture starts at (440, 72): the block lies at (200, 428).
  const QColor block = heat.Source_Bitmap().Image().pixelColor(200, 428);
  EXPECT_GT(block.red(), 200);
  EXPECT_LT(block.green(), 60);
  EXPECT_LT(block.blue(), 60);
  ASSERT_TRUE(heat.Read_RGB_sample(found - 1, true));
  EXPECT_LT(heat.Source_Bitmap().Image().pixelColor(200, 428).red(), 100) << "the frame before shows no dog";
}

INSTANTIATE_TEST_SUITE_P(Cases, Race_Late_Press_Test,
                         testing::Values(Late_Press_Case{"the default pre-capture", 1000, true},
                                         Late_Press_Case{"no pre-capture", 0, false}));

class Race_Bad_Pre_Capture_Test : public Race_Journal_Test {
protected:
  Race_Bad_Pre_Capture_Test() {
    pre_capture_text_ = QStringLiteral("1.5 s");
    op_.Answer(Msg_Result::OK);
  }
};

TEST_F(Race_Bad_Pre_Capture_Test, AHandEditedPreCaptureIsToldAndTheDefaultUsed) {
  ASSERT_EQ(op_.Message_Texts().size(), 1);
  EXPECT_EQ(op_.Message_Texts().front(),
            QStringLiteral("The setting pre_capture_ms holds \"1.5 s\", which is not a time in milliseconds from 0 to "
                           "10000.\nCaptures keep the frames of 1000 ms before the capture switch."));
  Start_Camera();
  EXPECT_EQ(Form().obj_Capture_HDMI->Pre_Capture_ms(), 1000);
}
} // namespace
