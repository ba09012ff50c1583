#pragma once
// The printer as the print procedures know it: a current position, a font and pages.
// Coordinates and sizes are twips (1/1440 inch) from the top-left of the printable area.
// Print writes a text with its top at the current position and moves to the start of the
// next line; a document begins with the first drawing and ends with End_Doc.
//
// This is the part without widgets, so prints can be drawn by the command-line tools and
// in core tests: the paper printer (Printer_Wrapper, over QPrinter) and the PDF file
// (Pdf_Print_Surface, over QPdfWriter) supply only the device underneath.
//
// Everything put on paper is also kept as a list of items, so that a print can be checked
// without reading the output back.

#include "support/Draw_Surface.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <cstdint>

class QPagedPaintDevice;

// The page of a PDF print, the same from the program's print dialog and from the tools: A4,
// 600 dots per inch, a printable area 10 points inside the paper's edge like an office printer's.
inline constexpr int pdf_dots_per_inch = 600;
inline constexpr double pdf_margin_points = 10;

struct Printed_Item {
  enum class Kind { Text, Line, Picture, New_Page };
  Kind kind = Kind::Text;
  int page = 1;
  QString text;       // Text
  QRectF area;        // Text: the box of the text; Picture: where it landed
  QLineF line;        // Line
  QSize picture_size; // Picture: its pixels
  QString font_name;
  double font_size = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  QColor colour;
};

class Print_Surface : public Draw_Surface {
public:
  // Printer error, the failure a refused or broken print job raises.
  static constexpr std::int16_t Err_Printer = 482;

  ~Print_Surface() override;
  Print_Surface(const Print_Surface &) = delete;
  Print_Surface &operator=(const Print_Surface &) = delete;

  virtual QString DeviceName() const = 0;
  virtual QString DriverName() const = 0;
  // ColorMode other than 0: the printer prints in colour.
  virtual bool Colour() const = 0;

  // Paper size (Width, Height) and printable size (ScaleWidth, ScaleHeight), twips.
  double Width() const;
  double Height() const;
  std::int32_t ScaleWidth() const override;
  std::int32_t ScaleHeight() const override;
  double ScaleTop() const { return 0; }
  // Printer dots per inch.
  int Resolution() const;

  double CurrentX() const { return current_x_; }
  double CurrentY() const { return current_y_; }
  void Set_CurrentX(double x) { current_x_ = x; }
  void Set_CurrentY(double y) { current_y_ = y; }

  QString FontName() const { return font_.family(); }
  double FontSize() const { return font_.pointSizeF(); }
  bool FontBold() const { return font_.bold(); }
  bool FontItalic() const { return font_.italic(); }
  bool FontUnderline() const { return font_.underline(); }
  void Set_FontName(const QString &name) { font_.setFamily(name); }
  // Points; a size of 0 or less raises 5 (it would fit nothing).
  void Set_FontSize(double points);
  void Set_FontBold(bool bold) { font_.setBold(bold); }
  void Set_FontItalic(bool italic) { font_.setItalic(italic); }
  void Set_FontUnderline(bool underline) { font_.setUnderline(underline); }

  QColor ForeColor() const { return fore_color_; }
  void Set_ForeColor(const QColor &colour) { fore_color_ = colour; }
  // Line width in printer dots.
  std::int32_t DrawWidth() const { return draw_width_; }
  void Set_DrawWidth(std::int32_t dots) { draw_width_ = dots < 1 ? 1 : dots; }

  // Size of a text in the current font, twips. The height is the line step of Print.
  double TextWidth(const QString &text) const;
  double TextHeight(const QString &text = QString()) const;

  // Prints text with its top-left at the current position. With new_line the position goes
  // to the left edge (x 0) of the next line, otherwise to the end of the text. A text with
  // line breaks prints each part under the previous one, starting at the same x.
  void Print(const QString &text, bool new_line = true);
  // Moves down one line of the current font; x goes to 0.
  void Print_Empty_Line();
  // A line in ForeColor (or colour) and DrawWidth; the current position moves to its end.
  void Line(double x1, double y1, double x2, double y2, const QColor &colour = QColor());
  // Draws the picture scaled into the rectangle. A width or height below 0 means the
  // picture's own size (its pixels at its resolution, 96 dots per inch when it has none).
  void Paint_Picture(const QImage &picture, double x, double y, double width = -1, double height = -1);
  // Ends the page; the position goes to 0, 0.
  void New_Page();
  // Sends the document to the printer (or closes the PDF file). Nothing happens when
  // nothing was drawn.
  void End_Doc();
  // Abandons the document being drawn.
  void Kill_Doc() noexcept;
  bool Printing() const { return painter_.isActive(); }

  // Draw_Surface: a painter in twips on the current page, the document begun if needed.
  QPainter &Painter() override;

  // What the current (or last) document held, and how many documents were ended.
  const QList<Printed_Item> &Items() const { return items_; }
  int Documents_Ended() const { return documents_ended_; }
  int Page() const { return page_; }

protected:
  Print_Surface();
  // Ends an unfinished document. Each device's destructor calls it while its device still
  // exists.
  void End_Painting() noexcept;
  // The device drawn on; it lives as long as the surface.
  virtual QPagedPaintDevice &Paged_Device() const = 0;
  // Whether the device reports the job as failed once it has ended.
  virtual bool Device_Failed() const { return false; }
  // Tells the device the job is abandoned (before the painter ends), and once it has ended.
  virtual void Abort_Device() {}
  virtual void Document_Abandoned() {}

private:
  void Begin_Doc();
  QFont Drawing_Font() const; // font_ in twips, for the painter's twips space
  double Twips_Per_Dot() const;
  Printed_Item Item(Printed_Item::Kind kind) const;
  void Print_One_Line(const QString &text);

  QPainter painter_;
  QFont font_;
  QColor fore_color_ = Qt::black;
  std::int32_t draw_width_ = 1;
  double current_x_ = 0;
  double current_y_ = 0;
  int page_ = 1;
  int documents_ended_ = 0;
  QList<Printed_Item> items_;
};
