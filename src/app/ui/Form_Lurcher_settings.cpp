/*
 * Fills the window's boxes and switches from the loaded values, then passes each edit straight on:
 * a switch click writes its key, a delay box change writes its text under its key and reloads the
 * compensations, and the pre-capture box reloads only the pre-capture time. Key presses in the
 * four number boxes go through eventFilter and Delay_KeyPress, which swallow any character that is
 * not an ASCII digit or an editing control. The camera delay panel reports an accepted measurement
 * by filling the split or goal box, whose change handler then stores it.
 */
#include "app/ui/Form_Lurcher_settings.h"

#include "app/Compensations.h"
#include "app/Module_Lurcher.h"
#include "app/ui/Camera_Delay_Panel.h"
#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Operator.h"
#include "support/Settings_Store.h"
#include "ui_Form_Lurcher_settings.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace {
// Each handler's Guarded call names itself through this location.
constexpr Location_Of Location{"Form", "Form_Lurcher_settings"};

// Backspace, Tab and Clear edit the box; digits are the value.
bool Editing_Character(QChar c) { return c == QChar(8) || c == QChar(9) || c == QChar(12); }
} // namespace

// Qt::Window makes this a separate top-level window even though it has a parent.
Form_Lurcher_settings::Form_Lurcher_settings(QWidget *parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::Form_Lurcher_settings>()) {
  ui->setupUi(this);
  // Pasted text passes no key filter: only digits get in, so no box can store a value the
  // compensations cannot load. Nine digits always fit 32 bits.
  for (QLineEdit *box : {ui->Text_goalcam_delay, ui->Text_splitcam_delay, ui->Text_Box_delay, ui->Text_pre_capture}) {
    // The validator is parented to its box, so it is deleted with it.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    // All four boxes share this object's eventFilter, which tells them apart by the watched
    // pointer.
    box->installEventFilter(this);
  }
  connect(ui->Check_Auto_init, &QCheckBox::clicked, this, &Form_Lurcher_settings::Check_Auto_init_Click);
  connect(ui->Check_open_after_finish, &QCheckBox::clicked, this,
          &Form_Lurcher_settings::Check_open_after_finish_Click);
  connect(ui->Check_print_dialog, &QCheckBox::clicked, this, &Form_Lurcher_settings::Check_print_dialog_Click);
  connect(ui->Text_Box_delay, &QLineEdit::textChanged, this, &Form_Lurcher_settings::Text_Box_delay_Change);
  connect(ui->Text_goalcam_delay, &QLineEdit::textChanged, this, &Form_Lurcher_settings::Text_goalcam_delay_Change);
  connect(ui->Text_splitcam_delay, &QLineEdit::textChanged, this, &Form_Lurcher_settings::Text_splitcam_delay_Change);
  connect(ui->Text_pre_capture, &QLineEdit::textChanged, this, &Form_Lurcher_settings::Text_pre_capture_Change);
  connect(ui->Command_hide, &QPushButton::clicked, this, &Form_Lurcher_settings::Command_hide_Click);
  connect(ui->Frame_camera_delay, &Camera_Delay_Panel::Delay_Accepted, this,
          &Form_Lurcher_settings::Camera_Delay_Accepted);
  // The connections already exist here, so each setText in Form_Load emits textChanged: every
  // loaded value is written back to the settings file and the compensations are reloaded once per
  // box.
  Form_Load();
}

// Defined here, where Ui::Form_Lurcher_settings is a complete type, so the unique_ptr can delete
// it.
Form_Lurcher_settings::~Form_Lurcher_settings() = default;

void Form_Lurcher_settings::Form_Load() {
  Guarded(Location("Form_Load"), [&] {
    ui->Text_goalcam_delay->setText(QString::number(Module_Lurcher::Goal_Compensation));
    ui->Text_splitcam_delay->setText(QString::number(Module_Lurcher::Split_Compensation));
    ui->Text_Box_delay->setText(QString::number(Module_Lurcher::Box_Delay));
    ui->Text_pre_capture->setText(QString::number(Module_Lurcher::Pre_Capture_ms));
    ui->Check_open_after_finish->setChecked(Compensations::Switch_On(Compensations::Key_Open_After_Finish));
    ui->Check_print_dialog->setChecked(Compensations::Switch_On(Compensations::Key_Show_Printer_Dialog));
    ui->Check_Auto_init->setChecked(Compensations::Switch_On(Compensations::Key_Auto_Init));
  });
}

void Form_Lurcher_settings::Check_Auto_init_Click() {
  Guarded(Location("Check_Auto_init_Click"),
          [&] { Compensations::Write_Switch(Compensations::Key_Auto_Init, ui->Check_Auto_init->isChecked()); });
}

void Form_Lurcher_settings::Check_open_after_finish_Click() {
  Guarded(Location("Check_open_after_finish_Click"), [&] {
    Compensations::Write_Switch(Compensations::Key_Open_After_Finish, ui->Check_open_after_finish->isChecked());
  });
}

