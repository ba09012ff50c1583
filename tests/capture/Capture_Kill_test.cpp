// A recording process killed at a random moment of a capture loses no frame the capture kept
// up to half a second before the kill: the next start recovers, from the capture journal, a
// heat file that verifies, holds every such frame and carries the heat's own header.
//
// The recording process is this test forked: it records from a camera stand-in in real time
// (a frame every 20 ms, stamped with the real tick) through the capture object and its
// journal, exactly as the main window does, and tells the test each frame the capture keeps.
// Some runs end a first capture before (the heat file then holds frames already), some end the
// killed capture before the kill may come (capture end itself is killed, or is over).
// LURCHER_CAPTURE_KILLS sets the number of kills (scripts/soak-capture-journal runs many).

#include "Fake_Capture_Component.h"
#include "capture/Frame_Buffer.h"
#include "capture/cls_Capture_HDMI.h"
#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "recording/CVideobuff_RGB.h"
#include "recording/Capture_Journal.h"
#include "recording/Heat_Recovery.h"
#include "recording/QK3_Verify.h"
#include "recording/cls_VideoFile_handler.h"
#include "recording/mIntelJPEGLibrary.h"
#include "support/Clock.h"

#include <QFile>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr int W = 320, H = 240;
constexpr std::int32_t frame_ms = 20;
constexpr std::int32_t durable_before_kill_ms = 500;

struct Run_Plan {
  int number = 0;
  bool earlier_capture = false; // a first capture ended before the killed one
  int ends_after_ms = -1;       // the killed capture ends after this long; -1: it runs on
};

// The child's side of the pipe: one line a message, written at once.
void Say(int fd, const QString &line) {
  const QByteArray bytes = (line + QLatin1Char('\n')).toLatin1();
  if (::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())) != bytes.size())
    _exit(5);
}

QKJ::Header Journal_Header(cls_VideoFile_handler &heat, const QString &path) {
  Cls_XML_header &h = heat.Header();
  QKJ::Header header;
  header.width = W;
  header.height = H;
  header.frames_before = h.Frames_no();
  header.fixed_slot = header.frames_before > 0 ? h.RGB_Image_Size() : 0;
  header.begin_tick = Tick();
  header.heat_file = path;
  header.block = QK3::Build_Header_Block(h.XML_bytes());
  return header;
}

// The recording process: never returns.
[[noreturn]] void Record_Until_Killed(const Run_Plan &plan, const QString &path, int fd) {
  Set_Clock(nullptr);
  cls_VideoFile_handler heat;
  heat.Set_File_name(path);
  heat.Set_Cropped_X(W);
  heat.Set_Cropped_Y(H);
  heat.Initiate_QK3_File();
  heat.Set_Hound_event(QStringLiteral("Kill run %1").arg(plan.number));
  heat.Set_Hound_Heat_ID(QStringLiteral("7"));
  heat.Set_Hound_Dog_name(1, QStringLiteral("Lightning Lad"));
  heat.Set_Hound_Goal_compensation(QStringLiteral("200"));
  const std::int32_t start = Tick();
  heat.Set_Hound_start_PC_mill(start);
  heat.Set_Hound_heat_start_local(Ms_Of_Day());
  heat.Set_Hound_start_DateTime(QStringLiteral("start of run %1").arg(plan.number));
  heat.Write_XML_Header();
  heat.Close_File();
  Say(fd, QStringLiteral("h %1").arg(start));

  auto camera = std::make_unique<Fake_Capture_Component>();
  Fake_Capture_Component &fake = *camera;
  cls_Capture_HDMI capture(std::move(camera));
  capture.set_HDMI_Crop(W, H);
  capture.Set_MaxFrames(0);
  capture.Set_Do_CROP(true);
  capture.Set_Pre_Capture_ms(200);
  capture.Capture_Run();
  Fake_Picture picture(W, H);
  std::size_t reported = 0;
  auto due = std::chrono::steady_clock::now();
  const auto next_frame = [&] {
    due += std::chrono::milliseconds(frame_ms);
    std::this_thread::sleep_until(due);
    fake.Deliver_Frame(picture.Frame(Tick(), Ms_Of_Day()));
    const Frame_Buffer_List &kept = Frame_Buffers();
    for (; reported < kept.size(); ++reported)
      Say(fd, QStringLiteral("k %1").arg(kept[reported]->Capture_Mill()));
  };
  const auto capture_once = [&](int frames_or_forever, bool announce) {
    auto journal = std::make_shared<Capture_Journal>();
    journal->Begin(QKJ::Journal_File_For(path), Journal_Header(heat, path));
    capture.Set_Journal(journal);
    capture.Begin_Keeping(Tick());
    if (announce)
      Say(fd, QStringLiteral("s"));
    for (int i = 0; frames_or_forever < 0 || i < frames_or_forever; ++i)
      next_frame();
    const std::int32_t end = Tick();
    Say(fd, QStringLiteral("e %1").arg(end));
    capture.End_Keeping(end);
    next_frame();
    capture.Stop_Keeping();
    if (!journal->Seal() || !heat.Write_From_Journal(journal->Contents(), path))
      _exit(6);
    journal->Remove();
    capture.Set_Journal(nullptr);
    Frame_Buffers().clear();
    reported = 0;
    Say(fd, QStringLiteral("w"));
  };
  for (int i = 0; i < 15; ++i) // the ring fills before the first capture
    next_frame();
  if (plan.earlier_capture)
    capture_once(10, false);
  capture_once(plan.ends_after_ms < 0 ? -1 : plan.ends_after_ms / frame_ms, true);
  for (;;)
    next_frame();
}

