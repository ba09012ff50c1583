/*
 * The test prints a one-picture page into a PDF through the real progress window. A timer that
 * fires 100 ms in checks that the window is shown, and its caption set, while the page is drawn;
 * this only works if the printing lets events run during its waits. After Print_Frame returns, the
 * window must be hidden, its bar at 100, and exactly one document ended.
 */
#include "printing/ui/Print_Progress_Window.h"

#include "support/Pdf_Print_Surface.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The progress window shows while the page is drawn, the window alive during its waits, and
// goes when the page is out.
TEST(Print_Progress_Window, ShowsThePrintWhileItRunsAndGoesAfter) {
  QTemporaryDir dir;
  Pdf_Print_Surface printer(dir.filePath(QStringLiteral("page.pdf")));
  Finish_Print_Data data;
  data.title = QStringLiteral("Summer Cup");
  data.picture = QImage(400, 500, QImage::Format_RGB32);
  data.picture.fill(Qt::darkGreen);
  Print_Progress_Window progress;
  bool seen_during_wait = false;
  QString caption;
  // This callback only runs if Print_Frame lets the event loop turn, which happens during the
  // progress window's waits.
  QTimer::singleShot(100, [&] {
    seen_during_wait = progress.Window().isVisible();
    caption = progress.Window().findChild<QLineEdit *>(QStringLiteral("Text_caption"))->text();
  });
  Print_Frame(printer, data, false, false, progress);
  EXPECT_TRUE(seen_during_wait);
  EXPECT_TRUE(caption.startsWith(QStringLiteral("Printing frame on"))) << caption.toStdString();
  EXPECT_TRUE(caption.contains(QStringLiteral("PDF file page.pdf")));
  EXPECT_FALSE(progress.Window().isVisible());
  // The bar reaching 100 shows the last percent was given before the window went.
  EXPECT_EQ(progress.Window().findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value(), 100);
  EXPECT_EQ(printer.Documents_Ended(), 1);
}
} // namespace
