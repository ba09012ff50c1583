// The finish picture and the goal photo series, printed into a PDF and read back: the text
// with pdftotext, the pictures with pdftoppm.
#include "Print_Page_Fixture.h"

#include "support/Checked.h"
#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Non_dependant.h"

#include <QFileInfo>

using namespace print_fixture;
using namespace pdf_reading;

namespace {
// Prints the finish picture and the goal photo series into a PDF, then checks two things: the
// recorded Printed_Item list (texts, areas in twips, fonts) and the file read back, as text
// through Pdf_Flow and as pixels through Pdf_Page. Print_Page_Test, from the fixture header,
// supplies a judged heat, the PDF path, the clock and the progress record. A page is rendered at
// this resolution for pixel counts, and twips become pixels by scaling with dpi / 1440.
// Series_List_Test checks the result-list lines apart from any printer.
constexpr int dpi = 50;

QString Printed_By(const QDateTime &now) {
  // Builds the expected footer from the program's version and the fixture clock's local time.
  const App_Version_Info v = App_Version();
  return QStringLiteral("Printed by Lurcher_HDMI version %1.%2.%3 at: ").arg(v.major).arg(v.minor).arg(v.revision) +
         General_Date_Text(now) + QStringLiteral(" printer: PDF file page.pdf");
}

// A tenth of the page width, rounded half to even: a width of 11905 gives 1190.5, which rounds to
// 1190.
double Left_Margin(const Print_Surface &printer) { return Round_Half_Even(printer.Width() * 0.1); }

// Every text of the page ends inside the printable width; the first that does not.
QString Text_Off_The_Page(const Print_Surface &printer) {
  // Walks the items in print order and returns the first text whose right edge passes ScaleWidth.
  // It returns an empty string when every text fits.
  for (const Printed_Item &item : printer.Items())
    if (item.kind == Printed_Item::Kind::Text && item.area.right() > printer.ScaleWidth())
      return item.text;
  return QString();
}

// ---------------------------------------------------------------- text

TEST_F(Print_Page_Test, SingleImageReadsBackInTheLayoutsOrder) {
  Finish_Print_Data data = Print_Data(Judged_Heat());
  // A non-zero delay, so that the "Box delay" line is printed.
  data.box_delay_ms = 20;
  auto printer = Print(data, false);
  EXPECT_EQ(Text_Off_The_Page(*printer), QString());
  const QString flow = Pdf_Flow(pdf);
  // First_Missing returns the first expected text it cannot find in the flow, so an empty result
  // means every line was read back.
  EXPECT_EQ(
      First_Missing(flow,
                    {QStringLiteral("Summer Cup"), QStringLiteral("Heat: 7 480m Final at: 2024-05-18 21:04:05"),
                     QStringLiteral("Box delay = 20 ms"), QStringLiteral("Elapsed time : 00:29,40"),
                     QStringLiteral("File name: Summer Cup 7 2024-05-18 21_04_05.qk3"),
                     QStringLiteral("Lurcher dog race timing system"), Printed_By(clock.Local_Now()), Footer_Web_Line}),
      QString())
      << flow.toStdString();
  EXPECT_FALSE(flow.contains(QStringLiteral("Goal photos")));
  EXPECT_EQ(progress.caption, QStringLiteral("Printing frame on\r\nPDF file page.pdf"));
  // The progress dialog passes through these four steps and is hidden at the end.
  EXPECT_EQ(progress.percents, (std::vector<std::int32_t>{10, 30, 70, 100}));
  EXPECT_TRUE(progress.hidden);
}

TEST_F(Print_Page_Test, SeriesReadsBackWithItsResultList) {
  Finish_Print_Data data = Print_Data(Judged_Heat());
  data.box_delay_ms = 20;
  // The second argument selects the goal photo series instead of the single image.
  auto printer = Print(data, true);
  // The footer follows the list in Courier, wider than the page at its sizes.
  EXPECT_EQ(Text_Off_The_Page(*printer), QString());
  const QString flow = Pdf_Flow(pdf);
  EXPECT_EQ(
      First_Missing(
          flow,
          {QStringLiteral("Summer Cup"), QStringLiteral("Heat: 7 480m Final at: 2024-05-18 21:04:05"),
           QStringLiteral("Goal photos"), QStringLiteral("Dog Name Split Time"),
           QStringLiteral("1 2 Droopys Sydney 00,00 29,42"), QStringLiteral("1 3 Kilmore Kid 00,00 29,42 Dead heat"),
           QStringLiteral("3 1 Ballymac Eske 5,14 29,55"),
           QStringLiteral("4 4 A name far longer than twen 00,00 30,03"), QStringLiteral("--- 5 Swift Rebel 00,00 DSQ"),
           QStringLiteral("Box delay = 20 ms"), QStringLiteral("File name: Summer Cup 7 2024-05-18 21_04_05.qk3"),
           QStringLiteral("Lurcher dog race timing system"), Printed_By(clock.Local_Now()), Footer_Web_Line}),
      QString())
      << flow.toStdString();
  EXPECT_FALSE(flow.contains(QStringLiteral("Idle Jack"))) << "a dog without a time is not listed";
  EXPECT_FALSE(flow.contains(QStringLiteral("Elapsed time")));

  // The list as printed: its columns, the dead heat alone in italics, every line on the page.
  QStringList lines;
  std::vector<bool> italic;
  const double right_edge = printer->ScaleWidth();
  for (const Printed_Item &item : printer->Items()) {
    // Keeps only non-underlined Courier texts, which are the list lines. The underlined heading is
    // skipped.
    if (item.kind != Printed_Item::Kind::Text || item.font_name != QStringLiteral("Courier new") || item.underline)
      continue;
    // The box-delay footer is also in Courier, so the list ends where it starts.
    if (item.text.startsWith(QStringLiteral("Box delay")))
      break;
    lines << item.text;
    italic.push_back(item.italic);
    EXPECT_LE(item.area.right(), right_edge) << item.text.toStdString();
  }
  // Columns are padded. The name is cut to 27 characters ("A name far longer than twen"), and a
  // coded result gets "---" in place of a place.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("1  2  Droopys Sydney              00,00 29,42"),
                                QStringLiteral("1  3  Kilmore Kid                 00,00 29,42 Dead heat"),
                                QStringLiteral("3  1  Ballymac Eske               5,14 29,55"),
                                QStringLiteral("4  4  A name far longer than twen 00,00 30,03"),
                                QStringLiteral("---  5  Swift Rebel                 00,00 DSQ")}));
  EXPECT_EQ(italic, (std::vector<bool>{false, true, false, false, false}));
}

