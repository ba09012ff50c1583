/*
 * Copies the record of the image the heat file object drew last, turns it into five lines of text
 * and paints them in a translucent black box at the picture's top-left corner. HD_Frame_Data_Of
 * reads what the heat file object holds of its last draw, so it belongs after that draw. Its lines
 * then go to Draw_HD_Frame_Data, which takes the font size and the box size from the picture.
 */
#include "judging/HD_Frame_Data.h"

#include "recording/cls_VideoFile_handler.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTime>

#include <algorithm>

namespace {
constexpr std::int32_t ms_per_day = 86400000;
constexpr int margin_px = 4;

// Times from 0 to 86399999 ms print as hh:mm:ss.zzz, so 76045123 becomes 21:07:25.123. Anything
// else prints as the raw number followed by " ms".
QString Local_Time_Text(std::int32_t ms) {
  // A damaged record may carry any number; it is shown as it is.
  if (ms < 0 || ms >= ms_per_day)
    return QString::number(ms) + QStringLiteral(" ms");
  return QTime::fromMSecsSinceStartOfDay(ms).toString(QStringLiteral("hh:mm:ss.zzz"));
}
} // namespace

HD_Frame_Data HD_Frame_Data_Of(const cls_VideoFile_handler &heat) {
  HD_Frame_Data data;
  data.frame = heat.QK3_Displayed_Frame();
  data.field = heat.QK3_Displayed_Field();
  data.capture_tick = heat.QK3_Capture_mill();
  data.delta_ms = heat.QK3_Capture_Delta();
  data.local_ms = heat.QK3_Capture_local();
  data.jpeg_size = heat.QK3_JPEG_Size();
  data.quality = heat.QK3_Compression_Quality();
  return data;
}

QStringList HD_Frame_Data_Lines(const HD_Frame_Data &data) {
  QString image = QStringLiteral("Frame %1").arg(data.frame);
  // Only fields 1 and 2 are named; whole_frame or any other value leaves the frame alone on the
  // line.
  if (data.field == 1 || data.field == 2)
    image += QStringLiteral(" field %1").arg(data.field);
  return {image, QStringLiteral("Capture tick %1").arg(data.capture_tick),
          QStringLiteral("Delta %1 ms").arg(data.delta_ms),
          QStringLiteral("Local time ") + Local_Time_Text(data.local_ms),
          QStringLiteral("JPEG %1 bytes, quality %2").arg(data.jpeg_size).arg(data.quality)};
}

void Draw_HD_Frame_Data(QImage &picture, const QStringList &lines) {
  if (picture.isNull() || lines.isEmpty())
    return;
  QFont font(QStringLiteral("Arial"));
  // The text grows with the picture. A picture 576 pixels high gets 12 px text (576 / 45 = 12),
  // and any picture under 450 pixels high keeps the 10 px floor.
  font.setPixelSize(std::max(10, picture.height() / 45));
  const QFontMetrics metrics(font);
  int width = 0;
  for (const QString &line : lines)
    width = std::max(width, metrics.horizontalAdvance(line));
  const int line_height = metrics.height();
  QPainter painter(&picture);
  painter.setFont(font);
  // The box is as wide as the widest line and as tall as all the lines, with margin_px on each
  // side. Alpha 170 lets the picture show through.
  painter.fillRect(0, 0, width + 2 * margin_px, static_cast<int>(lines.size()) * line_height + 2 * margin_px,
                   QColor(0, 0, 0, 170));
  painter.setPen(Qt::white);
  // drawText takes the baseline, so the first line sits one ascent below the top margin.
  int y = margin_px + metrics.ascent();
  for (const QString &line : lines) {
    painter.drawText(margin_px, y, line);
    y += line_height;
  }
}
