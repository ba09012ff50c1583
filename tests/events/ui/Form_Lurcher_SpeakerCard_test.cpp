// The speaker card as the event registration window makes it, and its print.
#include "events/ui/Form_Lurcher_SpeakerCard.h"

#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "events/Event_File_Fixture.h"
#include "events/ui/Form_event_registration.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"
#include "support/ui/Picture_Box.h"
#include "support/ui/Printer_Wrapper.h"

#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {
// Each test gets a fresh temporary settings folder, a scripted operator and a registration window
// holding the Summer Cup event with heat 3 selected. Members are built in declaration order, so
// the folder and the operator exist before the window and outlive it.
class Speaker_Card : public testing::Test {
protected:
  void SetUp() override {
    // Points the shared event folder into the temporary folder, ending in a slash, before the
    // window loads.
    Globals::Event_Folder = appdata.Path() + QStringLiteral("/");
    Form_event_registration::Import_Step_ms = 0;
    // Replaces badge painting with a recorder, so tests count the calls and their fonts instead of
    // reading pixels.
    registration.Set_Badge_Painter([this](Picture_Box &badge, std::int16_t box) {
      painted.push_back({box, badge.FontName(), badge.FontSize()});
    });
    // The form is loaded before the event file is opened into it.
    registration.Form_Load();
    Event_File_Fixture event;
    event.event_name = QStringLiteral("Summer Cup");
    event.event_day = QStringLiteral("2018-05-26");
    // Heat 3 fills boxes 1, 2, 4 and 6 only; boxes 3 and 5 stay unset, which the first test
    // expects as empty lines.
    event.heat_name[3] = QStringLiteral("480m Puppy Stakes");
    event.heat_time[3] = QStringLiteral("19:45");
    event.heat_length[3] = QStringLiteral("480");
    event.dog_name[{3, 1}] = QStringLiteral("Ballymac Eske");
    event.dog_name[{3, 2}] = QStringLiteral("Droopys Sydney");
    event.dog_name[{3, 4}] = QStringLiteral("Kilmore Kid");
    event.dog_name[{3, 6}] = QStringLiteral("Swift Rebel");
    // The file name is the event name followed by its day with underscores; a failed open stops
    // SetUp, and the test body is skipped.
    ASSERT_TRUE(registration.Open_Event_File(appdata.Write(QStringLiteral("Summer Cup2018_05_26.xml"), event.Bytes())));
    // Choosing heat 3 in the window's heat selector makes it the heat the card copies.
    registration.findChild<QSpinBox *>(QStringLiteral("UpDown_heat"))->setValue(3);
  }
  // Drops the PDF printer so no later test prints into it, checks every scripted answer was used,
  // and clears the shared folder.
  void TearDown() override {
    Set_Current_Printer(nullptr);
    op.Expect_All_Answered();
    Globals::Event_Folder.clear();
  }

  // Clicks the menu item and returns the card the window keeps. EXPECT_NE is used because ASSERT_*
  // can only appear in functions returning void.
  Form_Lurcher_SpeakerCard &Make_Card() {
    registration.item_speaker_card_Click();
    Form_Lurcher_SpeakerCard *card = registration.Speaker_Card();
    EXPECT_NE(card, nullptr);
    return *card;
  }

  // One entry per badge painter call: the box number, and the font name and size the badge held at
  // that moment.
  struct Painted {
    int box;
    QString font;
    double size;
  };
  Temp_AppData appdata;
  Scripted_Operator &op = Scripted_Operator::Install();
  Form_event_registration registration;
  std::vector<Painted> painted;
};

