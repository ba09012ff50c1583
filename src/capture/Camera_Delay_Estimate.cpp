#include "capture/Camera_Delay_Estimate.h"

#include "support/Checked.h"
#include "support/Clock.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// A change of the lamp's region seen in the images: the image index and its direction.
struct Change {
  std::size_t image = 0;
  bool on = false;
};

// How one block follows the switching.
struct Block_Fit {
  std::size_t block = 0;
  int contrast = 0;
  std::vector<std::int32_t> delays; // of the switches matched, in order
};

// The changes matched to the switches in order; a change the lamp cannot have made first (the
// lamp going off before it was ever switched on) is left out. nullopt when there are more
// changes than switches or a direction disagrees.
std::optional<std::vector<Change>> Match(const std::vector<Change> &changes, const std::vector<Lamp_Switch> &switches) {
  std::size_t first = 0;
  if (!changes.empty() && !switches.empty() && changes.front().on != switches.front().on)
    first = 1;
  if (changes.size() - first > switches.size())
    return std::nullopt;
  std::vector<Change> matched(changes.begin() + static_cast<std::ptrdiff_t>(first), changes.end());
  for (std::size_t j = 0; j < matched.size(); ++j)
    if (matched[j].on != switches[j].on)
      return std::nullopt;
  return matched;
}

// The changes of a series split at its middle lightness.
std::vector<Change> Middle_Changes(const std::vector<int> &values, int low, int high) {
  std::vector<Change> changes;
  bool on = 2 * values.front() > low + high;
  for (std::size_t k = 1; k < values.size(); ++k) {
    const bool now = 2 * values[k] > low + high;
    if (now != on)
      changes.push_back({k, now});
    on = now;
  }
  return changes;
}

// The first images that show each change: the lamp counts as switched on once its region is
// a quarter of the way from the off lightness to the on lightness, and as switched off once it
// is a quarter of the way back, so a picture taken while the lamp changed counts as changed.
std::vector<Change> First_Changed_Images(const std::vector<int> &values, int off, int on_level) {
  const int contrast = on_level - off;
  std::vector<Change> changes;
  bool on = 2 * values.front() > off + on_level;
  for (std::size_t k = 1; k < values.size(); ++k) {
    const int from_off = 4 * (values[k] - off);
    if (!on && from_off > contrast) {
      on = true;
      changes.push_back({k, true});
    } else if (on && from_off < 3 * contrast) {
      on = false;
      changes.push_back({k, false});
    }
  }
  return changes;
}

