/*
 * Checks the simulated test track: the scene that draws dogs, goal line and lamp into frames, the
 * seeded race plan, the pipe's delay setting, and the running component that delivers frames to a
 * sink. Frames are read back through a few pixel helpers that turn a display row into a stored row
 * and compare packed colours with the scene's constants. The running-track tests share one fixture
 * that selects the single source and attaches the sink. Each test sets its values (format, seed,
 * rate, lamp) before Run, records what it needs from inside the sink callback, pumps events until
 * enough frames arrived, stops, and compares against the truth the component reports.
 */
#include "Capture_Test_Sink.h"
#include "capture/Test_Track_Component.h"
#include "capture/Test_Track_Race.h"
#include "capture/Test_Track_Scene.h"
#include "support/Clock.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Returns the pixel as one number, with the third byte highest and the first lowest, so it
// compares directly with the scene's colour constants.
std::uint32_t Pixel_At(const std::uint8_t *frame, const Test_Track_Scene &scene, int x, int display_row) {
  // Stored rows run bottom-up, so display row 0 of a 576-row frame is stored row 575; each pixel
  // takes 3 bytes and each row Stride() bytes.
  const std::uint8_t *p =
      frame + static_cast<std::ptrdiff_t>(scene.Height() - 1 - display_row) * scene.Stride() + x * 3;
  return (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// Whether the dog of box covers the goal line column on a display row of its nose.
bool Nose_Past(const std::uint8_t *frame, const Test_Track_Scene &scene, int box, int display_row) {
  // Only the goal column on the nose's row is sampled; the goal line's own colour there means the
  // dog has not reached it.
  const std::uint32_t pixel = Pixel_At(frame, scene, scene.Goal_Column(), display_row);
  if (pixel == Test_Track_Scene::goal_line_colour)
    return false;
  // Any other colour still returns true, but it must be one of the two colours of that box, or the
  // test fails here.
  EXPECT_TRUE(pixel == Test_Track_Scene::Box_Colour(box, false) || pixel == Test_Track_Scene::Box_Colour(box, true))
      << "box " << box << " pixel " << std::hex << pixel;
  return true;
}

// Where the dog of box ends on a display row: one past the last column of its colours; 0
// when it is not on the row.
int Nose_Column(const std::uint8_t *frame, const Test_Track_Scene &scene, int box, int display_row) {
  // Scans from the right edge, so the first match is the nose and any colour of the dog further
  // left is ignored.
  for (int x = scene.Width() - 1; x >= 0; --x) {
    const std::uint32_t pixel = Pixel_At(frame, scene, x, display_row);
    if (pixel == Test_Track_Scene::Box_Colour(box, false) || pixel == Test_Track_Scene::Box_Colour(box, true))
      return x + 1;
  }
  return 0;
}

// A display row through the nose of the given parity.
int Nose_Row(const Test_Track_Scene &scene, int box, int parity) {
  // Moves down one row when the parity differs: a nose row of 101 gives 102 for parity 0 (the top
  // line's field) and stays 101 for parity 1.
  const int row = scene.Nose_Row(box);
  return (row & 1) == parity ? row : row + 1;
}

// Across three frame sizes and three seeds, every dog must cover the goal column only strictly
// after its cross_ms: at offset 0 the line still shows.
TEST(Test_Track_Scene, NoseCoversTheGoalColumnOnlyAfterItsTruthTick) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{1920, 1080}, Size{720, 576}, Size{1280, 720}}) {
    const Test_Track_Scene scene(size.width, size.height);
    std::vector<std::uint8_t> frame(scene.Image_Size());
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      const Test_Track_Race race = Plan_Test_Track_Race(seed, 0, 100000);
      for (const Test_Track_Dog &dog : race.dogs) {
        const int row = scene.Nose_Row(dog.box);
        for (const std::int64_t offset : {-20, -1, 0, 1, 20}) {
          scene.Render(frame.data(), race, dog.cross_ms + offset, false);
          EXPECT_EQ(Nose_Past(frame.data(), scene, dog.box, row), offset > 0)
              << size.width << " box " << dog.box << " offset " << offset;
        }
      }
    }
  }
}

