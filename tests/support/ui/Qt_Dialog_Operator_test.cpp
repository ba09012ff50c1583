// The Qt dialogs are driven by a timer that finds the open dialog and answers it, so no
// test waits on a person.
#include "support/ui/Qt_Dialog_Operator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>
#include <ostream>

namespace {
// Polls every 10 ms. After 10 s with a dialog still open, the driver rejects it.
constexpr int poll_ms = 10;
constexpr int give_up_ms = 10000;

// Acts on the next modal dialog once it is up. A dialog that never closes is rejected
// after a while, and the test fails.
class Dialog_Driver {
public:
  // The timer starts at construction, so the driver must exist before the modal call it answers.
  // The modal call's own event loop then runs the timer.
  explicit Dialog_Driver(std::function<void(QWidget *)> act) : act_(std::move(act)) {
    timer_.setInterval(poll_ms);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  bool Acted() const { return acted_; }

private:
  // Acts once, on the first modal widget it finds, then waits for that dialog to close and stops
  // polling once none is open. waited_ms_ counts from construction, not from when the dialog
  // appeared.
  void Poll() {
    QWidget *dialog = QApplication::activeModalWidget();
    waited_ms_ += poll_ms;
    if (dialog && !acted_) {
      acted_ = true;
      act_(dialog);
    } else if (dialog && waited_ms_ > give_up_ms) {
      ADD_FAILURE() << "the dialog did not close";
      if (auto *d = qobject_cast<QDialog *>(dialog))
        d->reject();
    } else if (!dialog && acted_) {
      timer_.stop();
    }
  }

  std::function<void(QWidget *)> act_;
  QTimer timer_;
  bool acted_ = false;
  int waited_ms_ = 0;
};

// The text holds < and &, so the plain-text check can show they are not read as markup.
Message_Prompt Prompt(Msg_Buttons buttons, int default_button = 0, Msg_Icon icon = Msg_Icon::Question) {
  Message_Prompt p;
  p.text = QStringLiteral("Overwrite <heat> & keep times?");
  p.title = QStringLiteral("Lurcher_HDMI");
  p.buttons = buttons;
  p.icon = icon;
  p.default_button = default_button;
  return p;
}

// ---- building the message box ----

struct Box_Case {
  const char *name;
  Msg_Buttons buttons;
  int default_index;
  QMessageBox::StandardButtons shown;
  QMessageBox::StandardButton default_button;
  QMessageBox::StandardButton escape; // NoButton: left to Qt
};
void PrintTo(const Box_Case &c, std::ostream *out) { *out << c.name; }

class Message_Box_Build_Test : public testing::TestWithParam<Box_Case> {};

TEST_P(Message_Box_Build_Test, ButtonsDefaultAndEscape) {
  const Box_Case c = GetParam();
  const auto box = Qt_Dialog_Operator::Build_Message_Box(Prompt(c.buttons, c.default_index));
  EXPECT_EQ(box->standardButtons(), c.shown);
  // A default button must be set in every case, including an index beyond the buttons.
  ASSERT_NE(box->defaultButton(), nullptr);
  EXPECT_EQ(box->standardButton(box->defaultButton()), c.default_button);
  if (c.escape != QMessageBox::NoButton) {
    EXPECT_EQ(box->escapeButton(), box->button(c.escape));
  }
  EXPECT_EQ(box->text(), QStringLiteral("Overwrite <heat> & keep times?"));
  EXPECT_EQ(box->textFormat(), Qt::PlainText) << "texts are shown as written";
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Lurcher_HDMI"));
  EXPECT_EQ(box->icon(), QMessageBox::Question);
}

// Escape is checked as Cancel where a Cancel button exists, or as Ok when Ok is the only button.
// Yes_No and Abort_Retry_Ignore have no Cancel, so their escape button is not checked.
INSTANTIATE_TEST_SUITE_P(
    Sets, Message_Box_Build_Test,
    testing::Values(Box_Case{"OK", Msg_Buttons::OK, 0, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok},
                    Box_Case{"OK_Cancel", Msg_Buttons::OK_Cancel, 1, QMessageBox::Ok | QMessageBox::Cancel,
                             QMessageBox::Cancel, QMessageBox::Cancel},
                    Box_Case{"Yes_No", Msg_Buttons::Yes_No, 1, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                             QMessageBox::NoButton},
                    Box_Case{"Yes_No_Cancel", Msg_Buttons::Yes_No_Cancel, 0,
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
                             QMessageBox::Cancel},
                    Box_Case{"Retry_Cancel", Msg_Buttons::Retry_Cancel, 0, QMessageBox::Retry | QMessageBox::Cancel,
                             QMessageBox::Retry, QMessageBox::Cancel},
                    Box_Case{"Abort_Retry_Ignore", Msg_Buttons::Abort_Retry_Ignore, 2,
                             QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Ignore,
                             QMessageBox::NoButton},
                    // a default beyond the buttons falls back to the first
                    Box_Case{"Default_Out_Of_Range", Msg_Buttons::Yes_No, 7, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::Yes, QMessageBox::NoButton}),
    [](const testing::TestParamInfo<Box_Case> &param_info) { return std::string(param_info.param.name); });

TEST(Qt_Dialog_Operator, IconsMapToTheirKind) {
  EXPECT_EQ(Qt_Dialog_Operator::Icon_Of(Msg_Icon::None), QMessageBox::NoIcon);
  EXPECT_EQ(Qt_Dialog_Operator::Icon_Of(Msg_Icon::Critical), QMessageBox::Critical);
  EXPECT_EQ(Qt_Dialog_Operator::Icon_Of(Msg_Icon::Question), QMessageBox::Question);
  // Exclamation is the one kind whose Qt name differs: it maps to Warning.
  EXPECT_EQ(Qt_Dialog_Operator::Icon_Of(Msg_Icon::Exclamation), QMessageBox::Warning);
  EXPECT_EQ(Qt_Dialog_Operator::Icon_Of(Msg_Icon::Information), QMessageBox::Information);
}

// ---- running the message box ----

class Message_Box_Run_Test : public testing::Test {
protected:
  // The driver is built before Message_Box so that its timer runs inside the box's event loop.
  // Acted confirms that the box really appeared.
  Msg_Result Run(const Message_Prompt &prompt, std::function<void(QMessageBox &)> answer) {
    Dialog_Driver driver([&](QWidget *w) {
      auto *box = qobject_cast<QMessageBox *>(w);
      // A failed ASSERT returns only from the lambda and leaves the box open; the driver's timeout
      // then rejects it.
      ASSERT_NE(box, nullptr) << "expected a message box";
      answer(*box);
    });
    const Msg_Result result = op.Message_Box(prompt);
    EXPECT_TRUE(driver.Acted());
    return result;
  }
  Qt_Dialog_Operator op;
};

TEST_F(Message_Box_Run_Test, TheDefaultButtonAnswersEnter) {
  const auto enter = [](QMessageBox &box) { box.defaultButton()->click(); };
  // Index 1 of Yes_No is No, and clicking the default button stands for pressing Enter.
  EXPECT_EQ(Run(Prompt(Msg_Buttons::Yes_No, 1), enter), Msg_Result::No);
  EXPECT_EQ(Run(Prompt(Msg_Buttons::OK), enter), Msg_Result::OK);
  // Index 1 of Abort_Retry_Ignore is Retry.
  EXPECT_EQ(Run(Prompt(Msg_Buttons::Abort_Retry_Ignore, 1), enter), Msg_Result::Retry);
}

TEST_F(Message_Box_Run_Test, EachButtonGivesItsAnswer) {
  const struct {
    QMessageBox::StandardButton button;
    Msg_Result result;
  } clicks[] = {{QMessageBox::Yes, Msg_Result::Yes},
                {QMessageBox::No, Msg_Result::No},
                {QMessageBox::Cancel, Msg_Result::Cancel}};
  // Each button is clicked on a fresh box, and each click must give its own result.
  for (const auto &c : clicks)
    EXPECT_EQ(Run(Prompt(Msg_Buttons::Yes_No_Cancel), [&](QMessageBox &box) { box.button(c.button)->click(); }),
              c.result);
}

TEST_F(Message_Box_Run_Test, EscapeCancels) {
  const auto escape = [](QMessageBox &box) {
    // A real Escape key press lets the box's own escape handling decide the result.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&box, &key);
  };
  EXPECT_EQ(Run(Prompt(Msg_Buttons::Yes_No_Cancel), escape), Msg_Result::Cancel);
  EXPECT_EQ(Run(Prompt(Msg_Buttons::OK_Cancel), escape), Msg_Result::Cancel);
}

// ---- the other dialogs ----

TEST(Qt_Dialog_Operator, InputBoxGivesTheTextOrNothing) {
  Qt_Dialog_Operator op;
  {
    // Checks that the prompt and the default text reached the dialog before replacing the text.
    Dialog_Driver driver([](QWidget *w) {
      auto *d = qobject_cast<QInputDialog *>(w);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->textValue(), QStringLiteral("Heat 1"));
      EXPECT_EQ(d->labelText(), QStringLiteral("Heat name?"));
      d->setTextValue(QStringLiteral("Final"));
      static_cast<QDialog *>(d)->accept();
    });
    EXPECT_EQ(op.Input_Box(QStringLiteral("Heat name?"), QStringLiteral("Rename"), QStringLiteral("Heat 1")),
              std::optional<QString>(QStringLiteral("Final")));
  }
  // Rejecting the dialog gives std::nullopt rather than an empty string, so a cancel can be told
  // apart from an empty answer.
  Dialog_Driver cancel([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
  EXPECT_EQ(op.Input_Box(QStringLiteral("Heat name?"), QString(), QString()), std::nullopt);
}

TEST(Qt_Dialog_Operator, FileDialogsOpenAndSave) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The file is created on disk so that the open dialog has a real file to select.
  const QString existing = folder.filePath(QStringLiteral("heat 1.qk3"));
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  Qt_Dialog_Operator op;
  // The final false asks for an open dialog; save_prompt passes true and gets a save dialog.
  File_Prompt open_prompt{QStringLiteral("Open heat"), folder.path(), QString(),
                          QStringLiteral("Heat files (*.qk3 *.qk2)"), false};
  {
    Dialog_Driver driver([&](QWidget *w) {
      auto *d = qobject_cast<QFileDialog *>(w);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
      EXPECT_EQ(d->nameFilters(), QStringList{QStringLiteral("Heat files (*.qk3 *.qk2)")});
      d->selectFile(existing);
      static_cast<QDialog *>(d)->accept();
    });
    EXPECT_EQ(op.File_Dialog(open_prompt), std::optional<QString>(existing));
  }
  {
    Dialog_Driver cancel([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    EXPECT_EQ(op.File_Dialog(open_prompt), std::nullopt);
  }
  File_Prompt save_prompt{QStringLiteral("Save event"), folder.path(), QStringLiteral("Derby.xml"),
                          QStringLiteral("Event files (*.xml)"), true};
  // Accepting without selecting anything returns the proposed name joined to the starting folder.
  Dialog_Driver save([&](QWidget *w) {
    auto *d = qobject_cast<QFileDialog *>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    static_cast<QDialog *>(d)->accept(); // the proposed name
  });
  EXPECT_EQ(op.File_Dialog(save_prompt), std::optional<QString>(folder.filePath(QStringLiteral("Derby.xml"))));
}

TEST(Qt_Dialog_Operator, FolderDialogGivesTheFolder) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("events")));
  const QString events = folder.filePath(QStringLiteral("events"));
  Qt_Dialog_Operator op;
  // Accepting returns the folder the dialog is showing, here the events subfolder.
  Dialog_Driver driver([&](QWidget *w) {
    auto *d = qobject_cast<QFileDialog *>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->fileMode(), QFileDialog::Directory);
    d->setDirectory(events);
    static_cast<QDialog *>(d)->accept();
  });
  EXPECT_EQ(op.Folder_Dialog(QStringLiteral("Event folder"), folder.path()), std::optional<QString>(events));
}

