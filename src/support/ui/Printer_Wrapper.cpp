/*
 * Wraps one owned QPrinter as the program's paper printer, aimed either at the printing system (a
 * named printer, or the default when the name is empty) or at a PDF writer set to A4 with fixed
 * resolution and margins. Is_Pdf is true only when pdf_path_ is non-empty, and most queries take
 * the PDF answer first, else ask QPrinter and QPrinterInfo. The setters clamp or range-check their
 * values and leave the QPrinter unchanged when a value is out of range. A single program-wide
 * wrapper sits in a function-local static, built as the default printer on first use and swapped
 * by Set_Current_Printer.
 */
#include "support/ui/Printer_Wrapper.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

// Delegates with an empty PDF path so Is_Pdf stays false; the name is stored afterwards because
// the private constructor takes none, and an empty name leaves QPrinter on its own default
// printer.
Printer_Wrapper::Printer_Wrapper(const QString &printer_name)
    : Printer_Wrapper(std::make_unique<QPrinter>(QPrinter::HighResolution), QString()) {
  printer_name_ = printer_name;
  if (!printer_name.isEmpty())
    printer_->setPrinterName(printer_name);
}

Printer_Wrapper::Printer_Wrapper(std::unique_ptr<QPrinter> printer, const QString &pdf_path)
    : printer_(std::move(printer)), pdf_path_(pdf_path) {}

// The path becomes both the output file and pdf_path_, which is what makes Is_Pdf true for this
// wrapper.
std::unique_ptr<Printer_Wrapper> Printer_Wrapper::To_Pdf(const QString &path) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path);
  printer->setResolution(pdf_dots_per_inch);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageMargins(QMarginsF(pdf_margin_points, pdf_margin_points, pdf_margin_points, pdf_margin_points),
                          QPageLayout::Point);
  return std::unique_ptr<Printer_Wrapper>(new Printer_Wrapper(std::move(printer), path));
}

// Members are destroyed only after this body runs, so any painting is ended while printer_ still
// exists.
Printer_Wrapper::~Printer_Wrapper() { End_Painting(); }

QPagedPaintDevice &Printer_Wrapper::Paged_Device() const { return *printer_; }

bool Printer_Wrapper::Device_Failed() const { return printer_->printerState() == QPrinter::Error; }

void Printer_Wrapper::Abort_Device() { printer_->abort(); }

bool Printer_Wrapper::Available() const {
  if (Is_Pdf())
    return true;
  // A named printer counts only while the printing system still knows that name.
  if (!printer_name_.isEmpty())
    return !QPrinterInfo::printerInfo(printer_name_).isNull();
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QString Printer_Wrapper::DeviceName() const {
  return Is_Pdf() ? QStringLiteral("PDF file ") + QFileInfo(pdf_path_).fileName() : printer_->printerName();
}

QString Printer_Wrapper::DriverName() const {
  return Is_Pdf() ? QStringLiteral("PDF") : QPrinterInfo::printerInfo(printer_->printerName()).makeAndModel();
}

QString Printer_Wrapper::Port() const {
  return Is_Pdf() ? pdf_path_ : QPrinterInfo::printerInfo(printer_->printerName()).location();
}

// Off stores the printer's present name, so TrackDefault turns false; if the QPrinter has no name
// yet, the stored name stays empty and TrackDefault still reads true.
void Printer_Wrapper::Set_TrackDefault(bool track) {
  if (Is_Pdf())
    return;
  printer_name_ = track ? QString() : printer_->printerName();
}

int Printer_Wrapper::Copies() const { return printer_->copyCount(); }
// Counts below 1 become 1, e.g. 0 or -3 give one copy.
void Printer_Wrapper::Set_Copies(int copies) { printer_->setCopyCount(copies < 1 ? 1 : copies); }
bool Printer_Wrapper::Landscape() const { return printer_->pageLayout().orientation() == QPageLayout::Landscape; }
void Printer_Wrapper::Set_Landscape(bool landscape) {
  printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}
bool Printer_Wrapper::Colour() const { return printer_->colorMode() == QPrinter::Color; }
void Printer_Wrapper::Set_Colour(bool colour) {
  printer_->setColorMode(colour ? QPrinter::Color : QPrinter::GrayScale);
}
int Printer_Wrapper::Duplex() const { return static_cast<int>(printer_->duplex()); }
// Values outside DuplexNone..DuplexShortSide are ignored and the previous mode stays.
void Printer_Wrapper::Set_Duplex(int duplex) {
  if (duplex >= QPrinter::DuplexNone && duplex <= QPrinter::DuplexShortSide)
    printer_->setDuplex(static_cast<QPrinter::DuplexMode>(duplex));
}
int Printer_Wrapper::PaperBin() const { return static_cast<int>(printer_->paperSource()); }
void Printer_Wrapper::Set_PaperBin(int bin) {
  if (bin >= QPrinter::OnlyOne && bin <= QPrinter::LastPaperSource)
    printer_->setPaperSource(static_cast<QPrinter::PaperSource>(bin));
}
int Printer_Wrapper::PaperSize() const { return static_cast<int>(printer_->pageLayout().pageSize().id()); }
// Negative ids, ids past LastPageSize and Custom are ignored, since a Custom id carries no
// dimensions of its own.
void Printer_Wrapper::Set_PaperSize(int size) {
  if (size >= 0 && size <= QPageSize::LastPageSize && size != QPageSize::Custom)
    printer_->setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(size)));
}
// Zero or negative resolutions are ignored.
void Printer_Wrapper::Set_PrintQuality(int dots_per_inch) {
  if (dots_per_inch > 0)
    printer_->setResolution(dots_per_inch);
}

namespace {
// Built on first call, so no static-initialisation order matters; it holds null until
// Current_Printer first fills it.
std::unique_ptr<Printer_Wrapper> &current_printer() {
  static std::unique_ptr<Printer_Wrapper> printer;
  return printer;
}
} // namespace

Printer_Wrapper &Current_Printer() {
  auto &printer = current_printer();
  // After Set_Current_Printer(nullptr) the next call builds a fresh default printer.
  if (!printer)
    printer = std::make_unique<Printer_Wrapper>();
  return *printer;
}

// The previous wrapper is destroyed here, so a reference taken earlier from Current_Printer no
// longer refers to a live object.
void Set_Current_Printer(std::unique_ptr<Printer_Wrapper> printer) { current_printer() = std::move(printer); }

bool Printer_Available() { return Current_Printer().Available(); }
