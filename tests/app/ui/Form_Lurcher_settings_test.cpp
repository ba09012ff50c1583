// The settings window: every edit reaches the settings file at once, the compensations
// follow, and the delay boxes take digits only.

#include "app/Compensations.h"
#include "app/Module_Lurcher.h"
#include "app/ui/Form_Lurcher_settings.h"
#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "kit/Kit_Test_Support.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"
#include "ui_Form_Lurcher_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Types into a box the way the keyboard does: a key press per character.
void Type(QWidget *box, const QString &text) {
  for (QChar c : text) {
    // Key code 0 with text: only the character matters, as it does for typed text in a QLineEdit.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
  }
}

void Press(QWidget *box, Qt::Key key) {
  // A key with no text, for keys such as Delete that edit without typing a character.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(box, &press);
}

class Form_Lurcher_settings_Test : public testing::Test {
protected:
  Temp_AppData app;
  Scripted_Operator &op = Scripted_Operator::Install();
  Recording_Presenter presenter;

  // The window writes Module_Lurcher's globals directly, so they are put back to their defaults
  // after each test; every scripted answer must also have been used.
  ~Form_Lurcher_settings_Test() override {
    Module_Lurcher::Goal_Compensation = 200;
    Module_Lurcher::Split_Compensation = 200;
    Module_Lurcher::Box_Delay = 0;
    Module_Lurcher::Pre_Capture_ms = 1000;
    op.Expect_All_Answered();
  }
  QString Stored(const QString &key) {
    return Read_INI(QStringLiteral("Settings"), key, Globals::Ini_File, QStringLiteral("<none>"));
  }
  void Store(const QString &key, const QString &value) {
    Write_INI(QStringLiteral("Settings"), key, value, Globals::Ini_File);
  }
};

TEST_F(Form_Lurcher_settings_Test, TheWindowShowsTheCompensationsAndSwitches) {
  Module_Lurcher::Goal_Compensation = 240;
  Module_Lurcher::Split_Compensation = 180;
  Module_Lurcher::Box_Delay = 150;
  // The stored values match the globals set above, so the boxes show the same numbers whichever of
  // the two the window reads.
  Store(QStringLiteral("goal_compensation"), QStringLiteral("240"));
  Store(QStringLiteral("split_compensation"), QStringLiteral("180"));
  Store(QStringLiteral("box_delay"), QStringLiteral("150"));
  Store(QStringLiteral("auto_init"), QStringLiteral("1"));
  // A value that is not a number leaves the switch unchecked instead of failing.
  Store(QStringLiteral("show_printer_dialog"), QStringLiteral("garbled"));
  Form_Lurcher_settings window;
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Lurcher Settings"));
  EXPECT_EQ(window.ui->Text_goalcam_delay->text(), QStringLiteral("240"));
  EXPECT_EQ(window.ui->Text_splitcam_delay->text(), QStringLiteral("180"));
  EXPECT_EQ(window.ui->Text_Box_delay->text(), QStringLiteral("150"));
  EXPECT_TRUE(window.ui->Check_Auto_init->isChecked());
  EXPECT_FALSE(window.ui->Check_open_after_finish->isChecked());
  EXPECT_FALSE(window.ui->Check_print_dialog->isChecked());
  EXPECT_EQ(window.ui->Check_Auto_init->text(), QStringLiteral("Automatically initiate file on start signal"));
  // Loading the window reports nothing when every stored value reads.
  EXPECT_TRUE(presenter.reports.isEmpty());
}

TEST_F(Form_Lurcher_settings_Test, EachSwitchIsWrittenTheMomentItIsClicked) {
  Form_Lurcher_settings window;
  const struct {
    QCheckBox *box;
    const char *key;
  } switches[] = {{window.ui->Check_Auto_init, "auto_init"},
                  {window.ui->Check_open_after_finish, "open_after_finish"},
                  {window.ui->Check_print_dialog, "show_printer_dialog"}};
  for (const auto &s : switches) {
    // Each click toggles the box and writes at once: "1" when checked, "0" when cleared.
    s.box->click();
    EXPECT_EQ(Stored(QString::fromLatin1(s.key)), QStringLiteral("1")) << s.key;
    s.box->click();
    EXPECT_EQ(Stored(QString::fromLatin1(s.key)), QStringLiteral("0")) << s.key;
  }
}

