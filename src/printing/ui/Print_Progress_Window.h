#pragma once
// What a print tells the operator in the program: the progress window, and the waits that let
// it show while the event loop runs.

#include "printing/Finish_Print.h"
#include "support/ui/Frm_progress.h"

class Print_Progress_Window final : public Print_Progress {
public:
  void Show(const QString &caption) override;
  void Set_Percent(std::int32_t percent) override;
  // Do_Sleep with the window kept alive.
  void Wait(std::int32_t ms) override;
  void Hide() override;

  Frm_progress &Window() { return window_; }

private:
  Frm_progress window_;
};
