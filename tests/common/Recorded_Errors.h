#pragma once
// The error window of the tests: every failure reported while it lives, its report lines
// joined, in order.

#include "support/Error_Handler.h"

#include <QStringList>

class Recorded_Errors final : public Error_Presenter {
public:
  Recorded_Errors() { Set_Error_Presenter(this); }
  ~Recorded_Errors() override { Set_Error_Presenter(nullptr); }
  Recorded_Errors(const Recorded_Errors &) = delete;
  Recorded_Errors &operator=(const Recorded_Errors &) = delete;
  void Present_Error(const QStringList &report_lines) override { reports << report_lines.join(QLatin1Char('\n')); }
  QStringList reports;
};
