/*
 * Gathers a heat file's header, a result table and the box delay into print data, and draws single
 * review images for the page, raising when one cannot be drawn.
 */
#include "printing/Heat_Print.h"

#include "judging/Header_Results.h"
#include "judging/Heat_Review.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Failure.h"
#include "support/Non_dependant.h"

#include <QFileInfo>

Finish_Print_Data Heat_Print_Data(cls_VideoFile_handler &heat, const Result_Array &results, std::int32_t box_delay_ms) {
  Finish_Print_Data data;
  data.heat = Read_Heat_Results(heat.Header());
  data.title = data.heat.event;
  // The table is copied as given and is not sorted here, so the caller must pass it in placing
  // order.
  data.results = results;
  data.box_delay_ms = box_delay_ms;
  data.file_name = QFileInfo(heat.File_name()).fileName();
  return data;
}

QImage Print_Picture(cls_VideoFile_handler &heat, const Heat_Review &review, const Goal_Lines &lines,
                     std::int32_t position) {
  QImage picture = Review_Picture_Of(heat, review, position, lines);
  if (picture.isNull())
    Raise(Err_Invalid_Call, QStringLiteral("Image %1 of the heat cannot be drawn").arg(position));
  return picture;
}

QString Print_Elapsed_Text(const cls_VideoFile_handler &heat, const Heat_Review &review) {
  return Display_Mill_Time(review.Heat_Elapsed_AR(heat), false);
}
