#pragma once
// Stand-ins for the pieces the main window calls before those pieces exist. Each keeps the
// order of the sequence whole and does the least it can; the comment names what replaces
// it, and the replacement deletes the stand-in.

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;
class Result_Array;

namespace Stand_In {
// Replaced by the result table of the results window: Handle_results (rebuild and show the
// table after a name changed) and Display_Result_Array. The heat competitors window calls them.
void Handle_results();
void Display_Result_Array();
// Replaced by the results window Form_Hound_Results. Until then nothing is shown, unless
// a test lends a window to stand for it.
QWidget *Results_Window();
void Lend_Results_Window(QWidget *window);
// Replaced by the result table of the judging work (Result_Array of the heat under review).
// Until then there is none, and the jumps to a dog's image beep.
const Result_Array *Result_Table();
// Replaced by Open_Goal of the time assignment (goal-time mode, then Goto_Goal). Until then
// only the jump to the goal area.
void Open_Goal(const std::function<void()> &Goto_Goal);
} // namespace Stand_In
