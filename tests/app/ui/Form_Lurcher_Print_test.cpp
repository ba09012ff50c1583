// The main window's prints of the heat under review, into a PDF printer installed as the
// current printer: the finish picture of the image shown with the dog name given for it, the
// goal photo series from the result table, the printer dialog first when wanted; and the
// Debug and Specials commands beside them.

#include "app/ui/Form_Lurcher.h"
#include "app/ui/Lurcher_debug_form.h"
#include "judging/ui/Frame_Review.h"
#include "judging/ui/Review_Picture.h"
#include "judging/ui/Set_Times_Panel.h"
#include "printing/Judged_Heat_File.h"
#include "printing/Print_Page_Fixture.h"
#include "recording/cls_VideoFile_handler.h"
#include "ui_Form_Lurcher.h"
#include "ui_Lurcher_debug_form.h"

#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "support/Error_Handler.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"
#include "support/ui/Printer_Wrapper.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pdf_reading;

namespace {
// The PDF is rasterised at this resolution for every pixel count, and the same value is passed to
// Count_Pixels.
constexpr int dpi = 50;

// Each error presented is kept as its list of lines, in order, so a test can check the count and
// the wording.
class Recording_Presenter final : public Error_Presenter {
public:
  void Present_Error(const QStringList &lines) override { reports << lines; }
  QList<QStringList> reports;
};

class Main_Window_Print : public testing::Test {
protected:
  // The PDF printer and the error presenter are installed before Form_Load, so everything the form
  // prints or reports goes to them. TearDown removes both in reverse order.
  void SetUp() override {
    Set_Current_Printer(Printer_Wrapper::To_Pdf(pdf_));
    Set_Error_Presenter(&errors_);
    form_.Form_Load(QString());
    form_.show();
  }
  void TearDown() override {
    Set_Error_Presenter(nullptr);
    Set_Current_Printer(nullptr);
  }
  // Open_Judged_Heat asserts, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test when
  // the heat fails to open.
  void Open_Judged_Heat() {
    judged_file::Write(heat_);
    form_.Review().Handle_Open(heat_);
    ASSERT_TRUE(form_.obj_QK3_Handler->File_open());
  }
  QSlider &Slider() { return *form_.ui->Frame_settimes->Slider_play; }
  // Frame_Pixels counts page pixels within 12 of the colour judged_file gives frame k, across the
  // rectangle passed with dpi.
  static int Frame_Pixels(const QImage &page, int k) {
    return print_fixture::Count_Pixels(page, QRectF(0, 0, 12000, 17000), dpi, [k](QRgb pixel) {
      return print_fixture::Near(pixel, judged_file::Frame_Colour(k), 12);
    });
  }
  // Yellow pixels on the page are taken as the printed dog name.
  static int Yellow_Pixels(const QImage &page) {
    return print_fixture::Count_Pixels(page, QRectF(0, 0, 12000, 17000), dpi, print_fixture::Yellow);
  }

