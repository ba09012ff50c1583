// Drawing stored frames and fields as the review shows them. The heat files are made from the
// layout with uncompressed frames, so that every pixel drawn can be checked exactly.

#include "QK3_Fixture.h"
#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Globals.h"
#include "support/Image_Surface.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
constexpr int width = 6;
constexpr int height = 4;

// The stored bytes (bottom-up, blue-green-red, rows padded) of a frame whose display line y
// has red = 100 + 10 y, blue = the frame's own mark, and green = x.
fixture::Bytes Raw_Frame(int w, int h, std::uint8_t mark) {
  const int row = (3 * w + 3) / 4 * 4;
  fixture::Bytes b(static_cast<std::size_t>(row * h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t *p = b.data() + (h - 1 - y) * row + 3 * x;
      p[0] = mark;
      p[1] = static_cast<std::uint8_t>(x);
      p[2] = static_cast<std::uint8_t>(100 + 10 * y);
    }
  return b;
}

struct File_Spec {
  int w = width, h = height;
  bool interlaced = true;
  bool rotated = false;
  int frames = 6;
};

// A heat whose frame k (1-based) carries mark 10 k and the tick 1,000,000 + 40 (k - 1).
QString Make_Heat(const Temp_AppData &dir, const QString &name, const File_Spec &spec) {
  fixture::Heat h;
  h.width = spec.w;
  h.height = spec.h;
  h.interlaced = spec.interlaced;
  for (int k = 1; k <= spec.frames; ++k) {
    fixture::Frame f;
    f.mill = 1000000 + 40 * (k - 1);
    f.jpeg = Raw_Frame(spec.w, spec.h, static_cast<std::uint8_t>(10 * k));
    h.frames.push_back(f);
  }
  QByteArray xml = fixture::Header_Text(h);
  xml.replace("<RGB_fourcc>IJL<", "<RGB_fourcc>DIB<");
  if (spec.rotated)
    xml.replace("<RGB_rotated>f<", "<RGB_rotated>t<");
  const QString path = dir.File(name);
  fixture::Write(path, fixture::File_Of(h, xml));
  return path;
}

class Render_Test : public testing::Test {
protected:
  void SetUp() override { picture_.fill(qRgb(1, 2, 3)); }
  bool Open(const File_Spec &spec = {}, const QString &name = QStringLiteral("heat.qk3")) {
    path_ = Make_Heat(appdata_, name, spec);
    heat_.Set_Open_For_Reading_Only(true);
    return heat_.Open_File(path_);
  }
  // The red of a display line of the picture (the line's own 100 + 10 y, or a rebuilt mean).
  int Red(int x, int y) const { return qRed(picture_.pixel(x, y)); }
  int Mark(int x, int y) const { return qBlue(picture_.pixel(x, y)); }

  Temp_AppData appdata_;
  Scripted_Operator &operator_ = Scripted_Operator::Install();
  QString path_;
  cls_VideoFile_handler heat_;
  QImage picture_{8, 8, QImage::Format_RGB32};
  Image_Surface surface_{picture_};
};

TEST_F(Render_Test, FieldOneShowsTheTopLinesFieldTwoTheOthersOfTheSameFrame) {
  ASSERT_TRUE(Open());
  // Field 1: lines 0 and 2 are the frame's own; 1 is the mean of 0 and 2, 3 a copy of 2.
  ASSERT_TRUE(heat_.Draw_RGB_Field(1, surface_));
  EXPECT_EQ(heat_.Field_To_Show(), 1);
  EXPECT_EQ(heat_.QK3_Displayed_Frame(), 1);
  EXPECT_EQ(Mark(0, 0), 10);
  const int field_1[] = {100, 110, 120, 120};
  for (int y = 0; y < height; ++y)
    EXPECT_EQ(Red(3, y), field_1[y]) << "field 1, line " << y;
  // Field 2: lines 1 and 3 are its own; 0 copies 1, 2 is the mean of 1 and 3.
  ASSERT_TRUE(heat_.Draw_RGB_Field(2, surface_));
  EXPECT_EQ(heat_.Field_To_Show(), 2);
  EXPECT_EQ(heat_.QK3_Displayed_Frame(), 1);
  EXPECT_EQ(Mark(0, 0), 10) << "the same frame";
  const int field_2[] = {110, 110, 120, 130};
  for (int y = 0; y < height; ++y)
    EXPECT_EQ(Red(3, y), field_2[y]) << "field 2, line " << y;
  EXPECT_EQ(qGreen(picture_.pixel(5, 3)), 5);
  EXPECT_EQ(picture_.pixel(6, 0), qRgb(1, 2, 3)) << "beyond the frame the picture is untouched";
  EXPECT_EQ(picture_.pixel(0, 4), qRgb(1, 2, 3));
  ASSERT_TRUE(heat_.Draw_RGB_Field(3, surface_));
  EXPECT_EQ(Mark(0, 0), 20) << "field 3 is frame 2";
  EXPECT_EQ(heat_.QK3_Displayed_Frame(), 2);
  EXPECT_EQ(heat_.Timestamp_long(), 1000040);
}

TEST_F(Render_Test, AWholeFrameIsDrawnAsStoredAndCountsAsField99) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(heat_.Draw_RGB_frame(4, surface_));
  EXPECT_EQ(heat_.Field_To_Show(), 99);
  EXPECT_EQ(heat_.QK3_Displayed_Field(), 99);
  EXPECT_EQ(heat_.QK3_Displayed_Frame(), 4);
  for (int y = 0; y < height; ++y)
    EXPECT_EQ(Red(2, y), 100 + 10 * y);
  EXPECT_EQ(Mark(5, 3), 40);
}

