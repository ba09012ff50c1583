#pragma once
// Heats left unfinished by a crash or a power cut: capture journals whose frames are not all
// in their heat files. Found at start-up in the capture folder (and named on the command line
// of lurcher-qk3 recover); recovering writes the heat file from the journal exactly as the
// capture end would have, with every whole frame the journal holds, then removes the journal.

#include "recording/Capture_Journal.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class cls_VideoFile_handler;

struct Unfinished_Heat {
  QString journal;   // the journal's path
  QString heat_file; // its heat file: the journal's path without ".capture"
  bool readable = false;
  QString why;                // when not readable
  bool holds_nothing = false; // a journal cut short before its first frame could be written
  Journal_Contents contents;  // the header and every whole frame
  std::int64_t whole_length = 0;
  std::int64_t file_length = 0;
  // From the heat header it carries.
  QString event, heat_id, heat_name, start;
};

// The capture journals of a folder, oldest first.
QStringList Find_Capture_Journals(const QString &folder);

// Reads a journal and the heat it belongs to.
Unfinished_Heat Examine_Journal(const QString &journal);

// Whether the heat file holds every frame of the journal already: its capture end finished and
// only the removal of the journal was missed.
bool Heat_Already_Finished(const Unfinished_Heat &heat);

// The question put to the operator at start-up.
QString Recovery_Question(const Unfinished_Heat &heat);

// Cuts a damaged tail off the journal at its last whole frame, writes the heat file at target
// from it as capture end would (through writer), and removes the journal. false when the heat
// file could not be written; the journal is then kept, and the cause was reported.
bool Recover_Heat(const Unfinished_Heat &heat, const QString &target, cls_VideoFile_handler &writer,
                  const std::function<void(std::int32_t)> &progress = {});
