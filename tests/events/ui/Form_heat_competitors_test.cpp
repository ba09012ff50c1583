// The heat competitors window over a real heat file (one the program wrote: heat 3, "Puppy
// Stakes", dogs "Dog 1" to "Dog 6") and an event opened in the registration window.
#include "events/ui/Form_heat_competitors.h"

#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "events/Event_File_Fixture.h"
#include "events/Heat_File_Competitors.h"
#include "events/ui/Form_event_registration.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Globals.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {
// The tests work on a copy of this fixture, never on the fixture itself.
const QString written_heat = QStringLiteral(LURCHER_FIXTURES "/recording/heat_written.qk3");

class Competitors : public testing::Test {
protected:
  void SetUp() override {
    Globals::Event_Folder = appdata.Path() + QStringLiteral("/");
    // QFile::copy refuses to overwrite an existing file, so each fresh temporary folder starts
    // without the copy.
    ASSERT_TRUE(QFile::copy(written_heat, heat_path));
    // Makes the copy readable and writable by its owner, since the tests expect the program to
    // write to it.
    QFile::setPermissions(heat_path, QFile::ReadOwner | QFile::WriteOwner);
    registration.Form_Load();
  }
  // The window is destroyed while the heat file is still open, before the file is closed.
  void TearDown() override {
    window.reset();
    heat.Close_File();
    op.Expect_All_Answered();
    Globals::Event_Folder.clear();
  }

  // Heats 1 and 2 have names, but only heat 1 has dogs; heat 2's empty boxes are used by the edit
  // test.
  void Open_Event() {
    Event_File_Fixture event;
    event.event_name = QStringLiteral("Summer Cup");
    event.event_day = QStringLiteral("2018-05-26");
    event.heat_name[1] = QStringLiteral("480m Final");
    event.heat_name[2] = QStringLiteral("480m Consolation");
    const QStringList dogs = {QStringLiteral("Ballymac Eske"), QStringLiteral("Droopys Sydney"),
                              QStringLiteral("Kilmore Kid"),   QStringLiteral("Swift Rebel"),
                              QStringLiteral("Idle Jack"),     QStringLiteral("Fast Eddie")};
    for (int box = 1; box <= 6; ++box)
      event.dog_name[{1, box}] = dogs[box - 1];
    ASSERT_TRUE(registration.Open_Event_File(appdata.Write(QStringLiteral("Summer Cup2018_05_26.xml"), event.Bytes())));
  }
  // ASSERT_TRUE here only leaves this helper; the test goes on after a failed open.
  void Open_Heat() { ASSERT_TRUE(heat.Open_File(heat_path)); }
  void Open_Window() {
    window = std::make_unique<Form_heat_competitors>(host, registration);
    window->Form_Load();
    window->show();
  }
  // The names the heat file holds on disk, read by a heat file object of its own.
  QStringList Names_On_Disk() {
    // A reader of its own sees what is on disk, not the header held in memory by the open heat
    // object.
    cls_VideoFile_handler reader;
    if (!reader.Open_File(heat_path))
      return {QStringLiteral("(unreadable)")};
    // The heat name followed by boxes 1 to 6, the same order as as_written.
    QStringList names{reader.Hound_Heat_Name()};
    for (int box = 1; box <= 6; ++box)
      names << reader.Hound_Dog_name(box);
    reader.Close_File();
    return names;
  }

  Temp_AppData appdata;
  Scripted_Operator &op = Scripted_Operator::Install();
  QString heat_path = appdata.File(QStringLiteral("heat.qk3"));
  Form_event_registration registration;
  cls_VideoFile_handler heat;
  int results_handled = 0, results_displayed = 0;
  // Built after the heat object and both counters, which it refers to. The two lambdas count
  // results handled and results displayed.
  Heat_File_Competitors host{heat, [this] { ++results_handled; }, [this] { ++results_displayed; }};
  std::unique_ptr<Form_heat_competitors> window;
};

// The fixture's heat name and six dog names as the program first wrote them.
const QStringList as_written = {QStringLiteral("Puppy Stakes"), QStringLiteral("Dog 1"), QStringLiteral("Dog 2"),
                                QStringLiteral("Dog 3"),        QStringLiteral("Dog 4"), QStringLiteral("Dog 5"),
                                QStringLiteral("Dog 6")};

