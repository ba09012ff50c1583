// The heat file's speed goals, each against the raw libjpeg-turbo rate measured in the same
// run on the same frames, warm and with the codec's own options (what tjbench reports):
// - appending a capture of 1,500 camera-like frames per crop size, on one core (at least 0.85
//   of the raw encode rate) and on every core (at least 1.7 times one core on two cores);
// - loading and decoding frames in random order (at least 0.9 of the raw decode rate);
// - rewriting the header at a judging click, recoverably (under 5 ms a call).

#include "Bench_Summary.h"
#include "recording/cls_VideoFile_handler.h"
#include "recording/mIntelJPEGLibrary.h"
#include "support/Operator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <turbojpeg.h>
#include <vector>

namespace {
struct Frame_Size {
  int x, y;
};
constexpr Frame_Size Sizes[] = {{400, 880}, {600, 1080}, {576, 720}};
constexpr int Capture_Frames = 1500;

using Clock = std::chrono::steady_clock;
double Seconds_Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Camera-like: a lit track, dogs moving across it from frame to frame, sensor noise.
Frame_Buffer_List Camera_Capture(int width, int height) {
  Frame_Buffer_List list;
  const int row_bytes = (3 * width + 3) & ~3;
  std::uint32_t seed = 12345;
  for (int k = 0; k < Capture_Frames; ++k) {
    auto frame = std::make_unique<CVideobuff_RGB>();
    frame->Set_RGB_Length(row_bytes * height);
    for (int y = 0; y < height; ++y) {
      std::uint8_t *row = frame->Video_Adress() + static_cast<std::ptrdiff_t>(y) * row_bytes;
      for (int x = 0; x < width; ++x) {
        seed = seed * 1103515245u + 12345u;
        const int noise = static_cast<int>((seed >> 16) & 15) - 8;
        const bool post = x > width / 2 && x < width / 2 + 12;
        const bool dog = ((x + 4 * k) / 40 + y / 60) % 7 == 0;
        row[3 * x] = static_cast<std::uint8_t>(std::clamp(post ? 240 : 60 + y * 100 / height + noise, 0, 255));
        row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(dog ? 30 : 140 + noise, 0, 255));
        row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp(dog ? 200 : 90 + x * 60 / width + noise, 0, 255));
      }
    }
    frame->PutTimestamp(1000000 + 20 * k, 36000000 + 20 * k, 20);
    list.push_back(std::move(frame));
  }
  return list;
}

[[gnu::format(printf, 1, 2)]] std::string Figure(const char *format, ...) {
  char text[200];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  return text;
}
// The library's own speed on these frames, as its tjbench measures it: the coder set up once,
// each frame warm in the cache when it is coded (copied, untimed, into the one buffer it is
// coded from, as the heat file's codec does), and the codec's own options: BGR, bottom-up,
// 4:2:0, quality 80, into a buffer allocated once. Only the coding is timed. 0 when the
// library fails, which leaves the goal short.
double Raw_Encode_Rate(const Frame_Buffer_List &frames, int width, int height) {
  tjhandle handle = tjInitCompress();
  const unsigned long capacity = tjBufSize(width, height, TJSAMP_420);
  unsigned char *out = tjAlloc(static_cast<int>(capacity));
  const int row_bytes = (3 * width + 3) & ~3;
  std::vector<std::uint8_t> warm(static_cast<std::size_t>(row_bytes) * static_cast<std::size_t>(height));
  const auto compress = [&] {
    unsigned long size = capacity;
    const int failed = tjCompress2(handle, warm.data(), width, row_bytes, height, TJPF_BGR, &out, &size, TJSAMP_420,
                                   JPEG_Base_Quality, TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC);
    benchmark::DoNotOptimize(out);
    return failed == 0;
  };
  bool sound = handle != nullptr && out != nullptr && !frames.empty();
  if (sound) {
    std::memcpy(warm.data(), frames.front()->Video_Adress(), warm.size());
    sound = compress(); // the first call sets the coder up
  }
  Clock::duration coding{};
  for (const auto &frame : frames) {
    if (!sound)
      break;
    std::memcpy(warm.data(), frame->Video_Adress(), warm.size());
    const auto start = Clock::now();
    sound = compress();
    coding += Clock::now() - start;
  }
  tjFree(out);
  tjDestroy(handle);
  return sound ? static_cast<double>(frames.size()) / std::chrono::duration<double>(coding).count() : 0.0;
}

