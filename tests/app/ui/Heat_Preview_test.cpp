/*
 * Tests the main window's heat preview panel and how the main window keeps the event file across
 * runs. The Preview fixture builds a plain QMainWindow from the Form_Lurcher form, an event
 * registration window, and a Heat_Preview that learns whether a heat file is open through a lambda
 * over heat_file_open. Events are made by typing into the registration window's boxes, and each
 * heat name or length is committed with a focus-out event. A heat is chosen by setting the main
 * window's selector and calling the preview's change handler. The Program fixture runs whole
 * Form_Lurcher instances and resets the event globals as a new process has them, so an event can
 * be carried across a simulated restart.
 */
#include "app/ui/Form_Lurcher.h"
#include "judging/ui/Heat_Preview.h"
#include "ui_Form_Lurcher.h"

#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "events/Event_File_Fixture.h"
#include "events/Event_State.h"
#include "events/ui/Form_event_registration.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {
// Reads a key from the Settings section; an absent key reads as empty.
QString Setting(const char *key) {
  return Read_INI(QStringLiteral("Settings"), QString::fromLatin1(key), Globals::Ini_File, QString());
}

class Preview : public testing::Test {
protected:
  void SetUp() override {
    // The event globals are reset and the event folder is placed in the temporary folder, so no
    // event from another test can show.
    Globals::Event_Folder = appdata.Path() + QStringLiteral("/Lurcher Event Files/");
    Event_State::Event_Present = false;
    Event_State::Event_File.clear();
    ui.setupUi(&main_window);
    // Made after setupUi because the preview finds its controls by name; the lambda lets a test
    // change heat_file_open at any time.
    preview = std::make_unique<Heat_Preview>(main_window, events, [this] { return heat_file_open; });
    // Hidden first, so each test can check whether the preview shows it.
    ui.Frame_dogs_Heat->hide();
    events.Form_Load();
  }
  void TearDown() override {
    op.Expect_All_Answered();
    Globals::Event_Folder.clear();
    Event_State::Event_File.clear();
    Event_State::Event_Present = false;
  }

  // Finds a registration box by object name; the box must exist.
  QLineEdit &Edit(const char *name) { return *events.findChild<QLineEdit *>(QString::fromLatin1(name)); }
  void Leave(const char *name) {
    // Heat name and length are committed when their box loses focus, so a FocusOut event follows
    // each setText.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&Edit(name), &out);
  }

  // Summer Cup, heat 3 "Puppy final" over 480 m with two dogs; heat 4 named, without a length.
  void Make_Event() {
    // The event file is named from the event name followed by the day with underscores for dashes,
    // giving "Summer Cup2018_05_26.xml".
    Edit("Text_event_name").setText(QStringLiteral("Summer Cup"));
    Edit("Text_day").setText(QStringLiteral("2018-05-26"));
    events.item_create_event_file_Click();
    // The registration's own heat selector decides which heat the edits after it go to.
    events.findChild<QSpinBox *>(QStringLiteral("UpDown_heat"))->setValue(3);
    Edit("Text_heatName").setText(QStringLiteral("Puppy final"));
    Leave("Text_heatName");
    Edit("Text_heatLength").setText(QStringLiteral("480"));
    Leave("Text_heatLength");
    Edit("Text_dog_name_1").setText(QStringLiteral("Lightning Lad"));
    Edit("Text_dog_name_6").setText(QStringLiteral("Blue Comet"));
    // Heat 4 gets a name but no length, for the empty length label.
    events.findChild<QSpinBox *>(QStringLiteral("UpDown_heat"))->setValue(4);
    Edit("Text_heatName").setText(QStringLiteral("Open"));
    Leave("Text_heatName");
  }
  void Select(int heat) {
    ui.UpDown_heat->setValue(heat);
    // Called directly after the value is set, so the test does not depend on a signal reaching the
    // preview.
    preview->UpDown_heat_Change();
  }