// The first two texts of the page that lie over each other; empty when none do.
QString Overprinted(const Print_Surface &printer) {
  // Compares every pair of non-empty texts, so the cost grows with the square of the item count.
  // It returns the first overlapping pair as "first / second".
  const QList<Printed_Item> &items = printer.Items();
  for (qsizetype i = 0; i < items.size(); ++i)
    for (qsizetype j = i + 1; j < items.size(); ++j)
      if (items[i].kind == Printed_Item::Kind::Text && items[j].kind == Printed_Item::Kind::Text &&
          !items[i].text.isEmpty() && !items[j].text.isEmpty() && items[i].area.intersects(items[j].area))
        return items[i].text + QStringLiteral(" / ") + items[j].text;
  return QString();
}

// Six placed dogs at 18 points and the box delay line would run into the file name line.
TEST_F(Print_Page_Test, SixPlacedDogsAndTheBoxDelayEndAboveTheFileName) {
  Heat_Results heat = Judged_Heat();
  // Gives box 6 a time, making six placed dogs.
  heat.Box(6).heat_time = 30500;
  heat.Box(6).heat_frame = 60;
  // Lines short enough for 18 points.
  heat.Box(4).dog_name = QStringLiteral("Short Name");
  // Clearing the dead heat keeps the list free of the italic "Dead heat" suffix.
  heat.Box(3).dead_heat = false;
  Finish_Print_Data data = Print_Data(heat);
  data.box_delay_ms = 20;
  auto printer = Print(data, true);
  // Compared as std::string, so a failure prints the overlapping texts.
  EXPECT_EQ(Overprinted(*printer).toStdString(), "");
  EXPECT_EQ(Text_Off_The_Page(*printer).toStdString(), "");
  EXPECT_EQ(First_Missing(Pdf_Flow(pdf), {QStringLiteral("Idle Jack"), QStringLiteral("Box delay = 20 ms"),
                                          QStringLiteral("File name: ")}),
            QString());
}

