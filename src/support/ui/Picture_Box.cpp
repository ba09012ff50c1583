/*
 * A widget that draws on an off-screen RGB32 image (backing_) and copies it to the screen in
 * paintEvent. Drawing calls share one QPainter kept open on that image: Painter begins it on first
 * use. Pixel access, image reads, rebuilds and repaints end it first, because the image cannot be
 * read or replaced while it is being painted. Rebuild makes a fresh image filled with the back
 * colour, draws the stored picture on it and, when asked, the old drawing over that. resizeEvent
 * follows the widget's size only while no scale size is set. With one set, paintEvent stretches
 * the image over the widget and To_Scale maps mouse positions back to image pixels. Text, lines
 * and circles move the current position as they draw.
 */
#include "support/ui/Picture_Box.h"

#include "support/Failure.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QStringList>

namespace {
constexpr double metres_per_inch = 0.0254;
} // namespace

// The font starts as the widget's font, and the first image takes the widget's size at
// construction.
Picture_Box::Picture_Box(QWidget *parent) : QWidget(parent), font_(QWidget::font()) {
  // paintEvent covers every exposed pixel itself, with the image or the back colour, so Qt need
  // not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  Rebuild(size(), false);
}

Picture_Box::~Picture_Box() { End_Painting(); }

QPainter &Picture_Box::Painter() {
  Follow_Size();
  // An empty image (zero width or height) gives an inactive painter. Every drawing method checks
  // isActive before using it.
  if (!painter_.isActive() && !backing_.isNull()) {
    painter_.begin(&backing_);
    // A repaint is scheduled when painting starts, so drawing done afterwards reaches the screen.
    update();
  }
  return painter_;
}

void Picture_Box::End_Painting() {
  if (painter_.isActive())
    painter_.end();
}

void Picture_Box::Follow_Size() {
  // A hidden box is resized without a resize event; the drawing follows on first use.
  if (backing_.size() != Drawing_Size())
    Rebuild(Drawing_Size(), true);
}

QImage *Picture_Box::Pixels() {
  End_Painting();
  Follow_Size();
  update();
  // The painter is ended so the caller can write pixels directly. The result is nullptr when the
  // image is empty.
  return backing_.isNull() ? nullptr : &backing_;
}

void Picture_Box::Set_Scale_Size(const QSize &drawing_size) {
  // An invalid size becomes an empty QSize, which clears the scale size.
  const QSize wanted = drawing_size.isValid() ? drawing_size : QSize();
  if (wanted == scale_size_)
    return;
  scale_size_ = wanted;
  // Changing the scale size discards the drawing but keeps the stored picture.
  Rebuild(Drawing_Size(), false);
  update();
}

QPointF Picture_Box::To_Scale(const QPointF &on_box) const {
  const QSize drawing = Drawing_Size();
  // Example: a 200×100 drawing on a 400×200 widget maps a click at (100, 50) to (50, 25). A widget
  // with no width or height returns the point unchanged, which avoids dividing by zero.
  if (drawing == size() || width() < 1 || height() < 1)
    return on_box;
  return {on_box.x() * drawing.width() / width(), on_box.y() * drawing.height() / height()};
}

