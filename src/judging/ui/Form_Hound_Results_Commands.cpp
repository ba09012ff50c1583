// The results window's commands: renaming through the input box, the jumps of the review,
// the Form menu (print, hide, clear, export) and the hidden Debug menu.

#include "judging/ui/Form_Hound_Results.h"
#include "ui_Form_Hound_Results.h"

#include "judging/Result_Display.h"
#include "judging/Result_Handler.h"
#include "judging/Results_Host.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Clock.h"
#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Non_dependant.h"
#include "support/Operator.h"
#include "support/Trace.h"
#include "support/ui/Frm_progress.h"
#include "support/ui/Module_PrinterDialog.h"
#include "support/ui/Paint_box.h"
#include "support/ui/Picture_Box.h"
#include "support/ui/Printer_Wrapper.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <optional>

namespace {
constexpr Location_Of where{"Form", "Form_Hound_Results"};
const QString input_title = QStringLiteral("Lurcher results");
// Passed to Heat_Changeable as the read-only refusal for renames.
const QString read_only_names = QStringLiteral("File is Read Only!\r\nThis file can't be changed");

// Where the window's picture lands on the page, twips from the printable area's corner.
constexpr double print_left_twips = 800;
constexpr double print_top_twips = 1200;
// The pause after each progress step of a print.
constexpr std::int32_t print_step_ms = 300;

QString Version_Text() {
  const App_Version_Info v = App_Version();
  return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}
} // namespace

void Form_Hound_Results::Connect_Menus() {
  // With this as the context object, Qt drops these connections when the window is destroyed.
  connect(ui_->item_print, &QAction::triggered, this, [this] { item_print_Click(); });
  connect(ui_->item_hide, &QAction::triggered, this, [this] { item_hide_Click(); });
  connect(ui_->item_clear_results, &QAction::triggered, this, [this] { item_clear_results_Click(); });
  connect(ui_->item_export_to_clipboard, &QAction::triggered, this, [this] { item_export_to_clipboard_Click(); });
  connect(ui_->item_paint_boxes, &QAction::triggered, this, [this] { item_paint_boxes_Click(); });
}

// Labels and frames take no mouse of their own; the window reads it off them.
void Form_Hound_Results::Watch_Mouse() {
  // Presses and releases on these widgets reach eventFilter. The central widget catches releases
  // on the window's empty area.
  const std::initializer_list<QWidget *> watched = {ui_->centralwidget, ui_->Frame_event,      ui_->Frame_heat,
                                                    ui_->Label_header,  ui_->Label_Heat_ID,    ui_->Label_heat_started,
                                                    ui_->Label_Lurcher, ui_->Label_event_name, ui_->Label_Heat_name};
  for (QWidget *w : watched)
    w->installEventFilter(this);
  for (int i = 0; i < rows; ++i) {
    const auto n = static_cast<std::size_t>(i);
    for (QLabel *label : {Label_rank[n], Label_name[n], Label_time[n], Label_Split[n]})
      label->installEventFilter(this);
    // The tiles report releases by their own signal, so they take no filter.
    connect(Picture_box[n], &Picture_Box::MouseUp, this, [this, i] { Picture_box_MouseUp(i); });
  }
}

bool Form_Hound_Results::eventFilter(QObject *watched, QEvent *event) {
  // Any other event type goes to the base filter. Mouse_Event returns true in every case, so
  // watched widgets never see their own presses or releases.
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
    return QMainWindow::eventFilter(watched, event);
  return Mouse_Event(watched, event);
}

bool Form_Hound_Results::Mouse_Event(QObject *watched, QEvent *event) {
  // The event type was checked in eventFilter, and that check is what this cast to QMouseEvent
  // relies on.
  const auto *mouse = static_cast<QMouseEvent *>(event);
  const bool press = event->type() == QEvent::MouseButtonPress;
  if (watched == ui_->Label_event_name || watched == ui_->Label_Heat_name) {
    // On the heading labels a press renames and a release only returns focus to the slider.
    if (!press)
      Background_MouseUp();
    else if (watched == ui_->Label_event_name)
      Label_event_name_MouseDown(mouse->button());
    else
      Label_Heat_name_MouseDown(mouse->button());
    return true;
  }
  for (int i = 0; i < rows; ++i) {
    const auto n = static_cast<std::size_t>(i);
    if (watched == Label_name[n]) {
      if (press)
        Label_name_MouseDown(i, mouse->button());
      else
        Label_name_MouseUp(i);
      return true;
    }
    if (watched == Label_rank[n]) {
      // A rank click counts only when the button is released inside the label. A press dragged off
      // it does nothing.
      if (!press && Label_rank[n]->rect().contains(mouse->position().toPoint()))
        Label_rank_Click(i);
      return true;
    }
    // Releasing on a split jumps to that dog's split; releasing on a time only returns focus.
    if (watched == Label_Split[n] || watched == Label_time[n]) {
      if (!press && watched == Label_Split[n])
        Label_Split_MouseUp(i);
      else if (!press)
        Background_MouseUp();
      return true;
    }
  }
  // On every other watched widget a release refocuses the slider and a press is swallowed.
  if (!press)
    Background_MouseUp();
  return true;
}