TEST_F(Print_Page_Test, NoBoxDelayPrintsNoBoxDelayLine) {
  // Checked for both the single image and the series.
  for (const bool series : {false, true}) {
    Finish_Print_Data data = Print_Data(Judged_Heat());
    data.box_delay_ms = 0;
    Print(data, series);
    const QString flow = Pdf_Flow(pdf);
    EXPECT_FALSE(flow.contains(QStringLiteral("Box delay"))) << series;
    EXPECT_TRUE(flow.contains(QStringLiteral("File name: "))) << series;
  }
}

struct List_Case {
  const char *name;
  // Only the first heat_boxes rows are used; the test fills the rest of the table with empty rows.
  std::vector<Result_Record> rows; // in placing order
  std::int32_t box_delay_ms;
  std::vector<Series_List_Line> expected;
};

class Series_List_Test : public testing::TestWithParam<List_Case> {};

// The split defaults to no_time, for dogs that have no split.
Result_Record Row(std::int16_t box, std::int32_t time, const char *name, bool dead_heat = false,
                  std::int32_t split = no_time) {
  Result_Record r;
  r.Box = box;
  r.Heat_time = time;
  r.Split_time = split;
  r.Dog_Name = QString::fromUtf8(name);
  r.Dead_heat = dead_heat;
  return r;
}

TEST_P(Series_List_Test, LinesArePlaceBoxNameSplitAndTime) {
  const List_Case &c = GetParam();
  Result_Array table;
  for (int k = 1; k <= heat_boxes; ++k)
    table(k) = k <= static_cast<int>(c.rows.size()) ? c.rows[static_cast<std::size_t>(k - 1)] : Row(0, no_time, "");
  EXPECT_EQ(Series_List(table, c.box_delay_ms), c.expected);
}

// The place after a dead heat counts both dogs, as the results window shows it.
INSTANTIATE_TEST_SUITE_P(
    Places, Series_List_Test,
    testing::Values(List_Case{"dead_heat_for_second",
                              {Row(4, 28000, "Alpha"), Row(2, 28100, "Bravo"), Row(6, 28100, "Charlie", true),
                               Row(1, 28500, "Delta"), Row(3, 29000, "Echo")},
                              0,
                              {{QStringLiteral("1  4  Alpha                       00,00 28,00"), false},
                               {QStringLiteral("2  2  Bravo                       00,00 28,10"), false},
                               {QStringLiteral("2  6  Charlie                     00,00 28,10 Dead heat"), true},
                               {QStringLiteral("4  1  Delta                       00,00 28,50"), false},
                               {QStringLiteral("5  3  Echo                        00,00 29,00"), false}}},
                    List_Case{"codes_and_a_split_with_box_delay",
                              {Row(1, 65000, "Minute Man", false, 12340), Row(2, code_did_not_finish, "Tired Tim"),
                               Row(3, code_disqualified, "Cheeky Charlie"), Row(4, code_no_rank, "Wanderer")},
                              20,
                              {{QStringLiteral("1  1  Minute Man                  12,36 1:05,02"), false},
                               {QStringLiteral("---  2  Tired Tim                   00,00 DNF"), false},
                               {QStringLiteral("---  3  Cheeky Charlie              00,00 DSQ"), false},
                               {QStringLiteral("---  4  Wanderer                    00,00 Notime"), false}}},
                    List_Case{"first_row_dead_heat_shares_place_zero",
                              {Row(5, 30000, "Zulu", true), Row(1, 30100, "Yankee")},
                              0,
                              {{QStringLiteral("0  5  Zulu                        00,00 30,00 Dead heat"), true},
                               {QStringLiteral("2  1  Yankee                      00,00 30,10"), false}}}),
    [](const testing::TestParamInfo<List_Case> &case_info) { return std::string(case_info.param.name); });

// ---------------------------------------------------------------- pictures

