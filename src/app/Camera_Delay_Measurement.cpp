/*
 * Measures the camera's delay by switching the lamp on kit output 0 while it watches the camera's
 * pictures. Begin checks the host, subscribes to the camera's frame signal, turns the lamp off and
 * arms two timers: the single-shot switch timer and the repeating watch timer. Switch_Next toggles
 * the lamp, records the switch in estimate_ and re-arms itself after a random gap until
 * target_switches_ is reached, then leaves Watch to decide. Frame_Received feeds each picture's
 * lamp images into the same estimate_, and Watch either adds trials or finishes. Every path ends
 * in Stop, which gives the lamp back and drops the frame connection.
 */
#include "app/Camera_Delay_Measurement.h"

#include "app/Camera_Delay_Host.h"
#include "capture/cls_Capture_HDMI.h"
#include "support/Clock.h"
#include "support/Failure.h"
#include "support/Trace.h"

namespace {
constexpr Location_Of Location{"Form", "Form_Lurcher_settings"};
// How often the measurement looks at the camera and, after the last switch, at the pictures.
constexpr std::int32_t watch_every_ms = 100;
} // namespace

Camera_Delay_Measurement::Camera_Delay_Measurement(Camera_Delay_Host &host, QObject *parent)
    : QObject(parent), host_(host) {
  // Single-shot, because each switch arms the next one itself with a fresh random gap.
  switch_timer_.setSingleShot(true);
  connect(&switch_timer_, &QTimer::timeout, this, &Camera_Delay_Measurement::Switch_Next);
  watch_timer_.setInterval(watch_every_ms);
  connect(&watch_timer_, &QTimer::timeout, this, &Camera_Delay_Measurement::Watch);
}

// An exception escaping a destructor would end the program, so any failure while cancelling is
// swallowed.
Camera_Delay_Measurement::~Camera_Delay_Measurement() {
  try {
    Cancel();
  } catch (...) {
  }
}

// The checks come before any state is touched, so a refusal leaves no connection, lamp drive or
// timer behind.
QString Camera_Delay_Measurement::Begin() {
  if (Running())
    return QStringLiteral("The camera delay is being measured already.");
  if (host_.Race_Busy())
    return QStringLiteral("A heat is being recorded: measure the camera delay before or after it.");
  if (!host_.Lamp_Kit_Attached())
    return QStringLiteral("No interface kit is attached: the camera delay is measured with the lamp on the kit's "
                          "output 0.");
  cls_Capture_HDMI *camera = host_.Running_Camera();
  if (!camera)
    return QStringLiteral("The camera is not running: start the camera that sees the lamp, then measure again.");
  // camera_ is a QPointer, so it turns null if the capture object is destroyed; Frame_Received
  // checks for that.
  camera_ = camera;
  split_ = host_.Split_Camera_Chosen();
  estimate_.Clear();
  target_switches_ = plan_.trials;
  image_since_switch_ = false;
  // The connection is kept so that Stop can disconnect exactly this one.
  frames_ = connect(camera, &cls_Capture_HDMI::HDMIreceived, this, &Camera_Delay_Measurement::Frame_Received);
  Trace_String(QStringLiteral("*Camera delay measurement begins, %1 camera")
                   .arg(split_ ? QStringLiteral("split") : QStringLiteral("goal")));
  // The lamp starts off, so the first toggle in Switch_Next turns it on.
  lamp_on_ = false;
  host_.Drive_Lamp(false);
  phase_ = Phase::Settling;
  // Silence is counted from Begin, so a camera that sends nothing at all also fails after
  // silent_ms.
  since_picture_.start();
  watch_timer_.start();
  Schedule_Switch(plan_.settle_ms);
  emit Progress(QStringLiteral("Measuring: the lamp is switched on and off..."));
  return {};
}

void Camera_Delay_Measurement::Cancel() {
  if (!Running())
    return;
  Stop();
  Trace_String(QStringLiteral("*Camera delay measurement cancelled"));
}

void Camera_Delay_Measurement::Stop() {
  // Idle is set first, so a timer or frame signal already queued returns at its Running check.
  phase_ = Phase::Idle;
  switch_timer_.stop();
  watch_timer_.stop();
  disconnect(frames_);
  host_.Release_Lamp();
}

void Camera_Delay_Measurement::Schedule_Switch(std::int32_t after_ms) { switch_timer_.start(after_ms); }

void Camera_Delay_Measurement::Frame_Received() {
  Guarded(Location("Camera_Delay_Frame"), [&] {
    if (!Running() || !camera_)
      return;
    since_picture_.restart();
    // The last image's tick is kept for Watch's comparison with the last switch tick.
    for (Lamp_Image &image : Lamp_Images_Of(camera_->Crop_DIB(), camera_->last_Capture_mill(), camera_->Interlaced())) {
      last_image_tick_ = image.tick;
      estimate_.Add_Image(std::move(image));
    }
    // The flag is set only once at least one switch exists, so pictures from the settling time do
    // not count; Switch_Next clears it again.
    image_since_switch_ = image_since_switch_ || estimate_.Switch_Count() > 0;
  });
}

