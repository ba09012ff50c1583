/*
 * Keeps a journal file of captured frames while capture runs. A worker thread takes queued frames
 * in number order, compresses each to JPEG or marks it uncompressed, and appends its record after
 * the header. It flushes with fdatasync about 100 ms after the first unflushed write. One mutex
 * and one condition variable guard all shared state: the queue (entry state 0 waiting, 1
 * compressing, 2 ready), the written records and the added, written and durable counts. Begin
 * starts the worker, Add and Cut_To feed and trim it, Seal waits for everything to be flushed, and
 * Stop_Threads or Remove end it.
 */
#include "recording/Capture_Journal.h"

#include "recording/QK3_File.h"
#include "recording/mIntelJPEGLibrary.h"
#include "support/Failure.h"
#include "support/Non_dependant.h"
#include "support/Trace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {
// Flushed well before the promise: a flush takes time of its own, tens of milliseconds on a
// busy disk.
constexpr std::int64_t flush_after_ms = 100;
// Extra threads compress at the end only when this many frames still wait.
constexpr std::size_t backlog_for_helpers = 4;

// The steady clock is used so that a change of the wall clock cannot make a flush look due early
// or late.
std::int64_t Now_Ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The trace belongs to the window's thread.
void Trace_Later(const QString &line) {
  // The call is queued to the application object so that Write_Trace runs on its thread; with no
  // application object the line is dropped.
  if (QCoreApplication *app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app, [line] { Write_Trace(line); }, Qt::QueuedConnection);
}

QString Errno_Text(int error_number) { return QString::fromLocal8Bit(std::strerror(error_number)); }

// Writes at an explicit offset. A short write continues where it stopped, an interrupted call is
// retried, and a zero-byte write is reported as ENOSPC.
bool Write_All(int fd, const std::uint8_t *data, std::size_t size, std::int64_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n =
        ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      if (n == 0)
        errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Rows are padded to 4 bytes: width 5 gives 15 bytes, and (15 + 3) & ~3 = 16.
std::int32_t Row_Bytes(std::int32_t width) { return (3 * width + 3) & ~3; }
} // namespace

std::int32_t Journal_Contents::Largest_JPEG() const {
  std::int32_t largest = 0;
  for (const Journal_Frame &f : frames)
    if ((f.fields.flags & QKJ::Flag_Not_Compressed) == 0)
      largest = std::max(largest, f.fields.sample.jpeg_size);
  return largest;
}

Capture_Journal::Capture_Journal() = default;

Capture_Journal::~Capture_Journal() {
  Stop_Threads();
  if (fd_ >= 0)
    ::close(fd_);
}

// Any earlier run is stopped first, so no other thread touches the fields reset here. The worker
// creates the file, not Begin.
void Capture_Journal::Begin(const QString &path, const QKJ::Header &header) {
  Stop_Threads();
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  path_ = path;
  header_ = header;
  queue_.clear();
  frames_.clear();
  ends_.clear();
  added_ = written_ = durable_ = 0;
  cut_to_ = -1;
  header_size_ = 0;
  created_ = failed_ = helping_ = stop_ = false;
  failure_.clear();
  unsynced_since_ms_ = -1;
  longest_wait_ms_ = 0;
  worker_ = std::thread([this] { Run(); });
}

// Numbers start at 1 and continue from the last kept frame after a cut. A frame given before
// Begin, after Stop_Threads or after a failure is dropped.
void Capture_Journal::Add(std::shared_ptr<const CVideobuff_RGB> frame) {
  if (!frame)
    return;
  {
    std::lock_guard lock(mutex_);
    if (!worker_.joinable() || failed_) // a journal that failed holds no frame in memory either
      return;
    Entry entry;
    entry.frame = std::move(frame);
    entry.number = ++added_;
    queue_.push_back(std::move(entry));
  }
  changed_.notify_all();
}

// Queued frames above n leave at once, while written ones are left to the worker to truncate.
// Example: with 10 added and 7 written, Cut_To(5) drops queued 8 to 10 and sets added_ and cut_to_
// to 5.
void Capture_Journal::Cut_To(std::int32_t n) {
  {
    std::lock_guard lock(mutex_);
    n = std::clamp(n, 0, added_);
    while (!queue_.empty() && queue_.back().number > n)
      queue_.pop_back();
    added_ = n;
    cut_to_ = cut_to_ < 0 ? n : std::min(cut_to_, n);
  }
  changed_.notify_all();
}