// Sets copies, landscape and colour, so the tests can see whether those values come back
// unchanged.
Printer_Choice Two_Landscape_Copies() {
  Printer_Choice choice;
  choice.copies = 2;
  choice.landscape = true;
  choice.colour = false;
  return choice;
}

TEST(Qt_Dialog_Operator, PrinterDialogCancelledLeavesTheChoice) {
  Qt_Dialog_Operator op;
  Printer_Choice choice = Two_Landscape_Copies();
  // A cancel must leave the caller's choice untouched.
  Dialog_Driver cancel([](QWidget *w) {
    EXPECT_NE(qobject_cast<QPrintDialog *>(w), nullptr);
    qobject_cast<QDialog *>(w)->reject();
  });
  EXPECT_FALSE(op.Printer_Dialog(choice));
  EXPECT_EQ(choice.copies, 2);
  EXPECT_TRUE(choice.landscape);
  EXPECT_FALSE(choice.colour);
}

TEST(Qt_Dialog_Operator, PrinterDialogAcceptedFillsTheChoice) {
  Qt_Dialog_Operator op;
  Printer_Choice choice = Two_Landscape_Copies();
  choice.copies = 3;
  Dialog_Driver accept([](QWidget *w) {
    auto *dialog = qobject_cast<QPrintDialog *>(w);
    ASSERT_NE(dialog, nullptr);
    // One whole page: no selection and no page range to choose.
    EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
    dialog->accept();
  });
  // Accepting without changing anything returns the preset values, showing that the choice went
  // into the dialog and came back out.
  EXPECT_TRUE(op.Printer_Dialog(choice));
  EXPECT_EQ(choice.copies, 3);
  EXPECT_TRUE(choice.landscape);
  EXPECT_FALSE(choice.colour);
}

