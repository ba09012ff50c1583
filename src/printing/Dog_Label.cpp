/*
 * Draws a finish picture's label with QPainter and chooses its font size. Sizes are given in
 * points and turned into pixels as on a 96 dpi screen. A name that would not fit is shrunk by
 * trying even sizes downward until its Arial text fits the room below the label's start.
 */
#include "printing/Dog_Label.h"

#include "support/Checked.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {
// Max_Font_Size tries 110, 108 and so on down to 8, which is 52 sizes in all.
constexpr int largest_fitting_points = 110;
constexpr int smallest_fitting_points = 8;
constexpr double screen_dots_per_inch = 96.0;
const QColor label_yellow(255, 255, 0);

QFont Label_Font(double points, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(Label_Pixels(points));
  font.setBold(bold);
  return font;
}
} // namespace

// A point at 96 dpi is 4/3 pixel, so 52 points give 69.33, rounded to 69 pixels; any size still
// gets at least 1 pixel.
int Label_Pixels(double points) {
  return std::max(1, static_cast<int>(Round_Half_Even(points * screen_dots_per_inch / 72.0)));
}

int Max_Font_Size(const QSize &area, const QString &text, bool bold) {
  for (int points = largest_fitting_points; points >= smallest_fitting_points; points -= 2) {
    const QFontMetrics metrics(Label_Font(points, bold));
    // Both tests are strict, so text exactly as wide as the area does not fit.
    if (metrics.horizontalAdvance(text) < area.width() && metrics.height() < area.height())
      return points;
  }
  return smallest_fitting_points;
}

void print_BOX_Time(QImage &picture, int rank, int box, const QString &dog_name, const Heat_Results &heat,
                    bool colour_printer) {
  if (picture.isNull())
    return;
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(colour_printer ? label_yellow : QColor(Qt::black));
  QFont font = Label_Font(label_points, false);
  const int x = static_cast<int>(picture.width() * 0.02);
  int y = static_cast<int>(picture.height() * 0.8);
  int name_x = x;
  QString name = dog_name;
  if (dog_name.isEmpty()) {
    painter.setFont(font);
    const QFontMetrics metrics(font);
    painter.drawText(QPoint(x, y + metrics.ascent()),
                     QString::number(rank) + QStringLiteral("     Dog:") + QString::number(box));
    // The name starts at the left edge of the next line, as a printed line ends.
    y += metrics.height();
    name_x = 0;
    name = heat.Box(box).dog_name;
  }
  // A long name is made smaller so that it stays on the picture.
  const QSize room(picture.width() - name_x, picture.height() - y);
  const int fitting = Max_Font_Size(room, name, font.bold());
  // The fitted size only ever lowers the font: a short name keeps 52 points even where 110 would
  // fit.
  if (fitting < label_points)
    font = Label_Font(fitting, font.bold());
  painter.setFont(font);
  painter.drawText(QPoint(name_x, y + QFontMetrics(font).ascent()), name);
}