int Median(std::vector<int> values) {
  if (values.empty())
    return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

class Estimator {
public:
  Estimator(const std::vector<Lamp_Switch> &switches, const std::vector<Lamp_Image> &images)
      : switches_(switches), images_(images), period_(Image_Period_Ms(images)) {}

  Camera_Delay_Result Run() {
    Camera_Delay_Result result;
    result.image_period_ms = period_;
    for (std::size_t j = 0; j < switches_.size(); ++j)
      result.trials.push_back({static_cast<int>(j + 1), switches_[j], false, 0, 0, false, false});
    if (switches_.empty() || images_.size() < 2 || period_ <= 0) {
      result.failure = QStringLiteral("The camera gave too few pictures during the measurement.");
      return result;
    }
    const std::vector<Block_Fit> region = Find_Region();
    if (region.empty()) {
      result.failure = QStringLiteral("No change of the lamp was seen in the picture.");
      return result;
    }
    result.region = Region_Rect(region);
    Time_Trials(Region_Series(region), result);
    Bound(result);
    return result;
  }

private:
  std::vector<int> Block_Series(std::size_t block) const {
    std::vector<int> values(images_.size());
    for (std::size_t k = 0; k < images_.size(); ++k)
      values[k] = images_[k].blocks[block];
    return values;
  }

  std::int32_t Delay_Of(std::size_t j, std::size_t image) const {
    return Ticks_Between(switches_[j].tick, images_[image].tick);
  }

  // Whether three in four of the delays lie within an image period and a half of each other (a
  // lamp that lights slowly). An image lost just before a change makes that one later.
  bool Steady(std::vector<std::int32_t> delays) const {
    std::sort(delays.begin(), delays.end());
    std::size_t most = 0;
    for (std::size_t first = 0, last = 0; first < delays.size(); ++first) {
      while (last < delays.size() && delays[last] - delays[first] <= period_ + period_ / 2)
        ++last;
      most = std::max(most, last - first);
    }
    return 4 * most >= 3 * delays.size();
  }

  // Whether the block steps after the switches, in their direction, most of them a like time
  // after their switch.
  std::optional<Block_Fit> Fit(std::size_t block) const {
    const std::vector<int> values = Block_Series(block);
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    if (*high - *low < Camera_Delay_Estimate::minimum_contrast)
      return std::nullopt;
    const std::optional<std::vector<Change>> matched = Match(Middle_Changes(values, *low, *high), switches_);
    if (!matched || matched->empty())
      return std::nullopt;
    Block_Fit fit{block, *high - *low, {}};
    for (std::size_t j = 0; j < matched->size(); ++j)
      fit.delays.push_back(Delay_Of(j, (*matched)[j].image));
    if (*std::min_element(fit.delays.begin(), fit.delays.end()) < 0 || !Steady(fit.delays))
      return std::nullopt;
    return fit;
  }

  // The blocks that follow the most switches; of those, the ones with at least half the best
  // contrast whose steps come at the best one's times.
  std::vector<Block_Fit> Find_Region() const {
    // Picture by picture first, as the blocks lie in memory: most blocks never change enough.
    const std::size_t blocks = images_.front().blocks.size();
    std::vector<std::uint8_t> darkest(images_.front().blocks), lightest(images_.front().blocks);
    for (const Lamp_Image &image : images_) {
      for (std::size_t b = 0; b < blocks; ++b) {
        darkest[b] = std::min(darkest[b], image.blocks[b]);
        lightest[b] = std::max(lightest[b], image.blocks[b]);
      }
    }
    std::vector<Block_Fit> fits;
    for (std::size_t b = 0; b < blocks; ++b) {
      if (lightest[b] - darkest[b] < Camera_Delay_Estimate::minimum_contrast)
        continue;
      if (std::optional<Block_Fit> fit = Fit(b))
        fits.push_back(std::move(*fit));
    }
    if (fits.empty())
      return {};
    const auto best = std::max_element(fits.begin(), fits.end(), [](const Block_Fit &a, const Block_Fit &b) {
      return a.delays.size() != b.delays.size() ? a.delays.size() < b.delays.size() : a.contrast < b.contrast;
    });
    std::vector<Block_Fit> region;
    for (const Block_Fit &fit : fits) {
      if (fit.delays.size() != best->delays.size() || 2 * fit.contrast < best->contrast)
        continue;
      bool together = true;
      for (std::size_t j = 0; j < fit.delays.size(); ++j)
        together = together && std::abs(fit.delays[j] - best->delays[j]) <= period_;
      if (together)
        region.push_back(fit);
    }
    return region;
  }

  std::vector<int> Region_Series(const std::vector<Block_Fit> &region) const {
    std::vector<int> values(images_.size(), 0);
    for (const Block_Fit &fit : region)
      for (std::size_t k = 0; k < images_.size(); ++k)
        values[k] += images_[k].blocks[fit.block];
    return values;
  }

  QRect Region_Rect(const std::vector<Block_Fit> &region) const {
    const Lamp_Image &image = images_.front();
    const std::int32_t across = std::max(image.across, 1);
    const std::int32_t block_lines = image.field ? 2 * lamp_block_pixels : lamp_block_pixels;
    QRect rect;
    for (const Block_Fit &fit : region) {
      const auto b = static_cast<std::int32_t>(fit.block);
      rect |= QRect((b % across) * lamp_block_pixels, (b / across) * block_lines, lamp_block_pixels, block_lines);
    }
    return rect;
  }

  // The first changed image of each switch, from the region's lightness as a whole.
  void Time_Trials(const std::vector<int> &values, Camera_Delay_Result &result) const {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::vector<int> off_values, on_values;
    for (int v : values)
      (2 * v > *low + *high ? on_values : off_values).push_back(v);
    const int off = Median(off_values), on = Median(on_values);
    const std::optional<std::vector<Change>> matched = Match(First_Changed_Images(values, off, on), switches_);
    if (!matched)
      return;
    for (std::size_t j = 0; j < matched->size(); ++j) {
      Delay_Trial &trial = result.trials[j];
      const std::size_t k = (*matched)[j].image;
      trial.seen = true;
      trial.image_tick = images_[k].tick;
      trial.delay_ms = Delay_Of(j, k);
      // An image lost just before the change would make it look an image later.
      trial.image_lost = k < 1 || Ticks_Between(images_[k - 1].tick, images_[k].tick) > period_ + period_ / 2;
      trial.counted = !trial.image_lost && trial.delay_ms >= 0;
    }
  }

  void Bound(Camera_Delay_Result &result) const {
    std::vector<std::int32_t> delays;
    for (const Delay_Trial &trial : result.trials)
      if (trial.counted)
        delays.push_back(trial.delay_ms);
    result.trials_counted = static_cast<std::int32_t>(delays.size());
    if (result.trials_counted < Camera_Delay_Estimate::minimum_trials) {
      result.failure = QStringLiteral("The lamp's change was seen in only %1 of %2 trials.")
                           .arg(result.trials_counted)
                           .arg(result.trials.size());
      return;
    }
    const auto [shortest, longest] = std::minmax_element(delays.begin(), delays.end());
    result.upper_ms = *shortest;
    result.lower_ms = Checked_32(static_cast<long long>(*longest) - period_ + 1);
    const long long sum = static_cast<long long>(result.lower_ms) + result.upper_ms;
    result.delay_ms = Checked_32(Divide_Half_Even(sum, 2));
    result.within_ms = Checked_32((std::abs(static_cast<long long>(result.upper_ms) - result.lower_ms) + 1) / 2);
  }

  const std::vector<Lamp_Switch> &switches_;
  const std::vector<Lamp_Image> &images_;
  std::int32_t period_;
};

} // namespace

