/*
 * Builds the results window and writes the host's result texts into its labels. The constructor
 * first loads the designer layout and gathers the six rows' widgets into arrays by object name. It
 * then connects the menus, installs the mouse watching and loads the window at its stored position
 * with the rows cleared. Display_Result_Array asks the host's Result_Handler for a Result_Display
 * of the open heat and sets the heading and row labels, shrinking long captions and names. The
 * window's position is kept in twips in the settings file: it is read when the window loads and
 * stored when it closes.
 */
#include "judging/ui/Form_Hound_Results.h"
#include "ui_Form_Hound_Results.h"

#include "judging/Result_Display.h"
#include "judging/Result_Handler.h"
#include "judging/Results_Host.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"
#include "support/Trace.h"
#include "support/ui/Paint_box.h"
#include "support/ui/Picture_Box.h"
#include "support/ui/Window_Helpers.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace {
constexpr Location_Of where{"Form", "Form_Hound_Results"};
const QString window_name = QStringLiteral("Form_Hound_Results");
// This matches the "no split" text of Result_Display, so cleared rows export without a split.
const QString empty_time = QStringLiteral("00,00");

// Starting sizes of the event and heat name captions; Show_Fitted shrinks them from here.
constexpr int event_points = 18;
constexpr int heat_name_points = 16;
constexpr int smallest_heading_points = 7; // the sizes tried stay above this

constexpr std::int32_t twips_per_inch = 1440;
// The std::max guards against a DPI of 0. At 96 dpi, 100 pixels give 1500 twips.
std::int32_t Twips_X(const QWidget &w, int pixels) { return pixels * twips_per_inch / std::max(1, w.logicalDpiX()); }
std::int32_t Twips_Y(const QWidget &w, int pixels) { return pixels * twips_per_inch / std::max(1, w.logicalDpiY()); }
// Clamping keeps the int16 cast from wrapping. A window at a negative x, for example on a screen
// to the left, is stored at 0.
std::int16_t Twips_16(std::int32_t twips) { return static_cast<std::int16_t>(std::clamp(twips, 0, 32767)); }

// The first of start, start - 2, ... above 7 points at which the caption takes less than 90 %
// of the label's width; the first size not above 7 when none does.
int Fitted_Heading_Points(const QLabel &label, int start_points) {
  QFont font = label.font();
  int points = start_points;
  // Starting at 18 the sizes tried are 18, 16, 14, 12, 10 and 8. When none fits, the loop ends at
  // 6, which is then applied even though the caption still does not fit.
  for (; points > smallest_heading_points; points -= 2) {
    font.setPointSize(points);
    // This measures the label's current text, so the text must be set before the call.
    if (QFontMetrics(font).horizontalAdvance(label.text()) < 0.9 * label.width())
      break;
  }
  return points;
}

void Set_Points(QLabel &label, int points) {
  QFont font = label.font();
  font.setPointSize(points);
  label.setFont(font);
}

void Show_Fitted(QLabel &label, const QString &text, int start_points) {
  label.setText(text);
  Set_Points(label, start_points);
  Set_Points(label, Fitted_Heading_Points(label, start_points));
}
} // namespace

Form_Hound_Results::Form_Hound_Results(Results_Host &host, QWidget *parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::Form_Hound_Results>()), host_(host) {
  ui_->setupUi(this);
  // Closing this window does not count toward Qt quitting the application when its last window
  // closes.
  setAttribute(Qt::WA_QuitOnClose, false);
  // The arrays must be filled first: Watch_Mouse installs filters on them and Form_Load clears
  // them.
  Gather_Control_Arrays();
  Connect_Menus();
  Watch_Mouse();
  Form_Load();
}

Form_Hound_Results::~Form_Hound_Results() = default;

void Form_Hound_Results::Gather_Control_Arrays() {
  for (int i = 0; i < rows; ++i) {
    const auto n = static_cast<std::size_t>(i);
    const QString index = QString::number(i);
    // findChild gives null for a missing name, and the later code uses these pointers unchecked.
    // The layout must therefore contain every widget from _0 to _5.
    Label_rank[n] = findChild<QLabel *>(QStringLiteral("Label_rank_") + index);
    Picture_box[n] = findChild<Picture_Box *>(QStringLiteral("Picture_box_") + index);
    Shape_dead_circle[n] = findChild<QFrame *>(QStringLiteral("Shape_dead_circle_") + index);
    Label_name[n] = findChild<QLabel *>(QStringLiteral("Label_name_") + index);
    Label_time[n] = findChild<QLabel *>(QStringLiteral("Label_time_") + index);
    Label_Split[n] = findChild<QLabel *>(QStringLiteral("Label_Split_") + index);
  }
}

