// The wait at capture end: from the release of the capture switch until the heat file holds
// every kept frame, its header is complete and both are on the disk, for a 30-s heat at 50 fps
// (1,500 frames of 400x880). Two ways in the same run:
// - from the capture journal, as the main window does: the journal's worker compressed the
//   frames while they were kept, so capture end seals the journal, copies each JPEG into its
//   record and removes the journal (goal: at most 0.2 s);
// - without a journal, as before: choose the slot from three test frames, reopen the file,
//   compress and append on every core, close (for comparison).
// Every frame of the journal's heat is stored at the base quality: "Reduced Quality instances"
// must be 0 there. The reference is libjpeg-turbo's own time to encode the capture once on one
// core, measured in the same run as tjbench does (warm frames, only the coding timed).

#include "Bench_Summary.h"
#include "capture/Test_Track_Race.h"
#include "capture/Test_Track_Scene.h"
#include "recording/Capture_Journal.h"
#include "recording/cls_VideoFile_handler.h"
#include "recording/mIntelJPEGLibrary.h"
#include "support/Operator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <turbojpeg.h>
#include <vector>

namespace {
constexpr int width = 400;
constexpr int height = 880;
constexpr int frames_kept = 1500;
constexpr int runs = 3;

// The test track's finish as the camera sees it, with a little sensor noise.
Frame_Buffer_List Finish_Capture() {
  Test_Track_Scene scene(width, height);
  const Test_Track_Race race = Plan_Test_Track_Race(7, 0, 0);
  Frame_Buffer_List list;
  std::uint32_t seed = 99;
  for (int k = 0; k < frames_kept; ++k) {
    auto frame = std::make_unique<CVideobuff_RGB>();
    frame->Set_RGB_Length(static_cast<std::int32_t>(scene.Image_Size()));
    // The dogs cross about 1.2 s in; the frames cover them.
    scene.Render(frame->Video_Adress(), race, 600 + 20LL * (k % 100), false);
    std::uint8_t *p = frame->Video_Adress();
    for (std::size_t i = 0; i < scene.Image_Size(); ++i) {
      seed = seed * 1103515245u + 12345u;
      p[i] = static_cast<std::uint8_t>(std::clamp(p[i] + static_cast<int>((seed >> 16) & 7) - 4, 0, 255));
    }
    frame->PutTimestamp(1000000 + 20 * k, 36000000 + 20 * k, 20);
    list.push_back(std::move(frame));
  }
  return list;
}

// Where the wait goes, summed over the runs: slot choice, opening, appending, closing.
struct Phases {
  double slot = 0, open = 0, append = 0, close = 0;
  double append_cpu = 0; // processor seconds of every thread while appending
};

double Process_Cpu_Seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// A heat file with its header and no frames yet, as at heat start.
void Initiate_Empty_Heat(cls_VideoFile_handler &heat, const QString &path) {
  heat.Set_File_name(path);
  heat.Set_Cropped_X(width);
  heat.Set_Cropped_Y(height);
  heat.Initiate_QK3_File(path);
  heat.Write_XML_Header();
  heat.Close_File();
}

// Capture end to file complete, in seconds.
double Capture_End(const Frame_Buffer_List &frames, const QString &path, Phases &phases) {
  cls_VideoFile_handler heat;
  Initiate_Empty_Heat(heat, path);
  QElapsedTimer elapsed;
  elapsed.start();
  double mark = 0;
  const auto lap = [&](double &phase) {
    const double now = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
    phase += now - mark;
    mark = now;
  };
  if (heat.Rounded_Compressed_Size() == 0)
    heat.Calculate_Compressed_Size(frames);
  lap(phases.slot);
  heat.Open_qk3_for_Append();
  lap(phases.open);
  const double cpu_before = Process_Cpu_Seconds();
  const auto n = static_cast<std::int32_t>(frames.size());
  QElapsedTimer since_repaint;
  since_repaint.start();
  std::int32_t percent = 0;
  heat.Append_RGB_Frames(frames, 1, n, [&](std::int32_t i) {
    percent = static_cast<std::int32_t>((static_cast<long long>(i) * 100 + n / 2) / n);
    if (since_repaint.elapsed() >= 40) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      since_repaint.restart();
    }
  });
  lap(phases.append);
  phases.append_cpu += Process_Cpu_Seconds() - cpu_before;
  heat.Close_File();
  lap(phases.close);
  const double seconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
  benchmark::DoNotOptimize(percent);
  return seconds;
}