// A club without a printer prints into a PDF file: the dialog's choice comes back under the
// name the dialog gives it, with the file.
TEST(Qt_Dialog_Operator, PrintToFileComesBackAsThePdfChoice) {
  QTemporaryDir folder;
  const QString pdf = folder.filePath(QStringLiteral("heat 7.pdf"));
  // No dialog runs here: Preset_Printer and Take_Choice are called directly on a QPrinter.
  QPrinter printer(QPrinter::HighResolution);
  Printer_Choice preset;
  preset.output_file = pdf;
  preset.copies = 2;
  // An output file in the preset switches the printer to PDF output.
  Qt_Dialog_Operator::Preset_Printer(printer, preset);
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
  Printer_Choice back;
  Qt_Dialog_Operator::Take_Choice(printer, back);
  // Read back, the choice carries Print_To_File_Name, the same file, the copies and the driver
  // name "PDF".
  EXPECT_EQ(back.printer_name, Print_To_File_Name);
  EXPECT_EQ(back.output_file, pdf);
  EXPECT_EQ(back.copies, 2);
  EXPECT_EQ(back.driver_name, QStringLiteral("PDF"));
}

TEST(Qt_Dialog_Operator, InstallHonoursUnattended) {
  // The variable is saved and put back afterwards, so the test leaves the environment as it found
  // it.
  const QByteArray saved = qgetenv("LURCHER_UNATTENDED");
  qputenv("LURCHER_UNATTENDED", "1");
  // With the variable set, Install picks the unattended operator; once it is unset, Install picks
  // the Qt dialog operator.
  Qt_Dialog_Operator::Install();
  EXPECT_NE(dynamic_cast<Unattended_Operator *>(&Current_Operator()), nullptr);
  qunsetenv("LURCHER_UNATTENDED");
  Qt_Dialog_Operator::Install();
  EXPECT_NE(dynamic_cast<Qt_Dialog_Operator *>(&Current_Operator()), nullptr);
  if (!saved.isNull())
    qputenv("LURCHER_UNATTENDED", saved);
  // Clears the installed operator, so later tests start without one.
  Set_Operator(nullptr);
}
} // namespace