// Rendered interlaced at cross_ms minus 10, the even rows show that moment and the odd rows 20 ms
// later, so only the odd-row nose is past the line.
TEST(Test_Track_Scene, InterlacedFieldsAreTwentyMsApartTopLineFirst) {
  const Test_Track_Scene scene(720, 576);
  std::vector<std::uint8_t> frame(scene.Image_Size());
  const Test_Track_Race race = Plan_Test_Track_Race(5, 0, 0);
  for (const Test_Track_Dog &dog : race.dogs) {
    // Field 1 (even rows) is 10 ms before the truth, field 2 (odd rows) 10 ms after.
    scene.Render(frame.data(), race, dog.cross_ms - 10, true);
    EXPECT_FALSE(Nose_Past(frame.data(), scene, dog.box, Nose_Row(scene, dog.box, 0))) << dog.box;
    EXPECT_TRUE(Nose_Past(frame.data(), scene, dog.box, Nose_Row(scene, dog.box, 1))) << dog.box;
  }
}

// The same seed and race number give the same truth text, and changing either one changes it.
TEST(Test_Track_Race, SeedReplaysTheRacesWithCloseFinishesAndDeadHeats) {
  EXPECT_EQ(Plan_Test_Track_Race(42, 3, 0).Truth_Text(), Plan_Test_Track_Race(42, 3, 0).Truth_Text());
  EXPECT_NE(Plan_Test_Track_Race(42, 3, 0).Truth_Text(), Plan_Test_Track_Race(43, 3, 0).Truth_Text());
  EXPECT_NE(Plan_Test_Track_Race(42, 3, 0).Truth_Text(), Plan_Test_Track_Race(42, 4, 0).Truth_Text());
  int dead_heats = 0, close = 0;
  // Over 100 races of one seed, every race has six distinct boxes with cross times inside 1000 to
  // 5000 ms, and dead heats and close finishes occur at the rates bounded below.
  for (std::int64_t n = 0; n < 100; ++n) {
    const Test_Track_Race race = Plan_Test_Track_Race(9, n, 0);
    std::multiset<std::int64_t> ticks;
    std::set<int> boxes;
    for (const Test_Track_Dog &dog : race.dogs) {
      ticks.insert(dog.cross_ms);
      boxes.insert(dog.box);
      EXPECT_GT(dog.cross_ms, 1000);
      EXPECT_LT(dog.cross_ms, 5000);
    }
    EXPECT_EQ(boxes.size(), 6u);
    // A multiset keeps repeated cross times, so its size exceeds the set's only when at least two
    // dogs share a tick.
    dead_heats += ticks.size() != std::set<std::int64_t>(ticks.begin(), ticks.end()).size();
    const std::vector<std::int64_t> order(ticks.begin(), ticks.end());
    // The multiset is sorted, so the first two entries are the winner and the runner-up, and this
    // counts finishes within 60 ms.
    close += order[1] - order[0] <= 60;
  }
  EXPECT_GT(dead_heats, 5);
  EXPECT_LT(dead_heats, 60);
  EXPECT_GT(close, 50);
}

// Fixture for tests that run the component; TearDown stops it even when a test fails midway.
class Running_Track : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(component.Source_Count(), 1);
    ASSERT_TRUE(component.SelectSource(QStringLiteral("video:1")));
    ASSERT_EQ(component.GetValue(QStringLiteral("sourceFriendlyName")), QStringLiteral("Lurcher test track"));
    // A second source does not exist and must be rejected; video:1 is then selected again so that
    // the sink is attached to a selected source whatever the failed call left.
    EXPECT_FALSE(component.SelectSource(QStringLiteral("video:2")));
    ASSERT_TRUE(component.SelectSource(QStringLiteral("video:1")));
    component.AdviseSink(&sink);
  }
  void TearDown() override { component.Stop(); }
  // Parses TrackTruth lines of the form "box tick" into a map; lines without exactly two
  // space-separated parts are skipped.
  std::map<int, std::int32_t> Truth() {
    std::map<int, std::int32_t> truth;
    for (const QString &line : component.GetValue(QStringLiteral("TrackTruth")).split(QLatin1Char('\n'))) {
      const QStringList parts = line.split(QLatin1Char(' '));
      if (parts.size() == 2)
        truth[parts[0].toInt()] = parts[1].toInt();
    }
    return truth;
  }
  Test_Track_Component component;
  Capture_Test_Sink sink;
};