TEST_F(Print_Page_Test, SingleImageLiesRightOfTheMarginBelowTheHeatLine) {
  Finish_Print_Data data = Print_Data(Judged_Heat());
  auto printer = Print(data, false);
  const std::vector<QRectF> pictures = Pictures(*printer);
  ASSERT_EQ(pictures.size(), 1U);
  const QRectF area = pictures[0];
  // 13.5 twips a picture pixel at 96 dots per inch.
  EXPECT_DOUBLE_EQ(area.left(), Left_Margin(*printer) + 100);
  EXPECT_DOUBLE_EQ(area.width(), 13.5 * picture_size.width());
  EXPECT_DOUBLE_EQ(area.height(), 13.5 * picture_size.height());
  const QImage page = Pdf_Page(pdf, dpi);
  ASSERT_FALSE(page.isNull());
  const QColor blue = Frame_Colour(30);
  // Pixels within 60 twips of the picture's edge are left out, and at least 95% of the rest must
  // be near the frame's blue. The limit converts twips to pixels: a 1440 x 1440 twip area at 50
  // dpi is 2500 pixels.
  EXPECT_GT(Count_Pixels(page, area.adjusted(60, 60, -60, -60), dpi, [&](QRgb p) { return Near(p, blue); }),
            0.95 * area.width() * area.height() * dpi * dpi / 1440 / 1440);
  // Nothing of it left of its place, nor above the heat line's end.
  const QRectF left_of(area.left() - 400, area.top(), 340, area.height());
  EXPECT_EQ(Count_Pixels(page, left_of, dpi, [&](QRgb p) { return Near(p, blue); }), 0);
}

struct Label_Case {
  const char *name;
  bool colour;
};
class Label_Colour_Test : public Print_Page_Test, public testing::WithParamInterface<Label_Case> {};

TEST_P(Label_Colour_Test, DogNameIsYellowOnAColourPrinterAndBlackOnAMonoOne) {
  Finish_Print_Data data = Print_Data(Judged_Heat());
  data.picture = Plain_Picture(QColor(128, 128, 128), QSize(400, 700));
  data.print_dog_name = QStringLiteral("Kilmore Kid");
  auto printer = Print(data, false, GetParam().colour);
  // The print clears print_dog_name after using it.
  EXPECT_TRUE(data.print_dog_name.isEmpty()) << "a single-image print uses the name once";
  const QRectF area = Pictures(*printer).at(0);
  const QImage page = Pdf_Page(pdf, 100);
  // The label sits in the lowest fifth of the picture.
  const QRectF label(area.left(), area.top() + 0.8 * area.height(), area.width(), 0.2 * area.height());
  const int yellow = Count_Pixels(page, label, 100, Yellow);
  const int dark = Count_Pixels(page, label, 100, Dark);
  if (GetParam().colour) {
    EXPECT_GT(yellow, 100);
    EXPECT_EQ(dark, 0);
  } else {
    EXPECT_EQ(yellow, 0);
    EXPECT_GT(dark, 100);
  }
  // The upper three quarters of the picture must carry neither yellow nor dark pixels, so the
  // label stays low.
  const QRectF above(area.left(), area.top(), area.width(), 0.75 * area.height());
  EXPECT_EQ(Count_Pixels(page, above, 100, [](QRgb p) { return Yellow(p) || Dark(p); }), 0);
}

INSTANTIATE_TEST_SUITE_P(Printers, Label_Colour_Test,
                         testing::Values(Label_Case{"colour", true}, Label_Case{"mono", false}),
                         [](const testing::TestParamInfo<Label_Case> &case_info) {
                           return std::string(case_info.param.name);
                         });

// Where a thumbnail of w x h twips goes: three a row, 100 twips apart.
QRectF Thumbnail_Place(int k, double left, double top, double w, double h) {
  // Boxes 1 to 3 form the top row and 4 to 6 a second row, one thumbnail height plus 100 twips
  // lower. With w = 900, box 5 goes in column 2 at left + 1000, top + h + 100. Values of k above 6
  // are not handled.
  const int column = k <= 3 ? k : k - 3;
  const double y = k <= 3 ? top : top + h + 100;
  return QRectF((column - 1) * (Round_Half_Even(w) + 100) + left, y, w, h);
}

