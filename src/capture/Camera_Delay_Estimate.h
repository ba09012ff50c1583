#pragma once
// The camera's video pipe delay, measured with the signal lamp. The lamp on kit output 0 is
// switched on and off at uneven moments while the camera looks at it; each image shows the
// scene as it was the delay D before its tick. For one switch at tick s, the first image that
// shows the change has a tick c with c - s in [D, D + P), P being the time from one image to
// the next (a frame, or a field of an interlaced frame). So the smallest c - s over the trials
// bounds D from above and the largest less P + 1 bounds it from below; with switching moments
// spread evenly over the image grid the two bounds close in on D.
//
// The lamp is found without help: the blocks of the picture whose lightness steps once after
// every switch, in the switch's direction (on is lighter), each step a like time after its
// switch. Changes are matched to switches in order, so a delay longer than the time between
// two switches is measured as well.

#include "capture/Lamp_Image.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

struct Lamp_Switch {
  std::int32_t tick = 0; // taken just before the kit was told to switch
  bool on = false;
};

// One switch and what the camera made of it.
struct Delay_Trial {
  int number = 0; // 1, 2, ...
  Lamp_Switch switched;
  bool seen = false;           // an image showing the change was found
  std::int32_t image_tick = 0; // the first such image
  std::int32_t delay_ms = 0;   // image_tick - switch tick
  // An image was lost just before it: the change may have come an image or more earlier.
  bool image_lost = false;
  // Counted into the figure: no image lost before it, and the change came after the switch.
  bool counted = false;
};

struct Camera_Delay_Result {
  // Empty when the delay was found; else why not, in the operator's words.
  QString failure;
  std::vector<Delay_Trial> trials;
  std::int32_t image_period_ms = 0; // P
  std::int32_t trials_counted = 0;
  // D lies from lower_ms to upper_ms; the figure is their middle (halves to even), within_ms
  // either way. lower_ms exceeds upper_ms only when the trials disagree (stamps that jitter).
  std::int32_t lower_ms = 0;
  std::int32_t upper_ms = 0;
  std::int32_t delay_ms = 0;
  std::int32_t within_ms = 0;
  // Where the lamp was found, in the picture's pixels.
  QRect region;
  bool Found() const { return failure.isEmpty(); }
};

class Camera_Delay_Estimate {
public:
  // Fewer trials counted give no figure.
  static constexpr std::int32_t minimum_trials = 10;
  // A block whose lightness varies less than this (of 255) cannot show a lamp.
  static constexpr int minimum_contrast = 16;

  // In the order they happen. The lamp is off before the first.
  void Add_Switch(Lamp_Switch lamp_switch) { switches_.push_back(lamp_switch); }
  // In capture order. An image of another block count than the first is left out (false).
  bool Add_Image(Lamp_Image image);
  void Clear();

  std::size_t Switch_Count() const { return switches_.size(); }

  Camera_Delay_Result Estimate() const;

private:
  std::vector<Lamp_Switch> switches_;
  std::vector<Lamp_Image> images_;
};

// "Camera delay 137 ms, from 20 trials, within ±1 ms"
QString Delay_Figure_Text(const Camera_Delay_Result &result);
// How the figure is formed, with the bounds, for the operator.
QString Delay_Explanation(const Camera_Delay_Result &result);
// The trace line of one trial.
QString Delay_Trial_Text(const Delay_Trial &trial);
// The time from one image to the next: the median gap between the ticks (0 with fewer than
// two images).
std::int32_t Image_Period_Ms(const std::vector<Lamp_Image> &images);
