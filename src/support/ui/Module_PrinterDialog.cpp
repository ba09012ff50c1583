/*
 * Select_Printer fills a Printer_Choice from the current printer, turns off its default tracking,
 * passes the choice to the operator's printer dialog and, when the operator confirms, applies it.
 * Apply_Printer_Choice first makes the chosen printer current (a PDF file, or the installed
 * printer whose name matches without regard to case) and then copies the page settings onto
 * whichever printer is current afterwards. Printer_Dialog_Wanted decides from the Alt key and the
 * stored setting.
 */
#include "support/ui/Module_PrinterDialog.h"

#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Operator.h"
#include "support/Settings_Store.h"
#include "support/Trace.h"
#include "support/ui/Keyboard_State.h"
#include "support/ui/Printer_Wrapper.h"

#include <QPrinterInfo>

namespace {
constexpr Location_Of Module_Location{"Module", "Module_PrinterDialog"};

// The installed printer of that upper-cased name; empty when there is none.
QString Installed_Printer(const QString &upper_name) {
  for (const QString &name : QPrinterInfo::availablePrinterNames())
    if (name.toUpper() == upper_name)
      return name;
  return QString();
}

// Makes the chosen printer current when it is another one. A printer that went away since
// the dialog listed it leaves the current one.
void Make_Current(const Printer_Choice &choice) {
  // A non-empty output file means printing to PDF. A new PDF printer replaces the current one
  // unless the current one is already a PDF printer writing to that same path.
  if (!choice.output_file.isEmpty()) {
    if (!Current_Printer().Is_Pdf() || Current_Printer().Pdf_Path() != choice.output_file)
      Set_Current_Printer(Printer_Wrapper::To_Pdf(choice.output_file));
    return;
  }
  // Names compare upper-cased, so "hp laser" and "HP Laser" count as the current printer and no
  // new wrapper is made.
  const QString n = choice.printer_name.toUpper();
  if (n == Current_Printer().DeviceName().toUpper())
    return;
  const QString installed = Installed_Printer(n);
  if (installed.isEmpty()) {
    Trace_String(QStringLiteral("*Select_Printer, no installed printer ") + choice.printer_name);
    return;
  }
  Set_Current_Printer(std::make_unique<Printer_Wrapper>(installed));
}
} // namespace

Printer_Choice Printer_Preset(const Printer_Wrapper &printer) {
  Printer_Choice choice;
  // A PDF printer shows as Print_To_File_Name in the dialog, not as its device name.
  choice.printer_name = printer.Is_Pdf() ? Print_To_File_Name : printer.DeviceName();
  choice.output_file = printer.Pdf_Path();
  choice.driver_name = printer.DriverName();
  choice.port = printer.Port();
  choice.paper_bin = printer.PaperBin();
  choice.paper_size = printer.PaperSize();
  choice.print_quality = printer.PrintQuality();
  choice.copies = printer.Copies();
  choice.landscape = printer.Landscape();
  choice.colour = printer.Colour();
  choice.duplex = printer.Duplex();
  // The dialog offers neither a selection range nor page numbers.
  choice.offer_selection = false;
  choice.offer_page_numbers = false;
  return choice;
}

void Apply_Printer_Choice(const Printer_Choice &choice) {
  // Whether the printer is a PDF printer is judged from the chosen name, not from the printer that
  // is current afterwards.
  const bool pdf = choice.printer_name.toUpper().contains(QLatin1String("PDF"));
  Make_Current(choice);
  // When the chosen printer was not installed, Make_Current left the old printer current, so the
  // settings land on the old one.
  Printer_Wrapper &printer = Current_Printer();
  printer.Set_Copies(choice.copies);
  printer.Set_Landscape(choice.landscape);
  printer.Set_Colour(choice.colour);
  printer.Set_Duplex(choice.duplex);
  // A PDF printer keeps its own paper bin, paper size and print quality.
  if (pdf)
    return;
  printer.Set_PaperBin(choice.paper_bin);
  printer.Set_PaperSize(choice.paper_size);
  printer.Set_PrintQuality(choice.print_quality);
}

bool Select_Printer() {
  return Guarded(Module_Location("Select_Printer"), false, [] {
    Printer_Choice choice = Printer_Preset(Current_Printer());
    // Default tracking is turned off before the dialog opens, so it stays off even when the
    // operator cancels.
    Current_Printer().Set_TrackDefault(false);
    if (!Current_Operator().Printer_Dialog(choice))
      return false;
    Apply_Printer_Choice(choice);
    return true;
  });
}

bool Printer_Dialog_Wanted() {
  if (Alt_Down())
    return true;
  bool ok = false;
  // A missing setting reads as "0". Text that is not a number fails toInt and counts as off. " 1 "
  // trims to 1 and turns the dialog on.
  const int value = Read_INI(QStringLiteral("Settings"), QStringLiteral("show_printer_dialog"), Globals::Ini_File,
                             QStringLiteral("0"))
                        .trimmed()
                        .toInt(&ok);
  return ok && value != 0;
}
