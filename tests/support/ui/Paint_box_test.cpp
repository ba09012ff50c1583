/*
 * Tests Paint_box, which draws a numbered badge for a box number into a Picture_Box. The results
 * are checked by sampling pixels of the box's image. The parameterised test pairs boxes 1 to 6
 * with their expected background and number colours; box 6 also shows bands in Box_Band_Colour.
 * Further tests cover the font search, the badge kept as the stored picture so that Cls does not
 * erase it, and an unknown box number clearing the badge.
 */
#include "support/ui/Paint_box.h"

#include "support/Checked.h"
#include "support/ui/Picture_Box.h"

#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print a QColor as its #rrggbb name in failure messages.
inline void PrintTo(const QColor &colour, std::ostream *out) { *out << colour.name().toStdString(); }

namespace {
// Counts only exact colour matches, so a pixel blended between two colours is not counted.
int Pixels_Of(const QImage &image, const QColor &colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += image.pixelColor(x, y) == colour ? 1 : 0;
  return n;
}

struct Badge_Case {
  std::int16_t box;
  QColor background;
  QColor number;
};

void PrintTo(const Badge_Case &c, std::ostream *out) { *out << "box " << c.box; }

class Paint_box_Test : public testing::TestWithParam<Badge_Case> {
protected:
  void SetUp() override { picture_.resize(40, 48); }
  Picture_Box picture_;
};

TEST_P(Paint_box_Test, PaintsTheBoxInItsRacingColours) {
  const Badge_Case c = GetParam();
  Paint_box(picture_, c.box);
  const QImage image = picture_.Image();
  const int w = image.width(), h = image.height();
  // The right edge stays clear of the number, which starts at the top-left.
  EXPECT_EQ(image.pixelColor(w - 1, h / 8), c.background);
  // Requiring more than 10 pixels keeps a few stray pixels in that colour from passing for the
  // number.
  EXPECT_GT(Pixels_Of(image, c.number), 10) << "the number in its colour";
  if (c.box == 6) {
    const QColor band = Box_Band_Colour();
    // Box 6 alternates down the right edge. With h = 48, rows 18 and 42 show the band and row 30
    // shows the background. The bottom-left corner is band as well.
    EXPECT_EQ(image.pixelColor(w - 1, h * 3 / 8), band);
    EXPECT_EQ(image.pixelColor(w - 1, h * 5 / 8), c.background);
    EXPECT_EQ(image.pixelColor(w - 1, h * 7 / 8), band);
    EXPECT_EQ(image.pixelColor(0, h - 1), band);
  } else {
    // The other boxes show the background at rows 18 and 47 of the right edge.
    EXPECT_EQ(image.pixelColor(w - 1, h - 1), c.background);
    EXPECT_EQ(image.pixelColor(w - 1, h * 3 / 8), c.background);
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, Paint_box_Test,
                         testing::Values(Badge_Case{1, QColor(181, 0, 0), Qt::white},
                                         Badge_Case{2, QColor(64, 116, 202), Qt::white},
                                         Badge_Case{3, Qt::white, Qt::black}, Badge_Case{4, Qt::black, Qt::white},
                                         Badge_Case{5, QColor(231, 177, 27), Qt::black},
                                         Badge_Case{6, Qt::white, QColor(255, 0, 0)}));

TEST(Paint_box, TheBadgeSurvivesAClearAsTheStoredPicture) {
  Picture_Box picture;
  picture.resize(30, 30);
  Paint_box(picture, 4);
  const QImage painted = picture.Image();
  // Cls brings back the stored picture, so the cleared image equals the painted badge.
  picture.Cls();
  EXPECT_EQ(picture.Image(), painted);
  EXPECT_FALSE(picture.Picture().isNull());
}

TEST(Paint_box, TheFontIsTheLargestWhoseEightFitsTheHeight) {
  for (const int height : {12, 26, 40, 90}) {
    Picture_Box picture;
    picture.resize(60, height);
    Paint_box(picture, 1);
    EXPECT_EQ(picture.FontName(), QStringLiteral("Arial"));
    EXPECT_TRUE(picture.FontBold());
    // fits restates the rule under test: 0.9 of the height of an "8", rounded half to even, must
    // be below the picture height. For example, with height 12 a text height of 13 gives 11.7,
    // which rounds to 12 and so does not fit.
    const auto fits = [&] { return Round_Half_Even(0.9 * picture.TextHeight(QStringLiteral("8"))) < height; };
    EXPECT_TRUE(fits()) << height;
    const double size = picture.FontSize();
    // A size one point larger must fail the rule. Sizes of 64 and above are not probed this way.
    if (size < 64) {
      picture.Set_FontSize(size + 1);
      EXPECT_FALSE(fits()) << "one point larger fits too at height " << height;
    }
  }
}

// No font size can fit a zero height. The search still ends, and it leaves a size of at least one
// point.
TEST(Paint_box, APictureWithNoHeightEndsTheSearch) {
  Picture_Box picture;
  picture.resize(20, 0);
  Paint_box(picture, 2);
  EXPECT_GE(picture.FontSize(), 1.0);
}

TEST(Paint_box, AnotherBoxNumberLeavesTheBadgeCleared) {
  Picture_Box picture;
  picture.resize(20, 20);
  Paint_box(picture, 1);
  // Box 7 is outside the cases 1 to 6. Painting it after box 1 leaves no stored picture and no
  // pixel in box 1's background colour.
  Paint_box(picture, 7);
  EXPECT_TRUE(picture.Picture().isNull());
  EXPECT_EQ(Pixels_Of(picture.Image(), QColor(181, 0, 0)), 0);
}

} // namespace
