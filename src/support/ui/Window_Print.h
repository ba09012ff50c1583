#pragma once
// Printing a window as it looks: the print command the event form, the speaker card and the
// About window share.

#include <QString>
#include <functional>

class QImage;
class Print_Surface;
class Printer_Wrapper;

// A picture of a window at (x, y) twips at its size on a 96 dpi screen (15 twips a pixel),
// made smaller when it would run past the right margin; then the document is ended.
void Print_Window_Image(Print_Surface &printer, const QImage &image, double x_twips, double y_twips);

// The print command: the printer dialog first when it is wanted (Printer_Dialog_Wanted;
// cancelling it prints nothing), then the progress window with caption, CR LF and the
// printer's name, 600 ms, 10 %, the print, 100 %, 1000 ms. "No printer available!" when
// there is nothing to print on. Failures raise, the progress window gone.
void Print_Form_Command(const QString &caption, const std::function<void(Printer_Wrapper &)> &print);