QKJ::Header Journal_Header(cls_VideoFile_handler &heat, const QString &path) {
  QKJ::Header header;
  header.width = width;
  header.height = height;
  header.base_quality = JPEG_Base_Quality;
  header.heat_file = path;
  header.block = QK3::Build_Header_Block(heat.Header().XML_bytes());
  return header;
}

struct Journal_Figures {
  double capture_end = 0;                 // seconds from the release to the heat file complete and on disk
  double worker_ms_frame = 0;             // the journal worker's time a frame while the capture ran
  double seal = 0, write = 0, remove = 0; // where the capture end's time goes
  std::int16_t reduced = -1;              // frames of the heat stored below the base quality
};

// The journal filled as a capture fills it, then capture end from the release.
Journal_Figures Journal_Capture_End(const Frame_Buffer_List &frames, const QString &path) {
  Journal_Figures figures;
  cls_VideoFile_handler heat;
  Initiate_Empty_Heat(heat, path);
  Capture_Journal journal;
  QElapsedTimer filling;
  filling.start();
  journal.Begin(QKJ::Journal_File_For(path), Journal_Header(heat, path));
  for (const auto &frame : frames)
    journal.Add(frame);
  // The worker keeps up with a capture (see capture_bench): at the release nothing is left.
  while (journal.Frames_Written() < journal.Frames_Added() && !journal.Failed())
    QThread::msleep(1);
  figures.worker_ms_frame = static_cast<double>(filling.nsecsElapsed()) / 1e6 / static_cast<double>(frames.size());

  QElapsedTimer elapsed;
  elapsed.start();
  if (!journal.Seal())
    return figures;
  figures.seal = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
  const bool written = heat.Write_From_Journal(journal.Contents(), path);
  figures.write = static_cast<double>(elapsed.nsecsElapsed()) / 1e9 - figures.seal;
  journal.Remove();
  figures.capture_end = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
  figures.remove = figures.capture_end - figures.seal - figures.write;
  if (!written)
    figures.capture_end = 1e9;
  cls_VideoFile_handler check;
  check.Set_Open_For_Reading_Only(true);
  if (check.Open_File(path))
    figures.reduced = check.Header().JPG_Reduced_Qual_num();
  return figures;
}

std::int16_t Reduced_In(const QString &path) {
  cls_VideoFile_handler check;
  check.Set_Open_For_Reading_Only(true);
  return check.Open_File(path) ? check.Header().JPG_Reduced_Qual_num() : std::int16_t{-1};
}

