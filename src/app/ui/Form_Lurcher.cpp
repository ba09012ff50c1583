/*
 * The main window builds its interface, then composes the heat file handler, the frame review and
 * the set-times commands around it. It installs a keyboard hook that sees presses and releases
 * from any window. Activation, keys and background clicks mostly move focus to the play slider.
 * Closing waits while frames are appended; auxiliary windows are created on first use and deleted
 * in the destructor.
 */
#include "app/ui/Form_Lurcher.h"
#include "ui_Form_Lurcher.h"

#include "app/Interface_Kit.h"
#include "app/Kit_Controller.h"
#include "app/Single_Instance.h"
#include "app/ui/Control_Box.h"
#include "app/ui/Form_Lurcher_settings.h"
#include "app/ui/Form_simulated_kit.h"
#include "app/ui/Form_timer.h"
#include "app/ui/Keyboard_Hook.h"
#include "app/ui/Lurcher_debug_form.h"
#include "capture/cls_Capture_HDMI.h"
#include "capture/ui/Form_HDMI_performance.h"
#include "capture/ui/Form_select_Video.h"
#include "events/Heat_File_Competitors.h"
#include "events/ui/Form_event_registration.h"
#include "events/ui/Form_heat_competitors.h"
#include "judging/ui/Form_Hound_Results.h"
#include "judging/ui/Frame_Review.h"
#include "judging/ui/Heat_Preview.h"
#include "judging/ui/Set_Times_Commands.h"
#include "judging/ui/Set_Times_Panel.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/ui/Frm_progress.h"
#include "support/ui/Paint_box.h"

#include "support/Clock.h"
#include "support/Failure.h"
#include "support/Operator.h"
#include "support/Trace.h"
#include "support/ui/Keyboard_State.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>

namespace {
// Key codes as the hook and Keyboard_State::Virtual_Key report them; the handlers below compare
// against these.
constexpr std::int32_t vk_escape = 27;
constexpr std::int32_t vk_left = 37;
constexpr std::int32_t vk_right = 39;
constexpr std::int32_t vk_numpad4 = 100;
constexpr std::int32_t vk_numpad6 = 102;
constexpr int heat_timer_ms = 50;
constexpr int fps_timer_ms = 1000;

constexpr Location_Of Form_Location{"Form", "Form_Lurcher"};
} // namespace

Form_Lurcher::Form_Lurcher(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::Form_Lurcher>()) {
  ui->setupUi(this);
  // Fills the widget arrays right after setupUi, before any later step reads them.
  Gather_Control_Arrays();
  Connect_Menus();
  Connect_Race_Controls();
  Timer1.setInterval(heat_timer_ms);
  Timer_2.setInterval(fps_timer_ms);
  ui->Picture_temp->hide(); // a measuring picture only
  ui->Label_Coll_count->hide();
  ui->centralwidget->installEventFilter(this);
  Create_Event_Windows();
  // The heat file object exists from the start: the review is composed with it.
  obj_QK3_Handler = std::make_unique<cls_VideoFile_handler>();
  // The review holds references to the handler, which is why the handler is created just above.
  review_ = std::make_unique<Frame_Review>(*this, *ui->Picture_out, *ui->Frame_settimes, *obj_QK3_Handler, *this);
  // Needs the review, so it must come after it.
  set_times_ = std::make_unique<Set_Times_Commands>(*this, *ui->Frame_settimes, *review_, *obj_QK3_Handler, *this);
  Connect_Results();
  connect(ui->UpDown_heat, &QSpinBox::valueChanged, this, &Form_Lurcher::UpDown_heat_Change);
  // The hook gets a press callback and a release callback; the middle slot is left empty.
  hook_ = std::make_unique<Keyboard_Hook>([this](std::int32_t code) { IWindowsHook_HookProc(code); }, nullptr,
                                          [this](std::int32_t code) { Key_Released(code); });
}

Form_Lurcher::~Form_Lurcher() {
  // The hook goes first so that no key callback reaches a window being torn down.
  hook_.reset();
  delete results_window_.data(); // it calls on this window as its host
  // A measurement running in it gives the lamp back to the kit, which must still be there.
  delete settings_window_.data();
  // Deleting a window never created deletes a null pointer, which does nothing.
  delete clock_window_.data();
  delete debug_window_.data();
}

