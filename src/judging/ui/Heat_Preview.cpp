/*
 * Fills the main window's heat labels in one of two ways: from the event registration window for
 * the heat the selector names, or with "Test" when no event is present. The constructor looks up
 * every control once by object name and keeps a raw pointer to each. A missing control raises
 * Err_Object_Required, so later methods use the pointers without null checks. Selector changes,
 * event changes and the "No Event File" item all go through Display_Heat_Data, which branches on
 * Event_State::Event_Present. Update_Dog_names reads the heat back from Label_heat_num, so it
 * needs Show_Event_Heat to have filled that label first.
 */
#include "judging/ui/Heat_Preview.h"

#include "events/Event_State.h"
#include "events/ui/Form_event_registration.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Checked.h"
#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Non_dependant.h"
#include "support/Settings_Store.h"

#include <QLabel>
#include <QSpinBox>

namespace {
// Each handler below gives Guarded this location plus its own method name.
constexpr Location_Of Form_Location{"Form", "Form_Lurcher"};

// Text and tooltip carry the same string, so a name the label cuts short can still be read on
// hover.
void Set_Text_And_Tip(QLabel &label, const QString &text) {
  label.setText(text);
  label.setToolTip(text);
}
} // namespace

Heat_Preview::Heat_Preview(QWidget &window, Form_event_registration &events, std::function<bool()> heat_file_open)
    : events_(events), heat_file_open_(std::move(heat_file_open)) {
  Frame_heat = Find<QWidget>(window, QStringLiteral("Frame_heat"));
  Frame_dogs_Heat = Find<QWidget>(window, QStringLiteral("Frame_dogs_Heat"));
  UpDown_heat = Find<QSpinBox>(window, QStringLiteral("UpDown_heat"));
  Label_event_file = Find<QLabel>(window, QStringLiteral("Label_event_file"));
  Label_event_name = Find<QLabel>(window, QStringLiteral("Label_event_name"));
  Label_heat_number2 = Find<QLabel>(window, QStringLiteral("Label_heat_number2"));
  Label_heat_name2 = Find<QLabel>(window, QStringLiteral("Label_heat_name2"));
  // The six labels are named Label_dog_0 to Label_dog_5; slot i holds the dog of box i + 1.
  for (std::size_t i = 0; i < Label_dog.size(); ++i)
    Label_dog[i] = Find<QLabel>(window, QStringLiteral("Label_dog_%1").arg(i));
  Label_day = Find<QLabel>(window, QStringLiteral("Label_day"));
  Label_heat_num = Find<QLabel>(window, QStringLiteral("Label_heat_num"));
  Label_Heat_name = Find<QLabel>(window, QStringLiteral("Label_Heat_name"));
  Label_event = Find<QLabel>(window, QStringLiteral("Label_event"));
  Label_heat_length = Find<QLabel>(window, QStringLiteral("Label_heat_length"));
}

// Returns a non-null pointer or raises, so every member set in the constructor is non-null once
// construction succeeds.
template <class T> T *Heat_Preview::Find(QWidget &window, const QString &name) {
  T *control = window.findChild<T *>(name);
  if (!control)
    Raise(Err_Object_Required, QStringLiteral("The window has no control ") + name);
  return control;
}

void Heat_Preview::UpDown_heat_Change() {
  Guarded(Form_Location("UpDown_heat_Change"), [&] {
    // An empty heat_file_open_ counts as no file open; with a file open the labels are left as the
    // file wrote them.
    if ((heat_file_open_ && heat_file_open_()) || !Event_State::Event_Present)
      return;
    Frame_dogs_Heat->show();
    Display_Heat_Data();
    // The stored Heat_ID is the selector's value, written only after the panel has been refreshed.
    Write_INI(QStringLiteral("Settings"), QStringLiteral("Heat_ID"), QString::number(UpDown_heat->value()),
              Globals::Ini_File);
  });
}

void Heat_Preview::Display_Heat_Data() {
  Guarded(Form_Location("Display_Heat_Data"), [&] {
    // Checked_16 narrows the selector's int to the 16-bit heat number the event calls take.
    if (Event_State::Event_Present)
      Show_Event_Heat(Checked_16(UpDown_heat->value()));
    else
      Show_No_Event();
  });
}

void Heat_Preview::Show_Event_Heat(std::int16_t heat) {
  Frame_heat->show();
  Label_event_file->setText(ParsePath(Event_State::Event_File, 0));
  Label_event_name->setText(events_.Event_name());
  Label_heat_number2->setText(QString::number(heat));
  Label_heat_name2->setText(events_.Heat_Name(heat));
  // Boxes run from 1 to 6 for Reg_Dog_Name, and box - 1 picks the label slot.
  for (std::int16_t box = 1; box <= 6; ++box)
    Label_dog[static_cast<std::size_t>(box - 1)]->setText(events_.Reg_Dog_Name(heat, box));
  Label_day->setText(events_.Text_day());
  Label_heat_num->setText(QString::number(heat));
  Set_Text_And_Tip(*Label_Heat_name, events_.Heat_Name(heat));
  Set_Text_And_Tip(*Label_event, events_.Event_name());
  const QString length = events_.Heat_Length(heat);
  // An empty length leaves the label blank rather than showing " m" alone; "480" shows as "480 m".
  Label_heat_length->setText(length.isEmpty() ? QString() : length + QStringLiteral(" m"));
}

// Only these five labels change; the "Heat data" panel keeps its old text, which is why
// Event_Changed and item_No_event_file_Click hide that panel before coming here.
void Heat_Preview::Show_No_Event() {
  Label_heat_length->clear();
  Label_day->clear();
  Label_heat_num->clear();
  Set_Text_And_Tip(*Label_Heat_name, QStringLiteral("Test"));
  Label_event->setText(QStringLiteral("Test"));
}

void Heat_Preview::Command_hide_Click() {
  Guarded(Form_Location("Command_hide_Click"), [&] { Frame_dogs_Heat->hide(); });
}

void Heat_Preview::Event_Changed() {
  Guarded(Form_Location("Display_Heat_Data"), [&] {
    // With an event present the panel keeps whatever visibility it had.
    if (!Event_State::Event_Present)
      Frame_dogs_Heat->hide();
    Display_Heat_Data();
  });
}

void Heat_Preview::item_No_event_file_Click() {
  Guarded(Form_Location("item_No_event_file_Click"), [&] {
    events_.No_Event_File(); // forgets the file and the event, stores an empty "current_event_file"
    // Display_Heat_Data then takes whichever branch Event_State reports after No_Event_File.
    Frame_dogs_Heat->hide();
    Display_Heat_Data();
  });
}

void Heat_Preview::Update_Dog_names(cls_VideoFile_handler &heat_file) {
  Guarded(Form_Location("Update_Dog_names"), [&] {
    bool ok = false;
    // The heat comes from the label, not the selector, so the names match the heat on show; after
    // Show_No_Event has cleared the label, toInt fails and the raise leaves the file's names
    // untouched.
    const int heat = Label_heat_num->text().toInt(&ok);
    if (!ok)
      Raise(Err_Type_Mismatch, QStringLiteral("No heat shown: \"") + Label_heat_num->text() + QLatin1Char('"'));
    // A failure part-way through leaves the earlier boxes' names already set in the header.
    for (std::int16_t box = 1; box <= 6; ++box)
      heat_file.Set_Hound_Dog_name(box, events_.Reg_Dog_Name(Checked_16(heat), box));
  });
}
