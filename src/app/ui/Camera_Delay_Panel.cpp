/*
 * The panel drives the camera delay measurement and holds its result until Accept. The measurement
 * object is created on the first press for the current host and kept across runs; Set_Host cancels
 * and discards it. Begin's refusal text, or its Finished signal, decides what the label shows. A
 * found delay is stored with the camera it came from, and Accept emits it once through
 * Delay_Accepted, then clears it.
 */
#include "app/ui/Camera_Delay_Panel.h"
#include "ui_Camera_Delay_Panel.h"

#include "app/Camera_Delay_Measurement.h"
#include "support/Failure.h"
#include "support/Operator.h"
#include "support/Trace.h"

namespace {
constexpr Location_Of Location{"Form", "Form_Lurcher_settings"};
const QString measure_caption = QStringLiteral("Measure camera delay");
const QString cancel_caption = QStringLiteral("Cancel measurement");
const QString nothing_stored = QStringLiteral("Nothing was stored.");
const QString kit_note =
    QStringLiteral("The switching tick is taken just before the kit is told; a kit on USB switches its lamp a few ms "
                   "later, and that time is in the figure (the start input reaches the PC a few ms late as well).");
} // namespace

Camera_Delay_Panel::Camera_Delay_Panel(QWidget *parent)
    : QGroupBox(parent), ui(std::make_unique<Ui::Camera_Delay_Panel>()) {
  ui->setupUi(this);
  Command_measure_delay = ui->Command_measure_delay;
  Command_accept_delay = ui->Command_accept_delay;
  Label_delay_result = ui->Label_delay_result;
  connect(Command_measure_delay, &QPushButton::clicked, this, &Camera_Delay_Panel::Command_measure_delay_Click);
  connect(Command_accept_delay, &QPushButton::clicked, this, &Camera_Delay_Panel::Command_accept_delay_Click);
}

Camera_Delay_Panel::~Camera_Delay_Panel() = default;

void Camera_Delay_Panel::Set_Host(Camera_Delay_Host *host) {
  // A running measurement is cancelled before the object goes, so the measure button and label are
  // reset and the next press builds a measurement for the new host.
  Cancel_Measurement();
  measurement_.reset();
  host_ = host;
}

bool Camera_Delay_Panel::Measuring() const { return measurement_ && measurement_->Running(); }

void Camera_Delay_Panel::Command_measure_delay_Click() {
  Guarded(Location("Command_measure_delay_Click"), [&] {
    // The same button cancels while a measurement runs.
    if (Measuring()) {
      Cancel_Measurement();
      return;
    }
    // The earlier figure is dropped first, so Accept cannot hand on an old delay while a new
    // measurement runs or after it is refused.
    proposed_ms_.reset();
    Command_accept_delay->setEnabled(false);
    Command_accept_delay->setText(QStringLiteral("Accept"));
    if (!host_) {
      Msg_Box(QStringLiteral("The camera delay is measured with the main window's camera and kit."));
      return;
    }
    // Connected once only, as measurement_ is reused for later runs with the same host.
    if (!measurement_) {
      measurement_ = std::make_unique<Camera_Delay_Measurement>(*host_);
      connect(measurement_.get(), &Camera_Delay_Measurement::Progress, Label_delay_result, &QLabel::setText);
      connect(measurement_.get(), &Camera_Delay_Measurement::Finished, this, &Camera_Delay_Panel::Measurement_Finished);
    }
    // An empty text means the measurement started; any other text is the reason it did not.
    const QString refusal = measurement_->Begin();
    if (!refusal.isEmpty()) {
      Label_delay_result->setText(refusal);
      Msg_Box(refusal);
      return;
    }
    Command_measure_delay->setText(cancel_caption);
  });
}

void Camera_Delay_Panel::Measurement_Finished(const Camera_Delay_Result &result) {
  Guarded(Location("Camera_Delay_Finished"), [&] {
    Command_measure_delay->setText(measure_caption);
    if (!result.Found()) {
      Label_delay_result->setText(result.failure + QLatin1Char(' ') + nothing_stored);
      Msg_Box(result.failure + QLatin1Char('\n') + nothing_stored);
      return;
    }
    proposed_ms_ = result.delay_ms;
    // Read at the end of the run; with no measurement object it counts as the goal camera.
    proposed_split_ = measurement_ && measurement_->Split_Camera();
    Label_delay_result->setText(Delay_Figure_Text(result) + QStringLiteral(".\n") + Delay_Explanation(result) +
                                QLatin1Char(' ') + kit_note);
    Command_accept_delay->setText(proposed_split_ ? QStringLiteral("Accept as split compensation")
                                                  : QStringLiteral("Accept as goal compensation"));
    Command_accept_delay->setEnabled(true);
  });
}

void Camera_Delay_Panel::Command_accept_delay_Click() {
  Guarded(Location("Command_accept_delay_Click"), [&] {
    // Without a figure, as after an earlier Accept, the click does nothing.
    if (!proposed_ms_)
      return;
    const std::int32_t delay = *proposed_ms_;
    // Cleared before the signal, so each measured figure is accepted at most once.
    proposed_ms_.reset();
    Command_accept_delay->setEnabled(false);
    Trace_String(QStringLiteral("*Camera delay accepted: %1 = %2")
                     .arg(proposed_split_ ? QStringLiteral("split_compensation") : QStringLiteral("goal_compensation"))
                     .arg(delay));
    emit Delay_Accepted(proposed_split_, delay);
  });
}

void Camera_Delay_Panel::Cancel_Measurement() {
  Guarded(Location("Camera_Delay_Cancel"), [&] {
    // With nothing running, the label and button are left as they are.
    if (!Measuring())
      return;
    measurement_->Cancel();
    Command_measure_delay->setText(measure_caption);
    Label_delay_result->setText(QStringLiteral("Measurement cancelled. ") + nothing_stored);
  });
}