void Form_Lurcher::Create_Event_Windows() {
  event_registration_ = std::make_unique<Form_event_registration>();
  heat_preview_ = std::make_unique<Heat_Preview>(*this, *event_registration_,
                                                 [this] { return obj_QK3_Handler && obj_QK3_Handler->File_open(); });
  event_registration_->Set_Badge_Painter(&Paint_box);
  event_registration_->Set_Heat_Display([this] { heat_preview_->Event_Changed(); });
}

void Form_Lurcher::Gather_Control_Arrays() {
  Picture_dognum = {ui->Picture_dognum_0, ui->Picture_dognum_1, ui->Picture_dognum_2,
                    ui->Picture_dognum_3, ui->Picture_dognum_4, ui->Picture_dognum_5};
  Label_dog = {ui->Label_dog_0, ui->Label_dog_1, ui->Label_dog_2, ui->Label_dog_3, ui->Label_dog_4, ui->Label_dog_5};
  Command_BOX_set_time = ui->Frame_settimes->Command_BOX_set_time;
  // Indexed by the control's number, so slots without a control hold null and callers must skip
  // them.
  Shape_circle1 = {nullptr, nullptr, ui->Shape_circle1_2, ui->Shape_circle1_3};
  Shape_camera = {nullptr, nullptr, ui->Shape_camera_2, ui->Shape_camera_3};
  Label_GS = {nullptr, nullptr, ui->Label_GS_2, ui->Label_GS_3};
  Option_selected_camera = {nullptr, ui->Option_selected_camera_1, ui->Option_selected_camera_2};
  item_crop_size = {ui->item_crop_size_0, ui->item_crop_size_1, ui->item_crop_size_2};
}

bool Form_Lurcher::Hook_Installed() const { return hook_ && hook_->Installed(); }

// ---------------------------------------------------------------- activation

bool Form_Lurcher::event(QEvent *e) {
  if (e->type() == QEvent::WindowActivate)
    Form_Activate();
  // Once on the screen the window knows its frame: the picture and panels follow it.
  if (e->type() == QEvent::Show)
    QTimer::singleShot(0, this, [this] {
      Guarded(Form_Location("Arrange_form"), [&] {
        if (Fit_Picture_To_Screen())
          Arrange_form();
      });
    });
  return QMainWindow::event(e);
}

void Form_Lurcher::Form_Activate() {
  // Fitting the badge font processes events; an activation arriving meanwhile finds the
  // badges being painted already.
  if (activating_)
    return;
  activating_ = true;
  Guarded(Form_Location("Form_Activate"), [&] {
    Slider_Focus();
    if (Fit_Picture_To_Screen())
      Arrange_form();
    for (std::size_t i = 0; i < Picture_dognum.size(); ++i)
      Paint_box(*Picture_dognum[i], static_cast<std::int16_t>(i + 1));
    Check_Attached();
  });
  activating_ = false;
}

// ---------------------------------------------------------------- keyboard and focus

void Form_Lurcher::IWindowsHook_HookProc(std::int32_t wParam) {
  Guarded(Form_Location("IWindowsHook_HookProc"), [&] {
    // Escape aborts the heat from whichever window has the keyboard. Taken before the quiet
    // time, which would lose a press that follows another key closely.
    if (wParam == vk_escape)
      Escape_Pressed();
    // A press within the quiet time after the previous one is dropped here, after Escape was
    // already handled.
    if (!hook_debounce_.Accept(Tick()))
      return;
    Trace_String(QStringLiteral("*IWindowsHook_HookProc, wParam = %1").arg(wParam));
    // The slider's own key handler moves the displaced line when the slider has the keyboard.
    if ((wParam == vk_numpad4 || wParam == vk_numpad6) && !review_->Slider_Has_Focus())
      review_->Handle_Goal_Offset(wParam);
    // Right with Ctrl held leaves the focus where it is.
    if (wParam == vk_left || (wParam == vk_right && !Ctrl_Down()))
      Slider_Focus();
  });
}