  Temp_AppData appdata;
  Scripted_Operator &op = Scripted_Operator::Install();
  QMainWindow main_window;
  Ui::Form_Lurcher ui;
  Form_event_registration events;
  // Read by the preview's lambda on each call; true stands for a heat file open in the main
  // window.
  bool heat_file_open = false;
  // Made once the window has its controls: the preview finds them by name.
  std::unique_ptr<Heat_Preview> preview;
};
} // namespace

TEST_F(Preview, TheSelectedHeatOfTheEventIsShown) {
  Make_Event();
  Select(3);
  EXPECT_FALSE(ui.Frame_dogs_Heat->isHidden());
  EXPECT_EQ(ui.Label_event_file->text(), QStringLiteral("Summer Cup2018_05_26.xml"));
  EXPECT_EQ(ui.Label_event_name->text(), QStringLiteral("Summer Cup"));
  EXPECT_EQ(ui.Label_heat_number2->text(), QStringLiteral("3"));
  EXPECT_EQ(ui.Label_heat_name2->text(), QStringLiteral("Puppy final"));
  // Dog labels count from 0, so dog 1 shows on Label_dog_0 and dog 6 on Label_dog_5.
  EXPECT_EQ(ui.Label_dog_0->text(), QStringLiteral("Lightning Lad"));
  EXPECT_TRUE(ui.Label_dog_1->text().isEmpty());
  EXPECT_EQ(ui.Label_dog_5->text(), QStringLiteral("Blue Comet"));
  EXPECT_EQ(ui.Label_day->text(), QStringLiteral("2018-05-26"));
  EXPECT_EQ(ui.Label_heat_num->text(), QStringLiteral("3"));
  EXPECT_EQ(ui.Label_Heat_name->text(), QStringLiteral("Puppy final"));
  EXPECT_EQ(ui.Label_Heat_name->toolTip(), QStringLiteral("Puppy final"));
  EXPECT_EQ(ui.Label_event->text(), QStringLiteral("Summer Cup"));
  // The stored length "480" is shown with " m" added, and the selected heat is written to Heat_ID.
  EXPECT_EQ(ui.Label_heat_length->text(), QStringLiteral("480 m"));
  EXPECT_EQ(Setting("Heat_ID"), QStringLiteral("3"));

  Select(4);
  EXPECT_EQ(ui.Label_heat_length->text(), QString()) << "no length shows no \" m\"";
  EXPECT_EQ(Setting("Heat_ID"), QStringLiteral("4"));
}

TEST_F(Preview, WithAHeatFileOpenTheSelectorChangesNothing) {
  Make_Event();
  Select(3);
  // With a heat file open, the change to heat 4 leaves the labels and the stored Heat_ID on heat
  // 3.
  heat_file_open = true;
  Select(4);
  EXPECT_EQ(ui.Label_heat_num->text(), QStringLiteral("3"));
  EXPECT_EQ(ui.Label_Heat_name->text(), QStringLiteral("Puppy final"));
  EXPECT_EQ(Setting("Heat_ID"), QStringLiteral("3"));
}

TEST_F(Preview, WithoutAnEventTheLabelsReadTest) {
  Select(5);
  EXPECT_TRUE(ui.Frame_dogs_Heat->isHidden());
  EXPECT_EQ(Setting("Heat_ID"), QStringLiteral("N/A")) << "not stored without an event";
  // A length is set by hand to show that Display_Heat_Data clears it when there is no event.
  ui.Label_heat_length->setText(QStringLiteral("480 m"));
  preview->Display_Heat_Data();
  EXPECT_EQ(ui.Label_Heat_name->text(), QStringLiteral("Test"));
  EXPECT_EQ(ui.Label_Heat_name->toolTip(), QStringLiteral("Test"));
  EXPECT_EQ(ui.Label_event->text(), QStringLiteral("Test"));
  EXPECT_TRUE(ui.Label_heat_length->text().isEmpty());
  EXPECT_TRUE(ui.Label_day->text().isEmpty());
  EXPECT_TRUE(ui.Label_heat_num->text().isEmpty());
}

TEST_F(Preview, AfterNoEventFileTheLabelsReadTestAgain) {
  Make_Event();
  Select(3);
  // Dropping the event in the registration window alone is enough; the next redraw goes back to
  // "Test".
  events.No_Event_File();
  preview->Display_Heat_Data();
  EXPECT_EQ(ui.Label_event->text(), QStringLiteral("Test"));
  EXPECT_TRUE(ui.Label_heat_num->text().isEmpty());
}

