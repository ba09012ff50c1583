// What the review asks of the main window (Review_Host): the window's cameras, its heat
// recording and close operation, the room on the screen, the results window with the result
// table, and goal-time mode.

#include "app/ui/Form_Lurcher.h"
#include "ui_Form_Lurcher.h"

#include "judging/ui/Form_Hound_Results.h"
#include "judging/ui/Frame_Review.h"
#include "judging/ui/Set_Times_Commands.h"
#include "support/Failure.h"

#include <QPushButton>

namespace {
constexpr Location_Of Location{"Form", "Form_Lurcher"};
}

void Form_Lurcher::Stop_All_Live_Cameras() {
  Guarded(Location("Stop_All_Live_Cameras"), [&] {
    // As a click on "Stop camera" would, without closing anything: the review opens a file next.
    if (Camera_Running()) {
      ui->Command_start_camera->setText(QStringLiteral("Start camera"));
      Stop_Camera();
    }
    ui->Picture_arm->Cls();
  });
}

bool Form_Lurcher::Frames_Being_Recorded() const { return Capturing || appending_ || Frames_Pending() > 0; }

bool Form_Lurcher::Heat_In_Progress() const { return Heat_Running || !Current_File.isEmpty(); }

void Form_Lurcher::Finish_Heat() { Command_finish_Click(); }

void Form_Lurcher::Show_Results_Window() {
  Guarded(Location("Show_Results_Window"), [&] {
    const bool shown = results_window_ && results_window_->isVisible();
    Results_Window().show();
    if (!shown)
      activateWindow(); // the keyboard stays with the review
    Handle_results();
  });
}

void Form_Lurcher::Open_Goal() { set_times_->Open_Goal(); }

const Result_Array *Form_Lurcher::Result_Table() const { return &results_.Table(); }
