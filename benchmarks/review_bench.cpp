// The review's speed goals, against the raw libjpeg-turbo decode of the same frames measured
// in the same run (warm, the reader's options: BGR, bottom-up):
// - a review step, from the slider's new position to the painted picture with its goal line,
//   its heat time and image number shown: median at most 1.5 times the raw decode of the frame,
//   for 600x1080 frames stepped frame by frame and 720x576 interlaced ones stepped by field;
//   the step to the second field of the frame just shown at most 0.3 times it;
// - Goto_Time and Goto_Goal on a 30-s heat at 50 fps (1,500 frames), target 25 s in: at most
//   40 ms each.
// The review runs in a window of its own on the platform ./bench gives (offscreen), at 1:1;
// how much a picture scaled down to the screen's room adds is shown beside.

#include "Bench_Summary.h"
#include "capture/Test_Track_Race.h"
#include "capture/Test_Track_Scene.h"
#include "judging/Result_Table.h"
#include "judging/Review_Host.h"
#include "judging/ui/Frame_Review.h"
#include "judging/ui/Review_Picture.h"
#include "judging/ui/Set_Times_Panel.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Globals.h"
#include "support/Operator.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <turbojpeg.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
double Ms_Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
double Median(std::vector<double> values) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
std::string Figure(const char *format, double a, double b = 0, double c = 0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// The test track's finish as a camera sends it, with a little sensor noise: frame k shows
// the race 20 ms (50 fps) or 40 ms (interlaced 25 fps) after frame k - 1.
Frame_Buffer_List Finish_Frames(int width, int height, int count, bool interlaced) {
  const Test_Track_Scene scene(width, height);
  const Test_Track_Race race = Plan_Test_Track_Race(5, 0, 0);
  const int period = interlaced ? 40 : 20;
  Frame_Buffer_List list;
  std::uint32_t seed = 4321;
  for (int k = 0; k < count; ++k) {
    auto frame = std::make_unique<CVideobuff_RGB>();
    frame->Set_RGB_Length(static_cast<std::int32_t>(scene.Image_Size()));
    scene.Render(frame->Video_Adress(), race, 900 + static_cast<std::int64_t>(period) * (k % 60), interlaced);
    std::uint8_t *p = frame->Video_Adress();
    for (std::size_t i = 0; i < scene.Image_Size(); ++i) {
      seed = seed * 1103515245u + 12345u;
      p[i] = static_cast<std::uint8_t>(std::clamp(p[i] + static_cast<int>((seed >> 16) & 15) - 8, 0, 255));
    }
    frame->PutTimestamp(1000000 + period * k, 36000000 + period * k, period);
    list.push_back(std::move(frame));
  }
  return list;
}

// A heat file as the recording writes it; the start 200 ms before the first frame.
QString Write_Heat(const QString &path, int width, int height, int count, bool interlaced) {
  const Frame_Buffer_List frames = Finish_Frames(width, height, count, interlaced);
  cls_VideoFile_handler writer;
  writer.Set_File_name(path);
  writer.Set_Cropped_X(width);
  writer.Set_Cropped_Y(height);
  writer.Set_RGB_interlaced(interlaced);
  writer.Initiate_QK3_File(path);
  writer.Set_Hound_start_PC_mill(1000000 - 200);
  writer.Set_Hound_Goal_compensation(QStringLiteral("200"));
  writer.Set_Hound_Goal_Finish(QStringLiteral("%1,%2,%1,%3").arg(width / 2).arg(height / 10).arg(height * 9 / 10));
  writer.Write_XML_Header();
  writer.Close_File();
  writer.Calculate_Compressed_Size(frames);
  writer.Open_qk3_for_Append();
  writer.Append_RGB_Frames(frames, 1, count);
  writer.Close_File();
  return path;
}

// The JPEGs as stored, and the library's own decode of each, warm: once untimed, then timed.
std::vector<double> Raw_Decode_Ms(const QString &path) {
  cls_VideoFile_handler h;
  h.Set_Open_For_Reading_Only(true);
  std::vector<double> ms;
  if (!h.Open_File(path))
    return ms;
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  tjhandle handle = tjInitDecompress();
  const int row_bytes = (3 * h.Width() + 3) & ~3;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(row_bytes) * static_cast<std::size_t>(h.Height()));
  for (std::int32_t n = 1; n <= h.Num_Frames(); ++n) {
    h.Read_RGB_sample(static_cast<std::int16_t>(n), false);
    file.seek(h.RGB_video_adress(static_cast<std::int16_t>(n)) - 1 + 54);
    const QByteArray jpeg = file.read(h.QK3_JPEG_Size());
    const auto decode = [&] {
      return tjDecompress2(handle, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                           static_cast<unsigned long>(jpeg.size()), pixels.data(), h.Width(), row_bytes, h.Height(),
                           TJPF_BGR, TJFLAG_BOTTOMUP) == 0;
    };
    decode();
    const auto start = Clock::now();
    if (decode())
      ms.push_back(Ms_Since(start));
  }
  tjDestroy(handle);
  return ms;
}