// ---------------------------------------------------------------- names

bool Form_Hound_Results::Names_Changeable() {
  return Heat_Changeable(host_.Heat_File(), read_only_names, QStringLiteral("Form_Hound_Results, renaming"));
}

// The operator's new name; none when cancelled or emptied.
std::optional<QString> Form_Hound_Results::Ask_Name(const QString &prompt, const QString &current) {
  std::optional<QString> answer = Current_Operator().Input_Box(prompt, input_title, current);
  // Cancelling and emptying the box both give none, so a name can never be cleared to empty.
  if (!answer || answer->isEmpty())
    return std::nullopt;
  return answer;
}

// The event or the heat name: a press with any button but the left asks for the new name,
// which is shown and written into the heat file.
void Form_Hound_Results::Rename_Heading(Qt::MouseButton button, const QString &prompt, const QLabel &label,
                                        void (cls_VideoFile_handler::*store)(const QString &)) {
  // The button is checked before Names_Changeable, so a left press neither beeps nor shows the
  // read-only message.
  if (button == Qt::LeftButton || !Names_Changeable())
    return;
  const std::optional<QString> name = Ask_Name(prompt, label.text());
  if (!name)
    return;
  cls_VideoFile_handler &heat = host_.Heat_File();
  (heat.*store)(*name);
  // The heading is reloaded from the heat on every display, so the new name shows without a
  // rebuild. The header is written afterwards.
  Display_Result_Array();
  heat.Write_XML_Header();
}

void Form_Hound_Results::Label_event_name_MouseDown(Qt::MouseButton button) {
  Guarded(where("Label_event_name_MouseDown"), [&] {
    Rename_Heading(button, QStringLiteral("Change Event name"), *ui_->Label_event_name,
                   &cls_VideoFile_handler::Set_Hound_event);
  });
}

void Form_Hound_Results::Label_Heat_name_MouseDown(Qt::MouseButton button) {
  Guarded(where("Label_Heat_name_MouseDown"), [&] {
    Rename_Heading(button, QStringLiteral("Change heat name"), *ui_->Label_Heat_name,
                   &cls_VideoFile_handler::Set_Hound_Heat_Name);
  });
}

void Form_Hound_Results::Label_name_MouseDown(int index, Qt::MouseButton button) {
  // The flag is cleared on every press, so only a right press marks the coming release as a
  // rename. It is set before the changeable check, so a refused right press still makes no jump.
  name_edit_pressed_ = false;
  Guarded(where("Label_name_MouseDown"), [&] {
    if (button != Qt::RightButton)
      return;
    name_edit_pressed_ = true;
    if (!Names_Changeable())
      return;
    // The box comes from the sorted table row index + 1. After sorting, the box on that row
    // differs from the row's position.
    const std::int16_t box = host_.Results().Table()(index + 1).Box;
    if (box < 1) { // no table shown yet: the row belongs to no box
      Beep();
      return;
    }
    const auto shown = static_cast<std::size_t>(index);
    const std::optional<QString> name = Ask_Name(QStringLiteral("Change dog name"), Label_name[shown]->text());
    if (!name)
      return;
    cls_VideoFile_handler &heat = host_.Heat_File();
    // The header is written first, then the table is rebuilt from it so the new name is sorted
    // into the rows, and then it is shown.
    heat.Set_Hound_Dog_name(box, *name);
    heat.Write_XML_Header();
    host_.Results().Rebuild(heat);
    Display_Result_Array();
  });
}

// ---------------------------------------------------------------- jumps

void Form_Hound_Results::Label_name_MouseUp(int index) {
  Guarded(where("Label_name_MouseUp"), [&] {
    // Reading and clearing the flag together makes the next release jump again.
    const bool renamed = name_edit_pressed_;
    name_edit_pressed_ = false;
    if (!renamed)
      host_.GoTo_rank(static_cast<std::int16_t>(index + 1));
    host_.Focus_Slider();
  });
}

void Form_Hound_Results::Label_rank_Click(int index) {
  Guarded(where("Label_rank_Click"), [&] {
    // The row's shown name becomes the print dog name before the jump, so a single-image print
    // after the jump names this dog.
    host_.Set_Print_Dog_Name(Label_name[static_cast<std::size_t>(index)]->text());
    host_.GoTo_rank(static_cast<std::int16_t>(index + 1));
    host_.Focus_Slider();
  });
}

void Form_Hound_Results::Label_Split_MouseUp(int index) {
  Guarded(where("Label_Split_MouseUp"), [&] {
    host_.Goto_SplitTime(static_cast<std::int16_t>(index + 1));
    host_.Focus_Slider();
  });
}

void Form_Hound_Results::Picture_box_MouseUp(int index) {
  Guarded(where("Picture_box_MouseUp"), [&] {
    host_.GoTo_Box(static_cast<std::int16_t>(index + 1));
    host_.Focus_Slider();
  });
}

