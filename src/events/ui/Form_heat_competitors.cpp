/*
 * Lets the operator set the heat name and six dog names of the heat file the host holds, either
 * typed or copied from a heat of the registration window's event. Each box edit goes to the host
 * at once and the host recomputes its results. modified_ records that an edit went through, and
 * closing writes the header through the host only then. Loading fills the boxes from the host with
 * change signals blocked, then copies the selected event heat over them unblocked, so those copies
 * count as edits.
 */
#include "events/ui/Form_heat_competitors.h"
#include "ui_Form_heat_competitors.h"

#include "events/Heat_Competitors_Host.h"
#include "events/ui/Form_event_registration.h"
#include "support/Failure.h"

#include <QCloseEvent>
#include <QSignalBlocker>

namespace {
constexpr Location_Of Form_Location{"Form", "Form_heat_competitors"};
}

Form_heat_competitors::Form_heat_competitors(Heat_Competitors_Host &host, const Form_event_registration &event,
                                             QWidget *parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::Form_heat_competitors>()), host_(host), event_(event) {
  ui_->setupUi(this);
  // Maps box numbers 1 to 6 onto the form's boxes; Text_dog_name(box) indexes at box - 1, so this
  // must be filled before the connects below use it.
  Text_dog_name_ = {ui_->Text_dog_name_1, ui_->Text_dog_name_2, ui_->Text_dog_name_3,
                    ui_->Text_dog_name_4, ui_->Text_dog_name_5, ui_->Text_dog_name_6};
  for (int box = 1; box <= 6; ++box)
    connect(&Text_dog_name(box), &QLineEdit::textChanged, this, [this, box] { Text_dog_name_Change(box); });
  connect(ui_->Text_Heat_name, &QLineEdit::textChanged, this, [this] { Text_Heat_name_Change(); });
  // Changing the heat replaces every box with that event heat's names through the same change
  // handlers as typing.
  connect(ui_->UpDown_heat, &QSpinBox::valueChanged, this, [this] { UpDown_heat_Change(); });
  connect(ui_->Command_update, &QPushButton::clicked, this, [this] { Command_update_Click(); });
  connect(ui_->item_hide, &QAction::triggered, this, [this] { item_hide_Click(); });
}

Form_heat_competitors::~Form_heat_competitors() = default;

QLineEdit &Form_heat_competitors::Text_Heat_name() const { return *ui_->Text_Heat_name; }

void Form_heat_competitors::Form_Load() {
  Guarded(Form_Location("Form_Load"), [&] {
    // Reset first: the blocked fill below leaves it at zero, but UpDown_heat_Change at the end can
    // set it again when an event is open.
    modified_ = 0;
    if (host_.File_open()) {
      // Showing what the file holds is no edit of it.
      const QSignalBlocker block_name(ui_->Text_Heat_name);
      for (int box = 1; box <= 6; ++box) {
        const QSignalBlocker block(Text_dog_name(box));
        Text_dog_name(box).setText(host_.Hound_Dog_name(box));
      }
      ui_->Text_Heat_name->setText(host_.Hound_Heat_Name());
    }
    UpDown_heat_Change();
  });
}

// The event's names of the selected heat; filling the boxes counts as editing them, so they
// reach the heat file. Without an open event the boxes keep what they show: an empty event
// would blank the heat file's names.
void Form_heat_competitors::UpDown_heat_Change() {
  Guarded(Form_Location("UpDown_heat_Change"), [&] {
    if (!event_.Event_Open())
      return;
    const auto heat = static_cast<std::int16_t>(ui_->UpDown_heat->value());
    for (int box = 1; box <= 6; ++box)
      Text_dog_name(box).setText(event_.Reg_Dog_Name(heat, static_cast<std::int16_t>(box)));
    ui_->Text_Heat_name->setText(event_.Heat_Name(heat));
  });
}

void Form_heat_competitors::Text_dog_name_Change(int box) {
  Guarded(Form_Location("Text_dog_name_Change"), [&] {
    if (!host_.File_open())
      return;
    host_.Set_Hound_Dog_name(box, Text_dog_name(box).text());
    modified_ = -1;
    host_.Handle_results();
  });
}

void Form_heat_competitors::Text_Heat_name_Change() {
  Guarded(Form_Location("Text_Heat_name_Change"), [&] {
    // The heat number label follows the spin box even when no heat file is open.
    ui_->Label_heatno->setText(QString::number(ui_->UpDown_heat->value()));
    if (!host_.File_open())
      return;
    host_.Set_Hound_Heat_Name(ui_->Text_Heat_name->text());
    host_.Handle_results();
    modified_ = -1;
  });
}

void Form_heat_competitors::Command_update_Click() {
  Guarded(Form_Location("Command_update_Click"), [&] {
    if (!host_.File_open())
      return;
    // Pushes all six texts again without Handle_results, so the result display is not refreshed
    // here.
    for (int box = 1; box <= 6; ++box)
      host_.Set_Hound_Dog_name(box, Text_dog_name(box).text());
    modified_ = -1;
  });
}

void Form_heat_competitors::item_hide_Click() { close(); }

void Form_heat_competitors::closeEvent(QCloseEvent *event) {
  Form_QueryUnload();
  event->accept();
}

void Form_heat_competitors::Form_QueryUnload() {
  Guarded(Form_Location("Form_QueryUnload"), [&] {
    // The header is written only after an edit reached the host; the result array is shown on
    // every close.
    if (modified_ != 0 && host_.File_open()) {
      host_.Write_XML_Header();
      modified_ = 0;
    }
    host_.Display_Result_Array();
  });
}
