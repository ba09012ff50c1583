/*
 * Answers each Operator prompt with a modal Qt dialog run by exec over the active window, mapping
 * its outcome back to the program's types. Message boxes go through a two-way table between
 * Msg_Result and QMessageBox standard buttons; file and folder dialogs return the first selected
 * path, input dialogs their text, and any cancel gives an empty optional. The printer dialog works
 * on a temporary QPrinter: Preset_Printer copies the choice into it, Preset_Dialog sets which
 * options the dialog offers, and only after acceptance does Take_Choice write the printer's
 * settings back, so cancelling leaves the choice untouched. Install picks these dialogs or a null
 * operator at start-up.
 */
#include "support/ui/Qt_Dialog_Operator.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
// QApplication::activeWindow is null when none of the program's windows is active; the dialogs
// then open as top-level windows.
QWidget *Dialog_Parent() { return QApplication::activeWindow(); }

// Rejection, no selection or an empty first path all give nullopt; of several selected paths only
// the first is returned.
std::optional<QString> First_Selected(QFileDialog &dialog) {
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty())
    return std::nullopt;
  return chosen.first();
}
} // namespace

void Qt_Dialog_Operator::Install() {
  // When unattended, Set_Operator receives a null pointer instead of the Qt dialogs.
  if (Unattended_Requested())
    Set_Operator(nullptr);
  else
    Set_Operator(std::make_unique<Qt_Dialog_Operator>());
}

QMessageBox::StandardButton Qt_Dialog_Operator::Standard_Button(Msg_Result button) {
  switch (button) {
  case Msg_Result::OK:
    return QMessageBox::Ok;
  case Msg_Result::Cancel:
    return QMessageBox::Cancel;
  case Msg_Result::Yes:
    return QMessageBox::Yes;
  case Msg_Result::No:
    return QMessageBox::No;
  case Msg_Result::Retry:
    return QMessageBox::Retry;
  case Msg_Result::Abort:
    return QMessageBox::Abort;
  case Msg_Result::Ignore:
    return QMessageBox::Ignore;
  }
  // Reached only for a value outside the listed enumerators, such as one made by a cast.
  return QMessageBox::Ok;
}