void Camera_Delay_Measurement::Switch_Next() {
  Guarded(Location("Camera_Delay_Switch"), [&] {
    if (!Running())
      return;
    lamp_on_ = !lamp_on_;
    // The tick first: the kit is told right after it.
    const std::int32_t tick = Tick();
    host_.Drive_Lamp(lamp_on_);
    estimate_.Add_Switch({tick, lamp_on_});
    last_switch_tick_ = tick;
    image_since_switch_ = false;
    // Cleared, so that Watch works out the tail again from the estimate after this switch.
    tail_ms_.reset();
    Trace_String(QStringLiteral("*Camera delay: lamp %1 at tick %2")
                     .arg(lamp_on_ ? QStringLiteral("on") : QStringLiteral("off"))
                     .arg(tick));
    emit Progress(QStringLiteral("Measuring: switch %1 of %2...").arg(estimate_.Switch_Count()).arg(target_switches_));
    // With 20 trials, the 20th switch gives a count of 20, which is not below 20, so the phase
    // becomes Waiting.
    if (static_cast<std::int32_t>(estimate_.Switch_Count()) < target_switches_) {
      phase_ = Phase::Switching;
      // The distribution includes both ends, so the bound is lowered by one: the gaps run from 200
      // to 399 ms.
      std::uniform_int_distribution<std::int32_t> gap(plan_.shortest_gap_ms, plan_.longest_gap_ms - 1);
      Schedule_Switch(gap(random_));
    } else {
      phase_ = Phase::Waiting;
    }
  });
}

// How long after the last switch its change can show: the delay the trials so far give, and
// a few pictures more; without a figure yet, the longest delay measured.
std::int32_t Camera_Delay_Measurement::Tail_ms() const {
  const Camera_Delay_Result so_far = estimate_.Estimate();
  // The period is clamped to 1 ms, so an estimate without an image period still adds a margin. For
  // example, with upper 120 ms and period 20 ms, the tail is min(180, 1040) = 180 ms; with no
  // figure yet, it is 1040 ms.
  const std::int32_t period = std::max(so_far.image_period_ms, 1);
  if (so_far.Found())
    return std::min(so_far.upper_ms + 3 * period, plan_.largest_delay_ms + 2 * period);
  return plan_.largest_delay_ms + 2 * period;
}

void Camera_Delay_Measurement::Watch() {
  Guarded(Location("Camera_Delay_Watch"), [&] {
    if (!Running())
      return;
    // This is checked in every phase, settling included.
    if (since_picture_.elapsed() > plan_.silent_ms) {
      Fail(QStringLiteral("No picture came from the camera for a second: the camera stopped."));
      return;
    }
    if (phase_ != Phase::Waiting || !image_since_switch_)
      return;
    // Worked out once per waiting stretch and reset by the next switch.
    if (!tail_ms_)
      tail_ms_ = Tail_ms();
    // Waits until the newest image is more than the tail past the last switch, so the last change
    // has had time to show.
    if (Ticks_Between(last_switch_tick_, last_image_tick_) <= *tail_ms_)
      return;
    const Camera_Delay_Result result = estimate_.Estimate();
    // A figure not yet within ±2 ms gets more trials, up to the most.
    if (result.Found() && result.within_ms > wanted_within_ms &&
        static_cast<std::int32_t>(estimate_.Switch_Count()) < plan_.most_trials) {
      // With the default plan, within ±3 ms after 20 trials raises the target to 30, then to 40;
      // at 40 the count is no longer below most_trials, so Finish runs with whatever precision was
      // reached.
      target_switches_ = std::min(plan_.most_trials, target_switches_ + plan_.more_trials);
      Trace_String(QStringLiteral("*Camera delay: within \u00B1%1 ms after %2 trials, %3 more")
                       .arg(result.within_ms)
                       .arg(estimate_.Switch_Count())
                       .arg(target_switches_ - static_cast<std::int32_t>(estimate_.Switch_Count())));
      phase_ = Phase::Switching;
      Schedule_Switch(plan_.shortest_gap_ms);
      return;
    }
    Finish(result);
  });
}

void Camera_Delay_Measurement::Fail(const QString &why) {
  // The estimate so far is kept, so Finish still traces its trials beside the failure.
  Camera_Delay_Result result = estimate_.Estimate();
  result.failure = why;
  Finish(std::move(result));
}

void Camera_Delay_Measurement::Finish(Camera_Delay_Result result) {
  // Stop runs before Finished is emitted, so a slot sees Running() false and may call Begin again.
  Stop();
  for (const Delay_Trial &trial : result.trials)
    Trace_String(Delay_Trial_Text(trial));
  if (result.Found()) {
    Trace_String(QStringLiteral("*") + Delay_Figure_Text(result) +
                 QStringLiteral(" (%1 to %2 ms, one image %3 ms), lamp at %4,%5 %6*%7")
                     .arg(result.lower_ms)
                     .arg(result.upper_ms)
                     .arg(result.image_period_ms)
                     .arg(result.region.x())
                     .arg(result.region.y())
                     .arg(result.region.width())
                     .arg(result.region.height()));
  } else {
    Trace_String(QStringLiteral("*Camera delay not measured: ") + result.failure);
  }
  emit Finished(result);
}
