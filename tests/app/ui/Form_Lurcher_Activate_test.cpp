/*
 * Activates the main window and checks that each number badge is painted in its box's background
 * colour. A second activation, posted while the badges are being painted, must not run again: each
 * activation that runs leaves one "*Check_Attached" trace line, and exactly one is expected.
 */
#include "app/ui/Form_Lurcher.h"
#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "common/Trace_Capture.h"
#include "support/ui/Paint_box.h"
#include "support/ui/Picture_Box.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {
TEST(Form_Lurcher_Activate, ActivatingTheMainWindowPaintsTheSixBadges) {
  Temp_AppData appdata;
  Scripted_Operator::Install();
  Form_Lurcher form;
  form.Form_Activate();
  for (std::size_t i = 0; i < form.Picture_dognum.size(); ++i) {
    const QImage image = form.Picture_dognum[i]->Image();
    const Box_Colours colours = Box_Colours_Of(static_cast<std::int16_t>(i + 1));
    // The pixel at the right edge, an eighth of the way down, is the box's background.
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() / 8), colours.background) << "box " << i + 1;
  }
}
TEST(Form_Lurcher_Activate, AnActivationWhileTheBadgesArePaintedIsLeftAlone) {
  Temp_AppData appdata;
  Scripted_Operator::Install();
  Trace_Capture trace;
  Form_Lurcher form;
  form.Picture_dognum[0]->resize(20, 20); // small: fitting its font lets events through
  // The posted activation is waiting when painting begins and is delivered during it.
  QCoreApplication::postEvent(&form, new QEvent(QEvent::WindowActivate));
  form.Form_Activate();
  QCoreApplication::processEvents();
  int refreshes = 0; // the kit display is refreshed once per activation that ran
  for (const QString &line : trace.Lines())
    refreshes += line.startsWith(QStringLiteral("*Check_Attached")) ? 1 : 0;
  EXPECT_EQ(refreshes, 1);
  const QImage image = form.Picture_dognum[0]->Image();
  EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() / 8), QColor(181, 0, 0));
}
} // namespace
