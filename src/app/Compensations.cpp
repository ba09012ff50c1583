#include "app/Compensations.h"

#include "app/Module_Lurcher.h"
#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"

namespace Compensations {
std::int32_t Compensation_Value(const QString &text) { return Setting_Integer(text); }

bool Switch_On(const QString &key) {
  bool ok = false;
  const int value = Read_INI(Section, key, Globals::Ini_File, QStringLiteral("0")).trimmed().toInt(&ok);
  return ok && value != 0;
}

void Write_Switch(const QString &key, bool on) {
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
