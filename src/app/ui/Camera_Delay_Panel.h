#pragma once
// "Camera delay" in the settings window: "Measure camera delay" runs the measurement
// (Camera_Delay_Measurement) and shows its figure and how it was formed; "Accept" hands the
// figure on as the goal compensation, or the split compensation when the split camera was
// measured. Nothing is stored without Accept. Pressing the measure button again while it runs
// cancels, as Escape and closing the window do.

#include <QGroupBox>
#include <cstdint>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class Camera_Delay_Host;
class Camera_Delay_Measurement;
struct Camera_Delay_Result;
namespace Ui {
class Camera_Delay_Panel;
}

class Camera_Delay_Panel : public QGroupBox {
  Q_OBJECT

public:
  explicit Camera_Delay_Panel(QWidget *parent = nullptr);
  ~Camera_Delay_Panel() override;

  // The main window, which has the kit and the camera; null: nothing to measure with.
  void Set_Host(Camera_Delay_Host *host);

  QPushButton *Command_measure_delay = nullptr;
  QPushButton *Command_accept_delay = nullptr;
  QLabel *Label_delay_result = nullptr;

  void Command_measure_delay_Click();
  void Command_accept_delay_Click();
  void Cancel_Measurement();
  bool Measuring() const;
  // The figure waiting for Accept.
  std::optional<std::int32_t> Proposed_ms() const { return proposed_ms_; }

signals:
  // Accepted: the delay for the goal compensation (split false) or the split compensation.
  void Delay_Accepted(bool split, std::int32_t delay_ms);

private:
  void Measurement_Finished(const Camera_Delay_Result &result);

  const std::unique_ptr<Ui::Camera_Delay_Panel> ui;
  Camera_Delay_Host *host_ = nullptr;
  std::unique_ptr<Camera_Delay_Measurement> measurement_;
  std::optional<std::int32_t> proposed_ms_;
  bool proposed_split_ = false;
};
