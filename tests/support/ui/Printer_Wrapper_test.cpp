/*
 * Tests Printer_Wrapper in its PDF form. Positions and sizes are in twips (1440 to the inch, 20 to
 * the point), and text and line calls move a current position. Each call is recorded as a
 * Printed_Item, and the record lasts until the next document begins. The fixture makes a PDF
 * printer that writes print.pdf in a temporary folder; Pdf_Pages reads that file back to count its
 * pages. Further tests cover the global current printer and whether the program's PDF printer and
 * Pdf_Print_Surface measure a page alike.
 */
#include "support/Failure.h"
#include "support/Pdf_Print_Surface.h"
#include "support/ui/Printer_Wrapper.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// An A4 page is 595.276 by 841.89 points. Times 20, that is about 11906 by 16838 twips.
constexpr double a4_width_twips = 595.276 * 20;
constexpr double a4_height_twips = 841.89 * 20;

class Printer_Wrapper_Test : public testing::Test {
protected:
  QTemporaryDir dir;
  // Members are initialised in order, so dir exists before pdf is built and pdf is set before
  // To_Pdf reads it.
  QString pdf = dir.filePath(QStringLiteral("print.pdf"));
  std::unique_ptr<Printer_Wrapper> printer = Printer_Wrapper::To_Pdf(pdf);

  // Pages of the PDF, counted by their page objects.
  int Pdf_Pages() const {
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
      return -1;
    const QByteArray bytes = f.readAll();
    // Each "/Type /Page" must be followed by a newline, a return, a slash or a space. Requiring
    // that ending keeps "/Type /Pages", the PDF page tree node, out of the count.
    return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page/") +
                            bytes.count("/Type /Page "));
  }
};

TEST_F(Printer_Wrapper_Test, PdfPrinterIsAvailableAndNamedAfterItsFile) {
  EXPECT_TRUE(printer->Available());
  EXPECT_TRUE(printer->Is_Pdf());
  EXPECT_TRUE(printer->DeviceName().contains(QStringLiteral("PDF")));
  // A wrapper built on an unknown printer name reports itself as not available.
  EXPECT_FALSE(Printer_Wrapper(QStringLiteral("No such printer in any office")).Available());
}

TEST_F(Printer_Wrapper_Test, SizesAreTwipsOfThePage) {
  EXPECT_NEAR(printer->Width(), a4_width_twips, 1);
  EXPECT_NEAR(printer->Height(), a4_height_twips, 1);
  // The printable width must be more than 80% of the page and no more than the page itself, which
  // leaves room for margins.
  EXPECT_GT(printer->ScaleWidth(), 0.8 * a4_width_twips);
  EXPECT_LE(printer->ScaleWidth(), a4_width_twips + 1);
  EXPECT_LE(printer->ScaleHeight(), a4_height_twips + 1);
  // Landscape swaps the dimensions, so the width becomes the A4 height.
  printer->Set_Landscape(true);
  EXPECT_NEAR(printer->Width(), a4_height_twips, 1);
}

TEST_F(Printer_Wrapper_Test, FontSizeIsInPointsWhateverTheResolution) {
  printer->Set_FontSize(10);
  const double line10 = printer->TextHeight();
  // A 10 point line is about 11.5 points high: 230 twips.
  EXPECT_GT(line10, 200);
  EXPECT_LT(line10, 300);
  const double width10 = printer->TextWidth(QStringLiteral("Lurcher dog race timing system"));
  printer->Set_FontSize(20);
  // Doubling the point size doubles both the height and the width within 10%, so sizes are taken
  // in points rather than device dots.
  EXPECT_NEAR(printer->TextHeight(), 2 * line10, 0.1 * line10);
  EXPECT_NEAR(printer->TextWidth(QStringLiteral("Lurcher dog race timing system")), 2 * width10, 0.1 * width10);
  // Two lines measure twice one line, to within half a twip.
  EXPECT_NEAR(printer->TextHeight(QStringLiteral("a\nb")), 2 * printer->TextHeight(), 0.5);
}

TEST_F(Printer_Wrapper_Test, PrintMovesToTheNextLineOrAlongIt) {
  printer->Set_CurrentX(500);
  printer->Set_CurrentY(1000);
  const double step = printer->TextHeight();
  // Print started at x 500 ends its line, and x returns to 0 rather than to 500.
  printer->Print(QStringLiteral("Heat: 3"));
  EXPECT_EQ(printer->CurrentX(), 0);
  EXPECT_NEAR(printer->CurrentY(), 1000 + step, 1e-9);

  printer->Set_CurrentX(500);
  printer->Print(QStringLiteral("Printed by"), false);
  EXPECT_NEAR(printer->CurrentX(), 500 + printer->TextWidth(QStringLiteral("Printed by")), 1e-9);
  EXPECT_NEAR(printer->CurrentY(), 1000 + step, 1e-9);
  // This item continues on the same line, starting at the right edge of the previous one.
  printer->Print(QStringLiteral(" printer: PDF"));
  // Print_Empty_Line moves down a line without recording an item, which is why only three items
  // are expected.
  printer->Print_Empty_Line();
  EXPECT_NEAR(printer->CurrentY(), 1000 + 3 * step, 1e-9);

  const QList<Printed_Item> &items = printer->Items();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0].text, QStringLiteral("Heat: 3"));
  EXPECT_EQ(items[0].area.topLeft(), QPointF(500, 1000));
  EXPECT_EQ(items[2].area.left(), items[1].area.right());
  EXPECT_EQ(items[2].area.top(), items[1].area.top());
}

