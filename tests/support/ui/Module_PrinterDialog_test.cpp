/*
 * Tests the printer selection step. Select_Printer fills a dialog from the current printer and,
 * when the dialog is accepted, applies the returned Printer_Choice. The fixture installs a
 * two-copy PDF printer as the current printer and keeps a raw pointer to it, so a test can tell
 * whether that same object is still current. Scripted_Operator answers the dialog in place of a
 * person: Answer_Printer queues the outcome and the choice, and Printer_Presets records what the
 * dialog was shown. Printer_Dialog_Wanted is checked on its own against the stored settings value.
 */
#include "support/ui/Module_PrinterDialog.h"

#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"
#include "support/ui/Printer_Wrapper.h"

#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class Select_Printer_Test : public testing::Test {
protected:
  // The raw pointer is taken before the unique_ptr is moved into Set_Current_Printer, which then
  // owns the printer. Two copies differs from the three that Everything_Changed asks for, so a
  // test can see which value won.
  void SetUp() override {
    auto printer = Printer_Wrapper::To_Pdf(dir.filePath(QStringLiteral("first.pdf")));
    printer->Set_Copies(2);
    first = printer.get();
    Set_Current_Printer(std::move(printer));
  }
  void TearDown() override {
    // Resetting to nullptr drops the fixture's printer. Expect_All_Answered fails the test if a
    // queued answer was never asked for.
    Set_Current_Printer(nullptr);
    op.Expect_All_Answered();
  }

  // What a careful operator changes in the dialog: everything the dialog offers.
  static Printer_Choice Everything_Changed(const QString &name, const QString &file) {
    // Each value that the fixture's printer can be seen to hold differs here: 3 copies against 2,
    // landscape against portrait, Letter against A4, and 300 against 600.
    Printer_Choice c;
    c.printer_name = name;
    c.output_file = file;
    c.copies = 3;
    c.landscape = true;
    c.colour = false;
    c.duplex = QPrinter::DuplexLongSide;
    c.paper_bin = QPrinter::Manual;
    c.paper_size = QPageSize::Letter;
    c.print_quality = 300;
    return c;
  }

  // Members are built in declaration order, so appdata is in place before the operator is
  // installed and before the printer is made in SetUp.
  Temp_AppData appdata;
  Scripted_Operator &op = Scripted_Operator::Install();
  QTemporaryDir dir;
  Printer_Wrapper *first = nullptr;
};

TEST_F(Select_Printer_Test, TheDialogStartsFromTheCurrentPrinter) {
  op.Answer_Printer(false);
  EXPECT_FALSE(Select_Printer());
  // Exactly one dialog was shown, and its preset mirrors the printer installed in SetUp.
  ASSERT_EQ(op.Printer_Presets().size(), 1U);
  const Printer_Choice &preset = op.Printer_Presets()[0];
  EXPECT_EQ(preset.printer_name, Print_To_File_Name);
  EXPECT_EQ(preset.output_file, dir.filePath(QStringLiteral("first.pdf")));
  EXPECT_EQ(preset.copies, 2);
  // A4 and 600 were not set in SetUp; they are what the PDF printer reports on its own.
  EXPECT_EQ(preset.paper_size, static_cast<int>(QPageSize::A4));
  EXPECT_EQ(preset.print_quality, 600);
  // One whole page: nothing to select, no page numbers.
  EXPECT_FALSE(preset.offer_selection);
  EXPECT_FALSE(preset.offer_page_numbers);
}

TEST_F(Select_Printer_Test, CancelLeavesThePrinterAsItWas) {
  Printer_Choice other = Everything_Changed(Print_To_File_Name, dir.filePath(QStringLiteral("other.pdf")));
  // The cancel carries a fully changed choice, so any part of it that reached the printer would
  // show up below.
  op.Answer_Printer(false, other);
  EXPECT_FALSE(Select_Printer());
  // Comparing addresses shows that the printer was neither replaced nor rebuilt.
  EXPECT_EQ(&Current_Printer(), first);
  EXPECT_EQ(Current_Printer().Copies(), 2);
  EXPECT_FALSE(Current_Printer().Landscape());
}

// A PDF printer keeps its own paper, bin and quality; the rest of the choice passes.
TEST_F(Select_Printer_Test, APdfChoiceKeepsItsPaperBinAndQuality) {
  const QString other = dir.filePath(QStringLiteral("heat 7.pdf"));
  op.Answer_Printer(true, Everything_Changed(Print_To_File_Name, other));
  EXPECT_TRUE(Select_Printer());
  Printer_Wrapper &now = Current_Printer();
  // The name containing a space is kept exactly as the choice gave it.
  EXPECT_EQ(now.Pdf_Path(), other);
  EXPECT_EQ(now.Copies(), 3);
  EXPECT_TRUE(now.Landscape());
  EXPECT_FALSE(now.Colour());
  // Letter, 300 and Manual were asked for. A4 and 600 are the values that the fixture's PDF
  // printer already had.
  EXPECT_EQ(now.PaperSize(), static_cast<int>(QPageSize::A4));
  EXPECT_EQ(now.PrintQuality(), 600);
  EXPECT_NE(now.PaperBin(), static_cast<int>(QPrinter::Manual));
}

// Any other printer takes the whole choice.
TEST_F(Select_Printer_Test, APaperPrinterTakesPaperBinAndQualityToo) {
  // A default-built wrapper is used as the paper printer. The assertion stops the test on a
  // machine whose default device is named as a PDF printer.
  Set_Current_Printer(std::make_unique<Printer_Wrapper>());
  const QString name = Current_Printer().DeviceName();
  ASSERT_FALSE(name.toUpper().contains(QLatin1String("PDF")));
  // The choice names this same printer and has no output file, so the selection stays on the paper
  // device.
  op.Answer_Printer(true, Everything_Changed(name, QString()));
  EXPECT_TRUE(Select_Printer());
  Printer_Wrapper &now = Current_Printer();
  EXPECT_EQ(now.Copies(), 3);
  EXPECT_EQ(now.PaperSize(), static_cast<int>(QPageSize::Letter));
  EXPECT_EQ(now.PrintQuality(), 300);
  EXPECT_EQ(now.PaperBin(), static_cast<int>(QPrinter::Manual));
}

// A printer that went away since the dialog listed it leaves the current one.
TEST_F(Select_Printer_Test, APrinterNoLongerInstalledLeavesTheCurrentOne) {
  // The dialog was accepted, so Select_Printer returns true, yet the current printer is still the
  // fixture's object because no such printer name exists.
  op.Answer_Printer(true, Everything_Changed(QStringLiteral("Office laser (removed)"), QString()));
  EXPECT_TRUE(Select_Printer());
  EXPECT_EQ(&Current_Printer(), first);
}

TEST(Printer_Dialog_Wanted, FollowsTheSettingsCheckBox) {
  Temp_AppData appdata;
  struct Case {
    const char *stored;
    bool wanted;
  };
  // All the cases run in order on one settings file. The nullptr case writes nothing, so it reads
  // the key unset. Each later case overwrites the previous value. Only "1", also with spaces
  // around it, counts as wanted; "yes" does not.
  for (const Case &c :
       {Case{nullptr, false}, Case{"0", false}, Case{"1", true}, Case{" 1 ", true}, Case{"yes", false}}) {
    if (c.stored)
      Write_INI(QStringLiteral("Settings"), QStringLiteral("show_printer_dialog"), QString::fromLatin1(c.stored),
                Globals::Ini_File);
    EXPECT_EQ(Printer_Dialog_Wanted(), c.wanted) << (c.stored ? c.stored : "(none)");
  }
}
} // namespace
