// How nose marks look over the review picture (the box number needs the fonts of a window
// application).

#include "judging/Nose_Marks.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Checks how Draw_Nose_Marks paints onto a flat 60 x 40 picture when asked for image 3. The mark
// at (20, 20) gets a cross whose arms run from 2 to 4 pixels out in the pending colour. Offsets 0,
// 1 and 5 keep the background. The image-4 mark leaves no ink. The mark whose third value is 2
// shows the used colour 3 pixels out, with more than three bright-green number pixels to its
// right, in columns 51 to 59 and rows 16 to 29.
TEST(Nose_Marks, DrawnAsASmallCrossRoundTheNoseOnItsOwnImageOnly) {
  QImage picture(60, 40, QImage::Format_RGB32);
  picture.fill(0xFF102030);
  const std::vector<Nose_Mark> marks{{3, {20, 20}, 0, false}, {4, {40, 20}, 0, false}, {3, {45, 30}, 2, false}};
  Draw_Nose_Marks(picture, marks, 3);
  for (int d : {2, 3, 4}) {
    EXPECT_EQ(picture.pixel(20 - d, 20), pending_mark_colour) << d;
    EXPECT_EQ(picture.pixel(20 + d, 20), pending_mark_colour) << d;
    EXPECT_EQ(picture.pixel(20, 20 - d), pending_mark_colour) << d;
    EXPECT_EQ(picture.pixel(20, 20 + d), pending_mark_colour) << d;
  }
  for (int d : {0, 1})
    EXPECT_EQ(picture.pixel(20 + d, 20), 0xFF102030u) << "the nose stays visible";
  EXPECT_EQ(picture.pixel(20 + 5, 20), 0xFF102030u) << "small";
  EXPECT_EQ(picture.pixel(40 - 2, 20), 0xFF102030u) << "image 4's mark is not on image 3";
  EXPECT_EQ(picture.pixel(45 + 3, 30), used_mark_colour);
  int number_pixels = 0;
  for (int y = 16; y < 30; ++y)
    for (int x = 51; x < 60; ++x)
      number_pixels += qGreen(picture.pixel(x, y)) > 128;
  EXPECT_GT(number_pixels, 3) << "the box number beside a used mark";
}

} // namespace