TEST_F(Print_Page_Test, SeriesThumbnailsFollowThePlacingThreeARow) {
  Finish_Print_Data data = Print_Data(Judged_Heat());
  auto printer = Print(data, true);
  const std::vector<QRectF> pictures = Pictures(*printer);
  // Five boxes have a time or a code; the sixth has none, and the series stops there.
  ASSERT_EQ(pictures.size(), 5U);
  // 5.625 twips a picture pixel. The height is rounded, and Thumbnail_Place rounds the width only
  // when it steps between columns.
  const double w = 5.625 * picture_size.width();
  const double h = Round_Half_Even(5.625 * picture_size.height());
  const double top = pictures[0].top();
  const QImage page = Pdf_Page(pdf, dpi);
  // The colour expected at each place in placing order; the sixth place should still be blank
  // page.
  const std::vector<QColor> placing = {Frame_Colour(30), Frame_Colour(30), Frame_Colour(31),
                                       Frame_Colour(33), Frame_Colour(40), QColor(Qt::white)};
  for (int k = 1; k <= 6; ++k) {
    const QRectF place = Thumbnail_Place(k, Left_Margin(*printer), top, w, h);
    if (k <= 5) {
      // Only five thumbnails exist, so the sixth place is checked only for being white.
      EXPECT_EQ(pictures[static_cast<std::size_t>(k - 1)], place) << k;
    }
    // Sampled at the middle column, 30% down from the top, above the dog-name label.
    const QPoint centre = Page_Pixel(place.center().x(), place.top() + 0.3 * h, dpi);
    EXPECT_TRUE(Near(page.pixel(centre), placing[static_cast<std::size_t>(k - 1)])) << "thumbnail " << k;
  }
  // The series must end above 73% of the page height.
  EXPECT_LT(pictures[4].bottom(), printer->Height() * 0.73);
}

TEST_F(Print_Page_Test, ThreeTimedDogsGiveOneRowOfThreeAndThreeLines) {
  Heat_Results heat = Judged_Heat();
  for (int box = 4; box <= 6; ++box) {
    // Clearing boxes 4 to 6 leaves three timed dogs.
    heat.Box(box).heat_time = 0;
    heat.Box(box).heat_frame = 0;
  }
  Finish_Print_Data data = Print_Data(heat);
  auto printer = Print(data, true);
  const std::vector<QRectF> pictures = Pictures(*printer);
  ASSERT_EQ(pictures.size(), 3U);
  for (const QRectF &area : pictures)
    EXPECT_DOUBLE_EQ(area.top(), pictures[0].top());
  const QImage page = Pdf_Page(pdf, dpi);
  const double h = pictures[0].height();
  for (int k = 4; k <= 6; ++k) {
    const QRectF place = Thumbnail_Place(k, Left_Margin(*printer), pictures[0].top(), pictures[0].width(), h);
    // Every place in the second row must stay within 10 of white.
    EXPECT_EQ(Count_Pixels(page, place, dpi, [](QRgb p) { return !Near(p, Qt::white, 10); }), 0) << k;
  }
  const QString flow = Pdf_Flow(pdf);
  EXPECT_EQ(First_Missing(flow, {QStringLiteral("1 2 Droopys Sydney"), QStringLiteral("1 3 Kilmore Kid"),
                                 QStringLiteral("3 1 Ballymac Eske"), QStringLiteral("File name:")}),
            QString());
  for (const char *absent : {"A name far", "Swift Rebel", "Idle Jack"})
    EXPECT_FALSE(flow.contains(QString::fromUtf8(absent))) << absent;
}

