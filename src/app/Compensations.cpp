/*
 * Reads and writes the compensation settings in the INI file's Section. The split, goal and
 * box-delay compensations are loaded into Module_Lurcher's statics. The pre-capture time is parsed
 * strictly, falling back to its default and optionally telling the operator. The on/off switches
 * are stored as "1" or "0".
 */
#include "app/Compensations.h"

#include "app/Module_Lurcher.h"
#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Operator.h"
#include "support/Settings_Store.h"
#include "support/Trace.h"

#include <QRegularExpression>

namespace Compensations {
std::int32_t Compensation_Value(const QString &text) { return Setting_Integer(text); }

// After trimming, only plain digits are accepted, so "-5", "2.5" or "1 0" give nullopt. Any value
// above Largest_Pre_Capture_ms, including digit strings too long for toLongLong, is clamped to
// that largest value. For example, " 250 " gives 250.
std::optional<std::int32_t> Pre_Capture_Value(const QString &text) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  const QString trimmed = text.trimmed();
  if (!digits.match(trimmed).hasMatch())
    return std::nullopt;
  bool ok = false;
  const qlonglong value = trimmed.toLongLong(&ok);
  if (!ok || value > Largest_Pre_Capture_ms)
    return Largest_Pre_Capture_ms;
  return static_cast<std::int32_t>(value);
}

bool Switch_On(const QString &key) {
  bool ok = false;
  // Text that is not an integer counts as off; any non-zero integer, such as "2", counts as on.
  const int value = Read_INI(Section, key, Globals::Ini_File, QStringLiteral("0")).trimmed().toInt(&ok);
  return ok && value != 0;
}

void Write_Switch(const QString &key, bool on) {
  // Stored as "1" or "0", which Switch_On reads back.
  Write_INI(Section, key, on ? QStringLiteral("1") : QStringLiteral("0"), Globals::Ini_File);
}
} // namespace Compensations

void Load_Compensations() {
  using namespace Compensations;
  Guarded(QStringLiteral("Load_Compensations of Form Form_Lurcher"), [] {
    Module_Lurcher::Split_Compensation =
        Compensation_Value(Read_INI(Section, Key_Split, Globals::Ini_File, Default_Split));
    Module_Lurcher::Goal_Compensation =
        Compensation_Value(Read_INI(Section, Key_Goal, Globals::Ini_File, Default_Goal));
    Module_Lurcher::Box_Delay =
        Compensation_Value(Read_INI(Section, Key_Box_Delay, Globals::Ini_File, Default_Box_Delay));
  });
}

void Load_Pre_Capture(bool tell) {
  using namespace Compensations;
  Guarded(QStringLiteral("Load_Pre_Capture of Form Form_Lurcher"), [&] {
    const QString stored = Read_INI(Section, Key_Pre_Capture, Globals::Ini_File, Default_Pre_Capture);
    const std::optional<std::int32_t> value = Pre_Capture_Value(stored);
    // An unreadable setting falls back to the default, while the stored text is traced; the
    // message box appears only when tell is set.
    Module_Lurcher::Pre_Capture_ms = value.value_or(Default_Pre_Capture_ms);
    if (value)
      return;
    Trace_String(QStringLiteral("*Load_Pre_Capture, not a time: ") + stored);
    if (tell)
      Msg_Box(QStringLiteral("The setting %1 holds \"%2\", which is not a time in milliseconds from 0 to %3.\n"
                             "Captures keep the frames of %4 ms before the capture switch.")
                  .arg(Key_Pre_Capture, stored)
                  .arg(Largest_Pre_Capture_ms)
                  .arg(Default_Pre_Capture_ms),
              Msg_Buttons::OK, Msg_Icon::Exclamation);
  });
}