  Temp_AppData appdata_;
  Scripted_Operator &op_ = Scripted_Operator::Install();
  Recording_Presenter errors_;
  // The file name is chosen so that its text, "Summer Cup 7.qk3", can be found in the printed
  // header.
  QString heat_ = appdata_.File(QStringLiteral("Summer Cup 7.qk3"));
  QString pdf_ = appdata_.File(QStringLiteral("print.pdf"));
  Form_Lurcher form_;
};

TEST_F(Main_Window_Print, WithoutAHeatUnderReviewThePrintsOnlyBeep) {
  for (QAction *print : {form_.ui->item_print_frame, form_.ui->item_print_series}) {
    op_.Clear();
    print->trigger();
    EXPECT_EQ(op_.Beeps(), 1) << print->objectName().toStdString();
    EXPECT_TRUE(op_.Prompts().empty());
  }
  EXPECT_FALSE(QFile::exists(pdf_));
  EXPECT_TRUE(errors_.reports.isEmpty());
}

TEST_F(Main_Window_Print, TheFinishPictureIsTheImageShownWithTheDogNameGivenForItOnce) {
  ASSERT_NO_FATAL_FAILURE(Open_Judged_Heat());
  // Frame 6 is selected before printing, so its colour should fill the finish picture.
  Slider().setValue(6);
  op_.Answer_Input(QStringLiteral("Fast Freddy"));
  form_.ui->item_dog_name->trigger();
  ASSERT_FALSE(op_.Prompts().empty());
  EXPECT_EQ(op_.Prompts().back().text, QStringLiteral("Enter dog name for printing"));
  EXPECT_EQ(form_.m_Print_Dog_Name, QStringLiteral("Fast Freddy"));

  form_.ui->item_print_frame->trigger();
  ASSERT_TRUE(errors_.reports.isEmpty()) << errors_.reports.first().join(QLatin1Char('\n')).toStdString();
  // The name is used up by one print: the field is empty again right after the print.
  EXPECT_EQ(form_.m_Print_Dog_Name, QString()) << "a single image takes the name once";
  const QString flow = Pdf_Flow(pdf_);
  EXPECT_EQ(
      First_Missing(flow, {QStringLiteral("Summer Cup"), QStringLiteral("Heat: 7 480m Final at: 18-05-2024 21:04:05"),
                           QStringLiteral("Elapsed time : ") + form_.ui->Label_heat_time->text(),
                           QStringLiteral("File name: Summer Cup 7.qk3")}),
      QString())
      << flow.toStdString();
  const QImage page = Pdf_Page(pdf_, dpi);
  EXPECT_GT(Frame_Pixels(page, 6), 2000) << "the image shown";
  EXPECT_GT(Yellow_Pixels(page), 0) << "the dog's name on it";
  // Printing must leave the slider on the frame that was shown.
  EXPECT_EQ(Slider().value(), 6);

  form_.ui->item_print_frame->trigger();
  EXPECT_EQ(Yellow_Pixels(Pdf_Page(pdf_, dpi)), 0) << "no name the second time";
}

TEST_F(Main_Window_Print, CancellingTheInputKeepsTheNameAndLettingGoOfTheSliderForgetsIt) {
  ASSERT_NO_FATAL_FAILURE(Open_Judged_Heat());
  form_.m_Print_Dog_Name = QStringLiteral("Fast Freddy");
  // A cancelled input, answered with nullopt, leaves the stored name untouched.
  op_.Answer_Input(std::nullopt);
  form_.ui->item_dog_name->trigger();
  EXPECT_EQ(form_.m_Print_Dog_Name, QStringLiteral("Fast Freddy"));
  // A mouse release on the slider must clear the stored name, so it cannot be printed on another
  // frame.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 5), Slider().mapToGlobal(QPointF(20, 5)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&Slider(), &release);
  EXPECT_EQ(form_.m_Print_Dog_Name, QString());
}

TEST_F(Main_Window_Print, TheSeriesShowsEachGoalImageAndEndsOnTheLast) {
  ASSERT_NO_FATAL_FAILURE(Open_Judged_Heat());
  // The slider starts on frame 1, to show that the series moves it and leaves it on frame 9.
  Slider().setValue(1);
  form_.ui->item_print_series->trigger();
  ASSERT_TRUE(errors_.reports.isEmpty()) << errors_.reports.first().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Slider().value(), 9) << "the disqualified dog's image, the last thumbnail";
  int pictures = 0;
  for (const Printed_Item &item : Current_Printer().Items())
    pictures += item.kind == Printed_Item::Kind::Picture ? 1 : 0;
  // Five picture items are expected in the printer's record for this judged heat.
  EXPECT_EQ(pictures, 5);
  const QString flow = Pdf_Layout_Lines(pdf_).join(QLatin1Char(' '));
  EXPECT_EQ(First_Missing(flow, {QStringLiteral("Goal photos"), QStringLiteral("1 2 Droopys Sydney 00,00 11,84"),
                                 QStringLiteral("2 3 Kilmore Kid 00,00 11,88 Dead heat"),
                                 QStringLiteral("--- 4 Swift Rebel 00,00 DSQ")}),
            QString())
      << flow.toStdString();
  const QImage page = Pdf_Page(pdf_, dpi);
  // Each of frames 3, 5, 8 and 9 must show at least some of its own colour as a thumbnail.
  for (const int k : {3, 5, 8, 9})
    EXPECT_GT(Frame_Pixels(page, k), 50) << "the thumbnail of frame " << k;
}

// The print's waits keep the window alive; a second "Print" then would draw into the page
// being printed.
TEST_F(Main_Window_Print, APrintAskedForWhileOneRunsOnlyBeeps) {
  ASSERT_NO_FATAL_FAILURE(Open_Judged_Heat());
  op_.Clear();
  // The timer fires while the frame print waits, so the series trigger arrives mid-print. It must
  // only beep: one document ends, no error is raised, and the frame print's text is present.
  QTimer::singleShot(100, &form_, [this] { form_.ui->item_print_series->trigger(); });
  form_.ui->item_print_frame->trigger();
  EXPECT_EQ(op_.Beeps(), 1);
  EXPECT_EQ(Current_Printer().Documents_Ended(), 1);
  EXPECT_TRUE(errors_.reports.isEmpty());
  EXPECT_TRUE(Pdf_Flow(pdf_).contains(QStringLiteral("Elapsed time")));
}

TEST_F(Main_Window_Print, ThePrinterDialogComesFirstWhenWantedAndCancellingItPrintsNothing) {
  ASSERT_NO_FATAL_FAILURE(Open_Judged_Heat());
  // The INI setting is written before the trigger, and the printer answer is queued as cancelled.
  // Exactly one dialog is shown, and no PDF or ended document results.
  Write_INI(QStringLiteral("Settings"), QStringLiteral("show_printer_dialog"), QStringLiteral("1"), Globals::Ini_File);
  op_.Answer_Printer(false);
  form_.ui->item_print_series->trigger();
  ASSERT_EQ(op_.Printer_Presets().size(), 1u);
  EXPECT_FALSE(QFile::exists(pdf_));
  EXPECT_EQ(Current_Printer().Documents_Ended(), 0);
}

