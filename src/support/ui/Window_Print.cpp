/*
 * Prints a window image at a twip position and ends the document, and wraps a print call in the
 * printer dialog, an availability check and a progress window.
 */
#include "support/ui/Window_Print.h"

#include "support/Non_dependant.h"
#include "support/Operator.h"
#include "support/ui/Frm_progress.h"
#include "support/ui/Module_PrinterDialog.h"
#include "support/ui/Printer_Wrapper.h"

#include <QImage>

namespace {
// 1440 twips per inch divided by 96 pixels per inch gives 15.
constexpr double screen_twips_per_pixel = 15; // 96 dots per inch
}

void Print_Window_Image(Print_Surface &printer, const QImage &image, double x_twips, double y_twips) {
  double width = image.width() * screen_twips_per_pixel;
  double height = image.height() * screen_twips_per_pixel;
  // A window wider than the page is made to fit, as far from the right edge as from the left.
  const double room = printer.ScaleWidth() - 2 * x_twips;
  // Example: page 11000 twips, x 300, room 10400; an 800-pixel image is 12000 twips, so width
  // becomes 10400 and height shrinks by 10400/12000. A room of zero or less leaves the size alone.
  if (width > room && room > 0) {
    height = height * room / width;
    width = room;
  }
  printer.Paint_Picture(image, x_twips, y_twips, width, height);
  printer.End_Doc();
}

void Print_Form_Command(const QString &caption, const std::function<void(Printer_Wrapper &)> &print) {
  // Select_Printer returning false, the dialog cancelled, prints nothing.
  if (Printer_Dialog_Wanted() && !Select_Printer())
    return;
  if (!Printer_Available()) {
    Msg_Box(QStringLiteral("No printer available!"));
    return;
  }
  Frm_progress progress;
  progress.Set_Caption(caption + QStringLiteral("\r\n") + Current_Printer().DeviceName());
  progress.show();
  Do_Sleep(600, true);
  progress.Set_Percent(10);
  print(Current_Printer());
  progress.Set_Percent(100);
  Do_Sleep(1000, true);
  progress.hide();
}
