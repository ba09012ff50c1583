/*
 * Draws a document on the paged device a subclass supplies, through one QPainter scaled from twips
 * to device dots. Painter() begins the document at the first drawing or page break, and End_Doc or
 * Kill_Doc ends it. Each drawing also appends a Printed_Item that holds the page and font in
 * force.
 */
#include "support/Print_Surface.h"

#include "support/Checked.h"
#include "support/Failure.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QRegularExpression>

#include <algorithm>

namespace {
constexpr double twips_per_inch = 1440.0;
constexpr double twips_per_point = 20.0;
constexpr double twips_per_mm = twips_per_inch / 25.4;
constexpr int fallback_dots_per_inch = 600;
constexpr std::int16_t err_invalid_picture = 481;

[[noreturn]] void Printer_Failure() { Raise(Print_Surface::Err_Printer, QStringLiteral("Printer error")); }

// The parts of a text between its line breaks (CR LF, LF or CR).
QStringList Text_Lines(const QString &text) {
  // "\r\n" is tried first, so a CR LF pair counts as one break: "a\r\nb" gives "a" and "b".
  static const QRegularExpression line_break(QStringLiteral("\r\n|\n|\r"));
  return text.split(line_break);
}
} // namespace

Print_Surface::Print_Surface() : font_(QStringLiteral("Arial"), 10) {}

Print_Surface::~Print_Surface() = default;

void Print_Surface::End_Painting() noexcept {
  try {
    if (painter_.isActive())
      painter_.end();
  } catch (...) {
    // A device that cannot finish while it goes away has nothing left to tell.
  }
}

// Millimetres rather than points: the page sizes in points are rounded to whole points.
double Print_Surface::Width() const {
  // A4 paper is 210 mm wide, which is about 11,906 twips.
  return Paged_Device().pageLayout().fullRect(QPageLayout::Millimeter).width() * twips_per_mm;
}

double Print_Surface::Height() const {
  return Paged_Device().pageLayout().fullRect(QPageLayout::Millimeter).height() * twips_per_mm;
}

std::int32_t Print_Surface::ScaleWidth() const {
  // The paint rectangle lies inside the margins: 10-point margins of 200 twips a side leave A4
  // about 11,506 twips wide.
  return Checked_32(
      Round_Half_Even(Paged_Device().pageLayout().paintRect(QPageLayout::Millimeter).width() * twips_per_mm));
}

std::int32_t Print_Surface::ScaleHeight() const {
  return Checked_32(
      Round_Half_Even(Paged_Device().pageLayout().paintRect(QPageLayout::Millimeter).height() * twips_per_mm));
}

int Print_Surface::Resolution() const { return Paged_Device().logicalDpiX(); }

double Print_Surface::Twips_Per_Dot() const {
  const int dpi = Resolution();
  // At 600 dpi a dot is 2.4 twips.
  return twips_per_inch / (dpi > 0 ? dpi : fallback_dots_per_inch);
}

void Print_Surface::Set_FontSize(double points) {
  // A size that fits nothing would make "shrink until it fits" loops run for ever.
  if (!(points > 0))
    Raise(Err_Invalid_Call, Failure_Description(Err_Invalid_Call));
  font_.setPointSizeF(points);
}

QFont Print_Surface::Drawing_Font() const {
  // The painter works in twips, so the font is sized in twips rather than in points,
  // which the painter would otherwise scale a second time.
  QFont f = font_;
  // 10 points become a pixel size of 200.
  f.setPixelSize(static_cast<int>(Round_Half_Even(font_.pointSizeF() * twips_per_point)));
  return f;
}

double Print_Surface::TextWidth(const QString &text) const {
  const QFontMetricsF fm(Drawing_Font(), &Paged_Device());
  double widest = 0;
  for (const QString &part : Text_Lines(text))
    widest = std::max(widest, fm.horizontalAdvance(part));
  return widest;
}

double Print_Surface::TextHeight(const QString &text) const {
  const QFontMetricsF fm(Drawing_Font(), &Paged_Device());
  // An empty text counts as one line; "a\nb" counts as two line spacings.
  const auto lines = text.isEmpty() ? 1 : Text_Lines(text).size();
  return fm.lineSpacing() * static_cast<double>(lines);
}

void Print_Surface::Begin_Doc() {
  // Items and the page start over, so Items() describes this document only.
  items_.clear();
  page_ = 1;
  if (!painter_.begin(&Paged_Device()))
    Printer_Failure();
  painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  const double dots_per_twip = 1.0 / Twips_Per_Dot();
  // From here on, coordinates are twips: at 600 dpi the scale is 1/2.4.
  painter_.scale(dots_per_twip, dots_per_twip);
}