void Picture_Box::Rebuild(const QSize &size, bool keep_drawing) {
  End_Painting();
  // expandedTo clamps negative sizes to zero. A zero dimension gives a null image, which is then
  // used without fill or dots per metre.
  QImage fresh(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
  if (!fresh.isNull()) {
    // Point sizes measure the same on the backing image as on the screen.
    fresh.setDotsPerMeterX(qRound(logicalDpiX() / metres_per_inch));
    fresh.setDotsPerMeterY(qRound(logicalDpiY() / metres_per_inch));
    fresh.fill(back_color_);
    QPainter p(&fresh);
    // Layer order: back colour, then the stored picture, then the kept drawing on top.
    if (!picture_.isNull())
      p.drawImage(0, 0, picture_);
    if (keep_drawing && !backing_.isNull())
      p.drawImage(0, 0, backing_);
  }
  backing_ = fresh;
}

void Picture_Box::Set_Picture(const QImage &picture) {
  picture_ = picture;
  Rebuild(Drawing_Size(), false);
  update();
}

QImage Picture_Box::Image() {
  End_Painting();
  Follow_Size();
  return backing_;
}

void Picture_Box::Cls() {
  // Cls drops the drawing but redraws the stored picture, and moves the text position back to the
  // top left.
  Rebuild(Drawing_Size(), false);
  current_x_ = 0;
  current_y_ = 0;
  update();
}

void Picture_Box::Refresh() {
  End_Painting();
  // repaint draws at once, unlike the update calls elsewhere, which only schedule a repaint.
  repaint();
}

void Picture_Box::Set_FontName(const QString &name) { font_.setFamily(name); }

void Picture_Box::Set_FontSize(double points) {
  // A zero or negative size is ignored and the previous size stays.
  if (points > 0)
    font_.setPointSizeF(points);
}

void Picture_Box::Set_FontBold(bool bold) { font_.setBold(bold); }

void Picture_Box::Set_Font(const QFont &font) { font_ = font; }

std::int32_t Picture_Box::TextWidth(const QString &text) const {
  const QFontMetrics metrics(font_, this);
  int widest = 0;
  // The widest line counts. "ab\nabcd" measures as "abcd".
  for (const QString &line : text.split(QLatin1Char('\n')))
    widest = qMax(widest, metrics.horizontalAdvance(line));
  return widest;
}

std::int32_t Picture_Box::TextHeight(const QString &text) const {
  const QFontMetrics metrics(font_, this);
  // The line height times the number of lines: "a\nb" is two lines high.
  return metrics.height() * static_cast<std::int32_t>(text.count(QLatin1Char('\n')) + 1);
}

void Picture_Box::Print(const QString &text, bool new_line) {
  QPainter &p = Painter();
  if (!p.isActive())
    return;
  const QFontMetrics metrics(font_, this);
  p.setFont(font_);
  p.setPen(fore_color_);
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // The baseline sits at current_y_ + ascent, so current_y_ marks the top of the line. Without
    // new_line the position stays after the last line's text, and the next Print continues on that
    // line.
    p.drawText(QPoint(current_x_, current_y_ + metrics.ascent()), lines[i]);
    if (new_line || i + 1 < lines.size()) {
      current_x_ = 0;
      current_y_ += metrics.height();
    } else {
      current_x_ += metrics.horizontalAdvance(lines[i]);
    }
  }
}

// An unknown fill style gives no brush, so Box and Circle draw only the outline.
QBrush Picture_Box::Fill_Brush() const {
  switch (fill_style_) {
  case Fill_Solid:
    return QBrush(fill_color_, Qt::SolidPattern);
  case Fill_Horizontal:
    return QBrush(fill_color_, Qt::HorPattern);
  case Fill_Vertical:
    return QBrush(fill_color_, Qt::VerPattern);
  case Fill_Upward_Diagonal:
    return QBrush(fill_color_, Qt::BDiagPattern);
  case Fill_Downward_Diagonal:
    return QBrush(fill_color_, Qt::FDiagPattern);
  case Fill_Cross:
    return QBrush(fill_color_, Qt::CrossPattern);
  case Fill_Diagonal_Cross:
    return QBrush(fill_color_, Qt::DiagCrossPattern);
  default:
    return QBrush(Qt::NoBrush);
  }
}

QPen Picture_Box::Line_Pen(const QColor &colour) const {
  // An invalid colour means the fore colour.
  QPen pen(colour.isValid() ? colour : fore_color_);
  pen.setWidth(draw_width_);
  return pen;
}

void Picture_Box::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const QColor &colour,
                       Line_Form form) {
  QPainter &p = Painter();
  if (!p.isActive())
    return;
  p.setRenderHint(QPainter::Antialiasing, false);
  const QPen pen = Line_Pen(colour);
  // The rectangle is normalised, so the two corners may come in any order.
  const QRect box(QPoint(qMin(x1, x2), qMin(y1, y2)), QPoint(qMax(x1, x2), qMax(y1, y2)));
  if (form == Line_Form::Filled_Box) {
    // A filled box uses only the pen's colour: fill style and draw width play no part.
    p.fillRect(box, pen.color());
  } else if (form == Line_Form::Box) {
    p.fillRect(box, Fill_Brush());
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A stroked rectangle covers one pixel more than its size: both corners stay included.
    p.drawRect(QRect(box.topLeft(), box.size() - QSize(1, 1)));
  } else {
    p.setPen(pen);
    p.drawLine(x1, y1, x2, y2);
  }
  // Every form leaves the current position at the second point.
  current_x_ = x2;
  current_y_ = y2;
}