TEST_F(Preview, HideHidesThePanel) {
  Make_Event();
  Select(3);
  preview->Command_hide_Click();
  EXPECT_TRUE(ui.Frame_dogs_Heat->isHidden());
}

TEST_F(Preview, TheShownHeatsDogsGoIntoTheHeatFile) {
  Make_Event();
  Select(3);
  cls_VideoFile_handler heat_file;
  // A new header has no dogs, so only the dogs named for the shown heat can appear in it.
  heat_file.Header().Create_Header(); // a new heat's header, as initiating a heat file makes it
  // Copies the shown heat's dogs into the heat file, numbered from 1.
  preview->Update_Dog_names(heat_file);
  EXPECT_EQ(heat_file.Hound_Dog_name(1), QStringLiteral("Lightning Lad"));
  EXPECT_EQ(heat_file.Hound_Dog_name(6), QStringLiteral("Blue Comet"));
  // Dog 2 was never named, so its slot stays empty.
  EXPECT_TRUE(heat_file.Hound_Dog_name(2).isEmpty());
}

TEST_F(Preview, NoEventFileLeavesTheProgramWithoutAnEvent) {
  Make_Event();
  Select(3);
  preview->item_No_event_file_Click();
  EXPECT_FALSE(Event_State::Event_Present);
  EXPECT_TRUE(Event_State::Event_File.isEmpty());
  EXPECT_EQ(Setting("current_event_file"), QStringLiteral("N/A")) << "stored empty";
  EXPECT_TRUE(ui.Frame_dogs_Heat->isHidden());
  EXPECT_EQ(ui.Label_event->text(), QStringLiteral("Test"));
  EXPECT_EQ(ui.Label_Heat_name->text(), QStringLiteral("Test"));
  EXPECT_TRUE(ui.Label_heat_num->text().isEmpty());
  EXPECT_EQ(events.findChild<QLabel *>(QStringLiteral("Label_event_filename"))->text(),
            QStringLiteral("No event file"));
  // The selector change after dropping the event must not show the panel again.
  Select(4);
  EXPECT_TRUE(ui.Frame_dogs_Heat->isHidden()) << "the selector shows no panel without an event";
}

// The whole program: the main window loads the event window hidden, and both follow the
// event file across a restart.
class Program : public testing::Test {
protected:
  // Forget_Run runs both before and after each test, so no event state carries into or out of
  // another test.
  void SetUp() override { Forget_Run(); }
  void TearDown() override {
    op.Expect_All_Answered();
    Forget_Run();
  }
  // What a new process starts with.
  static void Forget_Run() {
    Globals::Closing = false;
    Event_State::Event_Present = false;
    Event_State::Event_File.clear();
  }
  static QLineEdit &Edit(Form_event_registration &events, const char *name) {
    return *events.findChild<QLineEdit *>(QString::fromLatin1(name));
  }
  static void Leave(QWidget &widget) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&widget, &out);
  }

  Temp_AppData appdata;
  Scripted_Operator &op = Scripted_Operator::Install();
};

TEST_F(Program, WithoutAnEventFileThePreviewReadsTest) {
  Form_Lurcher form;
  form.Form_Load(QString());
  EXPECT_FALSE(form.Event_Registration().isVisible()) << "loaded hidden";
  EXPECT_FALSE(form.Event_Registration().Event_Open());
  EXPECT_EQ(form.ui->Label_Heat_name->text(), QStringLiteral("Test"));
  EXPECT_TRUE(form.ui->Label_heat_num->text().isEmpty());
  EXPECT_TRUE(form.ui->Frame_dogs_Heat->isHidden());
  form.ui->item_event_registration->trigger();
  EXPECT_TRUE(form.Event_Registration().isVisible());
}

