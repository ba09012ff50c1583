/*
 * Tests Picture_Box, a widget that keeps its drawing in an image of its own. Drawing therefore
 * survives repaints and can be read back through Point. The fixture makes a 60 by 40 box with
 * paper as the back colour and ink as the fore colour, then clears it, so any pixel that is not
 * paper was drawn by the test. The tests cover the current position moved by Print, Line and PSet;
 * Cls restoring the back colour and stored picture; line forms and fill styles; circles; direct
 * painting; resizing; an empty box; and a drawing kept at its own size but shown scaled.
 */
#include "support/ui/Picture_Box.h"

#include <gtest/gtest.h>
#include <ostream>

// Colours read as names in failure messages.
inline void PrintTo(const QColor &colour, std::ostream *out) { *out << colour.name().toStdString(); }

namespace {
// The three colours differ from one another, so each pixel check tells which of them was drawn.
const QColor paper(255, 255, 255);
const QColor ink(0, 0, 160);
const QColor fill(0, 180, 0);

class Picture_Box_Test : public testing::Test {
protected:
  void SetUp() override {
    box.resize(60, 40);
    box.Set_BackColor(paper);
    box.Set_ForeColor(ink);
    // Cls is needed after Set_BackColor because a new back colour only takes effect on the next
    // clear.
    box.Cls();
  }
  // The scan includes right() and bottom(), since a QRect's right and bottom are the last pixels
  // inside it.
  bool Any_Ink_In(const QRect &area) {
    const QImage image = box.Image();
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (image.pixelColor(x, y) != paper)
          return true;
    return false;
  }
  Picture_Box box;
};

TEST_F(Picture_Box_Test, DrawingSurvivesARepaint) {
  // show() makes the widget paint for real. The filled box must still appear in the grab after
  // Refresh, update and repaint.
  box.show();
  box.Line(10, 10, 20, 20, ink, Picture_Box::Line_Form::Filled_Box);
  box.Refresh();
  box.update();
  box.repaint();
  const QImage shown = box.grab().toImage();
  EXPECT_EQ(shown.pixelColor(15, 15), ink);
  EXPECT_EQ(shown.pixelColor(30, 30), paper);
}

TEST_F(Picture_Box_Test, ClsClearsTheDrawingButKeepsThePicture) {
  QImage picture(10, 10, QImage::Format_RGB32);
  picture.fill(fill);
  box.Set_Picture(picture);
  // Covering the whole box and moving the position lets one Cls be checked three ways: the drawing
  // is gone, the 10 by 10 picture is back at the top-left, and the position is 0,0.
  box.Line(0, 0, 59, 39, ink, Picture_Box::Line_Form::Filled_Box);
  box.Set_CurrentX(25);
  box.Set_CurrentY(12);
  box.Cls();
  EXPECT_EQ(box.Point(5, 5), fill);
  EXPECT_EQ(box.Point(30, 30), paper);
  EXPECT_EQ(box.CurrentX(), 0);
  EXPECT_EQ(box.CurrentY(), 0);
}

TEST_F(Picture_Box_Test, BackColorTakesEffectOnCls) {
  box.Set_BackColor(fill);
  // Setting the back colour alone leaves the existing pixels as they were.
  EXPECT_EQ(box.Point(1, 1), paper);
  box.Cls();
  EXPECT_EQ(box.Point(1, 1), fill);
}

TEST_F(Picture_Box_Test, PrintMovesToTheNextLineOrAlongTheLine) {
  box.Set_FontName(QStringLiteral("Arial"));
  box.Set_FontSize(9);
  // line is the height of one text line at this font. The later position checks count in it.
  const int line = box.TextHeight(QStringLiteral("Ag"));
  box.Set_CurrentX(4);
  // Passing false keeps the position on the line: x advances by the text width and y stays 0.
  box.Print(QStringLiteral("Ag"), false);
  EXPECT_EQ(box.CurrentX(), 4 + box.TextWidth(QStringLiteral("Ag")));
  EXPECT_EQ(box.CurrentY(), 0);
  // The default Print ends the line, so x returns to 0, not to 4, and y moves down one line.
  box.Print(QStringLiteral("x"));
  EXPECT_EQ(box.CurrentX(), 0);
  EXPECT_EQ(box.CurrentY(), line);
  // The embedded newline adds a line of its own, so y goes from one line to three.
  box.Print(QStringLiteral("a\nb"));
  EXPECT_EQ(box.CurrentY(), 3 * line);
  EXPECT_EQ(box.TextHeight(QStringLiteral("a\nb")), 2 * line);
  EXPECT_TRUE(Any_Ink_In(QRect(4, 0, box.TextWidth(QStringLiteral("Ag")), line)));
  // Everything below the third line is still paper: the final line break moved the position
  // without drawing anything there.
  EXPECT_FALSE(Any_Ink_In(QRect(0, 3 * line, 60, 40 - 3 * line)));
}

// corner is the colour expected at both given corners, and inside is the colour expected at a
// point between them.
struct Line_Case {
  const char *name;
  Picture_Box::Line_Form form;
  int fill_style;
  QColor corner, inside;
};
void PrintTo(const Line_Case &c, std::ostream *out) { *out << c.name; }

class Picture_Box_Line_Test : public Picture_Box_Test, public testing::WithParamInterface<Line_Case> {};

TEST_P(Picture_Box_Line_Test, CornersIncludedInteriorByForm) {
  const Line_Case c = GetParam();
  box.Set_FillColor(fill);
  box.Set_FillStyle(c.fill_style);
  box.Line(30, 25, 10, 5, ink, c.form); // corners given in either order
  EXPECT_EQ(box.Point(10, 5), c.corner);
  EXPECT_EQ(box.Point(30, 25), c.corner);
  EXPECT_EQ(box.Point(20, 12), c.inside);
  // One pixel beyond each corner stays paper, so the corners are included and nothing spills past
  // them.
  EXPECT_EQ(box.Point(31, 26), paper);
  EXPECT_EQ(box.Point(9, 4), paper);
  // The position ends at the second point given, (10,5).
  EXPECT_EQ(box.CurrentX(), 10);
  EXPECT_EQ(box.CurrentY(), 5);
}

// Box fills with FillColor only when the fill style is solid. Filled_Box fills with the line
// colour whatever the style. The plain diagonal crosses x 20 at y 15, so (20,12) stays paper.
INSTANTIATE_TEST_SUITE_P(
    Forms, Picture_Box_Line_Test,
    testing::Values(Line_Case{"Line", Picture_Box::Line_Form::Line, Picture_Box::Fill_Solid, ink, paper},
                    Line_Case{"Box", Picture_Box::Line_Form::Box, Picture_Box::Fill_Transparent, ink, paper},
                    Line_Case{"FilledByFillStyle", Picture_Box::Line_Form::Box, Picture_Box::Fill_Solid, ink, fill},
                    Line_Case{"FilledBox", Picture_Box::Line_Form::Filled_Box, Picture_Box::Fill_Transparent, ink,
                              ink}),
    [](const testing::TestParamInfo<Line_Case> &param_info) { return std::string(param_info.param.name); });

TEST_F(Picture_Box_Test, CirclesAndDiscs) {
  box.Set_FillStyle(Picture_Box::Fill_Transparent);
  box.Circle(15, 20, 10, ink);
  EXPECT_EQ(box.Point(15, 20), paper) << "a transparent circle keeps its inside";
  box.Set_FillStyle(Picture_Box::Fill_Solid);
  box.Set_FillColor(fill);
  box.Circle(15, 20, 10, ink);
  EXPECT_EQ(box.Point(15, 20), fill);
  box.Filled_Disc(45, 20, 8, ink);
  EXPECT_EQ(box.Point(45, 20), ink);
  // (44,14) is about 6.1 from the centre, so it lies inside the radius-8 disc.
  EXPECT_EQ(box.Point(44, 14), ink);
  // (53,28) is 8 along each axis from the centre, about 11.3 away, so it lies outside the disc.
  EXPECT_EQ(box.Point(53, 28), paper) << "the corner of the square around the disc";
}

TEST_F(Picture_Box_Test, PSetAndPoint) {
  box.PSet(3, 4, fill);
  EXPECT_EQ(box.Point(3, 4), fill);
  EXPECT_EQ(box.CurrentX(), 3);
  // PSet without a colour uses the fore colour, ink.
  box.PSet(5, 5);
  EXPECT_EQ(box.Point(5, 5), ink);
  box.PSet(100, 100, fill); // outside: nothing happens
  EXPECT_FALSE(box.Point(100, 100).isValid());
  // Point returns an invalid QColor for any position outside the image, negative ones included.
  EXPECT_FALSE(box.Point(-1, 0).isValid());
}

TEST_F(Picture_Box_Test, ThePainterDrawsDirectlyAndPointsReadIt) {
  box.Painter().fillRect(0, 0, 5, 5, fill);
  // Point sees what the painter drew without any separate step to flush it.
  EXPECT_EQ(box.Point(2, 2), fill);
  box.Painter().fillRect(5, 5, 5, 5, ink); // the painter opens again after a read
  EXPECT_EQ(box.Point(7, 7), ink);
}

TEST_F(Picture_Box_Test, GrowingKeepsTheDrawingAndScaleFollowsTheSize) {
  box.Line(0, 0, 9, 9, ink, Picture_Box::Line_Form::Filled_Box);
  // Growing copies the existing drawing into a larger image, and the new area is paper.
  box.resize(80, 50); // hidden: no resize event until shown
  EXPECT_EQ(box.ScaleWidth(), 80);
  EXPECT_EQ(box.ScaleHeight(), 50);
  EXPECT_EQ(box.Point(5, 5), ink);
  EXPECT_EQ(box.Point(75, 45), paper);
  // The painter reaches the newly added area as well.
  box.Painter().fillRect(70, 40, 10, 10, fill);
  EXPECT_EQ(box.Point(75, 45), fill);
}

// A 0 by 0 box has a null image. Each drawing call is accepted and leaves nothing behind.
TEST_F(Picture_Box_Test, AnEmptyBoxDrawsNothingAndDoesNotFail) {
  Picture_Box empty;
  empty.resize(0, 0);
  empty.Line(0, 0, 5, 5);
  empty.Print(QStringLiteral("x"));
  empty.Circle(1, 1, 1);
  EXPECT_FALSE(empty.Point(0, 0).isValid());
  EXPECT_TRUE(empty.Image().isNull());
}
} // namespace