TEST_F(Render_Test, DisplayedTimeOfAFortyMillisecondFile) {
  ASSERT_TRUE(Open());
  ASSERT_EQ(heat_.Ms_Per_Frame(), 40);
  ASSERT_TRUE(heat_.Draw_RGB_Field(11, surface_));
  EXPECT_EQ(heat_.Displayed_Time(), 200);
  ASSERT_TRUE(heat_.Draw_RGB_frame(6, surface_));
  EXPECT_EQ(heat_.Displayed_Time(), 200);
}

// One decode per frame: the second field comes from the picture decoded for the first, so a
// record changed on disk meanwhile does not show until another frame has been read.
TEST_F(Render_Test, TheSecondFieldIsSplitAgainNotReadAgain) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(heat_.Draw_RGB_Field(1, surface_));
  {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    fixture::Bytes other = Raw_Frame(width, height, 99);
    ASSERT_TRUE(file.seek(32016 + 54));
    file.write(reinterpret_cast<const char *>(other.data()), static_cast<qint64>(other.size()));
  }
  ASSERT_TRUE(heat_.Draw_RGB_Field(2, surface_));
  EXPECT_EQ(Mark(0, 0), 10);
  ASSERT_TRUE(heat_.Draw_RGB_Field(3, surface_));
  ASSERT_TRUE(heat_.Draw_RGB_Field(1, surface_));
  EXPECT_EQ(Mark(0, 0), 99) << "read again once another frame was loaded";
}

// A field readied while the window waits is the same picture as the field split when it is
// asked for; one readied for another frame, or for another field, is not used.
TEST_F(Render_Test, AFieldReadiedAheadIsTheFieldItself) {
  ASSERT_TRUE(Open());
  QImage direct(width, height, QImage::Format_RGB32), ahead(width, height, QImage::Format_RGB32);
  Image_Surface direct_surface(direct), ahead_surface(ahead);
  ASSERT_TRUE(heat_.Draw_RGB_Field(4, direct_surface));
  ASSERT_TRUE(heat_.Draw_RGB_Field(3, ahead_surface));
  heat_.Prepare_RGB_Field(4, QSize(width, height));
  ASSERT_TRUE(heat_.Draw_RGB_Field(4, ahead_surface));
  EXPECT_EQ(ahead, direct);
  EXPECT_EQ(heat_.Field_To_Show(), 2);
  EXPECT_EQ(heat_.Field_Bitmap().Image().pixel(2, 0), direct.pixel(2, 0)) << "the field bitmap follows";

  heat_.Prepare_RGB_Field(6, QSize(width, height)); // frame 3 is not loaded: nothing readied
  ASSERT_TRUE(heat_.Draw_RGB_Field(5, ahead_surface));
  ASSERT_TRUE(heat_.Draw_RGB_Field(5, direct_surface));
  heat_.Prepare_RGB_Field(6, QSize(width, height));
  ASSERT_TRUE(heat_.Draw_RGB_Field(5, ahead_surface)) << "another field than the one readied";
  EXPECT_EQ(ahead, direct);
}

