/*
 * Lets the tool read heat files and settings with no window: while a Quiet_Reading lives, operator
 * messages and error reports are collected into one list instead of being shown. Its constructor
 * installs the gathering operator and presenter, and its destructor sets both back to null, so
 * nesting two leaves none installed once the inner one ends.
 */
#include "Qk3_Reading.h"

#include "judging/Result_Handler.h"
#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Operator.h"
#include "support/Settings_Store.h"

#include <memory>

namespace {
// What reading a heat file would tell the operator, gathered for one line instead.
class Gathering_Operator final : public Operator {
public:
  explicit Gathering_Operator(QStringList &texts) : texts_(texts) {}
  Msg_Result Message_Box(const Message_Prompt &prompt) override {
    texts_ << prompt.text;
    // Answers with the prompt's default, so reading carries on as if that choice were made.
    return Default_Result(prompt);
  }
  // Every other prompt gets an empty or false answer, so nothing waits for input.
  std::optional<QString> Input_Box(const QString &, const QString &, const QString &) override { return {}; }
  void Beep() override {}
  std::optional<QString> File_Dialog(const File_Prompt &) override { return {}; }
  std::optional<QString> Folder_Dialog(const QString &, const QString &) override { return {}; }
  bool Printer_Dialog(Printer_Choice &) override { return false; }

private:
  QStringList &texts_;
};
} // namespace

void Gathering_Presenter::Present_Error(const QStringList &report_lines) {
  // Keeps only the text after this prefix from each report line; other report lines are dropped.
  const QString prefix = QStringLiteral("error description: ");
  for (const QString &line : report_lines)
    if (line.startsWith(prefix))
      texts_ << line.mid(prefix.size());
}

// presenter_ is declared after texts_, so the list it binds to already exists.
Quiet_Reading::Quiet_Reading() : presenter_(texts_) {
  Set_Operator(std::make_unique<Gathering_Operator>(texts_));
  Set_Error_Presenter(&presenter_);
}

Quiet_Reading::~Quiet_Reading() {
  Set_Error_Presenter(nullptr);
  Set_Operator(nullptr);
}

std::optional<std::int32_t> Settings_Box_Delay(QTextStream &err) {
  QString folder;
  {
    Quiet_Reading quiet;
    folder = Get_AppData_Folder();
  }
  if (folder.isEmpty()) {
    err << "lurcher-qk3: there is no application-data folder to read the box delay from; give --box-delay MS\n";
    return std::nullopt;
  }
  const QString ini = folder + QLatin1Char('/') + Globals::App_Name + QStringLiteral(".ini");
  try {
    // Only a Lurcher_Failure from the stored value becomes the message below; other exceptions
    // pass through.
    return Stored_Box_Delay(ini);
  } catch (const Lurcher_Failure &) {
    err << "lurcher-qk3: " << ini << ": box_delay is not a whole number of milliseconds; give --box-delay MS\n";
    return std::nullopt;
  }
}
