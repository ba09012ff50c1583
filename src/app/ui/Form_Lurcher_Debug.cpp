// The main window's commands for support and diagnosis: the Specials menu's frame data over
// the review picture, the JPEG benchmark, the error report tests and the heat header's XML.

#include "app/ui/Form_Lurcher.h"
#include "ui_Form_Lurcher.h"

#include "app/ui/Lurcher_debug_form.h"
#include "judging/ui/Frame_Review.h"
#include "recording/Class_JPG_Bench.h"
#include "recording/Cls_XML_header.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Checked.h"
#include "support/Failure.h"
#include "support/Operator.h"

namespace {
constexpr Location_Of Debug_Location{"Form", "Form_Lurcher"};

// Ten divided by nothing, as a procedure without the failure contract would do it: the
// failure goes to whoever called.
std::int32_t Divide_Ten_By(std::int32_t divisor) { return Checked_32(Divide_Half_Even(10, divisor)); }
} // namespace

void Form_Lurcher::Connect_Debug_Menu() {
  ui->item_display_HD_data->setCheckable(true);
  connect(ui->item_display_HD_data, &QAction::triggered, this, &Form_Lurcher::item_display_HD_data_Click);
  connect(ui->item_JPEG_Benchmark, &QAction::triggered, this, &Form_Lurcher::item_JPEG_Benchmark_Click);
  connect(ui->item_misbehave, &QAction::triggered, this, &Form_Lurcher::item_misbehave_Click);
  connect(ui->item_misbehave_untrapped, &QAction::triggered, this, &Form_Lurcher::item_misbehave_untrapped_Click);
  connect(ui->item_test_XML, &QAction::triggered, this, &Form_Lurcher::item_test_XML_Click);
  connect(ui->item_dump_present_XML, &QAction::triggered, this, &Form_Lurcher::item_dump_present_XML_Click);
}

void Form_Lurcher::item_display_HD_data_Click() {
  Guarded(Debug_Location("item_display_HD_data_Click"), [&] {
    review_->Set_Display_HD_Data(ui->item_display_HD_data->isChecked());
    review_->Slider_play_Scroll();
  });
}

void Form_Lurcher::item_JPEG_Benchmark_Click() {
  Guarded(Debug_Location("item_JPEG_Benchmark_Click"), [&] { Msg_Box(Class_JPG_Bench().Benchmark_Report()); });
}

// "Misbehave trapped": a failure inside a procedure that reports its own.
void Form_Lurcher::item_misbehave_Click() {
  Guarded(Debug_Location("Misbehave"), [&] { Divide_Ten_By(0); });
}

// "Misbehave untrapped": the failure of a procedure without the contract reaches the menu
// command, which reports it under its own name; nothing leaves the window's event handler.
void Form_Lurcher::item_misbehave_untrapped_Click() {
  Guarded(Debug_Location("item_misbehave_untrapped_Click"), [&] { Divide_Ten_By(0); });
}

// "Text XML header": the heat header as the heat file object holds it now, in the debug window.
void Form_Lurcher::item_test_XML_Click() {
  Guarded(Debug_Location("item_test_XML_Click"), [&] {
    Lurcher_debug_form &debug = Debug_Window();
    debug.Set_Text(obj_QK3_Handler->Header().XML_string());
    debug.show();
  });
}

void Form_Lurcher::item_dump_present_XML_Click() {
  Guarded(Debug_Location("item_dump_present_XML_Click"),
          [&] { obj_QK3_Handler->Header().Dump_XML_to_File(QString()); });
}