TEST_F(Render_Test, AFrameThatCannotBeLoadedLeavesThePictureAsItWas) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(heat_.Draw_RGB_frame(2, surface_));
  const QImage before = picture_.copy();
  EXPECT_FALSE(heat_.Draw_RGB_frame(7, surface_));
  EXPECT_FALSE(heat_.Draw_RGB_Field(13, surface_));
  EXPECT_EQ(picture_, before);
  EXPECT_EQ(heat_.QK3_Displayed_Frame(), 2);
  EXPECT_TRUE(operator_.Prompts().empty());
}

TEST_F(Render_Test, ARotatedFileIsDrawnTurnedAQuarterClockwise) {
  ASSERT_TRUE(Open({.rotated = true}));
  ASSERT_TRUE(heat_.Rotated());
  ASSERT_TRUE(heat_.Draw_RGB_frame(1, surface_));
  // Turned clockwise: the frame's bottom line becomes the left column, its top line the right.
  EXPECT_EQ(Red(0, 0), 130);
  EXPECT_EQ(Red(3, 5), 100);
  EXPECT_EQ(qGreen(picture_.pixel(0, 5)), 5) << "the frame's right edge at the bottom";
  EXPECT_EQ(picture_.pixel(4, 0), qRgb(1, 2, 3)) << "4 wide and 6 high";
  EXPECT_EQ(picture_.pixel(0, 6), qRgb(1, 2, 3));
  ASSERT_TRUE(heat_.Draw_RGB_Field(2, surface_));
  EXPECT_EQ(Red(1, 0), 120) << "field 2 turned: the mean of lines 1 and 3";
}

// A file of another frame size than the one before makes the field bitmap again, once, and
// says so in the trace and the event log.
TEST_F(Render_Test, AnotherFrameSizeMakesTheFieldBitmapAgainOnce) {
  int mismatches = 0;
  heat_.Set_MismatchSize([&] { ++mismatches; });
  ASSERT_TRUE(Open());
  ASSERT_TRUE(heat_.Draw_RGB_Field(1, surface_));
  EXPECT_EQ(mismatches, 1) << "the field bitmap starts at 720 x 576";
  ASSERT_TRUE(heat_.Draw_RGB_Field(4, surface_));
  EXPECT_EQ(mismatches, 1);
  ASSERT_TRUE(Open({.w = 4, .h = 2}, QStringLiteral("small.qk3")));
  ASSERT_TRUE(heat_.Draw_RGB_Field(2, surface_));
  EXPECT_EQ(Red(3, 0), 110) << "drawn after the new bitmap was made";
  ASSERT_TRUE(heat_.Draw_RGB_Field(3, surface_));
  EXPECT_EQ(mismatches, 2);
  EXPECT_EQ(heat_.Field_Bitmap().Width(), 4);
  QFile log(Globals::AppData_Folder + QStringLiteral("/Lurcher_eventlog.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral("Deinterlace, size mismatch for file = ") + path_),
            1);
}

TEST_F(Render_Test, CaptureTicksAreReadWithoutThePictures) {
  fixture::Heat h = fixture::Three_Frames();
  fixture::Bytes bytes = fixture::File_Of(h);
  fixture::Put_Text(bytes, 32016 + 1058, "XXXX"); // record 2 without its mark
  const QString path = appdata_.File(QStringLiteral("ticks.qk3"));
  fixture::Write(path, bytes);
  heat_.Set_Open_For_Reading_Only(true);
  ASSERT_TRUE(heat_.Open_File(path));
  const std::vector<std::optional<std::int32_t>> ticks = heat_.Capture_Ticks();
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[0], h.frames[0].mill);
  EXPECT_FALSE(ticks[1].has_value());
  EXPECT_EQ(ticks[2], h.frames[2].mill);
}
} // namespace