void Form_Hound_Results::Form_Load() {
  Guarded(where("Form_Load"), [this] {
    Write_Trace(QStringLiteral("*Form_Load, begin ") + window_name);
    // The window needs the settings file for its position; the main window's start-up
    // normally named it already.
    if (Globals::Ini_File.isEmpty()) {
      // This writes the globals, so later readers of Ini_File see the same path.
      Globals::AppData_Folder = Get_AppData_Folder();
      Globals::Ini_File = Globals::AppData_Folder + QLatin1Char('/') + Globals::App_Name + QStringLiteral(".ini");
    }
    Restore_Position();
    show();
    Clear_Results_Display();
    ui_->menu_debug->menuAction()->setVisible(false);
    Write_Trace(QStringLiteral("*Form_Load, end ") + window_name);
  });
}

void Form_Hound_Results::Restore_Position() {
  // The current geometry goes in as defaults that Get_Form_Pos may replace with stored values.
  std::int16_t left = Twips_16(Twips_X(*this, x()));
  std::int16_t top = Twips_16(Twips_Y(*this, y()));
  std::int16_t width = Twips_16(Twips_X(*this, this->width()));
  std::int16_t height = Twips_16(Twips_Y(*this, this->height()));
  Get_Form_Pos(window_name, left, top, width, height);
  // The size is the design's: a stored one from another layout would cut rows off.
  move(Twips_To_Pixels_X(*this, left), Twips_To_Pixels_Y(*this, top));
}

void Form_Hound_Results::closeEvent(QCloseEvent *event) {
  // The position is stored before the close is accepted.
  Form_QueryUnload();
  event->accept();
}

void Form_Hound_Results::Form_QueryUnload() {
  Guarded(where("Form_QueryUnload"), [this] {
    // Left and top go as 32-bit twips, unclamped. Width and height are clamped to 0 to 32767.
    Store_Form_Pos(window_name, Twips_X(*this, x()), Twips_Y(*this, y()), Twips_16(Twips_X(*this, width())),
                   Twips_16(Twips_Y(*this, height())));
  });
}

void Form_Hound_Results::Clear_Results_Display() {
  Guarded(where("Clear_Results_Display"), [this] {
    // The start-time and box-delay labels, the box tiles and the dead-heat circles are left as
    // they are.
    ui_->Label_event_name->clear();
    ui_->Label_Heat_ID->clear();
    ui_->Label_Heat_name->clear();
    for (std::size_t i = 0; i < rows; ++i) {
      Label_name[i]->clear();
      Label_name[i]->setToolTip(QString());
      Label_time[i]->setText(empty_time);
      Label_Split[i]->setText(empty_time);
      Label_rank[i]->clear();
    }
  });
}

void Form_Hound_Results::Display_Result_Array() {
  Guarded(where("Display_Result_Array"), [this] {
    cls_VideoFile_handler &heat = host_.Heat_File();
    // With no heat open, every label keeps what it showed.
    if (!heat.File_open())
      return;
    const Result_Display display = host_.Results().Display_Texts(heat);
    Show_Heading(display);
    Show_Rows(display);
    ui_->Label_box_delay->setText(display.box_delay);
    // A delay below 1 gives an empty text and hides the label.
    ui_->Label_box_delay->setVisible(!display.box_delay.isEmpty());
  });
}

void Form_Hound_Results::Show_Heading(const Result_Display &display) {
  Show_Fitted(*ui_->Label_event_name, display.heading.event, event_points);
  ui_->Label_Heat_ID->setText(display.heading.heat_id);
  Show_Fitted(*ui_->Label_Heat_name, display.heading.heat_name, heat_name_points);
  // The tooltip carries the full heat name when the caption has been shrunk.
  ui_->Label_Heat_name->setToolTip(display.heading.heat_name);
  ui_->Label_heat_started->setText(display.heading.started);
}

void Form_Hound_Results::Show_Rows(const Result_Display &display) {
  for (std::size_t i = 0; i < rows; ++i) {
    const Result_Row_Texts &row = display.rows[i];
    Shape_dead_circle[i]->setVisible(row.dead_heat);
    Label_rank[i]->setText(row.rank);
    Paint_box(*Picture_box[i], row.box);
    Fit_Name(*Label_name[i], row.name);
    Label_name[i]->setText(row.name);
    Label_name[i]->setToolTip(row.name);
    Label_time[i]->setText(row.time);
    Label_Split[i]->setText(row.split);
  }
}

// The largest size up to 14 points at which the whole name fits its label, never below 8.
void Form_Hound_Results::Fit_Name(QLabel &label, const QString &name) {
  // Resetting to 14 points first lets a short name regain the full size after a long name shrank
  // the label.
  Set_Points(label, name_points);
  Picture_Box &measure = *ui_->Picture_temp;
  // The off-screen measuring box takes the label's size, family and weight, so Max_Font measures
  // under the label's conditions.
  measure.resize(label.size());
  measure.Set_FontName(label.font().family());
  measure.Set_FontBold(label.font().bold());
  const int fitting = Max_Font(measure, name);
  // Fitting 10 gives 10 points, fitting 5 gives 8, and fitting 16 leaves 14.
  if (fitting < name_points)
    Set_Points(label, std::max(fitting, smallest_name_points));
}
