#pragma once
// What the result commands of lurcher-qk3 share: reading a heat file with whatever the
// reader would tell an operator gathered into one line, and the box delay of the settings.

#include "support/Error_Handler.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <optional>

class Gathering_Presenter final : public Error_Presenter {
public:
  explicit Gathering_Presenter(QStringList &texts) : texts_(texts) {}
  // The line "error description: 53, File not found" says it.
  void Present_Error(const QStringList &report_lines) override;

private:
  QStringList &texts_;
};

// While it lives, messages and failure reports are gathered instead of written.
class Quiet_Reading {
public:
  Quiet_Reading();
  ~Quiet_Reading();
  Quiet_Reading(const Quiet_Reading &) = delete;
  Quiet_Reading &operator=(const Quiet_Reading &) = delete;

  QString Text() const { return texts_.join(QStringLiteral("; ")).simplified(); }

private:
  QStringList texts_;
  Gathering_Presenter presenter_;
};

// "box_delay" of the settings in the application-data folder; none, after a line on err,
// when there is no such folder or the value is no whole number of milliseconds.
std::optional<std::int32_t> Settings_Box_Delay(QTextStream &err);