QPainter &Print_Surface::Painter() {
  if (!painter_.isActive())
    Begin_Doc();
  return painter_;
}

Printed_Item Print_Surface::Item(Printed_Item::Kind kind) const {
  Printed_Item item;
  item.kind = kind;
  item.page = page_;
  item.font_name = font_.family();
  item.font_size = font_.pointSizeF();
  item.bold = font_.bold();
  item.italic = font_.italic();
  item.underline = font_.underline();
  item.colour = fore_color_;
  return item;
}

void Print_Surface::Print_One_Line(const QString &text) {
  // Fetched before the empty check, so even an empty line begins the document.
  QPainter &p = Painter();
  if (text.isEmpty())
    return;
  const QFont f = Drawing_Font();
  const QFontMetricsF fm(f, &Paged_Device());
  p.setFont(f);
  p.setPen(fore_color_);
  // drawText takes the baseline, so adding the ascent puts the top of the text at current_y_.
  p.drawText(QPointF(current_x_, current_y_ + fm.ascent()), text);
  Printed_Item item = Item(Printed_Item::Kind::Text);
  item.text = text;
  item.area = QRectF(current_x_, current_y_, fm.horizontalAdvance(text), fm.height());
  items_ << item;
}

void Print_Surface::Print(const QString &text, bool new_line) {
  const QStringList parts = Text_Lines(text);
  const double left = current_x_;
  // Measured once, so every part steps alike. Example: "A\nB" printed at x 500 puts B under A at x
  // 500, and with new_line the position ends at x 0, two steps down.
  const double step = TextHeight();
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    Print_One_Line(parts[i]);
    if (!last) {
      current_x_ = left;
      current_y_ += step;
    } else if (new_line) {
      current_x_ = 0;
      current_y_ += step;
    } else {
      current_x_ += TextWidth(parts[i]);
    }
  }
}

// An empty text splits into one empty part: nothing is drawn, y moves one line and x goes to 0.
void Print_Surface::Print_Empty_Line() { Print(QString()); }

void Print_Surface::Line(double x1, double y1, double x2, double y2, const QColor &colour) {
  QPainter &p = Painter();
  const QColor c = colour.isValid() ? colour : fore_color_;
  // Dots times twips per dot give twips, and the painter's scale turns these back into the same
  // dots.
  p.setPen(QPen(c, draw_width_ * Twips_Per_Dot()));
  p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
  Printed_Item item = Item(Printed_Item::Kind::Line);
  item.line = QLineF(x1, y1, x2, y2);
  item.colour = c;
  items_ << item;
  current_x_ = x2;
  current_y_ = y2;
}

void Print_Surface::Paint_Picture(const QImage &picture, double x, double y, double width, double height) {
  if (picture.isNull())
    Raise(err_invalid_picture, QStringLiteral("Invalid picture"));
  const double dpm_x = picture.dotsPerMeterX();
  const double dpm_y = picture.dotsPerMeterY();
  const double dpi_x = dpm_x > 0 ? dpm_x * 0.0254 : 96.0;
  const double dpi_y = dpm_y > 0 ? dpm_y * 0.0254 : 96.0;
  // Example: a picture 300 pixels wide at 96 dpi takes 300 × 1440 / 96 = 4,500 twips.
  const double w = width < 0 ? picture.width() * twips_per_inch / dpi_x : width;
  const double h = height < 0 ? picture.height() * twips_per_inch / dpi_y : height;
  QPainter &p = Painter();
  p.drawImage(QRectF(x, y, w, h), picture);
  Printed_Item item = Item(Printed_Item::Kind::Picture);
  item.area = QRectF(x, y, w, h);
  item.picture_size = picture.size();
  items_ << item;
}

void Print_Surface::New_Page() {
  Painter();
  if (!Paged_Device().newPage())
    Printer_Failure();
  ++page_;
  current_x_ = 0;
  current_y_ = 0;
  // page_ is already raised, so the item carries the new page number.
  items_ << Item(Printed_Item::Kind::New_Page);
}

void Print_Surface::End_Doc() {
  current_x_ = 0;
  current_y_ = 0;
  if (!painter_.isActive())
    return;
  const bool sent = painter_.end();
  // Counted before the failure check, so a failed job still counts as ended.
  ++documents_ended_;
  if (!sent || Device_Failed())
    Printer_Failure();
}

void Print_Surface::Kill_Doc() noexcept {
  try {
    if (painter_.isActive()) {
      // The device hears of the abort while painting is active; Document_Abandoned comes only
      // after the painter has ended.
      Abort_Device();
      painter_.end();
      Document_Abandoned();
    }
    current_x_ = 0;
    current_y_ = 0;
  } catch (...) {
    // Abandoning a job must not fail the caller that is already handling a failure.
  }
}