class Bench_Host final : public Review_Host {
public:
  void Stop_All_Live_Cameras() override {}
  bool Frames_Being_Recorded() const override { return false; }
  bool Heat_In_Progress() const override { return false; }
  void Finish_Heat() override {}
  void Do_Close() override {}
  void Update_File_Size(const QString &) override {}
  void Arrange_form() override {}
  std::int32_t Max_Picture_Height() const override { return max_height; }
  void Show_Results_Window() override {}
  void Open_Goal() override {}
  const Result_Array *Result_Table() const override { return nullptr; }
  std::int32_t max_height = 4000;
};

// The review in a window with the main window's labels and menu item.
class Review_Window {
public:
  Review_Window() {
    int top = 0;
    for (const char *name : {"Label_heat_time", "Label_field", "Label_read_framesize", "Label_heat_num",
                             "Label_Heat_name", "Label_event", "Label_heat_length"}) {
      auto *label = new QLabel(QStringLiteral("00:00,00"), &window_);
      label->setObjectName(QString::fromLatin1(name));
      label->setGeometry(1300, top += 30, 250, 24);
    }
    (new QLineEdit(&window_))->setObjectName(QStringLiteral("Text_filename"));
    (new QAction(&window_))->setObjectName(QStringLiteral("item_displace_goalline"));
    picture_ = new Review_Picture(&window_);
    settimes_ = new Set_Times_Panel(&window_);
    settimes_->move(0, 1100);
    review_ = new Frame_Review(window_, *picture_, *settimes_, heat_, host_);
    window_.resize(1600, 1250);
    window_.show();
    QApplication::processEvents();
  }
  Frame_Review &Review() { return *review_; }
  QSlider &Slider() { return *settimes_->Slider_play; }
  Bench_Host &Host() { return host_; }
  bool Open(const QString &path) {
    review_->Handle_Open(path);
    QApplication::processEvents();
    return heat_.File_open();
  }
  // The step to a slider position: the redraw runs on the slider's signal, painting included.
  // The operator's keys come one by one: the window is idle before each.
  double Step_Ms(int position) {
    QApplication::processEvents();
    const auto start = Clock::now();
    Slider().setValue(position);
    return Ms_Since(start);
  }

private:
  QWidget window_;
  Bench_Host host_;
  cls_VideoFile_handler heat_;
  Review_Picture *picture_ = nullptr;
  Set_Times_Panel *settimes_ = nullptr;
  Frame_Review *review_ = nullptr;
};

struct Step_Figures {
  double raw_ms = 0;
  double new_frame_ms = 0;    // to an image of another frame
  double second_field_ms = 0; // to the second field of the frame shown (interlaced)
  double scaled_ms = 0;       // to another frame, shown scaled to two thirds of its height
};

Step_Figures Measure_Steps(const QString &path, bool interlaced, int height) {
  Step_Figures f;
  // The raw decode is timed in turn with the steps, so a slower spell of this shared machine
  // falls on both sides of the ratio rather than on one.
  std::vector<double> raw;
  for (const bool scaled : {false, true}) {
    Review_Window window;
    window.Host().max_height = scaled ? height * 2 / 3 : 4000;
    if (!window.Open(path))
      return f;
    std::vector<double> new_frame, second_field;
    for (int pass = 0; pass < 3; ++pass) {
      if (!scaled) {
        const std::vector<double> decodes = Raw_Decode_Ms(path);
        raw.insert(raw.end(), decodes.begin(), decodes.end());
      }
      window.Step_Ms(1);
      for (int p = 2; p <= window.Slider().maximum(); ++p)
        (interlaced && p % 2 == 0 ? second_field : new_frame).push_back(window.Step_Ms(p));
    }
    (scaled ? f.scaled_ms : f.new_frame_ms) = Median(new_frame);
    if (!scaled)
      f.raw_ms = Median(raw);
    if (!scaled)
      f.second_field_ms = Median(second_field);
  }
  return f;
}

