// The main window as the results window's host (Results_Host) and as the "Set times"
// panel's (Set_Times_Host): the result table of the heat under review, rebuilt after every
// change to its results and shown in the results window, which is created on first use.

#include "app/ui/Form_Lurcher.h"
#include "ui_Form_Lurcher.h"

#include "judging/ui/Form_Hound_Results.h"
#include "judging/ui/Frame_Review.h"
#include "judging/ui/Set_Times_Commands.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Failure.h"
#include "support/ui/Module_PrinterDialog.h"

namespace {
constexpr Location_Of Location{"Form", "Form_Lurcher"};
}

void Form_Lurcher::Connect_Results() {
  connect(ui->item_show_result, &QAction::triggered, this, &Form_Lurcher::item_show_result_Click);
  // "Assign times" -> "Clear result" asks as the results window's "Clear all results" does.
  connect(ui->item_clear_result, &QAction::triggered, this, [this] {
    Guarded(Location("item_clear_result_Click"), [&] { Results_Window().item_clear_results_Click(); });
  });
}

Form_Hound_Results &Form_Lurcher::Results_Window() {
  if (!results_window_)
    results_window_ = new Form_Hound_Results(*this, this); // loading shows it at its stored place
  return *results_window_;
}

Form_Hound_Results *Form_Lurcher::Results_Window_Loaded() const { return results_window_.data(); }

void Form_Lurcher::Handle_results() {
  Guarded(Location("Handle_results"), [&] {
    if (obj_QK3_Handler->File_open())
      results_.Rebuild(*obj_QK3_Handler);
    Display_Result_Array();
    set_times_->Set_Buttons();
  });
}

void Form_Lurcher::Display_Result_Array() {
  Guarded(Location("Display_Result_Array"), [&] {
    if (obj_QK3_Handler->File_open())
      Results_Window().Display_Result_Array();
  });
}

void Form_Lurcher::item_show_result_Click() {
  Guarded(Location("item_show_result_Click"), [&] {
    Form_Hound_Results &results = Results_Window();
    results.show();
    if (results.isMinimized())
      results.showNormal();
    results.raise();
    results.activateWindow();
  });
}

void Form_Lurcher::GoTo_rank(std::int16_t rank) { review_->GoTo_rank(rank); }

void Form_Lurcher::GoTo_Box(std::int16_t rank) { review_->GoTo_Box(rank); }

void Form_Lurcher::Goto_SplitTime(std::int16_t rank) { review_->Goto_SplitTime(rank); }

void Form_Lurcher::Focus_Slider() { Slider_Focus(); }

void Form_Lurcher::Clear_all_Results() {
  Guarded(Location("Clear_all_Results"), [&] {
    if (!::Clear_all_Results(*obj_QK3_Handler))
      return;
    Review().Results_Cleared();
    Handle_results();
    Slider_Focus();
  });
}

bool Form_Lurcher::Select_Printer() { return ::Select_Printer(); }