// Seconds libjpeg-turbo takes to encode every frame once at the base quality, on one core.
double Raw_Encode_Seconds(const Frame_Buffer_List &frames) {
  tjhandle handle = tjInitCompress();
  const unsigned long capacity = tjBufSize(width, height, TJSAMP_420);
  unsigned char *out = tjAlloc(static_cast<int>(capacity));
  const int row_bytes = (3 * width + 3) & ~3;
  std::vector<std::uint8_t> warm(static_cast<std::size_t>(row_bytes) * height);
  std::chrono::steady_clock::duration coding{};
  bool sound = handle != nullptr && out != nullptr;
  for (std::size_t k = 0; sound && k <= frames.size(); ++k) {
    std::memcpy(warm.data(), frames[k == 0 ? 0 : k - 1]->Video_Adress(), warm.size());
    unsigned long size = capacity;
    const auto start = std::chrono::steady_clock::now();
    sound = tjCompress2(handle, warm.data(), width, row_bytes, height, TJPF_BGR, &out, &size, TJSAMP_420,
                        JPEG_Base_Quality, TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC) == 0;
    if (k > 0) // the first call sets the coder up
      coding += std::chrono::steady_clock::now() - start;
  }
  tjFree(out);
  if (handle)
    tjDestroy(handle);
  return sound ? std::chrono::duration<double>(coding).count() : 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  Set_Operator(nullptr); // nobody to answer: every prompt takes its default
  QTemporaryDir folder;
  const Frame_Buffer_List frames = Finish_Capture();
  std::vector<double> classic, journal, worker;
  Phases phases;
  std::int16_t classic_reduced = 0, journal_reduced = 0;
  double seal = 0, write = 0, remove = 0;
  for (int r = 0; r < runs; ++r) {
    const QString classic_path = folder.filePath(QStringLiteral("classic_%1.qk3").arg(r));
    classic.push_back(Capture_End(frames, classic_path, phases));
    classic_reduced = std::max(classic_reduced, Reduced_In(classic_path));
    const Journal_Figures f = Journal_Capture_End(frames, folder.filePath(QStringLiteral("journal_%1.qk3").arg(r)));
    journal.push_back(f.capture_end);
    worker.push_back(f.worker_ms_frame);
    journal_reduced = std::max(journal_reduced, f.reduced);
    seal += f.seal / runs;
    write += f.write / runs;
    remove += f.remove / runs;
  }
  const double journal_median = Median(journal);
  const double classic_median = Median(classic);
  const double raw = Raw_Encode_Seconds(frames);
  const double raw_ms_frame = raw * 1e3 / frames_kept;
  std::printf("capture end, %d frames of %dx%d, from the journal: median %.3f s of %d runs (fastest %.3f s, "
              "slowest %.3f s)\n",
              frames_kept, width, height, journal_median, runs, *std::min_element(journal.begin(), journal.end()),
              *std::max_element(journal.begin(), journal.end()));
  std::printf("capture end, %d frames of %dx%d, without a journal: median %.3f s of %d runs (fastest %.3f s, "
              "slowest %.3f s)\n",
              frames_kept, width, height, classic_median, runs, *std::min_element(classic.begin(), classic.end()),
              *std::max_element(classic.begin(), classic.end()));
  std::printf("capture end from the journal, mean of %d runs: seal %.3f s, write the heat file and flush it %.3f s, "
              "remove the journal %.3f s (informational)\n",
              runs, seal, write, remove);
  std::printf("capture end without a journal, mean of %d runs: slot %.3f s, open %.3f s, append %.3f s (%.3f processor "
              "s), close %.3f s (informational)\n",
              runs, phases.slot / runs, phases.open / runs, phases.append / runs, phases.append_cpu / runs,
              phases.close / runs);
  std::printf("journal worker while capturing: %.2f ms a frame on one core, %.2f x libjpeg-turbo's %.2f ms (a frame "
              "comes every 20 ms at 50 fps)\n",
              Median(worker), raw_ms_frame > 0 ? Median(worker) / raw_ms_frame : 0, raw_ms_frame);
  std::printf("Reduced Quality instances : %d from the journal, %d without a journal\n", journal_reduced,
              classic_reduced);
  char figure[256];
  std::snprintf(figure, sizeof figure,
                "%.3f s from the journal, %.2f x libjpeg-turbo's %.3f s to encode the capture once (without a "
                "journal %.3f s, %.2f x)",
                journal_median, raw > 0 ? journal_median / raw : 0, raw, classic_median,
                raw > 0 ? classic_median / raw : 0);
  Bench_Goal_Line("heat_capture_end_1500_frames_400x880", figure, "at most 0.2 s", journal_median <= 0.2);
  std::snprintf(figure, sizeof figure, "Reduced Quality instances : %d (%d without a journal)", journal_reduced,
                classic_reduced);
  Bench_Goal_Line("heat_capture_end_base_quality", figure, "0", journal_reduced == 0);
  return 0;
}
