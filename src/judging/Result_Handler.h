#pragma once
// The result table as the program keeps it: Result_Array of the heat under review, rebuilt
// from the heat header after every assignment, on opening a heat and after clearing
// (Handle_results), and read by placing by the results window, the review's jumps and the
// prints. The box delay shown is the one of the current settings (Globals::Box_Delay), not
// the one the heat was recorded with.

#include "judging/Result_Display.h"
#include "judging/Result_Table.h"

#include <QString>
#include <cstdint>
#include <optional>

class cls_VideoFile_handler;

class Result_Handler {
public:
  // Rows 1 to 6 in box order from the heat's header.
  void Load_Result_Array(cls_VideoFile_handler &heat);
  // Into placing order.
  void Sort_Result_Array();
  // Load and sort: the table Handle_results shows.
  void Rebuild(cls_VideoFile_handler &heat);

  const Result_Array &Table() const { return table_; }

  // What Display_Result_Array writes into the results window for the table as it stands:
  // the heat's heading and every row's texts, with the box delay of the current settings.
  Result_Display Display_Texts(cls_VideoFile_handler &heat) const;
  Result_Display Display_Texts(cls_VideoFile_handler &heat, std::int32_t box_delay_ms) const;

private:
  Result_Array table_;
};

// GoTo_rank and GoTo_Box: the frame at which the goal time of the dog on row rank (1 to 6)
// was assigned; 0 when it has none.
std::int16_t Goal_Frame_Of(const Result_Array &table, cls_VideoFile_handler &heat, int rank);
// Goto_SplitTime: the split time of the dog on row rank; none when it has no split.
std::optional<std::int32_t> Split_Time_Of(const Result_Array &table, int rank);

// Whether the open heat may be changed. Otherwise the operator is told why (a beep when no
// heat is open, read_only_message when its file is read-only) and the trace says what was
// refused.
bool Heat_Changeable(cls_VideoFile_handler &heat, const QString &read_only_message, const QString &refused);

// Clear_all_Results on the open heat: the goal and split times, goal frames, click times and
// dead-heat flags of all eight boxes go, names and split frames stay, and the header is
// written. A read-only file is refused with read_only_refusal and changes nothing; with
// no heat open the operator hears a beep. true when the results were cleared.
bool Clear_all_Results(cls_VideoFile_handler &heat);

// The box delay stored in a settings file, for tools that run without the program's
// settings loaded. A value that is no whole number raises 13, one beyond 32 bits 6.
std::int32_t Stored_Box_Delay(const QString &ini_file);
