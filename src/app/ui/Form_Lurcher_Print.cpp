// The main window's printer commands.

#include "app/ui/Form_Lurcher.h"

#include "support/Failure.h"
#include "support/Trace.h"
#include "support/ui/Module_PrinterDialog.h"
#include "support/ui/Printer_Wrapper.h"

namespace {
constexpr Location_Of Print_Location{"Form", "Form_Lurcher"};
}

void Form_Lurcher::item_printer_dialog_Click() {
  Guarded(Print_Location("item_printer_dialog_Click"), [&] {
    ::Select_Printer();
    Trace_String(QStringLiteral("Printer.DeviceName = ") + Current_Printer().DeviceName());
  });
}