void Form_Lurcher::Key_Released(std::int32_t wParam) {
  Guarded(Form_Location("IWindowsHook_HookProc"), [&] {
    if (wParam == vk_escape)
      Escape_Released();
  });
}

void Form_Lurcher::Slider_Focus() {
  // A hidden slider cannot take the focus; the key then simply goes where it was going.
  QSlider &slider = *ui->Frame_settimes->Slider_play;
  if (slider.isVisible())
    slider.setFocus();
}

void Form_Lurcher::Form_KeyDown(std::int32_t key_code) {
  Guarded(Form_Location("Form_KeyDown"), [&] {
    if (key_code == vk_left || key_code == vk_right)
      Slider_Focus();
  });
}

void Form_Lurcher::Form_MouseDown() {
  Guarded(Form_Location("Form_MouseDown"), [&] { Slider_Focus(); });
}

void Form_Lurcher::Form_Click() {
  Guarded(Form_Location("Form_Click"), [&] {
    if (ui->Command_start_heat->isVisible() && ui->Command_start_heat->isEnabled())
      ui->Command_start_heat->setFocus();
  });
}

void Form_Lurcher::Loose_Focus() {
  Guarded(Form_Location("Loose_Focus"), [&] { ui->Picture_out->setFocus(); });
}

bool Form_Lurcher::Check_Read_Only() {
  return Guarded(Form_Location("Check_Read_Only"), false, [&] {
    // True only when an open file is read-only, after the operator was told; no handler or no open
    // file gives false.
    if (!obj_QK3_Handler || !obj_QK3_Handler->File_open() || !obj_QK3_Handler->Read_only())
      return false;
    Msg_Box(QStringLiteral("File is read only!"));
    return true;
  });
}

void Form_Lurcher::keyPressEvent(QKeyEvent *e) {
  Form_KeyDown(Keyboard_State::Virtual_Key(*e));
  QMainWindow::keyPressEvent(e);
}

bool Form_Lurcher::eventFilter(QObject *watched, QEvent *e) {
  // Presses and clicks on the window's background, between the controls.
  if (watched == ui->centralwidget) {
    if (e->type() == QEvent::MouseButtonPress) {
      Form_MouseDown();
    } else if (e->type() == QEvent::MouseButtonRelease) {
      const auto *mouse = static_cast<QMouseEvent *>(e);
      // A release outside the background, as after a drag off it, is no click.
      if (ui->centralwidget->rect().contains(mouse->position().toPoint()))
        Form_Click();
    }
  }
  // The event always continues to the base class, so the widgets still get it.
  return QMainWindow::eventFilter(watched, e);
}

void Form_Lurcher::UpDown_heat_Change(int /*heat*/) {
  // The new heat number is not used; the preview is told of every change.
  Guarded(Form_Location("UpDown_heat_Change"), [&] { heat_preview_->UpDown_heat_Change(); });
}

// ---------------------------------------------------------------- closing

void Form_Lurcher::closeEvent(QCloseEvent *e) {
  // The close is refused until appending ends; the window stays open.
  if (appending_) { // the frames being written must reach the file first
    e->ignore();
    return;
  }
  // When ending_ is set, the close is accepted without ending the program a second time.
  if (!ending_)
    Form_QueryUnload();
  e->accept();
}

void Form_Lurcher::Form_QueryUnload() {
  Guarded(Form_Location("Form_QueryUnload"), [&] {
    // The hook is removed before Lurcher_End.
    hook_->Remove();
    Lurcher_End();
  });
}

// ---------------------------------------------------------------- auxiliary windows

Form_timer &Form_Lurcher::Clock_Window() {
  // Created on the first call and kept; a deleted window is built again on the next call.
  if (!clock_window_)
    clock_window_ = new Form_timer(ui->Label_heat_time);
  return *clock_window_;
}

Lurcher_debug_form &Form_Lurcher::Debug_Window() {
  // Created on the first call without a parent, so the destructor deletes it.
  if (!debug_window_)
    debug_window_ = new Lurcher_debug_form();
  return *debug_window_;
}