TEST_F(Printer_Wrapper_Test, TextWithLineBreaksKeepsItsLeftEdge) {
  printer->Set_CurrentX(300);
  // Both \r\n and \n split the text. Each piece becomes its own item, and each one starts at x
  // 300.
  printer->Print(QStringLiteral("first\r\nsecond\nthird"));
  const QList<Printed_Item> &items = printer->Items();
  ASSERT_EQ(items.size(), 3);
  for (const Printed_Item &item : items)
    EXPECT_EQ(item.area.left(), 300) << item.text.toStdString();
  EXPECT_NEAR(items[2].area.top() - items[0].area.top(), 2 * printer->TextHeight(), 1e-9);
}

TEST_F(Printer_Wrapper_Test, ItemsKeepTheirFont) {
  printer->Set_FontName(QStringLiteral("Courier new"));
  printer->Set_FontSize(18);
  printer->Set_FontBold(true);
  printer->Set_FontUnderline(true);
  // Each item copies the font settings in force at its own call, so changing them afterwards
  // leaves the earlier item as it was.
  printer->Print(QStringLiteral("  Dog Name"));
  printer->Set_FontUnderline(false);
  printer->Set_FontItalic(true);
  printer->Print(QStringLiteral("1  4  Swift"));
  const QList<Printed_Item> &items = printer->Items();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].font_name, QStringLiteral("Courier new"));
  EXPECT_EQ(items[0].font_size, 18);
  EXPECT_TRUE(items[0].bold && items[0].underline && !items[0].italic);
  EXPECT_TRUE(items[1].bold && !items[1].underline && items[1].italic);
}

TEST_F(Printer_Wrapper_Test, LineMovesThePositionToItsEnd) {
  printer->Set_DrawWidth(10);
  printer->Line(1000, 2000, 9000, 2000);
  EXPECT_EQ(printer->CurrentX(), 9000);
  EXPECT_EQ(printer->CurrentY(), 2000);
  ASSERT_EQ(printer->Items().size(), 1);
  EXPECT_EQ(printer->Items()[0].line, QLineF(1000, 2000, 9000, 2000));
  EXPECT_EQ(printer->Items()[0].colour, QColor(Qt::black));
  // A draw width of 0 is stored as 1.
  printer->Set_DrawWidth(0);
  EXPECT_EQ(printer->DrawWidth(), 1);
}

TEST_F(Printer_Wrapper_Test, PictureOwnSizeFollowsItsResolution) {
  QImage picture(100, 50, QImage::Format_RGB32);
  picture.fill(Qt::red);
  picture.setDotsPerMeterX(3780); // 96 dots per inch: 15 twips a pixel
  picture.setDotsPerMeterY(3780);
  // Own size: 100 × 15 = 1500 by 50 × 15 = 750 twips, placed at (800,1200).
  printer->Paint_Picture(picture, 800, 1200);
  // With no resolution, the width and height passed in are used as given. picture_size still
  // records the 100 by 50 pixels.
  picture.setDotsPerMeterX(0);
  picture.setDotsPerMeterY(0);
  printer->Paint_Picture(picture, 0, 0, 3000, 2000);
  const QList<Printed_Item> &items = printer->Items();
  ASSERT_EQ(items.size(), 2);
  EXPECT_NEAR(items[0].area.width(), 1500, 1);
  EXPECT_NEAR(items[0].area.height(), 750, 1);
  EXPECT_EQ(items[0].area.topLeft(), QPointF(800, 1200));
  EXPECT_EQ(items[1].area, QRectF(0, 0, 3000, 2000));
  EXPECT_EQ(items[1].picture_size, QSize(100, 50));
}

TEST_F(Printer_Wrapper_Test, NewPageAndEndDocWriteThePages) {
  printer->Print(QStringLiteral("page one"));
  printer->New_Page();
  // New_Page resets y to 0, and pages are counted from 1.
  EXPECT_EQ(printer->CurrentY(), 0);
  EXPECT_EQ(printer->Page(), 2);
  printer->Print(QStringLiteral("page two"));
  EXPECT_TRUE(printer->Printing());
  printer->End_Doc();
  EXPECT_FALSE(printer->Printing());
  EXPECT_EQ(printer->Documents_Ended(), 1);
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  // Pdf_Pages confirms that both pages reached the file.
  EXPECT_EQ(Pdf_Pages(), 2);
  EXPECT_EQ(printer->Items().back().page, 2) << "the record stays until the next document";
}