// The program can at best match the library on the same frames; well above 1 (more than the
// few percent two timings of the same work differ by here) the reference is broken.
constexpr double timing_noise = 1.05;
std::string Ratio_Figure(double program, double reference) {
  if (reference <= 0)
    return "no reference";
  const double ratio = program / reference;
  return Figure("%.2f", ratio) + (ratio > timing_noise ? " (broken reference)" : "");
}
bool Ratio_Met(double program, double reference, double goal) {
  return reference > 0 && program >= goal * reference && program <= timing_noise * reference;
}

// Program and reference are timed in turn, three rounds, and the round with the middle ratio
// is kept: a slow spell of this shared machine then falls on both sides of a ratio.
constexpr int rounds = 3;
struct Paired_Rates {
  double program = 0, reference = 0;
};
Paired_Rates Middle_Round(std::vector<Paired_Rates> measured) {
  std::sort(measured.begin(), measured.end(), [](const Paired_Rates &a, const Paired_Rates &b) {
    return a.program * b.reference < b.program * a.reference;
  });
  return measured[measured.size() / 2];
}

// The heat recording cycle at capture end: slot, open, append every frame, close.
double Append_Rate(const Frame_Buffer_List &frames, int width, int height, const QString &path, int workers) {
  QFile::remove(path);
  cls_VideoFile_handler h;
  h.Set_File_name(path);
  h.Set_Cropped_X(width);
  h.Set_Cropped_Y(height);
  h.Initiate_QK3_File();
  const auto start = Clock::now();
  h.Calculate_Compressed_Size(frames);
  h.Open_qk3_for_Append();
  h.Append_RGB_Frames(frames, 1, static_cast<std::int32_t>(frames.size()), {}, workers);
  h.Close_File();
  return static_cast<double>(frames.size()) / Seconds_Since(start);
}

struct Read_Rates {
  double reader = 0, raw = 0;
};

Read_Rates Random_Read_Rates(const QString &path, int frames) {
  Read_Rates rates;
  cls_VideoFile_handler h;
  h.Set_Open_For_Reading_Only(true);
  if (!h.Open_File(path))
    return rates;
  std::mt19937 random(7);
  std::vector<std::int16_t> order;
  for (int i = 0; i < 2000; ++i) {
    std::int16_t n = 0;
    do
      n = static_cast<std::int16_t>(1 + random() % static_cast<unsigned>(frames));
    while (!order.empty() && n == order.back());
    order.push_back(n);
  }
  // The same JPEGs, held in memory, through the library alone.
  std::vector<std::vector<std::uint8_t>> jpegs(static_cast<std::size_t>(frames) + 1);
  for (int n = 1; n <= frames; ++n) {
    h.Read_RGB_sample(static_cast<std::int16_t>(n), false);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    f.seek(h.RGB_video_adress(static_cast<std::int16_t>(n)) - 1 + 54);
    const QByteArray bytes = f.read(h.QK3_JPEG_Size());
    jpegs[static_cast<std::size_t>(n)].assign(bytes.begin(), bytes.end());
  }
  tjhandle handle = tjInitDecompress();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(h.Width()) * static_cast<std::size_t>(h.Height()) * 3 +
                                   4096);
  const int row_bytes = (3 * h.Width() + 3) & ~3;
  // Warm, with the reader's options: each JPEG decoded once untimed, then timed alone.
  bool sound = handle != nullptr;
  Clock::duration decoding{};
  for (const std::int16_t n : order) {
    const auto &jpeg = jpegs[static_cast<std::size_t>(n)];
    const auto decode = [&] {
      const int failed = tjDecompress2(handle, jpeg.data(), jpeg.size(), pixels.data(), h.Width(), row_bytes,
                                       h.Height(), TJPF_BGR, TJFLAG_BOTTOMUP);
      benchmark::DoNotOptimize(pixels.data());
      return failed == 0;
    };
    sound = sound && decode();
    const auto start = Clock::now();
    sound = sound && decode();
    decoding += Clock::now() - start;
  }
  rates.raw = sound ? static_cast<double>(order.size()) / std::chrono::duration<double>(decoding).count() : 0.0;
  tjDestroy(handle);
  const auto start = Clock::now();
  for (const std::int16_t n : order)
    h.Read_RGB_sample(n, true);
  rates.reader = static_cast<double>(order.size()) / Seconds_Since(start);
  return rates;
}

