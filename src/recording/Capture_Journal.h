#pragma once
// The capture journal of a heat file while its frames are only in memory: a worker thread
// compresses each kept frame at the base quality and appends it, with its three times, to
// "<heat>.qk3.capture" (layout in Capture_Journal_Layout.h), flushing the file to the disk at
// least every 250 ms. At capture end the heat file is written from the journal without
// compressing again (Write_Heat_From_Journal); after a crash the journal is what recovery
// writes the heat file from.
//
// The capture never waits for the journal: Add only queues the frame, and when the worker falls
// behind the frames wait in memory. A journal that cannot be written (disk full, folder gone)
// says so in Failed(); the frames are then still in memory for the heat file.
//
// Create, call and destroy on one thread (the window's); the worker is the only other thread.

#include "recording/CVideobuff_RGB.h"
#include "recording/Capture_Journal_Layout.h"

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One frame as the journal holds it: its fields and where its JPEG bytes lie in the file.
struct Journal_Frame {
  QKJ::Frame_Fields fields;
  std::int64_t jpeg_offset = 0;
};

// Everything a heat file is written from.
struct Journal_Contents {
  QString path;
  QKJ::Header header;
  std::vector<Journal_Frame> frames;
  std::int32_t Largest_JPEG() const;
};

class Capture_Journal {
public:
  static constexpr std::int32_t durable_within_ms = 250;

  Capture_Journal();
  // Stops the worker. The file stays: its frames may not be in the heat file.
  ~Capture_Journal();
  Capture_Journal(const Capture_Journal &) = delete;
  Capture_Journal &operator=(const Capture_Journal &) = delete;

  // Starts the journal at path; the worker makes the file, so this returns at once.
  void Begin(const QString &path, const QKJ::Header &header);
  const QString &Path() const { return path_; }
  const QString &Heat_File() const { return header_.heat_file; }
  std::int32_t Frames_Before() const { return header_.frames_before; }

  // A frame the capture keeps, in capture order. The record must not change from now on.
  void Add(std::shared_ptr<const CVideobuff_RGB> frame);
  // The capture keeps only its first n frames (those after its end go back to the look-back).
  void Cut_To(std::int32_t n);
  std::int32_t Frames_Added() const;
  std::int32_t Frames_Written() const;
  // Frames the last flush brought to the disk, and the longest any written frame waited for
  // its flush so far.
  std::int32_t Frames_Durable() const;
  std::int64_t Longest_Wait_For_Flush_ms() const;

  // Waits until every frame added is in the file and on the disk, compressing on every core
  // meanwhile. progress(written, added) runs on the calling thread now and then. false when
  // the journal failed.
  bool Seal(const std::function<void(std::int32_t, std::int32_t)> &progress = {});
  // The journal as written so far (sealed: all of it).
  Journal_Contents Contents() const;

  bool Failed() const;
  QString Failure() const;
  // Stops the worker and deletes the file; its frames are in the heat file or thrown away.
  void Remove();

private:
  struct Entry {
    std::shared_ptr<const CVideobuff_RGB> frame;
    std::int32_t number = 0;
    int state = 0; // 0 waiting, 1 being compressed, 2 compressed
    QKJ::Frame_Fields fields;
    std::vector<std::uint8_t> record; // the whole journal record, once compressed
  };

  void Run();
  bool Create_File();
  void Compress(Entry &entry, std::vector<std::uint8_t> &out) const;
  void Write_Entry(Entry &entry);
  void Sync_If_Due(bool now);
  void Fail(const QString &why);
  void Help();
  void Stop_Threads();

  QString path_;
  QKJ::Header header_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Entry> queue_;
  std::int32_t added_ = 0;
  std::int32_t written_ = 0;
  std::int32_t cut_to_ = -1; // frames after this leave the file; -1: no cut waits
  std::vector<Journal_Frame> frames_;
  std::vector<std::int64_t> ends_; // file length after each written frame
  std::int64_t header_size_ = 0;
  bool stop_ = false;
  bool helping_ = false;
  bool failed_ = false;
  bool created_ = false;
  QString failure_;
  std::int64_t unsynced_since_ms_ = -1; // -1: nothing waits for a flush
  std::int32_t durable_ = 0;
  std::int64_t longest_wait_ms_ = 0;

  int fd_ = -1; // worker only, once created
  std::thread worker_;
  std::vector<std::thread> helpers_;
};

// Reads a journal from its file: the header and every whole frame, in order. A damaged tail
// ends the frames; whole_length tells where the last whole frame ends. false (and why) when the
// file holds no sound header.
bool Read_Capture_Journal(const QString &path, Journal_Contents &contents, std::int64_t &whole_length, QString &why);