std::int32_t Capture_Journal::Frames_Added() const {
  std::lock_guard lock(mutex_);
  return added_;
}

std::int32_t Capture_Journal::Frames_Written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

std::int32_t Capture_Journal::Frames_Durable() const {
  std::lock_guard lock(mutex_);
  return durable_;
}

std::int64_t Capture_Journal::Longest_Wait_For_Flush_ms() const {
  std::lock_guard lock(mutex_);
  return longest_wait_ms_;
}

bool Capture_Journal::Failed() const {
  std::lock_guard lock(mutex_);
  return failed_ || !worker_.joinable();
}

QString Capture_Journal::Failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

Journal_Contents Capture_Journal::Contents() const {
  Journal_Contents contents;
  contents.path = path_;
  contents.header = header_;
  std::lock_guard lock(mutex_);
  contents.frames = frames_;
  return contents;
}

// Only the first failure is traced. Emptying the queue releases the frames, and the notify wakes
// waiters such as Seal.
void Capture_Journal::Fail(const QString &why) {
  // Called with the lock held.
  if (!failed_)
    Trace_Later(QStringLiteral("*Capture journal failed: ") + why + QStringLiteral(" ") + path_);
  failed_ = true;
  failure_ = why;
  queue_.clear();
  changed_.notify_all();
}

bool Capture_Journal::Create_File() {
  const QByteArray name = QFile::encodeName(path_);
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    const QString why = Errno_Text(errno);
    std::lock_guard lock(mutex_);
    Fail(why);
    return false;
  }
  const std::vector<std::uint8_t> header = QKJ::Build_Header(header_);
  // The header reaches the disk before any frame does; on failure the half-made file is closed and
  // removed.
  if (!Write_All(fd, header.data(), header.size(), 0) || ::fdatasync(fd) != 0) {
    const QString why = Errno_Text(errno);
    ::close(fd);
    ::unlink(name.constData());
    std::lock_guard lock(mutex_);
    Fail(why);
    return false;
  }
  Sync_Folder_Of(path_);
  fd_ = fd;
  std::lock_guard lock(mutex_);
  header_size_ = static_cast<std::int64_t>(header.size());
  // Until created_ is set, Seal never reports the journal sealed unless it has failed.
  created_ = true;
  changed_.notify_all();
  return true;
}

// Compresses the frame as capture end would store it: at the base quality, and lower only
// while a slot the heat file already has is too small for it.
void Capture_Journal::Compress(Entry &entry, std::vector<std::uint8_t> &out) const {
  const CVideobuff_RGB &frame = *entry.frame;
  QKJ::Frame_Fields fields;
  fields.number = entry.number;
  fields.sample.capture_mill = frame.Capture_Mill();
  fields.sample.capture_delta = frame.Capture_Delta();
  fields.sample.capture_local = frame.Capture_Local();
  fields.sample.quality = header_.base_quality;
  const std::int32_t width = header_.width;
  const std::int32_t height = header_.height;
  // A fixed_slot of 0 or less puts no limit on the JPEG size.
  const std::int32_t slot = header_.fixed_slot > 0 ? header_.fixed_slot : std::numeric_limits<std::int32_t>::max();
  bool compressed = false;
  // Only a frame whose length equals Row_Bytes(width) × height is encoded. Any other length, or an
  // encoder failure, is stored with Flag_Not_Compressed and a jpeg_size of 0.
  if (static_cast<std::int64_t>(frame.RGB_Length()) == static_cast<std::int64_t>(Row_Bytes(width)) * height) {
    try {
      const Fitted_JPEG jpeg = Encode_Bits_Within_Slot(frame.Video_Adress(), width, height, Row_Bytes(width),
                                                       out.data(), JPEG_Output_Capacity, slot);
      fields.sample.quality = jpeg.quality;
      fields.sample.jpeg_size = jpeg.size;
      compressed = true;
    } catch (const Lurcher_Failure &) {
      compressed = false;
    }
  }
  if (!compressed) {
    fields.flags = QKJ::Flag_Not_Compressed;
    fields.sample.jpeg_size = 0;
  }
  entry.fields = fields;
  entry.record = QKJ::Build_Frame(fields, out.data());
}