void Form_Hound_Results::Background_MouseUp() {
  Guarded(where("Form_MouseUp"), [&] { host_.Focus_Slider(); });
}

// ---------------------------------------------------------------- Form menu

void Form_Hound_Results::item_hide_Click() {
  Guarded(where("item_hide_Click"), [this] { hide(); });
}

void Form_Hound_Results::item_clear_results_Click() {
  Guarded(where("item_clear_results_Click"), [this] {
    // Only an OK answer clears; Cancel or closing the box leaves the results alone.
    const Msg_Result answer = Msg_Box(QStringLiteral("Clearing all results, are you sure?"), Msg_Buttons::OK_Cancel,
                                      Msg_Icon::Question, QStringLiteral("Lurcher clearing results"), 1);
    if (answer == Msg_Result::OK)
      host_.Clear_all_Results();
  });
}

void Form_Hound_Results::item_export_to_clipboard_Click() { Export_to_Clipboard(); }

// The rows as the labels show them now, codes and all.
void Form_Hound_Results::Export_to_Clipboard() {
  Guarded(where("Export_to_Clipboard"), [this] {
    // The heading's other fields, the boxes and the dead-heat flags stay empty, because
    // Export_Results_Text reads only the heat id and the row texts.
    Result_Display shown;
    shown.heading.heat_id = ui_->Label_Heat_ID->text();
    for (std::size_t i = 0; i < rows; ++i)
      shown.rows[i] = Result_Row_Texts{Label_rank[i]->text(),  0,    Label_name[i]->text(), Label_time[i]->text(),
                                       Label_Split[i]->text(), false};
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(Export_Results_Text(shown));
    // The box shows the clipboard's contents after setting, not the built string.
    Msg_Box(clipboard->text(), Msg_Buttons::OK, Msg_Icon::None, QStringLiteral("Lurcher results export"));
  });
}

void Form_Hound_Results::item_print_Click() {
  if (printing_) // the waits of a print let the operator's clicks through
    return;
  printing_ = true;
  Guarded(where("item_print_Click"), [this] {
    // Cancelling the printer dialog cancels the print.
    if (Printer_Dialog_Wanted() && !host_.Select_Printer())
      return;
    if (!Printer_Available()) {
      Msg_Box(QStringLiteral("No printer available!"));
      return;
    }
    Print_Steps();
  });
  printing_ = false;
}

void Form_Hound_Results::Print_Steps() {
  // The label is set before Doprintform grabs the window, so the printed picture carries it. It is
  // cleared again after the grab.
  ui_->Label_printed->setText(QStringLiteral("Printed by ") + Globals::App_Name + QStringLiteral(" version ") +
                              Version_Text() + QStringLiteral(" at: ") +
                              General_Date_Text(Current_Clock().Local_Now()));
  Frm_progress progress;
  progress.Set_Caption(QStringLiteral("Printing results on\r\n") + Current_Printer().DeviceName());
  progress.show();
  progress.Set_Percent(30);
  Do_Sleep(print_step_ms, true);
  Doprintform();
  progress.Set_Percent(70);
  Do_Sleep(print_step_ms, true);
  ui_->Label_printed->clear();
  progress.Set_Percent(100);
  Do_Sleep(print_step_ms, true);
  progress.hide();
}

// The window's picture, its client area at its own size, on one page of the current printer.
void Form_Hound_Results::Doprintform() {
  Guarded(where("Doprintform"), [this] {
    // Only the central widget is grabbed, so the menu bar is not printed.
    const QImage image = ui_->centralwidget->grab().toImage();
    ui_->Picture1->Set_Picture(image);
    Printer_Wrapper &printer = Current_Printer();
    const double twips_per_pixel_x = 1440.0 / std::max(1, logicalDpiX());
    const double twips_per_pixel_y = 1440.0 / std::max(1, logicalDpiY());
    // Dividing by the pixel ratio gives logical pixels. A 1600-pixel-wide grab at ratio 2 is 800
    // pixels, which is 12000 twips at 96 dpi.
    const double ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    double width = image.width() / ratio * twips_per_pixel_x;
    double height = image.height() / ratio * twips_per_pixel_y;
    // A page narrower than the window takes it scaled down to fit.
    const double room = printer.ScaleWidth() - print_left_twips;
    if (width > room && room > 0) {
      height = height * room / width;
      width = room;
    }
    try {
      printer.Paint_Picture(image, print_left_twips, print_top_twips, width, height);
      printer.End_Doc();
    } catch (...) {
      // Any failure abandons the print job before being rethrown to Guarded.
      printer.Kill_Doc();
      throw;
    }
  });
}

// ---------------------------------------------------------------- Debug menu

void Form_Hound_Results::item_paint_boxes_Click() {
  Guarded(where("item_paint_boxes_Click"), [this] {
    for (std::size_t i = 0; i < rows; ++i)
      Paint_box(*Picture_box[i], static_cast<std::int16_t>(i + 1));
  });
}