TEST_F(Program, AnEventMadeInTheWindowSurvivesARestart) {
  {
    Form_Lurcher form;
    // The first run builds the event in the main window's own registration window and then ends
    // the program.
    form.Form_Load(QString());
    Form_event_registration &events = form.Event_Registration();
    Edit(events, "Text_event_name").setText(QStringLiteral("Summer Cup"));
    Edit(events, "Text_day").setText(QStringLiteral("2018-05-26"));
    events.item_create_event_file_Click();
    events.findChild<QSpinBox *>(QStringLiteral("UpDown_heat"))->setValue(3);
    Edit(events, "Text_heatName").setText(QStringLiteral("Puppy final"));
    Leave(Edit(events, "Text_heatName"));
    Edit(events, "Text_heatLength").setText(QStringLiteral("480"));
    Leave(Edit(events, "Text_heatLength"));
    // Dog 6 gets no focus-out, so it reaches the file only through the save when the program ends.
    Edit(events, "Text_dog_name_6").setText(QStringLiteral("Blue Comet")); // saved when the program ends
    // Selecting heat 3 in the main window shows the typed dog name at once.
    form.ui->UpDown_heat->setValue(3);
    EXPECT_EQ(form.ui->Label_dog_5->text(), QStringLiteral("Blue Comet"));
    // Lurcher_End saves before the block destroys this form, and the second form is made only
    // after that.
    form.Lurcher_End();
  }
  // The event globals are cleared, so the second form can learn the event only from the stored
  // settings and the event file.
  Forget_Run();

  Form_Lurcher form;
  form.Form_Load(QString());
  EXPECT_TRUE(form.Event_Registration().Event_Open());
  EXPECT_TRUE(Event_State::Event_Present);
  EXPECT_EQ(form.ui->Label_event->text(), QStringLiteral("Summer Cup"));
  // The Heat_ID stored during the first run chooses heat 3.
  EXPECT_EQ(form.ui->UpDown_heat->value(), 3) << "Heat_ID";
  EXPECT_EQ(form.ui->Label_heat_num->text(), QStringLiteral("3"));
  EXPECT_EQ(form.ui->Label_Heat_name->text(), QStringLiteral("Puppy final"));
  EXPECT_EQ(form.ui->Label_heat_length->text(), QStringLiteral("480 m"));
  EXPECT_EQ(form.ui->Label_day->text(), QStringLiteral("2018-05-26"));
  EXPECT_EQ(form.ui->Label_event_file->text(), QStringLiteral("Summer Cup2018_05_26.xml"));
  EXPECT_EQ(form.ui->Label_dog_5->text(), QStringLiteral("Blue Comet"));
  EXPECT_FALSE(form.ui->Frame_dogs_Heat->isHidden());
}

TEST_F(Program, TheMenusOpenAndDropTheEventFile) {
  Form_Lurcher form;
  form.Form_Load(QString());
  Event_File_Fixture fixture;
  fixture.event_name = QStringLiteral("Spring Meeting");
  fixture.heat_name[1] = QStringLiteral("Sprint");
  fixture.dog_name[{1, 1}] = QStringLiteral("Rex");
  // Scripts the open-file dialog to answer with the fixture file written to the temporary folder.
  op.Answer_File(appdata.Write(QStringLiteral("spring.xml"), fixture.Bytes()));
  form.ui->item_open_event_file->trigger();
  // The fixture's heat 1 and dog 1 show because a fresh settings folder leaves the selector on
  // heat 1.
  EXPECT_EQ(form.ui->Label_event->text(), QStringLiteral("Spring Meeting"));
  EXPECT_EQ(form.ui->Label_Heat_name->text(), QStringLiteral("Sprint"));
  EXPECT_EQ(form.ui->Label_dog_0->text(), QStringLiteral("Rex"));

  // Command_hide hides only the panel; the event stays open until item_No_event_file.
  form.ui->Command_hide->click();
  EXPECT_TRUE(form.ui->Frame_dogs_Heat->isHidden());

  form.ui->item_No_event_file->trigger();
  EXPECT_FALSE(Event_State::Event_Present);
  EXPECT_EQ(form.ui->Label_event->text(), QStringLiteral("Test"));
  EXPECT_EQ(Setting("current_event_file"), QStringLiteral("N/A"));
}
