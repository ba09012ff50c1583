#pragma once
// The paper printer: the print procedures' printer (Print_Surface) over QPrinter, aimed at
// the default printer, a named one or a PDF file. It adds what only a real printer has:
// the printing system's name and driver, page settings, and the printer dialog's choices.

#include "support/Print_Surface.h"

#include <memory>

class QPrinter;

class Printer_Wrapper final : public Print_Surface {
public:
  // printer_name empty: the system's default printer, followed while TrackDefault is on.
  explicit Printer_Wrapper(const QString &printer_name = QString());
  // A printer that writes the document to a PDF file (replaced by each new document).
  static std::unique_ptr<Printer_Wrapper> To_Pdf(const QString &path);
  ~Printer_Wrapper() override;

  // Whether there is something to print on: the PDF file, the named printer or any printer.
  bool Available() const;
  bool Is_Pdf() const { return !pdf_path_.isEmpty(); }
  QString Pdf_Path() const { return pdf_path_; }
  QString DeviceName() const override;
  QString DriverName() const override;
  // Where the printer is attached; the printing system's location text.
  QString Port() const;
  bool Colour() const override; // false: the printer prints grey
  // The QPrinter itself, for the page settings the wrapper does not name.
  QPrinter &Device() { return *printer_; }

  // Off: the printer stays the one it is now, even when the system's default changes.
  bool TrackDefault() const { return printer_name_.isEmpty(); }
  void Set_TrackDefault(bool track);

  // Page settings; they apply from the next document on.
  int Copies() const;
  void Set_Copies(int copies);
  bool Landscape() const;
  void Set_Landscape(bool landscape);
  void Set_Colour(bool colour);
  int Duplex() const; // QPrinter::DuplexMode
  void Set_Duplex(int duplex);
  int PaperBin() const; // QPrinter::PaperSource
  void Set_PaperBin(int bin);
  int PaperSize() const; // QPageSize::PageSizeId
  void Set_PaperSize(int size);
  int PrintQuality() const { return Resolution(); } // dots per inch
  void Set_PrintQuality(int dots_per_inch);

protected:
  QPagedPaintDevice &Paged_Device() const override;
  bool Device_Failed() const override;
  void Abort_Device() override;

private:
  Printer_Wrapper(std::unique_ptr<QPrinter> printer, const QString &pdf_path);

  std::unique_ptr<QPrinter> printer_;
  QString printer_name_;
  QString pdf_path_;
};

// The printer the program prints on. It starts as the default printer and keeps the choice
// of the printer dialog until the program ends.
Printer_Wrapper &Current_Printer();
// Replaces it (tests install a PDF printer here). nullptr: the default printer again.
void Set_Current_Printer(std::unique_ptr<Printer_Wrapper> printer);
// Whether the current printer has anything to print on.
bool Printer_Available();
