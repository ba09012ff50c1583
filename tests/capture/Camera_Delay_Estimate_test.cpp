#include "capture/Camera_Delay_Estimate.h"
#include "capture/Lamp_Image.h"
#include "imaging/cDIBSection.h"
#include "support/Clock.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// A camera watching the lamp: images every period_ms (fields of interlaced frames are images
// of their own), each showing the lamp as it was delay_ms before the image's tick.
struct Lamp_Case {
  const char *name;
  std::int32_t delay_ms;
  std::int32_t period_ms;
  std::uint32_t first_tick;     // the first image's tick; near the wrap in some cases
  std::int32_t shortest_gap_ms; // between two switches
  bool lamp_on_before = false;  // lit before the measurement switched it off
  int lost_image = -1;          // an image index the camera lost
  int lost_at_trial = 0;        // the camera lost the five images up to this trial's change
};
void PrintTo(const Lamp_Case &c, std::ostream *out) { *out << c.name; }

constexpr std::size_t across = 12, down = 8;
constexpr std::size_t lamp_block = 2 * across + 5;
constexpr std::size_t dog_block = 5 * across + 3;

class Lamp_Scene {
public:
  explicit Lamp_Scene(const Lamp_Case &c) : c_(c) {}

  // The lamp switched at tick (relative to the first image).
  void Switch(std::int32_t at, bool on) { switches_.push_back({Tick_At(at), on}); }
  std::int32_t Tick_At(std::int32_t at) const {
    return static_cast<std::int32_t>(c_.first_tick + static_cast<std::uint32_t>(at));
  }
  bool Lamp_At(std::int32_t tick) const {
    bool on = c_.lamp_on_before;
    for (const Lamp_Switch &s : switches_)
      if (Ticks_Between(s.tick, tick) >= 0)
        on = s.on;
    return on;
  }
  // Image k: the lamp as it was delay_ms before, a dog running through another block now
  // and then, and a little noise everywhere.
  Lamp_Image Image(int k, std::mt19937 &noise) const {
    Lamp_Image image;
    image.tick = Tick_At(k * c_.period_ms);
    image.across = across;
    image.blocks.assign(across * down, 90);
    std::uniform_int_distribution<int> jitter(-3, 3);
    for (std::uint8_t &b : image.blocks)
      b = static_cast<std::uint8_t>(b + jitter(noise));
    const std::int32_t shown = static_cast<std::int32_t>(static_cast<std::uint32_t>(image.tick) - c_.delay_ms);
    image.blocks[lamp_block] = static_cast<std::uint8_t>((Lamp_At(shown) ? 220 : 40) + jitter(noise));
    image.blocks[lamp_block + 1] = static_cast<std::uint8_t>((Lamp_At(shown) ? 160 : 40) + jitter(noise));
    if ((k / 7) % 3 == 0)
      image.blocks[dog_block] = 10;
    return image;
  }
  const std::vector<Lamp_Switch> &Switches() const { return switches_; }

private:
  const Lamp_Case &c_;
  std::vector<Lamp_Switch> switches_;
};

// A measurement as the program runs it: the lamp off, 20 switches at uneven moments, then
// pictures for as long again as the delay.
Camera_Delay_Result Measure(const Lamp_Case &c, int switches = 20, int seed = 7) {
  Lamp_Scene scene(c);
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  std::uniform_int_distribution<std::int32_t> gap(c.shortest_gap_ms, c.shortest_gap_ms + 199);
  Camera_Delay_Estimate estimate;
  // The measurement first puts the lamp out; that is no trial.
  if (c.lamp_on_before)
    scene.Switch(0, false);
  std::int32_t at = 400;
  for (int i = 0; i < switches; ++i) {
    scene.Switch(at, i % 2 == 0);
    estimate.Add_Switch(scene.Switches().back());
    at += gap(random);
  }
  std::mt19937 noise(3);
  int lost_to = -1;
  if (c.lost_at_trial > 0) {
    const std::int32_t change =
        Ticks_Between(scene.Tick_At(0), scene.Switches()[c.lost_at_trial - 1].tick) + c.delay_ms;
    lost_to = (change + c.period_ms - 1) / c.period_ms;
  }
  for (int k = 0; k * c.period_ms < at + c.delay_ms + 100; ++k) {
    if (k != c.lost_image && (k > lost_to || k < lost_to - 4)) {
      EXPECT_TRUE(estimate.Add_Image(scene.Image(k, noise)));
    }
  }
  return estimate.Estimate();
}

class Camera_Delay_Cases : public testing::TestWithParam<Lamp_Case> {};