struct Jump_Figures {
  double goto_time_ms = 0, goto_goal_ms = 0, ticks_ms = 0;
  int landed = 0;
};

Jump_Figures Measure_Jumps(const QString &path) {
  Jump_Figures f;
  Review_Window window;
  if (!window.Open(path))
    return f;
  std::vector<double> time_ms, goal_ms;
  for (int run = 0; run < 7; ++run) {
    window.Step_Ms(1);
    auto start = Clock::now();
    window.Review().Goto_Time(25000);
    time_ms.push_back(Ms_Since(start));
    f.landed = window.Slider().value();
    window.Step_Ms(1);
    start = Clock::now();
    window.Review().Goto_Goal();
    goal_ms.push_back(Ms_Since(start));
  }
  f.goto_time_ms = Median(time_ms);
  f.goto_goal_ms = Median(goal_ms);
  // Reading every record's tick, done once when the heat is opened.
  cls_VideoFile_handler h;
  h.Set_Open_For_Reading_Only(true);
  if (h.Open_File(path)) {
    const auto start = Clock::now();
    h.Capture_Ticks();
    f.ticks_ms = Ms_Since(start);
  }
  return f;
}

void Report_Steps(const char *name, const Step_Figures &f, bool interlaced) {
  const double ratio = f.raw_ms > 0 ? f.new_frame_ms / f.raw_ms : 0;
  std::printf("review %s: raw decode %.2f ms, step %.2f ms, second field %.2f ms, step shown at 2/3 size %.2f ms\n",
              name, f.raw_ms, f.new_frame_ms, f.second_field_ms, f.scaled_ms);
  Bench_Goal_Line(std::string("review_step_") + name,
                  Figure("%.2fx the raw decode (%.2f ms of %.2f ms)", ratio, f.new_frame_ms, f.raw_ms), "at most 1.5x",
                  ratio > 0 && ratio <= 1.5);
  if (interlaced) {
    const double field_ratio = f.raw_ms > 0 ? f.second_field_ms / f.raw_ms : 0;
    Bench_Goal_Line(std::string("review_second_field_") + name,
                    Figure("%.2fx the raw decode (%.2f ms)", field_ratio, f.second_field_ms), "at most 0.3x",
                    field_ratio > 0 && field_ratio <= 0.3);
  }
}
} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  Set_Operator(nullptr); // nothing waits for a person
  QTemporaryDir dir;
  Globals::AppData_Folder = dir.path(); // the review stores its folder and lines
  Globals::Ini_File = dir.filePath(QStringLiteral("Lurcher_HDMI.ini"));
  const QString tall = Write_Heat(dir.filePath(QStringLiteral("tall.qk3")), 600, 1080, 60, false);
  const QString field = Write_Heat(dir.filePath(QStringLiteral("field.qk3")), 720, 576, 40, true);
  Report_Steps("600x1080", Measure_Steps(tall, false, 1080), false);
  Report_Steps("720x576i", Measure_Steps(field, true, 576), true);

  const QString long_heat = Write_Heat(dir.filePath(QStringLiteral("long.qk3")), 600, 1080, 1500, false);
  const Jump_Figures jumps = Measure_Jumps(long_heat);
  std::printf("review jumps, 1,500 frames: Goto_Time(25 s) %.2f ms to image %d, Goto_Goal %.2f ms; the ticks "
              "read at opening %.2f ms\n",
              jumps.goto_time_ms, jumps.landed, jumps.goto_goal_ms, jumps.ticks_ms);
  Bench_Goal_Line("review_goto_time_1500_frames", Figure("%.1f ms", jumps.goto_time_ms), "at most 40 ms",
                  jumps.goto_time_ms > 0 && jumps.goto_time_ms <= 40);
  Bench_Goal_Line("review_goto_goal_1500_frames", Figure("%.1f ms", jumps.goto_goal_ms), "at most 40 ms",
                  jumps.goto_goal_ms > 0 && jumps.goto_goal_ms <= 40);
  return 0;
}