void Capture_Journal::Write_Entry(Entry &entry) {
  std::int64_t offset = 0;
  {
    std::lock_guard lock(mutex_);
    // The record goes right after the previous one, or after the header for the first frame. Only
    // the offset is read under the lock.
    offset = ends_.empty() ? header_size_ : ends_.back();
  }
  if (!Write_All(fd_, entry.record.data(), entry.record.size(), offset)) {
    const QString why = Errno_Text(errno);
    // What was written of it is no whole frame: the reader ends there, and so does the file.
    if (::ftruncate(fd_, static_cast<off_t>(offset)) != 0)
      Trace_Later(QStringLiteral("*Capture journal not cut back: ") + Errno_Text(errno));
    std::lock_guard lock(mutex_);
    Fail(why);
    return;
  }
  std::lock_guard lock(mutex_);
  // frames_ keeps the offset just past each record's fixed part; ends_ keeps where each record
  // ends, which is where a later cut truncates.
  frames_.push_back({entry.fields, offset + QKJ::Frame_Fixed_Size});
  ends_.push_back(offset + static_cast<std::int64_t>(entry.record.size()));
  written_ = entry.number;
  if (unsynced_since_ms_ < 0)
    unsynced_since_ms_ = Now_Ms();
  changed_.notify_all();
}

// Called with the lock held; unlocks around the flush.
void Capture_Journal::Sync_If_Due(bool now) {
  if (unsynced_since_ms_ < 0 || fd_ < 0 || failed_)
    return;
  if (!now && Now_Ms() - unsynced_since_ms_ < flush_after_ms)
    return;
  // The count is taken before unlocking, so durable_ never claims a frame written during the
  // flush.
  const std::int32_t covered = written_;
  mutex_.unlock();
  const int rc = ::fdatasync(fd_);
  const int error_number = errno;
  mutex_.lock();
  if (rc != 0) {
    Fail(Errno_Text(error_number));
    return;
  }
  durable_ = covered;
  longest_wait_ms_ = std::max(longest_wait_ms_, Now_Ms() - unsynced_since_ms_);
  // Frames written meanwhile by this thread are none: only the worker writes.
  if (written_ == covered)
    unsynced_since_ms_ = -1;
  changed_.notify_all();
}

// Each pass handles, in this order: a pending cut, a stop request, the front frame, an immediate
// flush while Seal runs, and a timed flush; otherwise it waits for a change.
void Capture_Journal::Run() {
  if (!Create_File())
    return;
  std::vector<std::uint8_t> out(JPEG_Output_Capacity);
  std::unique_lock lock(mutex_);
  while (true) {
    if (!failed_ && cut_to_ >= 0 && written_ > cut_to_) {
      // The capture ended before frames already in the file: they leave it.
      const std::int64_t keep = cut_to_ > 0 ? ends_[static_cast<std::size_t>(cut_to_ - 1)] : header_size_;
      if (::ftruncate(fd_, static_cast<off_t>(keep)) != 0) {
        Fail(Errno_Text(errno));
      } else {
        written_ = cut_to_;
        frames_.resize(static_cast<std::size_t>(cut_to_));
        ends_.resize(static_cast<std::size_t>(cut_to_));
        durable_ = std::min(durable_, cut_to_);
        if (unsynced_since_ms_ < 0)
          unsynced_since_ms_ = Now_Ms();
      }
      continue;
    }
    // A cut is done once nothing written lies beyond it: the frames it dropped left the queue, and
    // a compression of one of them under way is thrown away, so what comes now is new.
    if (cut_to_ >= 0 && written_ <= cut_to_)
      cut_to_ = -1;
    // Stop is checked after cuts but before the queue, so frames still queued at stop are never
    // written.
    if (stop_)
      break;
    if (!failed_ && !queue_.empty()) {
      Entry &front = queue_.front();
      // In state 0 the worker compresses the frame itself outside the lock; in state 1 a helper
      // has it.
      if (front.state == 0) {
        front.state = 1;
        Entry work;
        work.frame = front.frame;
        work.number = front.number;
        lock.unlock();
        Compress(work, out);
        lock.lock();
        // A frame the capture gave up meanwhile is not its own any more.
        if (!queue_.empty() && queue_.front().number == work.number && queue_.front().frame == work.frame) {
          queue_.front().fields = work.fields;
          queue_.front().record = std::move(work.record);
          queue_.front().state = 2;
        }
        continue;
      }
      if (front.state == 2) {
        // The entry leaves the queue before unlocking, so Add and Cut_To never reach the one being
        // written.
        Entry entry = std::move(front);
        queue_.pop_front();
        lock.unlock();
        Write_Entry(entry);
        entry.frame.reset(); // the record is released outside the lock
        lock.lock();
        Sync_If_Due(false);
        continue;
      }
      // A helper compresses the front frame.
      changed_.wait(lock);
      continue;
    }
    if (helping_ && unsynced_since_ms_ >= 0 && !failed_) {
      Sync_If_Due(true);
      continue;
    }
    if (unsynced_since_ms_ >= 0 && !failed_) {
      // This waits out the rest of the delay: a write 30 ms ago gives a 70 ms wait, and an overdue
      // flush gives 0.
      const auto due =
          std::chrono::steady_clock::now() +
          std::chrono::milliseconds(std::max<std::int64_t>(0, flush_after_ms - (Now_Ms() - unsynced_since_ms_)));
      changed_.wait_until(lock, due);
      Sync_If_Due(false);
      continue;
    }
    changed_.wait(lock);
  }
  // Stopping: what is written reaches the disk.
  Sync_If_Due(true);
}

