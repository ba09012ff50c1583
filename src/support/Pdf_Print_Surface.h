#pragma once
// A printer that writes its document into a PDF file, with no printing system and no
// widgets underneath: what the command-line tools print on. A4, 600 dots per inch, like the
// PDF printer of the program's own print dialog.

#include "support/Print_Surface.h"

#include <memory>

class QPdfWriter;

class Pdf_Print_Surface final : public Print_Surface {
public:
  // The file is replaced by each new document. colour: the printer's colour mode (a PDF
  // shows colour; a club may still want the mono page its office printer gives).
  explicit Pdf_Print_Surface(const QString &path, bool colour = true);
  ~Pdf_Print_Surface() override;

  QString DeviceName() const override; // "PDF file " and the file's name
  QString DriverName() const override { return QStringLiteral("PDF"); }
  bool Colour() const override { return colour_; }
  void Set_Colour(bool colour) { colour_ = colour; }
  QString Pdf_Path() const { return path_; }

protected:
  QPagedPaintDevice &Paged_Device() const override;
  // A half-drawn page is no print: the file goes.
  void Document_Abandoned() override;

private:
  QString path_;
  bool colour_;
  std::unique_ptr<QPdfWriter> writer_;
};