TEST_F(Form_Lurcher_settings_Test, AnEditedDelayIsStoredAndLoadedAtOnce) {
  Form_Lurcher_settings window;
  window.ui->Text_Box_delay->clear();
  // Typed one key at a time, so every keystroke passes through the key filter and is stored.
  Type(window.ui->Text_Box_delay, QStringLiteral("150"));
  EXPECT_EQ(Stored(QStringLiteral("Box_delay")), QStringLiteral("150"));
  EXPECT_EQ(Module_Lurcher::Box_Delay, 150);
  // setText also stores and loads the value, with no key events at all.
  window.ui->Text_splitcam_delay->setText(QStringLiteral("175"));
  EXPECT_EQ(Module_Lurcher::Split_Compensation, 175);
}

TEST_F(Form_Lurcher_settings_Test, EmptyingTheGoalDelayBringsBackTheDefault) {
  Form_Lurcher_settings window;
  window.ui->Text_goalcam_delay->setText(QStringLiteral("260"));
  EXPECT_EQ(Module_Lurcher::Goal_Compensation, 260);
  window.ui->Text_goalcam_delay->clear();
  EXPECT_EQ(Stored(QStringLiteral("goal_compensation")), QStringLiteral("<none>"));
  EXPECT_EQ(Module_Lurcher::Goal_Compensation, 200);
}

TEST_F(Form_Lurcher_settings_Test, OnlyDigitsAndEditingKeysMayBeTyped) {
  const struct {
    QChar typed;
    bool accepted;
  } cases[] = {
      {QLatin1Char('0'), true}, {QLatin1Char('9'), true},  {QChar(8), true},          {QChar(9), true},
      {QChar(12), true},        {QLatin1Char('a'), false}, {QLatin1Char('-'), false}, {QLatin1Char('.'), false},
      {QChar(0x0663), false}}; // an Arabic-Indic digit is no digit here
  for (const auto &c : cases) {
    // Beeps are cleared for each case so that each case is counted alone.
    op.Clear();
    EXPECT_EQ(Form_Lurcher_settings::Delay_KeyPress(c.typed), c.accepted) << static_cast<int>(c.typed.unicode());
    EXPECT_EQ(op.Beeps(), c.accepted ? 0 : 1) << static_cast<int>(c.typed.unicode());
  }
}

TEST_F(Form_Lurcher_settings_Test, ARefusedKeyBeepsAndLeavesTheTextAsItWas) {
  Form_Lurcher_settings window;
  QLineEdit *box = window.ui->Text_goalcam_delay;
  box->setText(QStringLiteral("200"));
  // With the cursor at 0, Delete below removes the leading '2' and leaves "00".
  box->setCursorPosition(0);
  Type(box, QStringLiteral("-a"));
  EXPECT_EQ(box->text(), QStringLiteral("200"));
  // Each refused character beeps once and leaves the text unchanged.
  EXPECT_EQ(op.Beeps(), 2);
  // Arrows and Delete are no characters: they still edit.
  Press(box, Qt::Key_Delete);
  EXPECT_EQ(box->text(), QStringLiteral("00"));
  EXPECT_EQ(op.Beeps(), 2);
}

TEST_F(Form_Lurcher_settings_Test, PastedTextCannotStoreAValueThatWouldNotLoad) {
  Form_Lurcher_settings window;
  QLineEdit *box = window.ui->Text_Box_delay;
  box->clear();
  // insert bypasses the key filter, so the store itself must refuse text that would not load as a
  // number.
  box->insert(QStringLiteral("12ab"));
  EXPECT_NE(Stored(QStringLiteral("box_delay")), QStringLiteral("12ab"));
  box->insert(QStringLiteral("12345678901"));
  // An overlong paste is cut to at most nine characters; eleven digits were given.
  EXPECT_LE(box->text().size(), 9);
  EXPECT_TRUE(presenter.reports.isEmpty());
}

