// What the review asks of the main window (Review_Host): the window's cameras, its heat
// recording and close operation, the room on the screen, and the judging pieces that come
// later (results window, result table, goal-time mode), for now through their stand-ins.

#include "app/ui/Form_Lurcher.h"
#include "ui_Form_Lurcher.h"

#include "app/Stand_Ins.h"
#include "judging/ui/Frame_Review.h"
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

// Stand-in until the results window: a window lent by a test is shown.
void Form_Lurcher::Show_Results_Window() {
  if (QWidget *results = Stand_In::Results_Window())
    results->show();
}

void Form_Lurcher::Open_Goal() {
  Stand_In::Open_Goal([this] { review_->Goto_Goal(); });
}

const Result_Array *Form_Lurcher::Result_Table() const { return Stand_In::Result_Table(); }
