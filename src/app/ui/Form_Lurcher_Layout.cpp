// Arrangement of the main window's panels: the frame picture, the time-setting frame
// under it and the control column beside them; and minimising with the results window.

#include "app/ui/Form_Lurcher.h"
#include "ui_Form_Lurcher.h"

#include "judging/Goal_Line.h"
#include "judging/ui/Form_Hound_Results.h"
#include "judging/ui/Review_Picture.h"
#include "support/Failure.h"
#include "support/ui/Window_Helpers.h"

#include <QLayout>
#include <QMenuBar>
#include <algorithm>

namespace {
constexpr std::int32_t gap_twips = 20;
constexpr std::int32_t right_margin_twips = 120;
} // namespace

// Title bar, borders and menu bar: what the window has besides its client area.
int Form_Lurcher::Non_Client_Height() const {
  // Before the window is first shown its layout has not placed the menu bar yet, and the
  // window manager has not framed it: the menu bar will have the height it asks for.
  if (layout())
    layout()->activate();
  return std::max(frameGeometry().height() - ui->centralwidget->height(), menuBar()->sizeHint().height());
}

void Form_Lurcher::Set_Outer_Height(int height) {
  resize(width(), height - (frameGeometry().height() - this->height()));
}

void Form_Lurcher::Set_Outer_Width(int width) { resize(width - (frameGeometry().width() - this->width()), height()); }

// The room the screen leaves for the picture, measured again: the window's frame and menu
// bar have their final sizes only once the window is on the screen. A picture taller than the
// room is shown smaller, its drawing kept. True when the panels need arranging again: the
// picture changed its size, or the window is too short for its panels.
bool Form_Lurcher::Fit_Picture_To_Screen() {
  if (m_Max_Picture_Height <= 0 || !isVisible()) // measured from start-up on
    return false;
  Set_Max_Picture_Height();
  Review_Picture &picture = *ui->Picture_out;
  const QSize fitted = Review_Display_Size(picture.Drawing_Size(), m_Max_Picture_Height);
  const int needed = std::max(Bottom_Edge(*ui->Frame_controls),
                              ui->Frame_settimes->isVisible() ? Bottom_Edge(*ui->Frame_settimes) : 0);
  if (fitted == picture.size())
    return ui->centralwidget->height() < needed;
  picture.resize(fitted);
  return true;
}

void Form_Lurcher::Arrange_form() {
  Guarded(QStringLiteral("Arrange_form of Form Form_Lurcher"), [&] {
    Fit_Picture_To_Screen();
    QWidget &picture = *ui->Picture_out;
    QWidget &settimes = *ui->Frame_settimes;
    QWidget &controls = *ui->Frame_controls;
    const int gap = Twips_To_Pixels_Y(*this, gap_twips);
    settimes.show();
    settimes.move(settimes.x(), Bottom_Edge(picture) + gap);
    const int n = Non_Client_Height();
    Set_Outer_Height(Bottom_Edge(settimes) + n + gap);
    // A tall control column reaches down beside the time-setting frame and must clear it;
    // it must clear the picture in every case, however wide a picture a file brings.
    const int beside_x = controls.height() >= picture.height() ? std::max(Right_Edge(settimes), Right_Edge(picture))
                                                               : Right_Edge(picture);
    controls.move(beside_x + Twips_To_Pixels_X(*this, gap_twips), controls.y());
    Set_Outer_Width(Right_Edge(controls) + Twips_To_Pixels_X(*this, right_margin_twips));
    Set_Outer_Height(n + std::max(Bottom_Edge(controls), Bottom_Edge(settimes)));
  });
}

// The live picture has the crop's pixels, shown 1:1 when the screen has room for them and
// scaled down to the room it has otherwise.
void Form_Lurcher::Set_Cropping() {
  Guarded(QStringLiteral("Set_Cropping of Form Form_Lurcher"), [&] {
    if (Crop_X > 0 && Crop_Y > 0)
      ui->Picture_out->Show_Picture_Size(QSize(Crop_X, Crop_Y), m_Max_Picture_Height);
    Arrange_form();
  });
}

void Form_Lurcher::changeEvent(QEvent *e) {
  if (e->type() == QEvent::WindowStateChange)
    Form_Resize();
  QMainWindow::changeEvent(e);
}

void Form_Lurcher::Form_Resize() {
  Guarded(QStringLiteral("Form_Resize of Form Form_Lurcher"), [&] {
    Form_Hound_Results *results = results_window_.data();
    if (!results || !results->isVisible())
      return;
    if (isMinimized())
      results->showMinimized();
    else if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
      results->showNormal();
  });
}
