// Start-up after a crash or a power cut: every capture journal of the capture folder whose
// frames are not all in their heat file is offered to the operator. Recovering writes the heat
// file from the journal as the capture end would have, and opens it for review; declining keeps
// the journal for the next start.

#include "app/ui/Form_Lurcher.h"

#include "judging/ui/Frame_Review.h"
#include "recording/Heat_Recovery.h"
#include "recording/cls_VideoFile_handler.h"

#include "support/Checked.h"
#include "support/Failure.h"
#include "support/Operator.h"
#include "support/Trace.h"
#include "support/ui/Frm_progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

namespace {
// Progress can be reported once per frame; the event loop is pumped only when at least this many
// ms have passed since the last pump.
constexpr qint64 repaint_every_ms = 40;

constexpr Location_Of Location{"Form", "Form_Lurcher"};
} // namespace

void Form_Lurcher::Recover_Unfinished_Heats() {
  Guarded(Location("Recover_Unfinished_Heats"), [&] {
    QString recovered;
    for (const QString &journal : Find_Capture_Journals(Capture_Folder)) {
      const Unfinished_Heat heat = Examine_Journal(journal);
      if (!heat.readable) {
        // A journal that cannot be read only because it holds no frame is removed without asking;
        // any other read failure keeps the file and tells the operator why.
        if (heat.holds_nothing) {
          Trace_String(QStringLiteral("*Recover, journal cut short before its first frame, removed: ") + journal);
          QFile::remove(journal);
        } else {
          Msg_Box(QStringLiteral("The capture journal\n%1\ncannot be read: %2.\nIt is kept as it is.")
                      .arg(journal, heat.why),
                  Msg_Buttons::OK, Msg_Icon::Exclamation);
        }
        continue;
      }
      // No frames, or a heat file that already holds them, means nothing is lost, so the journal
      // is removed without asking.
      if (heat.contents.frames.empty() || Heat_Already_Finished(heat)) {
        Trace_String(QStringLiteral("*Recover, nothing left to recover, journal removed: ") + journal);
        QFile::remove(journal);
        continue;
      }
      if (Msg_Box(Recovery_Question(heat), Msg_Buttons::Yes_No, Msg_Icon::Question, QStringLiteral("Recover heat")) !=
          Msg_Result::Yes) {
        Trace_String(QStringLiteral("*Recover, declined, journal kept: ") + journal);
        continue;
      }
      // Only the last heat recovered is remembered, so with several journals only that one is
      // opened for review.
      if (Recover_With_Progress(heat))
        recovered = heat.heat_file;
      else
        Msg_Box(QStringLiteral("The heat could not be recovered into\n%1.\nThe capture journal is kept for the next "
                               "start.")
                    .arg(heat.heat_file),
                Msg_Buttons::OK, Msg_Icon::Exclamation);
    }
    // Runs once after every journal has been handled; an empty name means none was recovered.
    if (!recovered.isEmpty())
      review_->Handle_Open(recovered);
  });
}

bool Form_Lurcher::Recover_With_Progress(const Unfinished_Heat &heat) {
  // Created on first use and reused by later recoveries.
  if (!progress_)
    progress_ = std::make_unique<Frm_progress>();
  progress_->Set_Caption(QStringLiteral("Recovering heat"));
  progress_->Set_Percent(0);
  progress_->show();
  const auto count = static_cast<std::int32_t>(heat.contents.frames.size());
  QElapsedTimer since_repaint;
  since_repaint.start();
  const bool recovered = Recover_Heat(heat, heat.heat_file, *obj_QK3_Handler, [&](std::int32_t i) {
    // Taken in long long so i × 100 cannot overflow, then rounded half to even: i = 3 of count 8
    // gives 300 / 8 = 37.5, shown as 38. count is not zero, as journals without frames never reach
    // this point.
    progress_->Set_Percent(static_cast<std::int32_t>(Divide_Half_Even(static_cast<long long>(i) * 100, count)));
    if (since_repaint.elapsed() >= repaint_every_ms) {
      // User input is left queued, so the operator cannot start other commands while the heat file
      // is written; painting still happens.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      since_repaint.restart();
    }
  });
  // Hidden whether the recovery succeeded or failed.
  progress_->hide();
  Trace_String(QStringLiteral("*Recover, ") + (recovered ? QStringLiteral("recovered ") : QStringLiteral("failed ")) +
               heat.heat_file);
  return recovered;
}