TEST_F(Competitors, AnEventHeatOfSixDogsReachesTheHeaderWhenTheWindowCloses) {
  Open_Event();
  Open_Heat();
  Open_Window();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Lurcher heat competitors"));
  EXPECT_EQ(window->Text_dog_name(2).text(), QStringLiteral("Droopys Sydney"));
  EXPECT_EQ(heat.Hound_Dog_name(6), QStringLiteral("Fast Eddie")) << "the header follows at once";
  EXPECT_GT(results_handled, 0) << "and so does the result display";
  // Before the close, the header in memory already holds the event's names, while the file still
  // holds the old ones.
  EXPECT_EQ(Names_On_Disk(), as_written) << "the file is written when the window closes";
  window->close();
  EXPECT_FALSE(window->Modified());
  // Closing the window displays the results exactly once and writes the event's heat 1 name and
  // dogs over all seven names.
  EXPECT_EQ(results_displayed, 1);
  EXPECT_EQ(Names_On_Disk(),
            (QStringList{QStringLiteral("480m Final"), QStringLiteral("Ballymac Eske"),
                         QStringLiteral("Droopys Sydney"), QStringLiteral("Kilmore Kid"), QStringLiteral("Swift Rebel"),
                         QStringLiteral("Idle Jack"), QStringLiteral("Fast Eddie")}));
}

// With no heat file open, edits, an update and a close count no results and leave the file's bytes
// unchanged.
TEST_F(Competitors, WithoutAHeatFileNothingIsStoredAndClosingWritesNothing) {
  Open_Event();
  const QByteArray before = appdata.Read(QStringLiteral("heat.qk3"));
  Open_Window();
  EXPECT_EQ(window->Text_dog_name(1).text(), QStringLiteral("Ballymac Eske"));
  window->Text_dog_name(3).setText(QStringLiteral("Someone Else"));
  window->Text_Heat_name().setText(QStringLiteral("Renamed"));
  window->Command_update_Click();
  window->close();
  EXPECT_EQ(results_handled, 0);
  EXPECT_FALSE(window->Modified());
  EXPECT_EQ(appdata.Read(QStringLiteral("heat.qk3")), before);
}

// Without an open event the selector has no names to give: the boxes keep the heat file's,
// and opening and closing the window changes nothing in the file.
TEST_F(Competitors, WithoutAnEventTheHeatFilesNamesStay) {
  Open_Heat();
  const QByteArray before = appdata.Read(QStringLiteral("heat.qk3"));
  Open_Window();
  EXPECT_EQ(window->Text_Heat_name().text(), QStringLiteral("Puppy Stakes"));
  for (int box = 1; box <= 6; ++box)
    EXPECT_EQ(window->Text_dog_name(box).text(), QStringLiteral("Dog %1").arg(box));
  // Changing the heat without an event leaves the heat file's names in the boxes.
  window->findChild<QSpinBox *>(QStringLiteral("UpDown_heat"))->setValue(2);
  EXPECT_EQ(window->Text_dog_name(1).text(), QStringLiteral("Dog 1"));
  window->close();
  EXPECT_EQ(appdata.Read(QStringLiteral("heat.qk3")), before);
}

TEST_F(Competitors, EditsGoIntoTheHeaderAndHideWritesThem) {
  Open_Heat();
  Open_Window();
  window->Text_dog_name(4).setText(QStringLiteral("Dog Four"));
  EXPECT_EQ(heat.Hound_Dog_name(4), QStringLiteral("Dog Four"));
  // One edit handles the results exactly once.
  EXPECT_EQ(results_handled, 1);
  // The event is opened after the window, and the next heat change takes the event's names.
  Open_Event();
  window->findChild<QSpinBox *>(QStringLiteral("UpDown_heat"))->setValue(2);
  EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("Label_heatno"))->text(), QStringLiteral("2"));
  EXPECT_EQ(heat.Hound_Heat_Name(), QStringLiteral("480m Consolation"));
  // Selecting heat 2 puts its name into the header and empties the boxes.
  EXPECT_TRUE(window->Text_dog_name(1).text().isEmpty()) << "heat 2 has no dogs yet";
  window->Text_dog_name(1).setText(QStringLiteral("Late Entry"));
  window->findChild<QAction *>(QStringLiteral("item_hide"))->trigger();
  EXPECT_FALSE(window->isVisible());
  const QStringList on_disk = Names_On_Disk();
  // value() gives an empty string if the list is short, so a missing entry fails the comparison
  // without reading past the end.
  EXPECT_EQ(on_disk.value(0), QStringLiteral("480m Consolation"));
  EXPECT_EQ(on_disk.value(1), QStringLiteral("Late Entry"));
}
} // namespace
