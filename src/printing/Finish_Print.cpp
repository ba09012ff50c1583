#include "printing/Finish_Print.h"

#include "judging/Result_Display.h"
#include "printing/Dog_Label.h"
#include "support/Checked.h"
#include "support/Clock.h"
#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Non_dependant.h"
#include "support/Print_Surface.h"
#include "support/Trace.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>

const QString Footer_Web_Line = QStringLiteral("lurcher-hdmi.invalid - photo finish and timing for dog races");

namespace {
constexpr int title_points = 36;
constexpr int heat_line_points = 18;
constexpr double thumbnail_gap = 100; // twips between thumbnails, and right of the margin
constexpr int list_name_width = 27;
// Where the result list and the file name line begin, as parts of the page's height.
constexpr double list_at = 0.73;
constexpr double file_name_at = 0.9;
const QString list_heading = QStringLiteral("  Dog Name                        Split Time");

// The page's fixed places (twips, from the page's size).
struct Page_Geometry {
  double W = 0, H = 0;
  double L = 0; // left margin
  double A = 0; // printable width right of the margin
};

Page_Geometry Geometry_Of(const Print_Surface &printer) {
  Page_Geometry g;
  g.W = printer.Width();
  g.H = printer.Height();
  g.L = Round_Half_Even(g.W * 0.1);
  g.A = Round_Half_Even(printer.ScaleWidth() - g.L);
  return g;
}

// Lowers the font a point at a time while the text is wider than the room.
void Fit_Font(Print_Surface &printer, const QString &text, double room) {
  while (printer.TextWidth(text) > room && printer.FontSize() > 1)
    printer.Set_FontSize(printer.FontSize() - 1);
}

QString List_Time_Text(std::int32_t time, std::int32_t box_delay_ms) {
  switch (time) {
  case code_no_rank:
    return QStringLiteral("Notime");
  case code_disqualified:
    return QStringLiteral("DSQ");
  case code_did_not_finish:
    return QStringLiteral("DNF");
  default:
    return Shown_Time(time, box_delay_ms);
  }
}

QString List_Split_Text(std::int32_t split, std::int32_t box_delay_ms) {
  return Is_Result_Code(split) ? QStringLiteral("00,00") : Shown_Time(split, box_delay_ms);
}

void Trace_Printer(const Print_Surface &printer) {
  Write_Trace("Devicename = ", printer.DeviceName());
  Write_Trace("Width = ", printer.Width());
  Write_Trace("Height = ", printer.Height());
  Write_Trace("ScaleHeight = ", printer.ScaleHeight());
  Write_Trace("ScaleWidth = ", printer.ScaleWidth());
  Write_Trace("ScaleTop = ", printer.ScaleTop());
}

void Print_Heading(Print_Surface &printer, const Finish_Print_Data &data, const Page_Geometry &g) {
  printer.Set_FontItalic(false);
  printer.Set_CurrentX(g.L);
  printer.Set_CurrentY(g.H * 0.05);
  printer.Set_FontName(QStringLiteral("Arial"));
  printer.Set_FontSize(title_points);
  printer.Set_FontBold(true);
  Fit_Font(printer, data.title, g.A);
  printer.Print(data.title);
  printer.Set_FontSize(10);
  printer.Print_Empty_Line();
  printer.Set_FontBold(false);
  printer.Set_FontSize(heat_line_points);
  printer.Set_CurrentX(g.L);
  const QString heat_line = QStringLiteral("Heat: ") + data.heat.heat_id + QLatin1Char(' ') + data.heat.heat_name +
                            QStringLiteral(" at: ") + data.heat.start_datetime;
  Fit_Font(printer, heat_line, g.A);
  printer.Print(heat_line);
}

// A footer line in the current size, or smaller when it would run off the page (a long file
// or printer name, the footer in Courier after a series); the next line starts from the
// size before.
void Print_Fitted(Print_Surface &printer, const QString &text, const Page_Geometry &g) {
  const double size = printer.FontSize();
  Fit_Font(printer, text, g.A);
  printer.Print(text);
  printer.Set_FontSize(size);
}

// How much a picture of width x height must shrink to fit the room (1 when it fits): text
// printed over the photograph would spoil both.
double Fit_Scale(double width, double height, double room_width, double room_height) {
  double scale = 1;
  if (width > room_width && width > 0)
    scale = std::min(scale, room_width / width);
  if (height > room_height && height > 0)
    scale = std::min(scale, room_height / height);
  return std::max(scale, 0.0);
}

// The single image; returns the bottom of the picture.
double Print_Single_Image(Print_Surface &printer, Finish_Print_Data &data, const Page_Geometry &g,
                          Print_Progress &progress, bool colour) {
  printer.Print_Empty_Line();
  progress.Set_Percent(30);
  progress.Wait(300);
  QImage picture = data.picture;
  if (!data.print_dog_name.isEmpty()) {
    print_BOX_Time(picture, 0, 0, data.print_dog_name, data.heat, colour);
    data.print_dog_name.clear();
  }
  const double x = g.L + thumbnail_gap;
  const double y = printer.CurrentY();
  double width = data.twips_per_pixel_x * 0.06 * picture.width() * data.twips_per_pixel_x;
  double height = Round_Half_Even(data.twips_per_pixel_y * 0.06 * picture.height() * data.twips_per_pixel_y);
  // The box delay line goes under the picture, and the elapsed time at 74 % of the page.
  const double lines_below = data.box_delay_ms > 0 ? printer.TextHeight() : 0;
  const double scale = Fit_Scale(width, height, g.L + g.A - x, g.H * 0.74 - lines_below - y);
  width *= scale;
  height *= scale;
  printer.Paint_Picture(picture, x, y, width, height);
  return y + height;
}

// The thumbnails' size on paper (twips) for pictures of that size.
QSizeF Thumbnail_Size(const Finish_Print_Data &data, const QSize &picture, const Page_Geometry &g, double top) {
  const double w = data.twips_per_pixel_x * 0.025 * picture.width() * data.twips_per_pixel_x;
  const double h = Round_Half_Even(data.twips_per_pixel_y * 0.025 * picture.height() * data.twips_per_pixel_y);
  // Two rows of three end above the result list, the three columns inside the margins.
  const double scale =
      Fit_Scale(3 * w + 2 * thumbnail_gap, 2 * h + thumbnail_gap, g.A, g.H * list_at - thumbnail_gap - top);
  return scale < 1 ? QSizeF(w * scale, std::floor(h * scale)) : QSizeF(w, h);
}

void Print_Series(Print_Surface &printer, Finish_Print_Data &data, const Page_Geometry &g, bool colour) {
  printer.Set_CurrentX(g.L);
  printer.Set_FontSize(24);
  printer.Print(QStringLiteral("Goal photos"));
  printer.Set_FontSize(heat_line_points);
  const double top = printer.CurrentY();
  QSizeF size;
  for (const Series_Thumbnail &thumbnail : Series_Thumbnails(data)) {
    const int k = thumbnail.rank;
    QImage picture = data.picture_at ? data.picture_at(thumbnail.position) : QImage();
    if (picture.isNull())
      Raise(Err_Invalid_Call, QStringLiteral("No picture of frame %1").arg(thumbnail.position));
    if (size.isEmpty())
      size = Thumbnail_Size(data, picture.size(), g, top);
    print_BOX_Time(picture, k, thumbnail.box, QString(), data.heat, colour);
    const int column = k <= 3 ? k : k - 3;
    const double y = k <= 3 ? top : top + size.height() + thumbnail_gap;
    printer.Paint_Picture(picture, (column - 1) * (Round_Half_Even(size.width()) + thumbnail_gap) + g.L, y,
                          size.width(), size.height());
  }
  printer.Set_FontSize(heat_line_points);
  printer.Set_FontName(QStringLiteral("Courier new"));
  printer.Set_FontBold(true);
  printer.Set_CurrentY(g.H * list_at);
  // A line of 18 point Courier ending in " Dead heat" runs off an A4 page: the whole list
  // goes a size down until its widest line fits, so its columns stay aligned.
  const std::vector<Series_List_Line> lines = Series_List(data.results, data.box_delay_ms);
  QString widest = list_heading;
  for (const Series_List_Line &line : lines)
    if (line.text.size() > widest.size())
      widest = line.text;
  Fit_Font(printer, widest, g.A);
  // Six dogs at 18 points and the box delay line under them would run into the file name at
  // 90 % of the page: the list goes down in size until they end above it.
  const double list_lines = 1.0 + static_cast<double>(lines.size()) + (data.box_delay_ms > 0 ? 1 : 0);
  while (list_lines * printer.TextHeight() > g.H * (file_name_at - list_at) && printer.FontSize() > 1)
    printer.Set_FontSize(printer.FontSize() - 1);
  printer.Set_FontUnderline(true);
  printer.Set_CurrentX(g.L);
  printer.Print(list_heading);
  printer.Set_FontUnderline(false);
  for (const Series_List_Line &line : lines) {
    printer.Set_FontItalic(line.dead_heat);
    printer.Set_CurrentX(g.L);
    printer.Print(line.text);
  }
}

void Print_Footer(Print_Surface &printer, const Finish_Print_Data &data, const Page_Geometry &g, bool series,
                  double picture_bottom, Print_Progress &progress) {
  printer.Set_FontUnderline(false);
  if (data.box_delay_ms > 0) {
    printer.Set_CurrentX(g.L);
    if (!series)
      printer.Set_CurrentY(picture_bottom);
    printer.Set_FontItalic(true);
    printer.Print(QStringLiteral("Box delay = %1 ms").arg(data.box_delay_ms));
  }
  if (!series) {
    printer.Set_CurrentX(g.L);
    printer.Set_CurrentY(g.H * 0.74);
    printer.Print(QStringLiteral("Elapsed time : ") + data.elapsed_text);
  }
  printer.Set_CurrentX(g.L);
  printer.Set_FontSize(12);
  printer.Set_CurrentY(g.H * file_name_at);
  Print_Fitted(printer, QStringLiteral("File name: ") + data.file_name, g);
  progress.Set_Percent(70);
  progress.Wait(300);
  printer.Set_DrawWidth(10);
  const double y = printer.CurrentY();
  printer.Line(g.L, y, g.W - g.L, y, QColor(Qt::black));
  printer.Set_CurrentX(g.L);
  printer.Set_FontSize(16);
  printer.Print(QStringLiteral("Lurcher dog race timing system"));
  printer.Set_CurrentX(g.L);
  printer.Set_FontSize(10);
  printer.Set_FontItalic(true);
  const App_Version_Info v = App_Version();
  Print_Fitted(printer,
               QStringLiteral("Printed by ") + Globals::App_Name +
                   QStringLiteral(" version %1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision) +
                   QStringLiteral(" at: ") + General_Date_Text(Current_Clock().Local_Now()) +
                   QStringLiteral(" printer: ") + printer.DeviceName(),
               g);
  printer.Set_CurrentX(g.L);
  printer.Set_FontItalic(true);
  printer.Set_FontBold(true);
  Print_Fitted(printer, Footer_Web_Line, g);
}
} // namespace

std::vector<Series_Thumbnail> Series_Thumbnails(const Finish_Print_Data &data) {
  std::vector<Series_Thumbnail> thumbnails;
  for (int k = 1; k <= heat_boxes; ++k) {
    const std::int16_t box = data.results(k).Box;
    const Header_Box &stored = data.heat.Box(box);
    if (stored.heat_time == 0)
      break;
    thumbnails.push_back({k, box, stored.heat_frame});
  }
  return thumbnails;
}

std::vector<Series_List_Line> Series_List(const Result_Array &table, std::int32_t box_delay_ms) {
  // The places of the results window: a dead heat shares the place above, so the sheet and
  // the window never disagree.
  const Result_Display shown = Display_Result_Array(table, Result_Heading{}, box_delay_ms);
  std::vector<Series_List_Line> lines;
  for (int k = 1; k <= heat_boxes; ++k) {
    const Result_Record &row = table(k);
    if (row.Heat_time == no_time)
      continue;
    const QString name = row.Dog_Name.leftJustified(list_name_width, QLatin1Char(' '), true);
    Series_List_Line line;
    line.dead_heat = row.Dead_heat;
    line.text = shown.rows[static_cast<std::size_t>(k - 1)].rank + QStringLiteral("  ") + QString::number(row.Box) +
                QStringLiteral("  ") + name + QLatin1Char(' ') + List_Split_Text(row.Split_time, box_delay_ms) +
                QLatin1Char(' ') + List_Time_Text(row.Heat_time, box_delay_ms);
    if (row.Dead_heat)
      line.text += QStringLiteral(" Dead heat");
    lines.push_back(line);
  }
  return lines;
}

void Print_Frame(Print_Surface &printer, Finish_Print_Data &data, bool series, bool split, Print_Progress &progress) {
  // Only the goal page exists; a split page was never laid out.
  if (split)
    Raise(Err_Invalid_Call, Failure_Description(Err_Invalid_Call));
  try {
    progress.Show(QStringLiteral("Printing frame on\r\n") + printer.DeviceName());
    progress.Wait(300);
    progress.Set_Percent(10);
    Trace_Printer(printer);
    const Page_Geometry g = Geometry_Of(printer);
    const bool colour = printer.Colour();
    Print_Heading(printer, data, g);
    double picture_bottom = 0;
    if (series)
      Print_Series(printer, data, g, colour);
    else
      picture_bottom = Print_Single_Image(printer, data, g, progress, colour);
    Print_Footer(printer, data, g, series, picture_bottom, progress);
    printer.End_Doc();
    progress.Set_Percent(100);
    progress.Wait(500);
    progress.Hide();
  } catch (...) {
    printer.Kill_Doc();
    throw;
  }
}
