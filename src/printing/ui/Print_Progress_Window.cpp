/*
 * Passes each progress step of a print to one progress window owned by this object.
 */
#include "printing/ui/Print_Progress_Window.h"

#include "support/Non_dependant.h"

void Print_Progress_Window::Show(const QString &caption) {
  window_.Set_Caption(caption);
  window_.show();
}

void Print_Progress_Window::Set_Percent(std::int32_t percent) { window_.Set_Percent(percent); }

void Print_Progress_Window::Wait(std::int32_t ms) { Do_Sleep(ms, true); }

void Print_Progress_Window::Hide() { window_.hide(); }