void Picture_Box::Circle(std::int32_t x, std::int32_t y, std::int32_t radius, const QColor &colour) {
  QPainter &p = Painter();
  // A negative radius draws nothing and leaves the position unchanged.
  if (!p.isActive() || radius < 0)
    return;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Line_Pen(colour));
  p.setBrush(Fill_Brush());
  p.drawEllipse(QPointF(x, y), radius, radius);
  // Antialiasing is switched off again because later drawing shares this painter.
  p.setRenderHint(QPainter::Antialiasing, false);
  current_x_ = x;
  current_y_ = y;
}

void Picture_Box::Filled_Disc(std::int32_t x, std::int32_t y, std::int32_t radius, const QColor &colour) {
  QPainter &p = Painter();
  if (!p.isActive() || radius < 0)
    return;
  p.setRenderHint(QPainter::Antialiasing, true);
  // The disc ignores the fill style and draw width: a 1-pixel outline in the same colour as its
  // fill.
  p.setPen(QPen(colour, 1));
  p.setBrush(colour);
  p.drawEllipse(QPointF(x, y), radius, radius);
  p.setRenderHint(QPainter::Antialiasing, false);
  current_x_ = x;
  current_y_ = y;
}

void Picture_Box::PSet(std::int32_t x, std::int32_t y, const QColor &colour) {
  // The pixel is written straight into the image, so the painter must end first. The position
  // moves even when the point lies outside the image.
  End_Painting();
  Follow_Size();
  current_x_ = x;
  current_y_ = y;
  if (!backing_.valid(x, y))
    return;
  backing_.setPixelColor(x, y, colour.isValid() ? colour : fore_color_);
  update();
}

QColor Picture_Box::Point(std::int32_t x, std::int32_t y) {
  End_Painting();
  Follow_Size();
  // A point outside the image gives an invalid QColor.
  return backing_.valid(x, y) ? backing_.pixelColor(x, y) : QColor();
}

void Picture_Box::paintEvent(QPaintEvent *event) {
  Guarded(QStringLiteral("paintEvent of Class Picture_Box"), [&] {
    End_Painting();
    Follow_Size();
    QPainter p(this);
    const QRect exposed = event->rect();
    // The image is stretched over the whole widget only when a scale size is set and the sizes
    // differ. Otherwise the exposed part is copied 1:1, and any part of the widget beyond the
    // image gets the back colour.
    if (backing_.size() != size() && !scale_size_.isEmpty()) {
      // A drawing shown smaller than its pixels: every pixel of it has its share.
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRectF(rect()), backing_);
      return;
    }
    p.drawImage(exposed.topLeft(), backing_, exposed);
    const QRegion uncovered = QRegion(exposed) - QRegion(backing_.rect());
    for (const QRect &r : uncovered)
      p.fillRect(r, back_color_);
  });
}

void Picture_Box::resizeEvent(QResizeEvent *event) {
  Guarded(QStringLiteral("resizeEvent of Class Picture_Box"), [&] {
    // With a scale size the image keeps its size and paintEvent stretches it.
    if (scale_size_.isEmpty())
      Rebuild(event->size(), true);
  });
}

void Picture_Box::mousePressEvent(QMouseEvent *event) {
  Guarded(QStringLiteral("MouseDown of Class Picture_Box"), [&] {
    // Mouse signals carry positions in image pixels, not widget pixels.
    const QPoint at = To_Scale(event->position()).toPoint();
    emit MouseDown(event->button(), at.x(), at.y());
  });
}

void Picture_Box::mouseMoveEvent(QMouseEvent *event) {
  Guarded(QStringLiteral("MouseMove of Class Picture_Box"), [&] {
    const QPoint at = To_Scale(event->position()).toPoint();
    emit MouseMove(event->buttons(), at.x(), at.y());
  });
}

void Picture_Box::mouseReleaseEvent(QMouseEvent *event) {
  Guarded(QStringLiteral("MouseUp of Class Picture_Box"), [&] {
    const QPoint at = To_Scale(event->position()).toPoint();
    emit MouseUp(event->button(), at.x(), at.y());
    // Click follows only a left-button release inside the widget, so dragging off the widget
    // before releasing does not click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
      emit Click();
  });
}