TEST_P(Camera_Delay_Cases, BoundsHoldTheDelayAndTheFigureIsWithinThem) {
  const Lamp_Case &c = GetParam();
  const Camera_Delay_Result result = Measure(c);
  ASSERT_TRUE(result.Found()) << result.failure.toStdString();
  EXPECT_EQ(result.image_period_ms, c.period_ms);
  EXPECT_LE(result.lower_ms, c.delay_ms);
  EXPECT_GE(result.upper_ms, c.delay_ms);
  EXPECT_LE(std::abs(result.delay_ms - c.delay_ms), result.within_ms);
  EXPECT_LE(result.within_ms, 3);
  EXPECT_EQ(result.region, QRect(5 * 8, 2 * 8, 16, 8)) << "the lamp's two blocks, not the dog's";
  for (const Delay_Trial &trial : result.trials) {
    ASSERT_TRUE(trial.seen) << trial.number;
    if (trial.counted) {
      EXPECT_GE(trial.delay_ms, c.delay_ms) << trial.number;
      EXPECT_LT(trial.delay_ms, c.delay_ms + c.period_ms) << trial.number;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lamp, Camera_Delay_Cases,
                         testing::Values(Lamp_Case{"no_delay", 0, 20, 5000, 200},
                                         Lamp_Case{"delay_137_frames", 137, 20, 5000, 200},
                                         Lamp_Case{"delay_200_40ms_frames", 200, 40, 5000, 200},
                                         Lamp_Case{"across_the_tick_wrap", 137, 20, 0xFFFFF000u, 200},
                                         Lamp_Case{"across_the_sign_change", 61, 20, 0x7FFFF800u, 200},
                                         // Each change shows only after the next switches: matched in order.
                                         Lamp_Case{"delay_longer_than_the_gaps", 650, 20, 5000, 120},
                                         Lamp_Case{"lamp_lit_before", 137, 20, 5000, 200, true},
                                         Lamp_Case{"an_image_lost", 137, 20, 5000, 200, false, 40},
                                         // A stall of the window: that change looks 100 ms late and is not counted.
                                         Lamp_Case{"images_lost_at_the_last_change", 137, 20, 5000, 200, false, -1, 20},
                                         Lamp_Case{"images_lost_at_a_change", 200, 40, 5000, 200, false, -1, 7}),
                         [](const testing::TestParamInfo<Lamp_Case> &param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(Camera_Delay_Estimate, AChangeAfterALostImageIsNotCounted) {
  // The lamp goes on at 400; with 20 ms images and no delay image 20 (tick 400) shows it.
  const Lamp_Case c{"lost", 0, 20, 5000, 200, false, 20};
  const Camera_Delay_Result result = Measure(c);
  ASSERT_TRUE(result.Found()) << result.failure.toStdString();
  const Delay_Trial &first = result.trials.front();
  EXPECT_TRUE(first.seen);
  EXPECT_EQ(first.image_tick, static_cast<std::int32_t>(5000 + 420)) << "the next image";
  EXPECT_FALSE(first.counted) << "20 ms late only because an image was lost";
  EXPECT_TRUE(first.image_lost);
  EXPECT_TRUE(
      Delay_Trial_Text(first).endsWith(QStringLiteral(", 20 ms, not counted (a picture was lost just before it)")));
  EXPECT_EQ(result.trials_counted, 19);
  EXPECT_LE(std::abs(result.delay_ms), result.within_ms);
}

TEST(Camera_Delay_Estimate, NoLampNoFigure) {
  Camera_Delay_Estimate estimate;
  std::mt19937 noise(1);
  Lamp_Case c{"none", 100, 20, 5000, 200};
  Lamp_Scene scene(c);
  for (int i = 0; i < 20; ++i)
    estimate.Add_Switch({scene.Tick_At(400 + 300 * i), i % 2 == 0});
  for (int k = 0; k < 400; ++k) {
    Lamp_Image image = scene.Image(k, noise);
    image.blocks[lamp_block] = image.blocks[lamp_block + 1] = 40; // the lamp not in the picture
    estimate.Add_Image(std::move(image));
  }
  const Camera_Delay_Result result = estimate.Estimate();
  EXPECT_EQ(result.failure, QStringLiteral("No change of the lamp was seen in the picture."));
}

TEST(Camera_Delay_Estimate, TooFewTrialsGiveNoFigureAndTheTextsSayWhy) {
  const Camera_Delay_Result few = Measure({"few", 137, 20, 5000, 200}, 6);
  EXPECT_EQ(few.failure, QStringLiteral("The lamp's change was seen in only 6 of 6 trials."));

  const Camera_Delay_Result result = Measure({"texts", 137, 20, 5000, 200});
  ASSERT_TRUE(result.Found());
  EXPECT_EQ(Delay_Figure_Text(result), QStringLiteral("Camera delay %1 ms, from 20 trials, within \u00B1%2 ms")
                                           .arg(result.delay_ms)
                                           .arg(result.within_ms));
  EXPECT_TRUE(Delay_Explanation(result).contains(QStringLiteral("The shortest trial (%1 ms)").arg(result.upper_ms)));
  const Delay_Trial &trial = result.trials[2];
  EXPECT_EQ(Delay_Trial_Text(trial), QStringLiteral("*Camera delay trial 3: lamp on at tick %1, first changed picture "
                                                    "at tick %2, %3 ms")
                                         .arg(trial.switched.tick)
                                         .arg(trial.image_tick)
                                         .arg(trial.delay_ms));
}

TEST(Camera_Delay_Estimate, FigureIsTheMiddleOfTheBoundsHalvesToEven) {
  // Trials alternate between two delays; each change shows exactly on an image of the 20 ms
  // grid, so the bounds are the smaller delay and the larger less 19.
  struct Bounds_Case {
    std::int32_t short_ms, long_ms;
    std::int32_t lower, upper, figure, within;
  };
  for (const Bounds_Case &b : {Bounds_Case{137, 156, 137, 137, 137, 0}, Bounds_Case{137, 155, 136, 137, 136, 1},
                               Bounds_Case{134, 150, 131, 134, 132, 2},
                               // Wider than an image: the trials disagree.
                               Bounds_Case{135, 156, 137, 135, 136, 1}}) {
    Camera_Delay_Estimate estimate;
    std::vector<std::int32_t> shown_at; // the image tick of each change
    for (int i = 0; i < 12; ++i) {
      shown_at.push_back(1000 + 300 * i);
      estimate.Add_Switch({shown_at.back() - (i % 2 ? b.long_ms : b.short_ms), i % 2 == 0});
    }
    for (std::int32_t t = 0; t < 5000; t += 20) {
      bool lit = false;
      for (std::size_t i = 0; i < shown_at.size(); ++i)
        if (t >= shown_at[i])
          lit = i % 2 == 0;
      Lamp_Image image{t, {50, static_cast<std::uint8_t>(lit ? 200 : 50)}, 2, false};
      estimate.Add_Image(image);
    }
    const Camera_Delay_Result result = estimate.Estimate();
    ASSERT_TRUE(result.Found()) << result.failure.toStdString();
    EXPECT_EQ(result.region, QRect(8, 0, 8, 8));
    EXPECT_EQ(result.lower_ms, b.lower) << b.short_ms << " " << b.long_ms;
    EXPECT_EQ(result.upper_ms, b.upper) << b.short_ms << " " << b.long_ms;
    EXPECT_EQ(result.delay_ms, b.figure) << b.short_ms << " " << b.long_ms;
    EXPECT_EQ(result.within_ms, b.within) << b.short_ms << " " << b.long_ms;
    EXPECT_EQ(Delay_Explanation(result).contains(QStringLiteral("vary by 2 ms")), b.lower > b.upper);
  }
}

TEST(Lamp_Image, FieldsAreImagesOfTheirOwnTwentyMsApart) {
  cDIBSection picture;
  ASSERT_TRUE(picture.Create(32, 32));
  picture.Fill_with_RGB(0x000000);
  // A white patch on the odd lines (the second field) of the block at the top-left.
  std::uint8_t *bits = picture.DIBSectionBitsPtr();
  for (int y = 1; y < 16; y += 2)
    for (int x = 0; x < 8; ++x)
      for (int c = 0; c < 3; ++c)
        bits[(31 - y) * picture.BytesPerScanLine() + x * 3 + c] = 255;
  const std::vector<Lamp_Image> fields = Lamp_Images_Of(picture, -10, true);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].tick, -10);
  EXPECT_EQ(fields[1].tick, 10);
  ASSERT_EQ(fields[0].blocks.size(), 4u * 2u);
  EXPECT_EQ(fields[0].blocks[0], 0) << "the first field is the top line's";
  EXPECT_EQ(fields[1].blocks[0], 255);
  EXPECT_EQ(fields[1].blocks[1], 0);
  EXPECT_TRUE(fields[1].field);

  const std::vector<Lamp_Image> frame = Lamp_Images_Of(picture, 7, false);
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].blocks.size(), 4u * 4u);
  EXPECT_EQ(frame[0].blocks[0], 128) << "half its lines white";
  EXPECT_EQ(frame[0].blocks[4], 128);
  EXPECT_EQ(frame[0].blocks[8], 0);
}

} // namespace
