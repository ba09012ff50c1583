/*
 * Keeps one lent results window pointer; the other functions do nothing, return null, or just run
 * the given goal jump.
 */
#include "app/Stand_Ins.h"

namespace {
QWidget *lent_results_window = nullptr;
}

namespace Stand_In {
void Handle_results() {}

void Display_Result_Array() {}

QWidget *Results_Window() { return lent_results_window; }

void Lend_Results_Window(QWidget *window) { lent_results_window = window; }

const Result_Array *Result_Table() { return nullptr; }

void Open_Goal(const std::function<void()> &Goto_Goal) {
  if (Goto_Goal)
    Goto_Goal();
}
} // namespace Stand_In