// A helper compresses waiting frames ahead of the worker, which writes them in order.
void Capture_Journal::Help() {
  // A helper takes the first waiting frame anywhere in the queue and ends once none waits, rather
  // than waiting for more.
  std::vector<std::uint8_t> out(JPEG_Output_Capacity);
  std::unique_lock lock(mutex_);
  while (helping_ && !stop_ && !failed_) {
    auto next = std::find_if(queue_.begin(), queue_.end(), [](const Entry &e) { return e.state == 0; });
    if (next == queue_.end())
      return;
    next->state = 1;
    Entry work;
    work.frame = next->frame;
    work.number = next->number;
    lock.unlock();
    Compress(work, out);
    lock.lock();
    auto same = std::find_if(queue_.begin(), queue_.end(),
                             [&](const Entry &e) { return e.number == work.number && e.frame == work.frame; });
    if (same != queue_.end()) {
      same->fields = work.fields;
      same->record = std::move(work.record);
      same->state = 2;
      changed_.notify_all();
    }
  }
}

// Returns false at once when there is no worker. Helpers start only when 4 or more frames wait,
// one per core beyond the first: 8 cores give 7 helpers.
bool Capture_Journal::Seal(const std::function<void(std::int32_t, std::int32_t)> &progress) {
  if (!worker_.joinable())
    return false;
  {
    std::lock_guard lock(mutex_);
    helping_ = true;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (queue_.size() >= backlog_for_helpers)
      for (unsigned k = 1; k < cores; ++k)
        helpers_.emplace_back([this] { Help(); });
  }
  changed_.notify_all();
  bool done = false;
  while (!done) {
    std::int32_t written = 0, added = 0;
    {
      std::unique_lock lock(mutex_);
      // Sealed means the journal failed, or the file exists with nothing queued, every added frame
      // written and nothing waiting for a flush.
      const auto sealed = [&] {
        return failed_ || (!created_ ? false : queue_.empty() && written_ == added_ && unsynced_since_ms_ < 0);
      };
      changed_.wait_for(lock, std::chrono::milliseconds(40), sealed);
      done = sealed();
      written = written_;
      added = added_;
    }
    if (progress)
      progress(written, added);
  }
  std::vector<std::thread> helpers;
  {
    std::lock_guard lock(mutex_);
    // Clearing helping_ ends each helper's loop; the worker keeps running for later frames.
    helping_ = false;
    helpers.swap(helpers_);
  }
  changed_.notify_all();
  for (std::thread &t : helpers)
    t.join();
  return !Failed();
}

// stop_ stays set until the next Begin, so nothing resumes. The worker's last act before joining
// is a final flush.
void Capture_Journal::Stop_Threads() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    helping_ = false;
  }
  changed_.notify_all();
  for (std::thread &t : helpers_)
    t.join();
  helpers_.clear();
  if (worker_.joinable())
    worker_.join();
}

void Capture_Journal::Remove() {
  Stop_Threads();
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  if (!path_.isEmpty() && ::unlink(QFile::encodeName(path_).constData()) == 0)
    Sync_Folder_Of(path_);
}
