// The capture journal of the main window: from the first frame a capture keeps until every
// kept frame is in a heat file, the frames are also compressed into "<heat>.qk3.capture" on a
// spare core, so that a crash or a power cut in between loses none of them. At capture end the
// heat file is written from the journal; the frames are then compressed already.

#include "app/ui/Form_Lurcher.h"

#include "capture/cls_Capture_HDMI.h"
#include "recording/CVideobuff_RGB.h"
#include "recording/Capture_Journal.h"
#include "recording/Cls_XML_header.h"
#include "recording/cls_VideoFile_handler.h"
#include "recording/mIntelJPEGLibrary.h"

#include "support/Checked.h"
#include "support/Clock.h"
#include "support/Failure.h"
#include "support/Trace.h"
#include "support/ui/Frm_progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

namespace {
constexpr qint64 repaint_every_ms = 40;

constexpr Location_Of Location{"Form", "Form_Lurcher"};

// The journal's header from the heat as it stands: its header, the frames it holds and their slot.
QKJ::Header Journal_Header(cls_VideoFile_handler &heat, const QString &heat_file) {
  Cls_XML_header &h = heat.Header();
  QKJ::Header header;
  header.width = h.RGB_X();
  header.height = h.RGB_Y();
  header.base_quality = JPEG_Base_Quality;
  header.frames_before = h.Frames_no();
  header.fixed_slot = header.frames_before > 0 ? h.RGB_Image_Size() : 0;
  header.begin_tick = Tick();
  header.heat_file = heat_file;
  header.block = QK3::Build_Header_Block(h.XML_bytes());
  return header;
}
} // namespace

// At capture start: the frames kept from now on, and those of earlier captures not yet in the
// heat file, go to the journal of the current heat file. A journal that cannot be made leaves
// the capture as it was, in memory only.
void Form_Lurcher::Ensure_Journal() {
  Guarded(Location("Ensure_Journal"), [&] {
    if (!obj_Capture_HDMI)
      return;
    if (journal_ && journal_->Heat_File() == Current_File && !journal_->Failed()) {
      obj_Capture_HDMI->Set_Journal(journal_);
      return;
    }
    obj_Capture_HDMI->Set_Journal(nullptr);
    if (journal_) {
      // Its frames go to another heat file now; it stays until they are in one.
      journals_behind_ << journal_->Path();
      journal_.reset();
    }
    auto journal = std::make_shared<Capture_Journal>();
    journal->Begin(QKJ::Journal_File_For(Current_File), Journal_Header(*obj_QK3_Handler, Current_File));
    const Frame_Buffer_List &frames = Frame_Buffers();
    for (std::size_t i = static_cast<std::size_t>(std::max(frames_in_file_, 0)); i < frames.size(); ++i)
      journal->Add(frames[i]);
    journal_ = std::move(journal);
    obj_Capture_HDMI->Set_Journal(journal_);
    Trace_String(QStringLiteral("*Capture journal ") + journal_->Path());
  });
}

// The journal holds exactly the kept frames not yet in the current heat file.
bool Form_Lurcher::Journal_Covers_Frames() const {
  const auto pending = static_cast<std::int64_t>(Frame_Buffers().size()) - frames_in_file_;
  return journal_ && journal_->Heat_File() == Current_File && !journal_->Failed() &&
         journal_->Frames_Added() == pending;
}

// Every kept frame compressed into the journal and on the disk; the window repaints meanwhile.
bool Form_Lurcher::Seal_Journal() {
  QElapsedTimer since_repaint;
  since_repaint.start();
  const bool sealed = journal_->Seal([&](std::int32_t written, std::int32_t added) {
    if (added > 0 && progress_)
      progress_->Set_Percent(static_cast<std::int32_t>(Divide_Half_Even(static_cast<long long>(written) * 100, added)));
    if (since_repaint.elapsed() >= repaint_every_ms) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      since_repaint.restart();
    }
  });
  if (!sealed)
    Trace_String(QStringLiteral("*Handle_Capture_end, journal failed (") + journal_->Failure() +
                 QStringLiteral("): frames compressed from memory"));
  return sealed;
}

// The heat file written from the journal: each frame's JPEG copied, nothing compressed again.
bool Form_Lurcher::Write_Journal_Frames(std::int32_t n) {
  const Journal_Contents contents = journal_->Contents();
  const auto count = static_cast<std::int32_t>(contents.frames.size());
  QElapsedTimer since_repaint;
  since_repaint.start();
  const bool written = obj_QK3_Handler->Write_From_Journal(contents, Current_File, [&](std::int32_t i) {
    if (progress_)
      progress_->Set_Percent(static_cast<std::int32_t>(Divide_Half_Even(static_cast<long long>(i) * 100, count)));
    if (since_repaint.elapsed() >= repaint_every_ms) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      since_repaint.restart();
    }
  });
  if (!written) {
    Trace_String(QStringLiteral("*Handle_Capture_end, heat file not written from the journal: ") + Current_File);
    return false;
  }
  frames_in_file_ = n;
  return true;
}

// The frames are in a heat file (or thrown away on the operator's word): no journal holds them.
void Form_Lurcher::Drop_Journal(bool remove_files) {
  if (obj_Capture_HDMI)
    obj_Capture_HDMI->Set_Journal(nullptr);
  if (journal_) {
    if (remove_files)
      journal_->Remove();
    journal_.reset();
  }
  if (remove_files)
    for (const QString &path : std::as_const(journals_behind_))
      QFile::remove(path);
  journals_behind_.clear();
}