TEST_F(Main_Window_Print, PictureSizeTellsTheShownSizeInTwipsAndTheDrawingsPixels) {
  ASSERT_NO_FATAL_FAILURE(Open_Judged_Heat());
  op_.Clear();
  op_.Answer(Msg_Result::OK);
  form_.ui->item_pic_size->trigger();
  const Review_Picture &picture = *form_.ui->Picture_out;
  // The expected width and height are the picture's pixel size times 15, followed by a fixed
  // "scale: 160,120".
  EXPECT_EQ(op_.Message_Texts(),
            QStringList{QStringLiteral("%1,%2 scale: 160,120").arg(picture.width() * 15).arg(picture.height() * 15)});
}

TEST_F(Main_Window_Print, DisplayHdFrameDataWritesOverTheCornerWhileChecked) {
  ASSERT_NO_FATAL_FAILURE(Open_Judged_Heat());
  Slider().setValue(2);
  const QImage plain = *form_.ui->Picture_out->Pixels();
  form_.ui->item_display_HD_data->trigger();
  EXPECT_TRUE(form_.ui->item_display_HD_data->isChecked());
  const QImage marked = *form_.ui->Picture_out->Pixels();
  // Pixel (2,2) lies in the corner box and must change. Pixel (150,110) lies outside it and must
  // stay as it was.
  EXPECT_NE(marked.pixel(2, 2), plain.pixel(2, 2)) << "the data's box over the corner";
  EXPECT_EQ(marked.pixel(150, 110), plain.pixel(150, 110)) << "the rest of the picture as it was";
  Slider().setValue(3);
  // Moving to frame 3 redraws the picture, and the corner must still differ from the rest while
  // the item is checked.
  EXPECT_NE(form_.ui->Picture_out->Pixels()->pixel(2, 2), form_.ui->Picture_out->Pixels()->pixel(150, 110))
      << "every redraw while checked";
  form_.ui->item_display_HD_data->trigger();
  EXPECT_FALSE(form_.ui->item_display_HD_data->isChecked());
  // Unchecking must restore a plain redraw, so the corner matches the rest of the picture again.
  EXPECT_EQ(form_.ui->Picture_out->Pixels()->pixel(2, 2), form_.ui->Picture_out->Pixels()->pixel(150, 110));
}

TEST_F(Main_Window_Print, TheErrorTestsReportUnderTheirOwnLocations) {
  form_.ui->item_misbehave->trigger();
  form_.ui->item_misbehave_untrapped->trigger();
  ASSERT_EQ(errors_.reports.size(), 2);
  // The trapped error is reported first, with its description and its location as Misbehave. The
  // untrapped one follows, located at its click handler.
  EXPECT_TRUE(errors_.reports[0].contains(QStringLiteral("error description: 11, Division by zero")));
  EXPECT_TRUE(errors_.reports[0].filter(QStringLiteral("Location of error: Misbehave of Form Form_Lurcher")).size() ==
              1);
  EXPECT_TRUE(errors_.reports[1]
                  .filter(QStringLiteral("Location of error: item_misbehave_untrapped_Click of Form Form_Lurcher"))
                  .size() == 1);
}

TEST_F(Main_Window_Print, TheHeaderCommandsShowAndDumpTheHeaderHeld) {
  ASSERT_NO_FATAL_FAILURE(Open_Judged_Heat());
  const QString held = form_.obj_QK3_Handler->Header().XML_string();
  form_.ui->item_test_XML->trigger();
  EXPECT_TRUE(form_.Debug_Window().ui->Text_debug->toPlainText().contains(
      QStringLiteral("<hound_event>Summer Cup</hound_event>")));
  op_.Clear();
  op_.Answer(Msg_Result::OK);
  form_.ui->item_dump_present_XML->trigger();
  EXPECT_EQ(op_.Message_Texts(),
            QStringList{QStringLiteral("XML header dumped to: ") + appdata_.File(QStringLiteral("xmldump.xml"))});
  // The dump file must hold exactly the header string read before the commands ran.
  EXPECT_EQ(QString::fromLatin1(appdata_.Read(QStringLiteral("xmldump.xml"))), held);
}

TEST_F(Main_Window_Print, TheJpegBenchmarkListsEachCropSize) {
  op_.Answer(Msg_Result::OK);
  form_.ui->item_JPEG_Benchmark->trigger();
  ASSERT_EQ(op_.Message_Texts().size(), 1);
  const QStringList lines = op_.Message_Texts().first().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], QStringLiteral("JPEG Benchmark, quality 80"));
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("400*880: ")) && lines[3].endsWith(QStringLiteral(" ms")))
      << lines[3].toStdString();
}
} // namespace