TEST_F(Running_Track, FormatsAndExactFrameGrid) {
  EXPECT_EQ(component.GetValue(QStringLiteral("numprops")), QStringLiteral("4"));
  const std::optional<Capture_Format> interlaced = component.Format_Record(2);
  ASSERT_TRUE(interlaced);
  EXPECT_EQ(interlaced->width, 720);
  EXPECT_EQ(interlaced->height, 576);
  // Frame times are in 100 ns units, so 400000 is 40 ms and 200000 is 20 ms.
  EXPECT_EQ(interlaced->frame_time_100ns, 400000);
  EXPECT_TRUE(interlaced->interlaced);
  EXPECT_FALSE(component.Format_Record(0)->interlaced);
  EXPECT_EQ(component.Format_Record(0)->frame_time_100ns, 200000);
  ASSERT_TRUE(component.SetValue(QStringLiteral("SetFormat"), QStringLiteral("3")));
  ASSERT_TRUE(component.Run());
  ASSERT_TRUE(Pump_Until([&] { return sink.frames.size() >= 10; }, 3000));
  component.Stop();
  for (std::size_t i = 1; i < sink.frames.size(); ++i) {
    const Captured_Frame &a = sink.frames[i - 1].frame, &b = sink.frames[i].frame;
    // Frames lie on an exact 20 ms grid even across losses: sequences 5 and 8 must be 60 ms apart
    // and report lost_before as 2.
    EXPECT_EQ(Ticks_Between(a.capture_tick, b.capture_tick), 20 * static_cast<std::int32_t>(b.sequence - a.sequence));
    EXPECT_EQ(b.lost_before, static_cast<std::int64_t>(b.sequence - a.sequence - 1));
    EXPECT_EQ(b.width, 1280);
    // 1280 pixels at 3 bytes each give a stride of 3840 with no padding, and the length is 720
    // such rows.
    EXPECT_EQ(b.stride, 3840);
    EXPECT_EQ(b.length, 3840u * 720u);
  }
}

// With CaptureFps 25 on a 20 ms format, every gap between delivered frames must be a whole
// multiple of 40 ms.
TEST_F(Running_Track, RateCapTakesEveryOtherFrame) {
  ASSERT_TRUE(component.SetValue(QStringLiteral("SetFormat"), QStringLiteral("3")));
  ASSERT_TRUE(component.SetValue(QStringLiteral("CaptureFps"), QStringLiteral("25")));
  ASSERT_TRUE(component.Run());
  ASSERT_TRUE(Pump_Until([&] { return sink.frames.size() >= 6; }, 3000));
  component.Stop();
  for (std::size_t i = 1; i < sink.frames.size(); ++i)
    EXPECT_EQ(Ticks_Between(sink.frames[i - 1].frame.capture_tick, sink.frames[i].frame.capture_tick) % 40, 0);
}