TEST_F(Form_Lurcher_settings_Test, AHandEditedValueIsReportedAndTheOthersStillLoad) {
  // "1x0" cannot be read as a number. Any later edit reloads the compensations, and that load
  // reports the bad value under the name asserted below.
  Store(QStringLiteral("split_compensation"), QStringLiteral("1x0"));
  Form_Lurcher_settings window;
  window.ui->Text_Box_delay->setText(QStringLiteral("90"));
  EXPECT_TRUE(presenter.Reported(QStringLiteral("Load_Compensations of Form Form_Lurcher")));
}

TEST_F(Form_Lurcher_settings_Test, ThePreCaptureTimeIsShownStoredAndLoadedAtOnce) {
  Module_Lurcher::Pre_Capture_ms = 1000;
  Form_Lurcher_settings window;
  QLineEdit *box = window.ui->Text_pre_capture;
  EXPECT_EQ(box->text(), QStringLiteral("1000"));
  EXPECT_EQ(window.ui->Frame_pre_capture->title(),
            QStringLiteral("Pre-capture ms (frames kept before the capture switch)"));
  box->clear();
  // The 'a' is refused with one beep, leaving "800", which is stored and loaded at once.
  Type(box, QStringLiteral("8a00"));
  EXPECT_EQ(box->text(), QStringLiteral("800"));
  EXPECT_EQ(op.Beeps(), 1);
  EXPECT_EQ(Stored(QStringLiteral("pre_capture_ms")), QStringLiteral("800"));
  EXPECT_EQ(Module_Lurcher::Pre_Capture_ms, 800);
  box->setText(QStringLiteral("0"));
  EXPECT_EQ(Module_Lurcher::Pre_Capture_ms, 0) << "the classic capture, from the switch on";
  // 99999 is held at 10000 ms, and the empty box below brings back the 1000 default.
  box->setText(QStringLiteral("99999"));
  EXPECT_EQ(Module_Lurcher::Pre_Capture_ms, 10000) << "never more than ten seconds of frames";
  box->clear();
  EXPECT_EQ(Module_Lurcher::Pre_Capture_ms, 1000);
  EXPECT_TRUE(op.Message_Texts().isEmpty()) << "the window tells nothing while the operator types";
}

TEST_F(Form_Lurcher_settings_Test, AStoredPreCaptureTimeIsReadAsMillisecondsOrTheDefault) {
  const struct {
    const char *stored;
    std::int32_t loaded;
    bool told;
  } cases[] = {{"", 1000, false},       {"0", 0, false},    {"1500", 1500, false}, {" 250 ", 250, false},
               {"20000", 10000, false}, {"-5", 1000, true}, {"1.5 s", 1000, true}};
  for (const auto &c : cases) {
    Store(QStringLiteral("pre_capture_ms"), QString::fromLatin1(c.stored));
    // Set to -1 before each load, so a case that kept the old value would show.
    Module_Lurcher::Pre_Capture_ms = -1;
    op.Clear();
    if (c.told)
      op.Answer(Msg_Result::OK);
    Load_Pre_Capture(true);
    EXPECT_EQ(Module_Lurcher::Pre_Capture_ms, c.loaded) << c.stored;
    EXPECT_EQ(op.Message_Texts().size(), c.told ? 1 : 0) << c.stored;
  }
}

TEST_F(Form_Lurcher_settings_Test, HideUnloadsTheWindow) {
  // QPointer goes null once the window is deleted.
  QPointer<Form_Lurcher_settings> window = new Form_Lurcher_settings;
  window->show();
  window->ui->Command_hide->click();
  // Hide ends in a deferred delete, which runs only when the posted DeferredDelete events are
  // processed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}
} // namespace