void Form_Lurcher_settings::Check_print_dialog_Click() {
  Guarded(Location("Check_print_dialog_Click"), [&] {
    Compensations::Write_Switch(Compensations::Key_Show_Printer_Dialog, ui->Check_print_dialog->isChecked());
  });
}

// Shared by the three delay boxes: writes the box's text exactly as it stands, an empty text
// included, then reloads the compensations so the new value takes effect at once; procedure only
// names the Guarded location.
void Form_Lurcher_settings::Text_Change(QLineEdit *box, const QString &key, const char *procedure) {
  Guarded(Location(procedure), [&] {
    Write_INI(Compensations::Section, key, box->text(), Globals::Ini_File);
    Load_Compensations();
  });
}

void Form_Lurcher_settings::Text_Box_delay_Change() {
  Text_Change(ui->Text_Box_delay, Compensations::Key_Box_Delay_Written, "Text_Box_delay_Change");
}

void Form_Lurcher_settings::Text_goalcam_delay_Change() {
  Text_Change(ui->Text_goalcam_delay, Compensations::Key_Goal, "Text_goalcam_delay_Change");
}

void Form_Lurcher_settings::Text_splitcam_delay_Change() {
  Text_Change(ui->Text_splitcam_delay, Compensations::Key_Split, "Text_splitcam_delay_Change");
}

// An empty box brings back the default, as the delays do.
void Form_Lurcher_settings::Text_pre_capture_Change() {
  Guarded(Location("Text_pre_capture_Change"), [&] {
    Write_INI(Compensations::Section, Compensations::Key_Pre_Capture, ui->Text_pre_capture->text(), Globals::Ini_File);
    // Only the pre-capture time is reloaded here, not the three compensations.
    Load_Pre_Capture(false);
  });
}

// isDigit alone would also pass digits of other scripts, which the [0-9] validator refuses, so the
// character must also be below 128.
bool Form_Lurcher_settings::Delay_KeyPress(QChar typed) {
  if (typed.isDigit() && typed.unicode() < 128)
    return true;
  if (Editing_Character(typed))
    return true;
  Beep();
  return false;
}

bool Form_Lurcher_settings::eventFilter(QObject *watched, QEvent *event) {
  // Every other event, key releases included, goes on unchanged.
  if (event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  // The watched box picks the procedure name; a box matched by none of the three tests is taken as
  // the split box, the only other box watched.
  return Guarded(Location(watched == ui->Text_Box_delay       ? "Text_Box_delay_KeyPress"
                          : watched == ui->Text_goalcam_delay ? "Text_goalcam_delay_KeyPress"
                          : watched == ui->Text_pre_capture   ? "Text_pre_capture_KeyPress"
                                                              : "Text_splitcam_delay_KeyPress"),
                 true, [&] {
                   const auto *key = static_cast<QKeyEvent *>(event);
                   const QString text = key->text();
                   // Keys without a character (arrows, Delete, Home) and the Ctrl shortcuts
                   // (copy, paste, undo) work as usual; the validator guards what is pasted.
                   if (text.size() != 1 || key->modifiers().testFlag(Qt::ControlModifier))
                     return false;
                   // An event filter returning true stops the event, so a refused character never
                   // reaches the box.
                   return !Delay_KeyPress(text.at(0));
                 });
}

void Form_Lurcher_settings::Set_Camera_Delay_Host(Camera_Delay_Host *host) { ui->Frame_camera_delay->Set_Host(host); }

// split picks the split camera box, otherwise the goal camera box; setting its text emits
// textChanged, which stores the value.
void Form_Lurcher_settings::Camera_Delay_Accepted(bool split, std::int32_t delay_ms) {
  Guarded(Location("Camera_Delay_Accepted"),
          [&] { (split ? ui->Text_splitcam_delay : ui->Text_goalcam_delay)->setText(QString::number(delay_ms)); });
}

void Form_Lurcher_settings::keyPressEvent(QKeyEvent *event) {
  // Escape is taken here only while a measurement runs; otherwise it goes to QWidget's own
  // handling.
  if (event->key() == Qt::Key_Escape && ui->Frame_camera_delay->Measuring()) {
    ui->Frame_camera_delay->Cancel_Measurement();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Form_Lurcher_settings::closeEvent(QCloseEvent *event) {
  // Called whether or not a measurement runs.
  ui->Frame_camera_delay->Cancel_Measurement();
  QWidget::closeEvent(event);
}

void Form_Lurcher_settings::Command_hide_Click() {
  Guarded(Location("Command_hide_Click"), [&] {
    ui->Frame_camera_delay->Cancel_Measurement();
    hide();
    // deleteLater frees the window once control is back in the event loop, so this handler ends on
    // a live object; the next opening builds a new window through the constructor.
    deleteLater();
  });
}
