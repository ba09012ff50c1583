/*
 * Draws a box badge. Paint_box clears the picture and shrinks a bold Arial font until it fits the
 * height. It then fills the box's background colour, adds shadow bands for box 6 and prints the
 * number at the top left. The result is stored as the picture's stored picture, so later rebuilds
 * of the drawing redraw the badge underneath. A box number without colours stops after the
 * clearing and font fitting.
 */
#include "support/ui/Paint_box.h"

#include "support/Checked.h"
#include "support/Failure.h"
#include "support/ui/Picture_Box.h"

#include <QApplication>
#include <QPalette>

namespace {
constexpr int first_points = 64;
// Each shrinking step above 32 points processes pending events.
constexpr int pump_above_points = 32;

// The largest size from 64 down at which 0.9 x the height of "8" stays below the drawing.
void Fit_Font(Picture_Box &picture) {
  picture.Set_FontName(QStringLiteral("Arial"));
  picture.Set_FontBold(true);
  int points = first_points;
  picture.Set_FontSize(points);
  // Stop at 1 point: a picture with no height would otherwise never fit.
  while (points > 1 && Round_Half_Even(0.9 * picture.TextHeight(QStringLiteral("8"))) >= picture.ScaleHeight()) {
    --points;
    picture.Set_FontSize(points);
    if (points > pump_above_points)
      QCoreApplication::processEvents();
  }
}

void Paint_Bands(Picture_Box &picture) {
  const std::int32_t w = picture.ScaleWidth();
  const std::int32_t h = picture.ScaleHeight();
  const QColor shadow = Box_Band_Colour();
  QPainter &p = picture.Painter();
  // With h = 100 the bands cover rows 25 to 50 and 75 to 99, across the full width.
  p.fillRect(QRect(QPoint(0, h / 4), QPoint(w - 1, h / 2)), shadow);
  p.fillRect(QRect(QPoint(0, h * 3 / 4), QPoint(w - 1, h - 1)), shadow);
}
} // namespace

// Rebuilding from rgb() gives an opaque colour, whatever alpha the palette colour had.
QColor Box_Band_Colour() { return QColor(QApplication::palette().color(QPalette::Dark).rgb()); }

Box_Colours Box_Colours_Of(std::int16_t box) {
  switch (box) {
  case 1:
    return {QColor(181, 0, 0), Qt::white};
  case 2:
    return {QColor(64, 116, 202), Qt::white};
  case 3:
    return {Qt::white, Qt::black};
  case 4:
    return {Qt::black, Qt::white};
  case 5:
    return {QColor(231, 177, 27), Qt::black};
  case 6:
    return {Qt::white, QColor(255, 0, 0)};
  default:
    // The invalid colour pair tells Paint_box to leave the picture cleared.
    return {QColor(), QColor()};
  }
}

void Paint_box(Picture_Box &picture, std::int16_t box) {
  Guarded(QStringLiteral("Paint_box of Module Module_Lurcher"), [&] {
    // The stored picture is dropped first, so Cls and the later rebuilds do not draw the old badge
    // back.
    picture.Set_Picture(QImage());
    picture.Cls();
    // Refresh ends painting and repaints at once, so the cleared picture shows before the font is
    // fitted.
    picture.Refresh();
    Fit_Font(picture);
    const Box_Colours colours = Box_Colours_Of(box);
    if (!colours.background.isValid())
      return;
    picture.Painter().fillRect(QRect(0, 0, picture.ScaleWidth(), picture.ScaleHeight()), colours.background);
    if (box == 6)
      Paint_Bands(picture);
    picture.Set_ForeColor(colours.number);
    picture.Set_CurrentX(0);
    picture.Set_CurrentY(0);
    // A number prints with the blank that stands for its sign.
    picture.Print(QStringLiteral(" %1").arg(box));
    // Storing the finished image as the picture lets a resize or Cls redraw the badge under any
    // later drawing.
    picture.Set_Picture(picture.Image());
  });
}