QMessageBox::Icon Qt_Dialog_Operator::Icon_Of(Msg_Icon icon) {
  switch (icon) {
  case Msg_Icon::None:
    return QMessageBox::NoIcon;
  case Msg_Icon::Critical:
    return QMessageBox::Critical;
  case Msg_Icon::Question:
    return QMessageBox::Question;
  case Msg_Icon::Exclamation:
    // Exclamation has no Qt icon of that name; the warning icon stands for it.
    return QMessageBox::Warning;
  case Msg_Icon::Information:
    return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

// The box is built but not run; buttons are added in the order Buttons_Of gives, and the caller
// owns the box.
std::unique_ptr<QMessageBox> Qt_Dialog_Operator::Build_Message_Box(const Message_Prompt &prompt, QWidget *parent) {
  auto box =
      std::make_unique<QMessageBox>(Icon_Of(prompt.icon), prompt.title, prompt.text, QMessageBox::NoButton, parent);
  // Texts are shown as written: file names and messages may hold "<" or "&".
  box->setTextFormat(Qt::PlainText);
  const QList<Msg_Result> shown = Buttons_Of(prompt.buttons);
  for (Msg_Result b : shown)
    box->addButton(Standard_Button(b));
  // Default_Result decides the default button, so Enter picks the same answer Result_Of falls back
  // on.
  box->setDefaultButton(Standard_Button(Default_Result(prompt)));
  // Escape answers Cancel, or OK when that is the only button.
  if (shown.contains(Msg_Result::Cancel))
    box->setEscapeButton(QMessageBox::Cancel);
  else if (shown == QList<Msg_Result>{Msg_Result::OK})
    box->setEscapeButton(QMessageBox::Ok);
  return box;
}

Msg_Result Qt_Dialog_Operator::Result_Of(const QMessageBox &box, const Message_Prompt &prompt) {
  // A box closed without a button has no clicked button, which maps to NoButton and matches none
  // of the shown buttons.
  const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
  const QList<Msg_Result> shown = Buttons_Of(prompt.buttons);
  for (Msg_Result b : shown)
    if (Standard_Button(b) == clicked)
      return b;
  // Example: a Yes/No box closed from its title bar returns Default_Result, whereas OK/Cancel
  // closed that way returns Cancel.
  return shown.contains(Msg_Result::Cancel) ? Msg_Result::Cancel : Default_Result(prompt);
}

Msg_Result Qt_Dialog_Operator::Message_Box(const Message_Prompt &prompt) {
  // The box is destroyed when the unique_ptr leaves scope, after its answer has been read.
  const std::unique_ptr<QMessageBox> box = Build_Message_Box(prompt, Dialog_Parent());
  box->exec();
  return Result_Of(*box, prompt);
}

std::optional<QString> Qt_Dialog_Operator::Input_Box(const QString &prompt, const QString &title,
                                                     const QString &initial) {
  QInputDialog dialog(Dialog_Parent());
  dialog.setWindowTitle(title);
  dialog.setLabelText(prompt);
  dialog.setTextValue(initial);
  // Cancel gives nullopt, so it stays distinct from an accepted empty text.
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  return dialog.textValue();
}

void Qt_Dialog_Operator::Beep() { QApplication::beep(); }

std::optional<QString> Qt_Dialog_Operator::File_Dialog(const File_Prompt &prompt) {
  // An empty file name starts in the folder itself; otherwise the name is joined to the folder.
  const QString start = prompt.file_name.isEmpty() ? prompt.folder : QDir(prompt.folder).filePath(prompt.file_name);
  QFileDialog dialog(Dialog_Parent(), prompt.title, start, prompt.filter);
  dialog.setAcceptMode(prompt.for_saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a name that does not yet exist; opening accepts only an existing file.
  dialog.setFileMode(prompt.for_saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  return First_Selected(dialog);
}

std::optional<QString> Qt_Dialog_Operator::Folder_Dialog(const QString &title, const QString &start_folder) {
  QFileDialog dialog(Dialog_Parent(), title, start_folder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  return First_Selected(dialog);
}

// The temporary printer is dropped on return; only its settings survive, copied into the choice.
bool Qt_Dialog_Operator::Printer_Dialog(Printer_Choice &choice) {
  QPrinter printer(QPrinter::HighResolution);
  Preset_Printer(printer, choice);
  QPrintDialog dialog(&printer, Dialog_Parent());
  Preset_Dialog(dialog, choice);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  Take_Choice(printer, choice);
  return true;
}

void Qt_Dialog_Operator::Preset_Printer(QPrinter &printer, const Printer_Choice &choice) {
  // An output file takes precedence over a printer name; with neither, QPrinter keeps its own
  // default printer.
  if (!choice.output_file.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(choice.output_file);
  } else if (!choice.printer_name.isEmpty()) {
    printer.setPrinterName(choice.printer_name);
  }
  // Paper bins and duplex modes out of range are skipped, leaving QPrinter's values; copies below
  // 1 become 1.
  if (choice.paper_bin >= QPrinter::OnlyOne && choice.paper_bin <= QPrinter::LastPaperSource)
    printer.setPaperSource(static_cast<QPrinter::PaperSource>(choice.paper_bin));
  printer.setCopyCount(choice.copies < 1 ? 1 : choice.copies);
  printer.setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setColorMode(choice.colour ? QPrinter::Color : QPrinter::GrayScale);
  if (choice.duplex >= QPrinter::DuplexNone && choice.duplex <= QPrinter::DuplexShortSide)
    printer.setDuplex(static_cast<QPrinter::DuplexMode>(choice.duplex));
}

void Qt_Dialog_Operator::Preset_Dialog(QPrintDialog &dialog, const Printer_Choice &choice) {
  dialog.setOption(QAbstractPrintDialog::PrintSelection, choice.offer_selection);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, choice.offer_page_numbers);
  // Printing the current page is never offered, while printing to a file always is.
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  // A club without a printer still prints, into a PDF file.
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
}

void Qt_Dialog_Operator::Take_Choice(const QPrinter &printer, Printer_Choice &choice) {
  // A file output is recognised by the PDF format; the printer name then becomes
  // Print_To_File_Name, with driver "PDF" and the file path as port, and the printing system is
  // consulted only for a real printer.
  const bool to_file = printer.outputFormat() == QPrinter::PdfFormat;
  choice.output_file = to_file ? printer.outputFileName() : QString();
  choice.printer_name = to_file ? Print_To_File_Name : printer.printerName();
  const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
  choice.driver_name = to_file ? QStringLiteral("PDF") : info.makeAndModel();
  choice.port = to_file ? choice.output_file : info.location();
  choice.paper_bin = static_cast<int>(printer.paperSource());
  choice.paper_size = static_cast<int>(printer.pageLayout().pageSize().id());
  choice.print_quality = printer.resolution();
  choice.copies = printer.copyCount();
  choice.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  choice.colour = printer.colorMode() == QPrinter::Color;
  choice.duplex = static_cast<int>(printer.duplex());
}