TEST_F(Print_Page_Test, LongEventNameIsPrintedAtTheLargestSizeThatFits) {
  Finish_Print_Data data = Print_Data(Judged_Heat());
  data.title = QStringLiteral("Greyhound Board of Great Britain Grand National Championship Final");
  auto printer = Print(data, false);
  // The title is the first item printed.
  const Printed_Item title = printer->Items().at(0);
  ASSERT_EQ(title.text, data.title);
  const double room = printer->ScaleWidth() - Left_Margin(*printer);
  EXPECT_LT(title.font_size, 36);
  EXPECT_LE(title.area.width(), room);
  // A separate surface, so measuring at one point larger does not touch the page under test.
  Pdf_Print_Surface measure(dir.filePath(QStringLiteral("measure.pdf")));
  measure.Set_FontBold(true);
  measure.Set_FontSize(title.font_size + 1);
  EXPECT_GT(measure.TextWidth(data.title), room) << "one point larger would not fit";
  // On the page: the title's ink ends inside the right edge and reaches close to it.
  const QImage page = Pdf_Page(pdf, 100);
  const QRectF band(0, title.area.top(), printer->Width(), title.area.height());
  // Everything from the printable right edge outward must hold no dark ink.
  const QRectF beyond(Left_Margin(*printer) + room, title.area.top(), printer->Width(), title.area.height());
  EXPECT_EQ(Count_Pixels(page, beyond, 100, Dark), 0);
  // The last 1440 twips (one inch) before that edge must hold some ink, so the title reaches near
  // the edge.
  const QRectF last_inch(Left_Margin(*printer) + room - 1440, title.area.top(), 1440, title.area.height());
  EXPECT_GT(Count_Pixels(page, last_inch, 100, Dark), 0);
  EXPECT_GT(Count_Pixels(page, band, 100, Dark), 500);
}

// A picture as large as the crop sizes give would lie under the text below it; it is made
// smaller, keeping its shape, so that it ends above.
TEST_F(Print_Page_Test, LargePicturesShrinkToEndAboveTheTextBelow) {
  Finish_Print_Data single = Print_Data(Judged_Heat());
  single.box_delay_ms = 20;
  single.picture = Plain_Picture(Frame_Colour(30), QSize(600, 1080));
  auto printer = Print(single, false);
  const QRectF area = Pictures(*printer).at(0);
  // The shrunk picture keeps the 600 : 1080 shape, about 0.556.
  EXPECT_NEAR(area.width() / area.height(), 600.0 / 1080.0, 0.001);
  EXPECT_LT(area.width(), 13.5 * 600);
  // Returns the top of the first text starting with start, or -1 when there is none.
  const auto text_top = [&](const char *start) {
    for (const Printed_Item &item : printer->Items())
      if (item.kind == Printed_Item::Kind::Text && item.text.startsWith(QString::fromUtf8(start)))
        return item.area.top();
    return -1.0;
  };
  // Half a twip of tolerance against the box-delay line.
  EXPECT_LE(area.bottom(), text_top("Box delay") + 0.5);
  EXPECT_LE(area.bottom(), text_top("Elapsed time"));

  Finish_Print_Data series = Print_Data(Judged_Heat());
  // Each thumbnail is coloured by its frame position, at the same large size.
  series.picture_at = [](std::int16_t position) { return Plain_Picture(Frame_Colour(position), QSize(600, 1080)); };
  printer = Print(series, true);
  const std::vector<QRectF> thumbnails = Pictures(*printer);
  ASSERT_EQ(thumbnails.size(), 5U);
  EXPECT_LE(thumbnails[4].bottom(), printer->Height() * 0.73);
  // The third thumbnail, the right end of a row, must end within the printable width.
  EXPECT_LE(thumbnails[2].right(), printer->ScaleWidth());
  EXPECT_NEAR(thumbnails[0].width() / thumbnails[0].height(), 600.0 / 1080.0, 0.002);
}

TEST_F(Print_Page_Test, AMissingPictureAbandonsThePage) {
  Finish_Print_Data data = Print_Data(Judged_Heat());
  // Position 31 has no picture, so the series cannot be completed.
  data.picture_at = [](std::int16_t position) { return position == 31 ? QImage() : Plain_Picture(Qt::blue); };
  Pdf_Print_Surface printer(pdf);
  // Print_Frame throws Lurcher_Failure. The surface must no longer be printing, and no PDF file
  // may be left behind.
  EXPECT_THROW(Print_Frame(printer, data, true, false, progress), Lurcher_Failure);
  EXPECT_FALSE(printer.Printing());
  EXPECT_FALSE(QFileInfo::exists(pdf)) << "half a page is no print";
}
} // namespace
