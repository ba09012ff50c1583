// The main window's ways to the windows of other subsystems: Help -> "About", Form -> "Dog
// names" and Debug -> "Printer dialog".
#include "app/ui/Form_Lurcher.h"
#include "ui_Form_Lurcher.h"

#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "common/Trace_Capture.h"
#include "events/ui/Form_heat_competitors.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Globals.h"
#include "support/ui/Printer_Wrapper.h"
#include "support/ui/frmAbout.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
// Each test loads a main window with Closing cleared. TearDown deletes the About singleton so that
// the next test starts without one, clears the current printer and checks that every scripted
// answer was used.
class Windows_Test : public testing::Test {
protected:
  void SetUp() override {
    Globals::Closing = false;
    form_.Form_Load(QString());
  }
  void TearDown() override {
    delete frmAbout::Instance();
    Set_Current_Printer(nullptr);
    op_.Expect_All_Answered();
  }
  // Finds a label in the About window by its object name; the named label must exist.
  static QString About_Line(const char *label) {
    return frmAbout::Instance()->findChild<QLabel *>(QString::fromLatin1(label))->text();
  }

  Temp_AppData appdata_;
  Scripted_Operator &op_ = Scripted_Operator::Install();
  Trace_Capture trace_;
  Form_Lurcher form_;
};

// The capture component is the GStreamer one the window runs; this machine has no kit library.
TEST_F(Windows_Test, AboutNamesTheComponentsThisProgramRunsOn) {
  form_.ui->item_about->trigger();
  frmAbout *about = frmAbout::Instance();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  // Only the start of the line is fixed, because the GStreamer minor version depends on the
  // machine.
  EXPECT_TRUE(About_Line("Lbl_heroncap").startsWith(QStringLiteral("HeronCap: Lurcher capture 1.0 (GStreamer 1.")))
      << About_Line("Lbl_heroncap").toStdString();
  EXPECT_EQ(About_Line("Lbl_herongraphics"), QStringLiteral("HeronGraphics: Lurcher image routines 1.0"));
  EXPECT_EQ(About_Line("Label_phidget_version"), QStringLiteral("No Phidget driver found"));
  // The path follows a CR LF break after the label text.
  EXPECT_EQ(About_Line("Label_userapp"), QStringLiteral("User appdata at: \r\n") + appdata_.Path());
  form_.ui->item_about->trigger();
  // A second trigger shows the existing window again instead of making a new one.
  EXPECT_EQ(frmAbout::Instance(), about) << "one About window per process";
}

TEST_F(Windows_Test, DogNamesOpensTheCompetitorsWindowOnTheHeatFileUnderReview) {
  const QString heat = appdata_.File(QStringLiteral("heat_written.qk3"));
  // The ready-made heat file is copied into the temporary folder so the test can write to it.
  ASSERT_TRUE(QFile::copy(QStringLiteral(LURCHER_FIXTURES "/recording/heat_written.qk3"), heat));
  // Owner read and write are set because the copy can keep a read-only mode, and the handler
  // writes the header back.
  QFile::setPermissions(heat, QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_TRUE(form_.obj_QK3_Handler->Open_File(heat));
  form_.ui->item_dog_names->trigger();
  Form_heat_competitors *window = form_.Competitors_Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->Text_dog_name(3).text(), QStringLiteral("Dog 3"));
  // An edit in the box reaches the open handler at once, before the window is closed.
  window->Text_dog_name(3).setText(QStringLiteral("Kilmore Kid"));
  EXPECT_EQ(form_.obj_QK3_Handler->Hound_Dog_name(3), QStringLiteral("Kilmore Kid"));
  form_.ui->item_dog_names->trigger();
  EXPECT_EQ(form_.Competitors_Window(), window) << "an open window is brought forward, not made twice";
  window->close();
  form_.ui->item_dog_names->trigger();
  // The name survives a close and reopen because closing wrote it into the heat header, and
  // reopening reads it from there.
  EXPECT_EQ(form_.Competitors_Window()->Text_dog_name(3).text(), QStringLiteral("Kilmore Kid"))
      << "loaded afresh from the header, which closing wrote";
  form_.Competitors_Window()->close();
  // The competitors window is closed before the file so that closing writes into a header that is
  // still open.
  form_.obj_QK3_Handler->Close_File();
}

TEST_F(Windows_Test, PrinterDialogChoosesThePrinterAndTracesItsName) {
  // A PDF printer is set first, so the test can see the dialog replace it.
  Set_Current_Printer(Printer_Wrapper::To_Pdf(appdata_.File(QStringLiteral("before.pdf"))));
  Printer_Choice chosen;
  chosen.printer_name = Print_To_File_Name;
  chosen.output_file = appdata_.File(QStringLiteral("heat 7.pdf"));
  // Scripts the printer dialog to be accepted with the print-to-file choice and the new output
  // file.
  op_.Answer_Printer(true, chosen);
  form_.ui->item_printer_dialog->trigger();
  EXPECT_EQ(Current_Printer().Pdf_Path(), chosen.output_file);
  // The traced device name is the print-to-file name followed by the output file's name, without
  // its folder.
  EXPECT_TRUE(trace_.Lines().contains(QStringLiteral("Printer.DeviceName = PDF file heat 7.pdf")));
}
} // namespace