TEST_F(Speaker_Card, MakeSpeakerCardCopiesTheHeatShownAndLeavesEmptyBoxesEmpty) {
  Form_Lurcher_SpeakerCard &card = Make_Card();
  EXPECT_TRUE(card.isVisible());
  EXPECT_EQ(card.windowTitle(), QStringLiteral("Lurcher SpeakerCard"));
  EXPECT_EQ(card.Label_event().text(), QStringLiteral("Summer Cup"));
  EXPECT_EQ(card.Label_heat_num().text(), QStringLiteral("3"));
  EXPECT_EQ(card.Label_Heat_name().text(), QStringLiteral("480m Puppy Stakes"));
  EXPECT_EQ(card.Label_start().text(), QStringLiteral("19:45"));
  EXPECT_EQ(card.Label_length().text(), QStringLiteral("480"));
  const QStringList expected = {QStringLiteral("Ballymac Eske"),
                                QStringLiteral("Droopys Sydney"),
                                QString(),
                                QStringLiteral("Kilmore Kid"),
                                QString(),
                                QStringLiteral("Swift Rebel")};
  for (int box = 1; box <= 6; ++box)
    EXPECT_EQ(card.Label_dog_name(box).text(), expected[box - 1]) << box;
  // Only box 1 is checked for the family; the badge fonts are checked separately through the
  // recorder.
  EXPECT_EQ(card.Label_dog_name(1).font().family(), QStringLiteral("Times New Roman"));

  // Another heat, the same card, its lines replaced.
  registration.findChild<QSpinBox *>(QStringLiteral("UpDown_heat"))->setValue(4);
  // A second click reuses the card object and replaces its lines; heat 4 has no dogs, so every box
  // becomes empty.
  EXPECT_EQ(&Make_Card(), &card);
  EXPECT_EQ(card.Label_heat_num().text(), QStringLiteral("4"));
  for (int box = 1; box <= 6; ++box)
    EXPECT_TRUE(card.Label_dog_name(box).text().isEmpty()) << box;
}

// Anything painted before the first click is discarded. Two clicks giving exactly six entries
// shows that the second click paints no badges.
TEST_F(Speaker_Card, TheBadgesArePaintedOnceInTimes48) {
  painted.clear();
  Make_Card();
  Make_Card();
  ASSERT_EQ(painted.size(), 6U);
  for (int box = 1; box <= 6; ++box) {
    EXPECT_EQ(painted[static_cast<std::size_t>(box - 1)].box, box);
    EXPECT_EQ(painted[static_cast<std::size_t>(box - 1)].font, QStringLiteral("Times"));
    EXPECT_EQ(painted[static_cast<std::size_t>(box - 1)].size, 48);
  }
}

// 15 twips per pixel gives the expected area; for example, a 400 by 300 pixel centre prints as
// 6000 by 4500 twips from (300, 1200).
TEST_F(Speaker_Card, PrintPutsTheCardAt300And1200TwipsAtItsOwnSize) {
  Set_Current_Printer(Printer_Wrapper::To_Pdf(appdata.File(QStringLiteral("card.pdf"))));
  Form_Lurcher_SpeakerCard &card = Make_Card();
  card.item_print_Click();
  const Printer_Wrapper &printer = Current_Printer();
  EXPECT_EQ(printer.Documents_Ended(), 1);
  ASSERT_EQ(printer.Items().size(), 1);
  const Printed_Item &picture = printer.Items()[0];
  EXPECT_EQ(picture.kind, Printed_Item::Kind::Picture);
  EXPECT_EQ(picture.picture_size, card.centralWidget()->size());
  EXPECT_EQ(picture.area,
            QRectF(300, 1200, 15.0 * card.centralWidget()->width(), 15.0 * card.centralWidget()->height()));
}

// With "Show printer dialog on Print commands" ticked both prints of the event windows ask
// for the printer first; cancelling prints nothing.
TEST_F(Speaker_Card, TheSettingShowsThePrinterDialogFirst) {
  Write_INI(QStringLiteral("Settings"), QStringLiteral("show_printer_dialog"), QStringLiteral("1"), Globals::Ini_File);
  Set_Current_Printer(Printer_Wrapper::To_Pdf(appdata.File(QStringLiteral("card.pdf"))));
  Form_Lurcher_SpeakerCard &card = Make_Card();
  // Each cancelling answer is queued before the print it answers. Two recorded printer prompts and
  // no ended document show that both prints asked first and printed nothing.
  op.Answer_Printer(false);
  card.item_print_Click();
  op.Answer_Printer(false);
  registration.item_print_form_Click();
  EXPECT_EQ(op.Printer_Presets().size(), 2U);
  EXPECT_EQ(Current_Printer().Documents_Ended(), 0);
}
} // namespace