double Header_Rewrite_Ms(const QString &path) {
  cls_VideoFile_handler h;
  if (!h.Open_File(path))
    return 0;
  const int calls = 100;
  const auto start = Clock::now();
  for (int i = 0; i < calls; ++i) {
    h.Set_Hound_Heat_time(1 + i % 6, false, 30000 + i);
    h.Write_XML_Header();
  }
  const double ms = Seconds_Since(start) * 1000.0 / calls;
  h.Close_File();
  return ms;
}

void BM_Heat_File(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(state.iterations());
}
BENCHMARK(BM_Heat_File)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  Set_Operator(nullptr);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // On the build disk, where a heat file lives; the build folder rather than a RAM /tmp.
  QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/heat_bench-XXXXXX"));
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  QString last_file;
  int last_frames = 0;
  // LURCHER_HEAT_BENCH_SIZE=400x880 measures that crop size alone, to look into one figure.
  const QString only = qEnvironmentVariable("LURCHER_HEAT_BENCH_SIZE");
  for (const Frame_Size &size : Sizes) {
    if (!only.isEmpty() && only != QStringLiteral("%1x%2").arg(size.x).arg(size.y))
      continue;
    const Frame_Buffer_List frames = Camera_Capture(size.x, size.y);
    const QString path = dir.filePath(QStringLiteral("heat_%1x%2.qk3").arg(size.x).arg(size.y));
    std::vector<Paired_Rates> one_core, all_cores;
    for (int round = 0; round < rounds; ++round) {
      const double raw_rate = Raw_Encode_Rate(frames, size.x, size.y);
      const double one_rate = Append_Rate(frames, size.x, size.y, path, 1);
      one_core.push_back({one_rate, raw_rate});
      all_cores.push_back({Append_Rate(frames, size.x, size.y, path, 0), one_rate});
    }
    const auto [one, raw] = Middle_Round(one_core);
    const auto [all, one_then] = Middle_Round(all_cores);
    const std::string tag = std::to_string(size.x) + "x" + std::to_string(size.y);
    Bench_Goal_Line("heat_append_one_core_" + tag,
                    Figure("%.0f frames/s, ", one) + Ratio_Figure(one, raw) +
                        Figure(" of the raw encode rate %.0f frames/s", raw),
                    "at least 0.85 of raw encode", Ratio_Met(one, raw, 0.85));
    Bench_Goal_Line("heat_append_all_cores_" + tag,
                    Figure("%.0f frames/s, %.2fx one core (%u cores)", all, all / one_then, cores),
                    "at least 1.7x one core", all >= 1.7 * one_then);
    last_file = path;
    last_frames = static_cast<int>(frames.size());
  }
  std::vector<Paired_Rates> reads;
  for (int round = 0; round < rounds; ++round) {
    const Read_Rates rates = Random_Read_Rates(last_file, last_frames);
    reads.push_back({rates.reader, rates.raw});
  }
  const Paired_Rates middle_read = Middle_Round(reads);
  const Read_Rates read{middle_read.program, middle_read.reference};
  Bench_Goal_Line("heat_read_random_576x720",
                  Figure("%.0f frames/s, ", read.reader) + Ratio_Figure(read.reader, read.raw) +
                      Figure(" of the raw decode rate %.0f frames/s", read.raw),
                  "at least 0.9 of raw decode", Ratio_Met(read.reader, read.raw, 0.9));
  const double rewrite = Header_Rewrite_Ms(last_file);
  Bench_Goal_Line("heat_header_rewrite", Figure("%.2f ms a call on the build disk", rewrite), "under 5 ms",
                  rewrite < 5.0);
  // The same on memory-backed storage: the program's own share, without the disk's flushes.
  QTemporaryDir shm(QStringLiteral("/dev/shm/heat_bench-XXXXXX"));
  if (shm.isValid()) {
    const QString copy = shm.filePath(QStringLiteral("heat.qk3"));
    QFile::copy(last_file, copy);
    const double in_memory = Header_Rewrite_Ms(copy);
    std::printf("heat_header_rewrite on /dev/shm: %.3f ms a call (informational)\n", in_memory);
  }
  return 0;
}
