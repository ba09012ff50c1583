/*
 * Keeps the result table of the heat under review and hands it to the results window and the
 * review. Result_Handler holds a single Result_Array. Load, Sort and Rebuild fill it from the heat
 * header through the free functions of the same names, and Display_Texts turns it into window
 * texts. The free helpers look up a row by rank, decide whether the open heat may be changed,
 * clear its results, and read the stored box delay.
 */
#include "judging/Result_Handler.h"

#include "judging/Header_Results.h"
#include "judging/Time_Assignment.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Globals.h"
#include "support/Operator.h"
#include "support/Settings_Store.h"
#include "support/Trace.h"

// The leading :: calls the free function, not this member of the same name.
void Result_Handler::Load_Result_Array(cls_VideoFile_handler &heat) { table_ = ::Load_Result_Array(heat); }

void Result_Handler::Sort_Result_Array() { ::Sort_Result_Array(table_); }

void Result_Handler::Rebuild(cls_VideoFile_handler &heat) {
  // Loading and sorting go into a local copy, so table_ is only assigned after both have
  // succeeded.
  Result_Array loaded = ::Load_Result_Array(heat);
  ::Sort_Result_Array(loaded);
  table_ = loaded; // a header that cannot be read leaves the table as it was
}

Result_Display Result_Handler::Display_Texts(cls_VideoFile_handler &heat) const {
  // The current setting is read on every call, so a changed delay shows at the next display.
  return Display_Texts(heat, Globals::Box_Delay);
}

Result_Display Result_Handler::Display_Texts(cls_VideoFile_handler &heat, std::int32_t box_delay_ms) const {
  return Display_Result_Array(table_, Load_Result_Heading(heat), box_delay_ms);
}

std::int16_t Goal_Frame_Of(const Result_Array &table, cls_VideoFile_handler &heat, int rank) {
  // The goal frame is looked up by the row's box number, not by its rank.
  return heat.Hound_heat_frame(table(rank).Box);
}

std::optional<std::int32_t> Split_Time_Of(const Result_Array &table, int rank) {
  const std::int32_t split = table(rank).Split_time;
  // Both 0 and no_time count as no split.
  if (split == 0 || split == no_time)
    return std::nullopt;
  return split;
}

bool Heat_Changeable(cls_VideoFile_handler &heat, const QString &read_only_message, const QString &refused) {
  // The open-file check comes first, so with no heat open the operator gets a beep, not the
  // read-only message.
  if (!heat.File_open()) {
    Write_Trace(QStringLiteral("*") + refused + QStringLiteral(", no heat file open"));
    Beep();
    return false;
  }
  if (heat.Read_only()) {
    Write_Trace(QStringLiteral("*") + refused + QStringLiteral(", read only"));
    Msg_Box(read_only_message);
    return false;
  }
  return true;
}

bool Clear_all_Results(cls_VideoFile_handler &heat) {
  if (!Heat_Changeable(heat, read_only_refusal, QStringLiteral("Clear_all_Results")))
    return false;
  // The header is cleared in memory and then written. The result table is not rebuilt here, so the
  // caller must rebuild it.
  Clear_all_Results(heat.Header());
  heat.Write_XML_Header();
  return true;
}

std::int32_t Stored_Box_Delay(const QString &ini_file) {
  // A missing key reads as "0", so no delay.
  return Setting_Integer(
      Read_INI(QStringLiteral("Settings"), QStringLiteral("box_delay"), ini_file, QStringLiteral("0")));
}