namespace {
// A frame drawn in its own pixels and shown at half size: the drawing, its pixels and the
// mouse are the frame's; the screen shows it smaller.
TEST_F(Picture_Box_Test, ADrawingOfItsOwnSizeIsShownScaledToTheBox) {
  // The box is 30 by 20 while the drawing is 60 by 40. The scale sizes and Pixels describe the
  // drawing, and the grab shows it at half size.
  box.resize(30, 20);
  box.Set_Scale_Size(QSize(60, 40));
  EXPECT_EQ(box.ScaleWidth(), 60);
  EXPECT_EQ(box.ScaleHeight(), 40);
  QImage *pixels = box.Pixels();
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->size(), QSize(60, 40));
  EXPECT_EQ(pixels->format(), QImage::Format_RGB32);
  // Writing through Pixels changes the stored image directly, with no drawing call involved.
  pixels->fill(ink);
  for (int y = 0; y < 40; ++y)
    for (int x = 30; x < 60; ++x)
      pixels->setPixelColor(x, y, fill); // the right half
  box.show();
  const QImage shown = box.grab().toImage();
  ASSERT_EQ(shown.size(), QSize(30, 20));
  // Shown pixel (5,10) comes from drawing pixel (10,20), which is ink. Shown pixel (25,10) comes
  // from (50,20), which lies in the right half.
  EXPECT_EQ(shown.pixelColor(5, 10), ink);
  EXPECT_EQ(shown.pixelColor(25, 10), fill);
  // To_Scale multiplies a widget point by 60/30 and 40/20, turning it into drawing pixels.
  EXPECT_EQ(box.To_Scale(QPointF(15, 10)), QPointF(30, 20));
  box.resize(60, 40); // the box at the drawing's size: 1:1 again, the drawing kept
  EXPECT_EQ(box.grab().toImage().pixelColor(45, 30), fill);
  EXPECT_EQ(box.To_Scale(QPointF(15, 10)), QPointF(15, 10));
  // An empty size drops the fixed scale. The box is 60 by 40 at this point, so the width reads 60
  // while it follows the box.
  box.Set_Scale_Size(QSize());
  EXPECT_EQ(box.ScaleWidth(), 60) << "following the box again";
}
} // namespace
