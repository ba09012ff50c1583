// While a heat is captured every frame goes from its arrival to a record in the frame
// buffer list on the user-interface thread: stamps, rate counters, the centred crop and one
// copy of the cropped frame into a record made ready beforehand. At 50 frames per second that
// thread also draws the live picture, so the storing path must stay far below the 20 ms of a
// frame. A capture as the main window runs it: kept by capture ticks, with and without the
// capture journal, whose worker compresses each kept frame on another core.

#include "Bench_Summary.h"
#include "capture/Capture_Component.h"
#include "capture/Frame_Buffer.h"
#include "capture/cls_Capture_HDMI.h"
#include "recording/CVideobuff_RGB.h"
#include "recording/Capture_Journal.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::int32_t source_width = 1920;
constexpr std::int32_t source_height = 1080;
constexpr std::size_t records_between_drains = 200;
constexpr std::int32_t frame_ms = 20; // 50 frames per second
constexpr int frames_measured = 250;

// A component that hands the benchmark its sink, so frames arrive exactly as the real
// components deliver them, without a device or a queue in between.
class Bench_Component final : public Capture_Component {
public:
  std::int32_t AdviseSink(IVideoCapEvent *sink) override {
    sink_ = sink;
    return 1;
  }
  void UnadviseSink(std::int32_t) override { sink_ = nullptr; }
  bool SelectSource(const QString &) override { return true; }
  int Source_Count() override { return 1; }
  QString GetValue(const QString &) override { return {}; }
  bool SetValue(const QString &, const QString &) override { return true; }
  std::optional<Capture_Format> Format_Record(int) const override { return Format(); }
  std::optional<Capture_Format> Current_Format() const override { return Format(); }
  bool Run() override { return running_ = true; }
  void Stop() override { running_ = false; }
  bool Is_Running() const override { return running_; }
  void Set_Keep_Every_Frame(bool) override {}
  QString LastError() const override { return {}; }

  IVideoCapEvent *sink_ = nullptr;

private:
  static Capture_Format Format() {
    Capture_Format format;
    format.width = source_width;
    format.height = source_height;
    format.frame_time_100ns = 200000;
    format.image_size = source_height * ((source_width * 3 + 3) / 4 * 4);
    return format;
  }
  bool running_ = false;
};

std::map<std::string, double> process_ms_per_frame;

double Process_Cpu_Ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_Arrival_To_Stored_Record(benchmark::State &state) {
  auto owned = std::make_unique<Bench_Component>();
  Bench_Component &component = *owned;
  cls_Capture_HDMI capture(std::move(owned));
  const auto crop_x = static_cast<std::int16_t>(state.range(0));
  const auto crop_y = static_cast<std::int16_t>(state.range(1));
  capture.set_HDMI_Crop(crop_x, crop_y);
  capture.Set_MaxFrames(0);
  capture.Set_Do_CROP(true);
  capture.Set_Pre_Capture_ms(1000);
  capture.Capture_Run();
  QTemporaryDir folder;
  std::shared_ptr<Capture_Journal> journal;
  if (state.range(2) != 0) {
    QKJ::Header header;
    header.width = crop_x;
    header.height = crop_y;
    journal = std::make_shared<Capture_Journal>();
    journal->Begin(folder.filePath(QStringLiteral("heat.qk3.capture")), header);
    capture.Set_Journal(journal);
  }
  capture.Begin_Keeping(0);

  const std::int32_t stride = (source_width * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * source_height);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(i * 7);
  Captured_Frame frame;
  frame.data = pixels.data();
  frame.length = pixels.size();
  frame.width = source_width;
  frame.height = source_height;
  frame.stride = stride;
  frame.capture_local_ms = 36000000;
  // Frames arrive at the camera's pace: the records for the next ones are made ready in
  // between, as in a real capture.
  auto due = std::chrono::steady_clock::now();
  const double process_start_ms = Process_Cpu_Ms();
  for (auto _ : state) {
    frame.capture_tick += frame_ms;
    frame.capture_local_ms += frame_ms;
    component.sink_->OnRGBEvent(frame);
    state.PauseTiming();
    if (Frame_Buffers().size() >= records_between_drains)
      Frame_Buffers().clear();
    due += std::chrono::milliseconds(frame_ms);
    std::this_thread::sleep_until(due);
    state.ResumeTiming();
  }
  state.counters["stored"] = static_cast<double>(capture.num_Buffers_stored());
  if (journal) {
    journal->Seal();
    state.counters["journaled"] = static_cast<double>(journal->Frames_Written());
  }
  // Everything the process spent, the records made ready, the drains and the journal included.
  process_ms_per_frame[std::to_string(state.range(0)) + "/" + std::to_string(state.range(1)) + "/" +
                       std::to_string(state.range(2))] =
      (Process_Cpu_Ms() - process_start_ms) / static_cast<double>(state.iterations());
  capture.Stop_Keeping();
  capture.Set_Journal(nullptr);
  capture.Stop_Capture();
  Frame_Buffers().clear();
  if (journal)
    journal->Remove();
}
// CPU time of the user-interface thread, which must keep up with the camera; the third
// argument puts the capture journal on.
BENCHMARK(BM_Arrival_To_Stored_Record)
    ->Args({600, 1080, 0})
    ->Args({400, 880, 0})
    ->Args({600, 1080, 1})
    ->Args({400, 880, 1})
    ->Iterations(frames_measured);

double Cpu_Ms(Collecting_Reporter &reporter, const std::string &prefix, const char *args) {
  for (const auto &[name, ns] : reporter.cpu_ns)
    if (name.rfind(prefix + args, 0) == 0)
      return ns / 1e6;
  return 0;
}

void Goal_Line(Collecting_Reporter &reporter, const char *args, const char *name) {
  const double ui_ms = Cpu_Ms(reporter, "BM_Arrival_To_Stored_Record/", args);
  const double process_ms = process_ms_per_frame[args];
  char figure[128];
  std::snprintf(figure, sizeof(figure),
                "%.3f ms CPU a frame on the user-interface thread (%.3f ms whole process, drains included)", ui_ms,
                process_ms);
  Bench_Goal_Line(name, figure, "at most 2 ms", ui_ms > 0 && ui_ms <= 2.0);
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  // The bound of the list is not what is measured here.
  Frame_Buffer::Set_Memory_Limit(std::int64_t{1} << 40);
  benchmark::Initialize(&argc, argv);
  Collecting_Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  Goal_Line(reporter, "600/1080/0", "capture_store_1080p_crop_600x1080");
  Goal_Line(reporter, "400/880/0", "capture_store_1080p_crop_400x880");
  Goal_Line(reporter, "600/1080/1", "capture_store_1080p_crop_600x1080_journal");
  Goal_Line(reporter, "400/880/1", "capture_store_1080p_crop_400x880_journal");
  return 0;
}