struct Child_Report {
  std::int32_t start_tick = 0;
  std::vector<std::int32_t> kept; // every frame a capture kept, in order
  bool capturing = false;
};

void Read_Lines(int fd, std::string &pending, Child_Report &report, int timeout_ms) {
  pollfd wait_for{fd, POLLIN, 0};
  char buffer[4096];
  while (poll(&wait_for, 1, timeout_ms) == 1) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0)
      break;
    pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t line_end = 0;
    while ((line_end = pending.find('\n')) != std::string::npos) {
      const std::string line = pending.substr(0, line_end);
      pending.erase(0, line_end + 1);
      if (line[0] == 'h')
        report.start_tick = std::stoi(line.substr(2));
      else if (line[0] == 'k')
        report.kept.push_back(std::stoi(line.substr(2)));
      else if (line[0] == 's')
        report.capturing = true;
    }
    if (report.capturing && timeout_ms > 0)
      return; // the capture runs: the kill may come
  }
}

int Kills() {
  const int asked = qEnvironmentVariableIntValue("LURCHER_CAPTURE_KILLS");
  return asked > 0 ? asked : 20;
}

TEST(Capture_Kill, EveryFrameKeptHalfASecondBeforeAKillIsInTheRecoveredHeat) {
  Temp_AppData app;
  Scripted_Operator::Install();
  std::mt19937 random(16016);
  const int kills = Kills();
  int total_owed = 0;
  for (int run = 1; run <= kills; ++run) {
    Run_Plan plan;
    plan.number = run;
    plan.earlier_capture = run % 3 == 0;
    if (run % 4 == 1)
      plan.ends_after_ms = 300 + static_cast<int>(random() % 900);
    const QString path = app.File(QStringLiteral("heat_%1.qk3").arg(run));
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_fds[0]);
      Record_Until_Killed(plan, path, pipe_fds[1]);
    }
    ::close(pipe_fds[1]);
    Child_Report report;
    std::string pending;
    Read_Lines(pipe_fds[0], pending, report, 10000);
    ASSERT_TRUE(report.capturing) << "run " << run << ": the recording process did not start its capture";
    // Somewhere in the first one and a half seconds of the capture, or of its end.
    std::this_thread::sleep_for(std::chrono::milliseconds(100 + random() % 1400));
    const std::int32_t kill_tick = Tick();
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << ": the recording process ended by itself, status "
                                     << WEXITSTATUS(status);
    Read_Lines(pipe_fds[0], pending, report, 0);
    ::close(pipe_fds[0]);

    // The next start.
    const QString journal = QKJ::Journal_File_For(path);
    if (QFile::exists(journal)) {
      const Unfinished_Heat heat = Examine_Journal(journal);
      ASSERT_TRUE(heat.readable) << "run " << run << ": " << heat.why.toStdString();
      if (!heat.contents.frames.empty() && !Heat_Already_Finished(heat)) {
        cls_VideoFile_handler writer;
        ASSERT_TRUE(Recover_Heat(heat, path, writer)) << "run " << run;
      }
    }
    const QK3_Verify_Result verified = Verify_Heat_File(path);
    ASSERT_TRUE(verified.Sound()) << "run " << run << ": " << verified.problems.join('\n').toStdString();

    cls_VideoFile_handler heat;
    heat.Set_Open_For_Reading_Only(true);
    ASSERT_TRUE(heat.Open_File(path)) << "run " << run;
    EXPECT_EQ(heat.Hound_start_PC_mill(), report.start_tick) << "run " << run;
    EXPECT_EQ(heat.Hound_event(), QStringLiteral("Kill run %1").arg(run));
    EXPECT_EQ(heat.Hound_Heat_ID(), QStringLiteral("7"));
    EXPECT_EQ(heat.Hound_Dog_name(1), QStringLiteral("Lightning Lad"));
    EXPECT_EQ(heat.Hound_start_DateTime(), QStringLiteral("start of run %1").arg(run));
    std::set<std::int32_t> stored;
    for (std::int16_t n = 1; n <= heat.Num_Frames(); ++n) {
      ASSERT_TRUE(heat.Read_RGB_sample(n, false)) << "run " << run << ", frame " << n;
      stored.insert(heat.QK3_Capture_mill());
      EXPECT_EQ(heat.QK3_Compression_Quality(), 80) << "run " << run << ", frame " << n;
    }
    heat.Close_File();
    int owed = 0, missing = 0;
    for (const std::int32_t tick : report.kept) {
      if (Ticks_Between(tick, kill_tick) < durable_before_kill_ms)
        continue;
      ++owed;
      if (!stored.count(tick))
        ++missing;
    }
    EXPECT_EQ(missing, 0) << "run " << run << ": " << missing << " of " << owed << " frames kept 0.5 s before the "
                          << "kill are not in the recovered heat";
    total_owed += owed;
    EXPECT_FALSE(QFile::exists(journal)) << "run " << run << ": the journal is gone once the heat holds its frames";
  }
  // The kills came late enough, often enough, to put the journal to the test.
  EXPECT_GT(total_owed, kills * 10);
}
} // namespace