TEST_F(Printer_Wrapper_Test, EndDocWithNothingDrawnPrintsNothing) {
  // With nothing drawn, End_Doc writes no file and counts no document, yet it still resets the
  // position.
  printer->Set_CurrentY(500);
  printer->End_Doc();
  EXPECT_EQ(printer->Documents_Ended(), 0);
  EXPECT_FALSE(QFileInfo::exists(pdf));
  EXPECT_EQ(printer->CurrentY(), 0);
}

TEST_F(Printer_Wrapper_Test, NextDocumentStartsAFreshRecord) {
  printer->Print(QStringLiteral("one"));
  printer->End_Doc();
  // Printing after End_Doc starts a new record, so only "two" remains.
  printer->Print(QStringLiteral("two"));
  ASSERT_EQ(printer->Items().size(), 1);
  EXPECT_EQ(printer->Items()[0].text, QStringLiteral("two"));
  // Kill_Doc abandons the open document and leaves the printer idle.
  printer->Kill_Doc();
  EXPECT_FALSE(printer->Printing());
}

TEST_F(Printer_Wrapper_Test, PainterDrawsInTwips) {
  // Draw_Surface users (the bitmap) get the same twips space as the printer's own calls.
  QPainter &p = printer->Painter();
  // The painter's scale is device dots per twip. For example, at 1200 dots per inch it is 1200 /
  // 1440 ≈ 0.833.
  EXPECT_NEAR(p.transform().m11(), printer->Resolution() / 1440.0, 1e-9);
  // Opening the painter is enough for End_Doc to finish and count a document.
  printer->End_Doc();
  EXPECT_EQ(printer->Documents_Ended(), 1);
}

TEST_F(Printer_Wrapper_Test, RefusedFailuresRaise) {
  EXPECT_THROW(printer->Set_FontSize(0), Lurcher_Failure) << "a size that fits nothing";
  EXPECT_THROW(printer->Paint_Picture(QImage(), 0, 0), Lurcher_Failure);
  // To_Pdf does not fail for a path inside a missing folder. The failure comes on the first Print,
  // carrying Err_Printer and the description "Printer error".
  auto nowhere = Printer_Wrapper::To_Pdf(dir.filePath(QStringLiteral("missing/folder/print.pdf")));
  try {
    nowhere->Print(QStringLiteral("lost"));
    FAIL() << "printing into a missing folder succeeded";
  } catch (const Lurcher_Failure &f) {
    EXPECT_EQ(f.Number(), Printer_Wrapper::Err_Printer);
    EXPECT_EQ(f.Description(), QStringLiteral("Printer error"));
  }
}

TEST(Current_Printer, CanBeReplacedAndRestored) {
  QTemporaryDir dir;
  auto pdf = Printer_Wrapper::To_Pdf(dir.filePath(QStringLiteral("x.pdf")));
  Printer_Wrapper *installed = pdf.get();
  Set_Current_Printer(std::move(pdf));
  EXPECT_EQ(&Current_Printer(), installed);
  EXPECT_TRUE(Printer_Available());
  // Resetting to nullptr puts a non-PDF default printer in its place, so Current_Printer still
  // returns a printer.
  Set_Current_Printer(nullptr);
  EXPECT_FALSE(Current_Printer().Is_Pdf());
  // A second reset in a row is accepted as well.
  Set_Current_Printer(nullptr);
}
} // namespace

// The program's PDF printer and the tools' PDF page lay a print out alike, so a page made by
// lurcher-qk3 is the page the Print menu gives.
TEST(Pdf_Printers, ProgramAndToolsShareThePage) {
  // Both surfaces are built on files in the same temporary folder, and each compares its own
  // measures with no document open.
  QTemporaryDir dir;
  auto program = Printer_Wrapper::To_Pdf(dir.filePath(QStringLiteral("program.pdf")));
  Pdf_Print_Surface tool(dir.filePath(QStringLiteral("tool.pdf")));
  EXPECT_DOUBLE_EQ(program->Width(), tool.Width());
  EXPECT_DOUBLE_EQ(program->Height(), tool.Height());
  EXPECT_EQ(program->ScaleWidth(), tool.ScaleWidth());
  EXPECT_EQ(program->ScaleHeight(), tool.ScaleHeight());
  EXPECT_EQ(program->Resolution(), tool.Resolution());
  EXPECT_DOUBLE_EQ(program->TextWidth(QStringLiteral("Summer Cup")), tool.TextWidth(QStringLiteral("Summer Cup")));
}