bool Camera_Delay_Estimate::Add_Image(Lamp_Image image) {
  if (!images_.empty() && image.blocks.size() != images_.front().blocks.size())
    return false;
  if (image.blocks.empty())
    return false;
  images_.push_back(std::move(image));
  return true;
}

void Camera_Delay_Estimate::Clear() {
  switches_.clear();
  images_.clear();
}

Camera_Delay_Result Camera_Delay_Estimate::Estimate() const { return Estimator(switches_, images_).Run(); }

std::int32_t Image_Period_Ms(const std::vector<Lamp_Image> &images) {
  std::vector<int> gaps;
  for (std::size_t k = 1; k < images.size(); ++k) {
    const std::int32_t gap = Ticks_Between(images[k - 1].tick, images[k].tick);
    if (gap > 0)
      gaps.push_back(gap);
  }
  return Median(gaps);
}

QString Delay_Figure_Text(const Camera_Delay_Result &result) {
  return QStringLiteral("Camera delay %1 ms, from %2 trials, within \u00B1%3 ms")
      .arg(result.delay_ms)
      .arg(result.trials_counted)
      .arg(result.within_ms);
}

QString Delay_Explanation(const Camera_Delay_Result &result) {
  QString text =
      QStringLiteral("Each trial is the tick of the first picture that shows the lamp's change less the tick at "
                     "which output 0 was switched. The shortest trial (%1 ms) bounds the delay from above, the "
                     "longest less one image (%2 ms) from below (%3 ms); the figure is the middle.")
          .arg(result.upper_ms)
          .arg(result.image_period_ms)
          .arg(result.lower_ms);
  if (result.lower_ms > result.upper_ms)
    text += QStringLiteral(" The trials spread wider than one image: the camera's stamps or the kit's switching vary "
                           "by %1 ms.")
                .arg(result.lower_ms - result.upper_ms);
  return text;
}

QString Delay_Trial_Text(const Delay_Trial &trial) {
  const QString lamp = QStringLiteral("*Camera delay trial %1: lamp %2 at tick %3")
                           .arg(trial.number)
                           .arg(trial.switched.on ? QStringLiteral("on") : QStringLiteral("off"))
                           .arg(trial.switched.tick);
  if (!trial.seen)
    return lamp + QStringLiteral(", no change seen");
  QString text =
      lamp + QStringLiteral(", first changed picture at tick %1, %2 ms").arg(trial.image_tick).arg(trial.delay_ms);
  if (trial.image_lost)
    text += QStringLiteral(", not counted (a picture was lost just before it)");
  else if (!trial.counted)
    text += QStringLiteral(", not counted (before the switch)");
  return text;
}
