/*
 * Maps review slider positions to heat times using only the capture tick of each frame. Ticks are
 * kept as optionals, and an empty one marks a damaged record. Slider_Max and Image_At (from
 * Heat_Time) both depend on whether the slider counts fields. Time_At joins the range check, the
 * damaged-record check and the overflow check, and Goto_Time and Goto_Goal scan positions through
 * it.
 */
#include "judging/Review_Navigation.h"

#include "support/Failure.h"

#include <utility>

Review_Navigation::Review_Navigation(const std::vector<std::int32_t> &capture_ticks, Heat_Timing timing)
    : ticks_(capture_ticks.begin(), capture_ticks.end()), timing_(timing) {}

Review_Navigation Review_Navigation::Of_Records(std::vector<std::optional<std::int32_t>> capture_ticks,
                                                Heat_Timing timing) {
  Review_Navigation navigation;
  navigation.ticks_ = std::move(capture_ticks);
  navigation.timing_ = timing;
  return navigation;
}

std::int32_t Review_Navigation::Slider_Max() const {
  return ::Slider_Max(Counts_Fields(), static_cast<std::int32_t>(ticks_.size()));
}

std::int32_t Review_Navigation::Heat_Time_At(std::int32_t position) const {
  // The range check keeps frame - 1 inside ticks_. This relies on Image_At giving frames 1 to
  // ticks_.size() for positions 1 to Slider_Max.
  if (position < 1 || position > Slider_Max())
    Raise(Err_Subscript, Failure_Description(Err_Subscript));
  const Review_Image image = Image_At(position, Counts_Fields());
  const std::optional<std::int32_t> tick = ticks_[static_cast<std::size_t>(image.frame - 1)];
  if (!tick)
    Raise(Err_Subscript, QStringLiteral("Frame %1 is damaged").arg(image.frame));
  return Heat_Elapsed_AR(timing_, *tick, image.field);
}

bool Review_Navigation::Image_Readable(std::int32_t position) const {
  // Because of short-circuiting, the index is only computed for positions in range.
  return position >= 1 && position <= Slider_Max() &&
         ticks_[static_cast<std::size_t>(Image_At(position, Counts_Fields()).frame - 1)].has_value();
}

bool Review_Navigation::Time_At(std::int32_t position, std::int32_t &heat_ms) const {
  if (!Image_Readable(position))
    return false;
  try {
    heat_ms = Heat_Time_At(position);
    return true;
  } catch (const Lurcher_Failure &failure) {
    // Only overflow is swallowed. Image_Readable has already ruled out the subscript failures, and
    // anything else is rethrown.
    if (failure.Number() != Err_Overflow)
      throw;
    return false;
  }
}

std::int32_t Review_Navigation::Goto_Time(std::int32_t target_ms) const {
  const std::int32_t last = Slider_Max();
  for (std::int32_t position = 1; position <= last; ++position) {
    std::int32_t heat_ms = 0;
    if (Time_At(position, heat_ms) && heat_ms >= target_ms)
      return position;
  }
  // With no images last is 0, so 0 is returned.
  return last;
}

std::int32_t Review_Navigation::Goto_Goal() const {
  const std::int32_t last = Slider_Max();
  std::int32_t position = 0;
  // Positions 1, 5, 9 and so on are tried. With Slider_Max 10 and no time above 12000 ms, the
  // result is 9. A time of exactly 12000 does not stop the search, unreadable positions are
  // skipped, and an empty heat gives 0.
  for (std::int32_t step = 1; step <= last; step += goal_search_step) {
    position = step;
    std::int32_t heat_ms = 0;
    if (Time_At(step, heat_ms) && heat_ms > goal_area_ms)
      break;
  }
  return position;
}
