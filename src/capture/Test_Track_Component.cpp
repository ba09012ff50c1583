/*
 * Serves the test track through the common name/value protocol. It keeps the selection, the format
 * number and the rate cap, and starts and stops Test_Track_Source, which feeds frames into the
 * delivery queue inherited from Delivering_Capture_Component. Run opens that queue before starting
 * the track and closes it again if the track cannot start. Stop always stops the track before
 * closing the queue.
 */
#include "capture/Test_Track_Component.h"

#include "capture/Capture_Values.h"
#include "support/Trace.h"

#include <QStringList>

Test_Track_Component::~Test_Track_Component() {
  Stop();
  // The sink is cleared only after Stop, once the track no longer feeds the queue.
  delivery_.Set_Sink(nullptr);
}

bool Test_Track_Component::SelectSource(const QString &name) {
  last_error_.clear();
  // Only "video:1" is accepted, in any case. A refusal returns before Stop, so a running track
  // keeps running.
  if (name.compare(QLatin1String("video:1"), Qt::CaseInsensitive) != 0)
    return Refuse(QStringLiteral("Video source %1 not found").arg(name));
  Stop();
  selected_ = true;
  format_ = 0;
  return true;
}

std::optional<Capture_Format> Test_Track_Component::Format_Record(int format_number) const {
  return selected_ ? Capture_Values::Format_At(Test_Track_Source::Formats(), format_number) : std::nullopt;
}

QString Test_Track_Component::GetValue(const QString &name) {
  const QString key = name.toLower();
  if (key == QLatin1String("buildnumber"))
    return Capture_Values::Build_Number(QStringLiteral("test track"));
  // Formats stay empty until a source is selected, so "numprops" gives 0 and the interval texts
  // come from an empty list.
  const std::vector<Capture_Format> formats = selected_ ? Test_Track_Source::Formats() : std::vector<Capture_Format>{};
  if (key == QLatin1String("sourcefriendlyname"))
    return selected_ ? Friendly_Name() : QString();
  if (key == QLatin1String("sourcedescription"))
    return selected_ ? Test_Track_Source::Description() : QString();
  if (key == QLatin1String("numprops"))
    return QString::number(formats.size());
  if (const std::optional<int> n = Capture_Values::Format_Number_Of_GetAMT(key)) {
    if (Format_Record(*n))
      return QString::number(*n);
    // mid(6) drops "getamt": "getamt07" reports format 07.
    last_error_ = QStringLiteral("Format %1 does not exist").arg(key.mid(6));
    return {};
  }
  if (key == QLatin1String("getprop") || key == QLatin1String("videoinfoheader"))
    return Current_Format() ? QString::number(format_) : QString();
  if (key == QLatin1String("maxinterval") || key == QLatin1String("mininterval"))
    return Capture_Values::Interval_Text(formats, key == QLatin1String("maxinterval"));
  // Answered whether or not a source is selected.
  if (key == QLatin1String("tracktruth"))
    return track_.Truth_Text();
  last_error_ = QStringLiteral("Unknown value %1").arg(name);
  return {};
}

bool Test_Track_Component::SetValue(const QString &name, const QString &value) {
  last_error_.clear();
  const QString key = name.toLower();
  if (key == QLatin1String("setformat"))
    return Set_Format(value);
  if (key == QLatin1String("capturefps")) {
    const std::optional<std::int64_t> interval = Capture_Values::Rate_Cap_Interval_Ns(value);
    if (!interval)
      return Refuse(QStringLiteral("CaptureFps %1 is not a frame rate").arg(value));
    cap_interval_ns_ = *interval;
    return true;
  }
  // Accepted without any work, because the interval texts are computed from the formats on every
  // GetValue.
  if (key == QLatin1String("getintervals"))
    return true;
  if (key == QLatin1String("trackseed")) {
    bool ok = false;
    const qulonglong seed = value.trimmed().toULongLong(&ok);
    if (!ok)
      return Refuse(QStringLiteral("TrackSeed %1 is not a number").arg(value));
    track_.Set_Seed(seed);
    return true;
  }
  if (key == QLatin1String("tracklamp")) {
    // "1 tick" or "0 tick": the simulated kit's output 0 and the tick it switched at.
    const QStringList parts = value.simplified().split(QLatin1Char(' '));
    // "1  5000" simplifies to "1 5000", giving state 1 and tick 5000. "2 5000", "1" and "1 5000 7"
    // are refused.
    bool state_ok = false, tick_ok = false;
    const int state = parts.value(0).toInt(&state_ok);
    const std::int32_t tick = parts.value(1).toInt(&tick_ok);
    if (parts.size() != 2 || !state_ok || !tick_ok || (state != 0 && state != 1))
      return Refuse(QStringLiteral("TrackLamp %1 is not a lamp state and tick").arg(value));
    track_.Switch_Lamp(tick, state == 1);
    return true;
  }
  return Refuse(QStringLiteral("Unknown value %1").arg(name));
}

bool Test_Track_Component::Run() {
  last_error_.clear();
  Stop();
  // Run works without SelectSource, but unlike SelectSource it keeps the current format_.
  selected_ = true; // the one source, as a fresh component would have it
  const std::optional<Capture_Format> format = Current_Format();
  // The queue is opened before the track starts, so frames the track delivers right away have
  // somewhere to go.
  delivery_.Open();
  // This fails when format_ names no format of the track or when the track refuses to start at
  // that format and cap.
  if (format && track_.Start(*format, cap_interval_ns_)) {
    Write_Trace("*Capture component running:", Friendly_Name(), format_);
    return true;
  }
  delivery_.Close();
  Refuse(QStringLiteral("The test track cannot start"));
  Write_Trace("*Capture component failed to run:", last_error_);
  return false;
}

void Test_Track_Component::Stop() {
  // The track is stopped first, so nothing feeds the queue while it closes.
  track_.Stop();
  delivery_.Close();
}
