/*
 * Rebuilds a heat file from its capture journal. The journal is examined once, then checks run in
 * order: it exists, a target name is known, the name ends in .qk3, the journal is readable, and it
 * holds a whole frame. When the journal's own heat already holds every frame the journal is
 * deleted; otherwise the frames are written through a fresh writer, and the journal stays in place
 * either way.
 */
#include "Qk3_Recover.h"

#include "recording/Heat_Recovery.h"
#include "recording/cls_VideoFile_handler.h"

#include <QFile>
#include <QFileInfo>

int Qk3_Recover(const QString &journal, const QString &heat_file, QTextStream &out, QTextStream &err) {
  if (!QFileInfo::exists(journal)) {
    err << "lurcher-qk3: " << journal << ": no such file\n";
    return 1;
  }
  const Unfinished_Heat heat = Examine_Journal(journal);
  // A heat file named on the command line wins over the one taken from the journal's name.
  const QString target = heat_file.isEmpty() ? heat.heat_file : heat_file;
  if (target.isEmpty()) {
    err << "lurcher-qk3: " << journal << ": not named as a capture journal (\"<heat>.qk3.capture\"); name the heat "
        << "file to write\n";
    return 1;
  }
  if (!target.endsWith(QLatin1String(".qk3"), Qt::CaseInsensitive)) {
    err << "lurcher-qk3: " << target << ": a heat file's name ends in .qk3\n";
    return 1;
  }
  if (!heat.readable) {
    err << "lurcher-qk3: " << journal << ": cannot be read: " << heat.why << "\n";
    return 1;
  }
  if (heat.contents.frames.empty()) {
    err << "lurcher-qk3: " << journal << ": holds no whole frame; nothing to recover\n";
    return 1;
  }
  // The journal is removed only when the target is its own heat; writing to another name never
  // deletes it.
  if (target == heat.heat_file && Heat_Already_Finished(heat)) {
    QFile::remove(journal);
    out << journal << ": " << target << " holds every frame already; the journal is removed\n";
    return 0;
  }
  cls_VideoFile_handler writer;
  if (!Recover_Heat(heat, target, writer)) {
    err << "lurcher-qk3: " << journal << ": the heat file " << target << " could not be written (see above); the "
        << "journal is kept\n";
    return 1;
  }
  out << journal << ": " << heat.contents.frames.size() << " frame(s) recovered into " << target << "\n";
  // whole_length marks the end of the last whole frame: 1000 whole bytes in a 1040-byte journal
  // report a cut tail of 40.
  if (heat.whole_length < heat.file_length)
    out << journal << ": a damaged tail of " << (heat.file_length - heat.whole_length)
        << " byte(s) after the last whole frame was cut\n";
  return 0;
}
