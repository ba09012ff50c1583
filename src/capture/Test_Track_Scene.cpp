/*
 * Renders the finish-line test scene into frames stored bottom-up, three bytes per pixel in blue,
 * green, red order. The constructor splits the track into six equal lanes between 20% and 95% of
 * the height, puts the goal column just right of centre and the lamp above the track beside it,
 * then paints the fixed background once. Render copies that background into the target and paints
 * the lamp and the dogs over it. Draw_Dog places each nose from the time and builds the dog from
 * rectangles, through Fill or, for box 6, through Draw_Stripes. Interlaced frames split every
 * drawing by row parity: even display rows show time_ms and odd rows time_ms plus field_gap_ms.
 */
#include "capture/Test_Track_Scene.h"

#include "capture/Field_Gap.h"
#include "imaging/Image_Routines.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Shape of a dog in units of its lane height; the head leads, nothing is ahead of the nose.
constexpr double dog_length = 2.4;
// Head spans 0 to 0.55 lane heights behind the nose, and the body runs from 0.44 (0.8 x
// head_length, overlapping the head) back to 2.4. Vertical fractions are measured down from the
// lane top.
constexpr double head_length = 0.55;
constexpr double head_top = 0.12, head_bottom = 0.45;
constexpr double body_top = 0.3, body_bottom = 0.62;
constexpr double leg_bottom = 0.9, leg_width = 0.18;

std::int32_t Floor_Column(double x) { return static_cast<std::int32_t>(std::floor(x)); }
// Last column the dog covers when its front edge is at x: columns c < x.
std::int32_t Last_Covered(double x) { return static_cast<std::int32_t>(std::ceil(x)) - 1; }

} // namespace

Test_Track_Scene::Test_Track_Scene(std::int32_t width, std::int32_t height)
    : width_(width), height_(height), stride_(static_cast<std::int32_t>(DIB_Row_Bytes(width))),
      goal_(width / 2 + width / 40) {
  // For 1920 x 1080 the track runs from row 216 to row 1026, each lane is 810 / 6 = 135 rows, and
  // the goal column is 960 + 48 = 1008.
  const std::int32_t track_top = height * 2 / 10;
  const std::int32_t track_bottom = height * 95 / 100;
  for (std::size_t i = 0; i < lanes_.size(); ++i) {
    const auto n = static_cast<std::int32_t>(i);
    lanes_[i].top = track_top + (track_bottom - track_top) * n / 6;
    lanes_[i].height = (track_bottom - track_top) / 6;
  }
  // Just above the track, right of the goal post: inside every crop the window offers.
  const std::int32_t lamp_size = std::max(20, height / 40);
  // At 1920 x 1080 the lamp is 27 pixels square, with its left edge at 1008 + 32 = 1040 and its
  // top at 216 - 4 - 27 = 185, four rows clear of the track.
  lamp_ = QRect(goal_ + std::max(8, width / 60), track_top - 4 - lamp_size, lamp_size, lamp_size);
  background_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_), 0);
  Draw_Background();
}

// Boxes out of range are clamped to 1..6. For lane 1 at 1080 lines this gives 216 + int(135 x
// 0.285) = 254.
std::int32_t Test_Track_Scene::Nose_Row(int box) const {
  const Lane &lane = lanes_[static_cast<std::size_t>(std::clamp(box, 1, 6) - 1)];
  return lane.top + static_cast<std::int32_t>(lane.height * (head_top + head_bottom) / 2);
}

std::uint32_t Test_Track_Scene::Box_Colour(int box, bool stripe) {
  switch (box) {
  case 1:
    return 0xB50000;
  case 2:
    return 0x4074CA;
  case 3:
    return 0xFFFFFF;
  case 4:
    return 0x000000;
  case 5:
    return 0xE7B11B;
  default:
    return stripe ? 0xFFFFFF : 0x000000;
  }
}