TEST_F(Running_Track, TruthAgreesWithTheDeliveredFields) {
  ASSERT_TRUE(component.SetValue(QStringLiteral("TrackSeed"), QStringLiteral("11")));
  ASSERT_TRUE(component.SetValue(QStringLiteral("SetFormat"), QStringLiteral("2")));
  const Test_Track_Scene scene(720, 576);
  // Per frame: its tick and, per box, whether the nose covers the line in field 1 and 2.
  struct Seen {
    std::int32_t tick;
    std::array<std::array<bool, 2>, 6> past;
  };
  std::vector<Seen> seen;
  // The check runs inside the callback because the frame data is read there, while it is being
  // delivered.
  sink.inside = [&](const Captured_Frame &f) {
    Seen s{f.capture_tick, {}};
    for (int box = 1; box <= 6; ++box)
      for (int field = 0; field < 2; ++field)
        s.past[static_cast<std::size_t>(box - 1)][static_cast<std::size_t>(field)] =
            Nose_Past(f.data, scene, box, Nose_Row(scene, box, field));
    seen.push_back(s);
  };
  // Like a camera, the track shows each moment the pipe's delay after it happened.
  const auto delay = static_cast<std::int32_t>(Test_Track_Delay_Ms());
  ASSERT_TRUE(component.Run());
  ASSERT_TRUE(Pump_Until([&] { return !sink.frames.empty(); }, 2000));
  const std::map<int, std::int32_t> truth = Truth();
  ASSERT_EQ(truth.size(), 6u);
  std::int32_t last_cross = 0;
  for (const auto &[box, tick] : truth)
    last_cross = std::max(last_cross, Ticks_Between(seen.front().tick, tick) + delay);
  // Pumps until the frames cover 60 ms past that crossing, but never asks for more than 3000 ms of
  // frames.
  Pump_Until([&] { return Ticks_Between(seen.front().tick, seen.back().tick) > std::min(last_cross + 60, 3000); },
             4000);
  component.Stop();
  int checked = 0;
  for (const auto &[box, truth_tick] : truth) {
    for (const Seen &s : seen) {
      for (int field = 0; field < 2; ++field) {
        // Milliseconds from the moment truth plus delay to the moment this field shows, the frame
        // tick plus 20 ms for field 2. For example, truth 1000, delay 200 and frame tick 1190 give
        // 10 for field 2, so that nose must be past.
        const std::int32_t after = Ticks_Between(truth_tick + delay, s.tick + 20 * field);
        // Fields more than 100 ms before or 40 ms after the crossing are skipped, since the nose
        // row may no longer hold the dog there.
        if (after < -100 || after > 40)
          continue; // the head has not reached or has already left the line
        EXPECT_EQ(s.past[static_cast<std::size_t>(box - 1)][static_cast<std::size_t>(field)], after > 0)
            << "box " << box << " field " << field + 1 << " ms after truth " << after;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 20);
}

TEST(Test_Track_Delay, TwoHundredMillisecondsUnlessTheEnvironmentSaysOtherwise) {
  // Saves the variable so it can be restored afterwards, keeping later tests in this process on
  // the same delay.
  const bool was_set = qEnvironmentVariableIsSet("LURCHER_TEST_TRACK_DELAY_MS");
  const QByteArray before = qgetenv("LURCHER_TEST_TRACK_DELAY_MS");
  const struct {
    const char *text;
    std::int64_t delay_ms;
  } cases[] = {{"", 200}, {"0", 0}, {"75", 75}, {" 120 ", 120}, {"-5", 200}, {"fast", 200}, {"99999999", 200}};
  for (const auto &c : cases) {
    qputenv("LURCHER_TEST_TRACK_DELAY_MS", c.text);
    EXPECT_EQ(Test_Track_Delay_Ms(), c.delay_ms) << '"' << c.text << '"';
  }
  if (was_set)
    qputenv("LURCHER_TEST_TRACK_DELAY_MS", before);
  else
    qunsetenv("LURCHER_TEST_TRACK_DELAY_MS");
}

TEST_F(Running_Track, SameSeedGivesTheSameRaceRelativeToTheFirstFrame) {
  ASSERT_TRUE(component.SetValue(QStringLiteral("SetFormat"), QStringLiteral("2")));
  std::vector<std::vector<std::int32_t>> runs;
  for (int run = 0; run < 2; ++run) {
    sink.frames.clear();
    ASSERT_TRUE(component.SetValue(QStringLiteral("TrackSeed"), QStringLiteral("77")));
    ASSERT_TRUE(component.Run());
    ASSERT_TRUE(Pump_Until([&] { return !sink.frames.empty(); }, 2000));
    std::vector<std::int32_t> relative;
    // Subtracts 40 ms per sequence number of the first delivered frame, which places each truth
    // tick relative to frame 0 of the 40 ms format, so two runs compare even if their first
    // deliveries differ.
    for (const auto &[box, tick] : Truth())
      relative.push_back(Ticks_Between(sink.frames.front().frame.capture_tick, tick) -
                         40 * static_cast<std::int32_t>(sink.frames.front().frame.sequence));
    component.Stop();
    runs.push_back(relative);
  }
  ASSERT_EQ(runs[0].size(), 6u);
  EXPECT_EQ(runs[0], runs[1]);
}

} // namespace

namespace {

// Each format of the track, as delivered: the rows of the top line's field (display rows 0,
// 2, ...) show the frame's moment, the other rows the moment a field later in the interlaced
// formats and the same moment in the progressive ones.
struct Field_Case {
  int format;
  int width, height;
  std::int32_t frame_ms;
  bool interlaced;
};

// Runs the fixture once per format in Field_Case.
class Track_Fields : public Running_Track, public testing::WithParamInterface<Field_Case> {};

TEST_P(Track_Fields, TheSecondFieldShowsTheRaceAFieldLaterOnlyWhenInterlaced) {
  const Field_Case c = GetParam();
  ASSERT_TRUE(component.SetValue(QStringLiteral("TrackSeed"), QStringLiteral("3")));
  ASSERT_TRUE(component.SetValue(QStringLiteral("SetFormat"), QString::number(c.format)));
  const std::optional<Capture_Format> format = component.Current_Format();
  ASSERT_TRUE(format);
  EXPECT_EQ(format->width, c.width);
  EXPECT_EQ(format->interlaced, c.interlaced);
  const Test_Track_Scene scene(c.width, c.height);
  struct Noses {
    std::uint64_t sequence;
    bool interlaced;
    std::array<std::array<int, 2>, 6> column; // by box, by field
  };
  std::vector<Noses> seen;
  sink.inside = [&](const Captured_Frame &f) {
    Noses n{f.sequence, f.interlaced, {}};
    for (int box = 1; box <= 6; ++box)
      for (int field = 0; field < 2; ++field)
        n.column[static_cast<std::size_t>(box - 1)][static_cast<std::size_t>(field)] =
            Nose_Column(f.data, scene, box, Nose_Row(scene, box, field));
    seen.push_back(n);
  };
  ASSERT_TRUE(component.Run());
  // The first race's dogs are all on the picture from about a second after the start.
  ASSERT_TRUE(Pump_Until([&] { return seen.size() * static_cast<std::size_t>(c.frame_ms) >= 2200; }, 6000));
  component.Stop();
  int checked = 0;
  for (std::size_t i = 1; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].interlaced, c.interlaced);
    // Only consecutive frames are compared, since the dog's run per frame is taken from the
    // previous one.
    if (seen[i].sequence != seen[i - 1].sequence + 1)
      continue; // a frame lost on a slow machine
    for (std::size_t box = 0; box < 6; ++box) {
      const int first = seen[i].column[box][0], second = seen[i].column[box][1];
      const int before = seen[i - 1].column[box][0];
      // Column 0 means the dog is absent from the row and the full width may mean it is cut at the
      // edge, so both are excluded.
      const auto inside = [&](int column) { return column > 1 && column < c.width - 1; };
      if (!inside(first) || !inside(second) || !inside(before))
        continue;
      // The dog's run over one frame, and the share of it a field period takes.
      const double per_frame = first - before;
      // Expected shift of field 2: with 40 ms frames and a 10-pixel run per frame it is 10 × 20 /
      // 40 = 5 pixels; progressive formats expect none.
      const double field_later = c.interlaced ? per_frame * 20.0 / c.frame_ms : 0.0;
      EXPECT_GT(per_frame, 2.0) << "box " << box + 1;
      EXPECT_NEAR(second - first, field_later, 1.5) << "box " << box + 1 << " frame " << seen[i].sequence;
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Formats, Track_Fields,
                         testing::Values(Field_Case{0, 1920, 1080, 20, false}, Field_Case{1, 1920, 1080, 40, true},
                                         Field_Case{2, 720, 576, 40, true}, Field_Case{3, 1280, 720, 20, false}));

} // namespace

namespace {

TEST(Test_Track_Scene, TheLampStandsInEveryCropAboveTheLanesAndLightsEachFieldOnItsOwn) {
  struct Crop_Case {
    int width, height, crop_x, crop_y;
  };
  for (const Crop_Case c : {Crop_Case{1920, 1080, 400, 880}, Crop_Case{1280, 720, 576, 720},
                            Crop_Case{720, 576, 576, 720}, Crop_Case{1920, 1080, 576, 720}}) {
    const Test_Track_Scene scene(c.width, c.height);
    const QRect lamp = scene.Lamp_Rect();
    // The crop is centred: 1920×1080 cropped to 400×880 starts at (760, 100).
    const QRect crop((c.width - c.crop_x) / 2, (c.height - c.crop_y) / 2, c.crop_x, c.crop_y);
    EXPECT_TRUE(crop.contains(lamp)) << c.width << " crop " << c.crop_x;
    EXPECT_GE(lamp.width(), 2 * 8) << "whole blocks of the measurement";

    std::vector<std::uint8_t> frame(scene.Image_Size());
    const Test_Track_Race race = Plan_Test_Track_Race(1, 0, 0);
    // No dog ever runs over it.
    for (std::int64_t t = race.dogs[0].cross_ms - 3000; t < race.dogs[0].cross_ms + 3000; t += 60) {
      scene.Render(frame.data(), race, t, false);
      for (int y = lamp.top(); y <= lamp.bottom(); y += 3)
        for (int x = lamp.left(); x <= lamp.right(); x += 3)
          ASSERT_EQ(Pixel_At(frame.data(), scene, x, y), Test_Track_Scene::lamp_off_colour) << x << "," << y;
    }
    // The pair gives one lamp state per field: interlaced, the even rows show the first (on) and
    // the odd rows the second (off).
    scene.Render(frame.data(), race, 1000, true, {true, false});
    for (int y = lamp.top(); y <= lamp.bottom(); ++y)
      EXPECT_EQ(Pixel_At(frame.data(), scene, lamp.center().x(), y),
                y % 2 == 0 ? Test_Track_Scene::lamp_on_colour : Test_Track_Scene::lamp_off_colour)
          << y;
    // Rendered progressive with the same pair, the row below the top is still lit, and the pixel
    // right of the rect matches its neighbour, so nothing is drawn beyond the rect.
    scene.Render(frame.data(), race, 1000, false, {true, false});
    EXPECT_EQ(Pixel_At(frame.data(), scene, lamp.left(), lamp.top() + 1), Test_Track_Scene::lamp_on_colour);
    EXPECT_EQ(Pixel_At(frame.data(), scene, lamp.right() + 1, lamp.top()),
              Pixel_At(frame.data(), scene, lamp.right() + 2, lamp.top()))
        << "nothing drawn beside it";
  }
}

TEST(Test_Track_Lamp, TheLampIsAsItWasLastSwitchedAnywhereInTheTicksCycle) {
  Frame_Delivery delivery;
  Test_Track_Source track(delivery);
  // The 32-bit tick wraps at 2^32 ms, so the switches just before and after it test lookups across
  // the wrap.
  const std::uint64_t wrap = std::uint64_t{1} << 32;
  // Before any switch the lamp is off.
  EXPECT_FALSE(track.Lamp_At(static_cast<std::int64_t>(wrap))) << "off before any switch";
  track.Switch_Lamp(Tick_From_Monotonic_Ms(wrap - 10), true);
  track.Switch_Lamp(Tick_From_Monotonic_Ms(wrap + 15), false);
  track.Switch_Lamp(Tick_From_Monotonic_Ms(wrap + 40), true);
  const struct {
    std::int64_t offset;
    bool lit;
  } cases[] = {{-11, false}, {-10, true}, {0, true}, {14, true}, {15, false}, {39, false}, {40, true}, {5000, true}};
  for (const auto &c : cases)
    EXPECT_EQ(track.Lamp_At(static_cast<std::int64_t>(wrap) + c.offset), c.lit) << c.offset;
}

TEST(Test_Track_Lamp, TrackLampTakesAStateAndATick) {
  Test_Track_Component component;
  ASSERT_TRUE(component.SelectSource(QStringLiteral("video:1")));
  EXPECT_TRUE(component.SetValue(QStringLiteral("TrackLamp"), QStringLiteral("1 -123456")));
  // The key is matched regardless of case, extra spaces are accepted, and the tick may be
  // negative.
  EXPECT_TRUE(component.SetValue(QStringLiteral("tracklamp"), QStringLiteral(" 0  42 ")));
  // Rejected: empty text, a missing tick, a state other than 0 or 1, a word, a third field, and a
  // tick beyond 32 bits.
  for (const char *bad : {"", "1", "2 5", "on 5", "1 5 6", "1 99999999999"}) {
    EXPECT_FALSE(component.SetValue(QStringLiteral("TrackLamp"), QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(component.LastError(),
              QStringLiteral("TrackLamp %1 is not a lamp state and tick").arg(QString::fromLatin1(bad)));
  }
}

} // namespace

TEST_F(Running_Track, TheLampShowsAtEachFieldsOwnTimeThePipesDelayLate) {
  ASSERT_TRUE(component.SetValue(QStringLiteral("SetFormat"), QStringLiteral("2")));
  const Test_Track_Scene scene(720, 576);
  const QRect lamp = scene.Lamp_Rect();
  struct Seen {
    std::int32_t tick;
    std::array<bool, 2> lit;
  };
  std::vector<Seen> seen;
  sink.inside = [&](const Captured_Frame &f) {
    Seen s{f.capture_tick, {}};
    for (int field = 0; field < 2; ++field) {
      // Picks the lamp's top row or the one below it, whichever has the parity of this field.
      const int row = lamp.top() % 2 == field ? lamp.top() : lamp.top() + 1;
      s.lit[static_cast<std::size_t>(field)] =
          Pixel_At(f.data, scene, lamp.center().x(), row) == Test_Track_Scene::lamp_on_colour;
    }
    seen.push_back(s);
  };
  const auto delay = static_cast<std::int32_t>(Test_Track_Delay_Ms());
  ASSERT_TRUE(component.Run());
  ASSERT_TRUE(Pump_Until([&] { return !seen.empty(); }, 2000));
  // Both switches are set ahead of time, 37 ms and 180 ms after now, so the component has them
  // before their ticks arrive.
  const std::int32_t on_tick = Tick() + 37;
  const std::int32_t off_tick = on_tick + 143;
  ASSERT_TRUE(component.SetValue(QStringLiteral("TrackLamp"), QStringLiteral("1 %1").arg(on_tick)));
  ASSERT_TRUE(component.SetValue(QStringLiteral("TrackLamp"), QStringLiteral("0 %1").arg(off_tick)));
  // Waits until a frame shows the moment 60 ms past the off switch plus delay, so both edges have
  // been seen.
  ASSERT_TRUE(Pump_Until([&] { return Ticks_Between(off_tick + delay + 60, seen.back().tick) > 0; }, 4000));
  component.Stop();
  int lit = 0;
  for (const Seen &s : seen) {
    for (int field = 0; field < 2; ++field) {
      const std::int32_t shown = s.tick + 20 * field - delay;
      // Lit exactly when the field's shown moment lies in the half-open span from the on tick to
      // the off tick.
      const bool expected = Ticks_Between(on_tick, shown) >= 0 && Ticks_Between(off_tick, shown) < 0;
      EXPECT_EQ(s.lit[static_cast<std::size_t>(field)], expected) << "field " << field + 1 << " of " << s.tick;
      lit += expected;
    }
  }
  // The lamp is on for 143 ms, about seven 20 ms field periods, so at least 6 fields must have
  // expected it lit.
  EXPECT_GE(lit, 6);
}
