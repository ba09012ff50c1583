#pragma once
// A judged heat as the prints see it, printed into a PDF: five dogs placed (a dead heat for
// first, one name too long for its column, one disqualified), one box without a time. Each
// goal image is a plain colour of its own, so a thumbnail on the page tells whose it is.

#include "common/Pdf_Reading.h"
#include "printing/Finish_Print.h"
#include "support/Clock.h"
#include "support/Pdf_Print_Surface.h"

#include <QColor>
#include <QDateTime>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

namespace print_fixture {

// The review picture's size in the tests, pixels: small enough that the page holds it at the
// size the layout gives it.
inline const QSize picture_size(400, 500);

inline bool Near(QRgb pixel, const QColor &colour, int tolerance = 40) {
  return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
         std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}
inline bool Yellow(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 100; }
inline bool Dark(QRgb pixel) { return qRed(pixel) < 90 && qGreen(pixel) < 90 && qBlue(pixel) < 90; }

// The pixels of a page area (twips) that pass a test.
template <class Test> int Count_Pixels(const QImage &page, const QRectF &twips, int dpi, Test &&test) {
  const QPoint from = pdf_reading::Page_Pixel(twips.left(), twips.top(), dpi);
  const QPoint to = pdf_reading::Page_Pixel(twips.right(), twips.bottom(), dpi);
  int count = 0;
  for (int y = std::max(from.y(), 0); y < std::min(to.y(), page.height()); ++y)
    for (int x = std::max(from.x(), 0); x < std::min(to.x(), page.width()); ++x)
      if (test(page.pixel(x, y)))
        ++count;
  return count;
}

// The colour of the goal image at a slider position.
inline QColor Frame_Colour(std::int16_t position) {
  static const std::map<std::int16_t, QColor> colours = {{30, QColor(0, 0, 160)},   {31, QColor(0, 128, 0)},
                                                         {33, QColor(128, 0, 128)}, {40, QColor(0, 128, 128)},
                                                         {50, QColor(128, 64, 0)},  {60, QColor(64, 64, 64)}};
  const auto found = colours.find(position);
  return found == colours.end() ? QColor(Qt::white) : found->second;
}

inline QImage Plain_Picture(const QColor &colour, QSize size = picture_size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(colour);
  return picture;
}

inline Heat_Results Judged_Heat() {
  Heat_Results heat;
  heat.event = QStringLiteral("Summer Cup");
  heat.heat_id = QStringLiteral("7");
  heat.heat_name = QStringLiteral("480m Final");
  heat.start_datetime = QStringLiteral("2024-05-18 21:04:05");
  auto set = [&](int box, const char *name, std::int32_t time, std::int16_t frame, std::int32_t click) {
    Header_Box &b = heat.Box(box);
    b.dog_name = QString::fromUtf8(name);
    b.heat_time = time;
    b.heat_frame = frame;
    b.click_time = click;
  };
  set(1, "Ballymac Eske", 29530, 31, 400);
  set(2, "Droopys Sydney", 29400, 30, 200);
  set(3, "Kilmore Kid", 29400, 30, 300);
  set(4, "A name far longer than twenty-seven characters", 30010, 33, 500);
  set(5, "Swift Rebel", code_disqualified, 40, 600);
  set(6, "Idle Jack", 0, 0, 0);
  heat.Box(3).dead_heat = true;
  heat.Box(1).split_time = 5120;
  return heat;
}

inline Result_Array Sorted(const Heat_Results &heat) {
  Result_Array table = Load_Result_Array(heat);
  Sort_Result_Array(table);
  return table;
}

inline Finish_Print_Data Print_Data(const Heat_Results &heat) {
  Finish_Print_Data data;
  data.title = heat.event;
  data.heat = heat;
  data.results = Sorted(heat);
  data.file_name = QStringLiteral("Summer Cup 7 2024-05-18 21_04_05.qk3");
  data.elapsed_text = QStringLiteral(" 00:29,40");
  data.picture = Plain_Picture(Frame_Colour(30));
  data.picture_at = [](std::int16_t position) { return Plain_Picture(Frame_Colour(position)); };
  return data;
}

// A progress that only remembers what it was told.
class Recorded_Progress final : public Print_Progress {
public:
  void Show(const QString &text) override { caption = text; }
  void Set_Percent(std::int32_t percent) override { percents.push_back(percent); }
  void Wait(std::int32_t) override {}
  void Hide() override { hidden = true; }
  QString caption;
  std::vector<std::int32_t> percents;
  bool hidden = false;
};

class Print_Page_Test : public testing::Test {
protected:
  void SetUp() override { Set_Clock(&clock); }
  void TearDown() override { Set_Clock(nullptr); }

  // Prints the page into the PDF and returns the printer for its record of items.
  std::unique_ptr<Pdf_Print_Surface> Print(Finish_Print_Data &data, bool series, bool colour = true) {
    auto printer = std::make_unique<Pdf_Print_Surface>(pdf, colour);
    Print_Frame(*printer, data, series, false, progress);
    return printer;
  }
  // The pictures the page holds, in the order they were drawn (twips).
  static std::vector<QRectF> Pictures(const Print_Surface &printer) {
    std::vector<QRectF> areas;
    for (const Printed_Item &item : printer.Items())
      if (item.kind == Printed_Item::Kind::Picture)
        areas.push_back(item.area);
    return areas;
  }

  Manual_Clock clock{0, QDateTime(QDate(2024, 5, 18), QTime(21, 30, 0))};
  QTemporaryDir dir;
  QString pdf = dir.filePath(QStringLiteral("page.pdf"));
  Recorded_Progress progress;
};

} // namespace print_fixture