void Test_Track_Scene::Fill(std::uint8_t *target, std::int32_t left, std::int32_t right, std::int32_t top,
                            std::int32_t bottom, std::uint32_t colour, int row_parity) const {
  // right and bottom are exclusive; row_parity -1 fills every row.
  left = std::max(left, 0);
  right = std::min(right, width_);
  top = std::max(top, 0);
  bottom = std::min(bottom, height_);
  if (left >= right || top >= bottom)
    return;
  const auto blue = static_cast<std::uint8_t>(colour & 0xFF);
  const auto green = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
  const auto red = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
  for (std::int32_t y = top; y < bottom; ++y) {
    if (row_parity >= 0 && (y & 1) != row_parity)
      continue;
    // Display row y is stored at memory row height_ - 1 - y because rows are bottom-up, and
    // row_parity is tested on the display row, so parity 0 is field 1.
    std::uint8_t *p = target + static_cast<std::ptrdiff_t>(height_ - 1 - y) * stride_ + left * 3;
    for (std::int32_t x = left; x < right; ++x, p += 3) {
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
  }
}

// Later fills paint over earlier ones, so the goal line drawn last stays unbroken across the lane
// marks.
void Test_Track_Scene::Draw_Background() {
  std::uint8_t *target = background_.data();
  const std::int32_t track_top = lanes_[0].top;
  const std::int32_t track_bottom = lanes_[5].top + lanes_[5].height;
  Fill(target, 0, width_, 0, track_top, 0x5A7A9A, -1);            // stand
  Fill(target, 0, width_, track_top, track_bottom, 0xB08858, -1); // sand
  Fill(target, 0, width_, track_bottom, height_, 0x3C7A32, -1);   // infield grass
  for (const Lane &lane : lanes_)
    Fill(target, 0, width_, lane.top, lane.top + 1, 0x9C7448, -1); // lane marks
  // Goal post above the track, in red and white bands, and the line across the lanes.
  const std::int32_t post_half = std::max(2, width_ / 400);
  const std::int32_t band = std::max(4, height_ / 60);
  for (std::int32_t y = height_ / 20, n = 0; y < track_top; y += band, ++n)
    Fill(target, goal_ - post_half, goal_ + post_half + 1, y, std::min(y + band, track_top),
         n % 2 ? 0xFFFFFF : 0xC81E1E, -1);
  Fill(target, goal_, goal_ + 1, track_top, track_bottom, goal_line_colour, -1);
}

void Test_Track_Scene::Draw_Stripes(std::uint8_t *target, double nose_x, std::int32_t left, std::int32_t right,
                                    std::int32_t top, std::int32_t bottom, int row_parity) const {
  // Stripes move with the dog: counted back from the nose.
  const double stripe = std::max(4.0, width_ / 160.0);
  for (std::int32_t c = std::max(left, 0); c < std::min(right, width_); ++c) {
    // Colour follows the distance back from the nose, so the pattern travels with the dog; at 1920
    // wide each stripe is 12 columns. A negative odd quotient gives -1 from %, which also counts
    // as white.
    const bool white = static_cast<std::int64_t>(std::floor((nose_x - c) / stripe)) % 2 != 0;
    Fill(target, c, c + 1, top, bottom, Box_Colour(6, white), row_parity);
  }
}

void Test_Track_Scene::Draw_Dog(std::uint8_t *target, const Test_Track_Dog &dog, std::int64_t time_ms,
                                int row_parity) const {
  const Lane &lane = lanes_[static_cast<std::size_t>(dog.box - 1)];
  const double h = lane.height;
  // At time_ms == cross_ms the nose sits exactly on goal_ and Last_Covered(goal_) is goal_ - 1, so
  // the goal column is first covered one millisecond later.
  const double nose = goal_ + dog.widths_per_ms * width_ * static_cast<double>(time_ms - dog.cross_ms);
  if (nose < 0 || nose - dog_length * h > width_)
    return;
  auto row = [&](double f) { return lane.top + static_cast<std::int32_t>(h * f); };
  auto part = [&](double from_nose, double to_nose, double top, double bottom) {
    // Columns covered between two distances behind the nose.
    const std::int32_t left = Floor_Column(nose - from_nose * h);
    // Right is exclusive. With nose 1008.5 and h 135, the head covers columns floor(934.25) = 934
    // through ceil(1008.5) - 1 = 1008.
    const std::int32_t right = Last_Covered(nose - to_nose * h) + 1;
    if (dog.box == 6)
      Draw_Stripes(target, nose, left, right, row(top), row(bottom), row_parity);
    else
      Fill(target, left, right, row(top), row(bottom), Box_Colour(dog.box, false), row_parity);
  };
  part(head_length, 0, head_top, head_bottom);
  part(dog_length, head_length * 0.8, body_top, body_bottom);
  part(dog_length + 0.35, dog_length, body_top, body_top + 0.08); // tail
  // Legs swap every 80 ms: a gallop, always behind the head.
  const bool stride = (time_ms / 80) % 2 != 0;
  const double front = stride ? 0.7 : 0.9, back = stride ? dog_length - 0.3 : dog_length - 0.5;
  part(front + leg_width, front, body_bottom, leg_bottom);
  part(back + leg_width, back, body_bottom, leg_bottom);
}

void Test_Track_Scene::Render(std::uint8_t *target, const Test_Track_Race &race, std::int64_t time_ms, bool interlaced,
                              Test_Track_Lamp lamp) const {
  std::memcpy(target, background_.data(), background_.size());
  const auto lamp_colour = [](bool on) { return on ? lamp_on_colour : lamp_off_colour; };
  if (interlaced) {
    // QRect's right() and bottom() are inclusive, hence the + 1 for Fill's exclusive edges.
    Fill(target, lamp_.left(), lamp_.right() + 1, lamp_.top(), lamp_.bottom() + 1, lamp_colour(lamp.first), 0);
    Fill(target, lamp_.left(), lamp_.right() + 1, lamp_.top(), lamp_.bottom() + 1, lamp_colour(lamp.second), 1);
  } else {
    Fill(target, lamp_.left(), lamp_.right() + 1, lamp_.top(), lamp_.bottom() + 1, lamp_colour(lamp.first), -1);
  }
  for (const Test_Track_Dog &dog : race.dogs) {
    if (dog.box < 1 || dog.box > 6)
      continue;
    if (interlaced) {
      Draw_Dog(target, dog, time_ms, 0);
      // Odd display rows are field 2, drawn field_gap_ms later, so a moving dog shows the offset
      // between fields of a real interlaced frame.
      Draw_Dog(target, dog, time_ms + field_gap_ms, 1);
    } else {
      Draw_Dog(target, dog, time_ms, -1);
    }
  }
}
