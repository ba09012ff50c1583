#pragma once
// "Measure camera delay": switches the lamp on kit output 0 on and off some 20 times at
// uneven moments while the camera looks at it, keeps what each live picture shows, and
// estimates the camera's video pipe delay from the pictures' capture ticks less the switching
// ticks (Camera_Delay_Estimate). It runs over a few seconds on timers and frame
// notifications, so the window stays responsive; nothing is stored here: the operator accepts
// the figure into the goal or split compensation.
//
// The switching tick is taken just before the kit is told. A real kit switches its output a
// little later (the USB message), and that time is in the figure.

#include "capture/Camera_Delay_Estimate.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <random>

class Camera_Delay_Host;
class cls_Capture_HDMI;

class Camera_Delay_Measurement : public QObject {
  Q_OBJECT

public:
  // The measurement's moments, in milliseconds.
  struct Plan {
    std::int32_t settle_ms = 400;       // the lamp off before the first switch
    std::int32_t shortest_gap_ms = 200; // between two switches, chosen at random in between
    std::int32_t longest_gap_ms = 400;
    std::int32_t trials = 20;      // switches at first
    std::int32_t more_trials = 10; // added while the figure is not within ±2 ms
    std::int32_t most_trials = 40;
    std::int32_t largest_delay_ms = 1000; // waited for after the last switch at most
    std::int32_t silent_ms = 1000;        // without a picture: the camera is gone
  };
  static constexpr std::int32_t wanted_within_ms = 2;

  explicit Camera_Delay_Measurement(Camera_Delay_Host &host, QObject *parent = nullptr);
  // Cancels a measurement still running: the lamp goes back to the LED and the contact.
  ~Camera_Delay_Measurement() override;

  // Begins. An empty text when it runs; otherwise why it cannot (no kit, no camera, a heat
  // being recorded), and nothing happened.
  QString Begin();
  void Cancel();
  bool Running() const { return phase_ != Phase::Idle; }
  // The camera measured: the split camera's delay is the split compensation.
  bool Split_Camera() const { return split_; }

signals:
  // What the measurement is doing, for the operator.
  void Progress(const QString &text);
  // The measurement is over; the result's failure says why when there is no figure.
  void Finished(const Camera_Delay_Result &result);

private:
  enum class Phase { Idle, Settling, Switching, Waiting };
  void Frame_Received();
  void Switch_Next();
  void Schedule_Switch(std::int32_t after_ms);
  void Watch();
  std::int32_t Tail_ms() const;
  void Finish(Camera_Delay_Result result);
  void Fail(const QString &why);
  void Stop();

  Camera_Delay_Host &host_;
  Plan plan_;
  Phase phase_ = Phase::Idle;
  bool split_ = false;
  bool lamp_on_ = false;
  std::int32_t target_switches_ = 0;
  std::int32_t last_switch_tick_ = 0;
  std::int32_t last_image_tick_ = 0;
  bool image_since_switch_ = false;
  // Waited after the last switch before the figure is made (found once the switching ends).
  std::optional<std::int32_t> tail_ms_;
  Camera_Delay_Estimate estimate_;
  QPointer<cls_Capture_HDMI> camera_;
  QMetaObject::Connection frames_;
  QTimer switch_timer_;
  QTimer watch_timer_;
  QElapsedTimer since_picture_;
  std::mt19937 random_{std::random_device{}()};
};
