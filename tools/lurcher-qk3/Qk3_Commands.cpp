/*
 * Carries out the info, verify, frame and header commands of the command-line tool, each returning
 * 0 on success or 1 after a line on err. Info and frame open the heat read-only through the shared
 * Open helper; verify checks that the file exists and then hands it to its own checker, and header
 * relies on catching the reader's failure. Output lines start with the file name, so the output of
 * several files can be told apart.
 */
#include "Qk3_Commands.h"

#include "recording/QK3_Verify.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Failure.h"
#include "support/Image_Surface.h"

#include <QFileInfo>

namespace {
// Turns CR LF pairs into bare LF so property texts print cleanly on a terminal.
QString For_Terminal(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

bool Open(cls_VideoFile_handler &h, const QString &file, QTextStream &err) {
  if (!QFileInfo::exists(file)) {
    err << "lurcher-qk3: " << file << ": no such file\n";
    return false;
  }
  // Set before Open_File so it applies to that open.
  h.Set_Open_For_Reading_Only(true);
  if (!h.Open_File(file)) {
    err << "lurcher-qk3: " << file << ": not a heat file that can be read (see the message above)\n";
    return false;
  }
  return true;
}

} // namespace

int Qk3_Info(const QString &file, QTextStream &out, QTextStream &err) {
  cls_VideoFile_handler h;
  if (!Open(h, file, err))
    return 1;
  const QString summary = h.File_Properties();
  const QString technical = h.QK3_Properties();
  // Both texts are still printed when one is empty, so the user sees what there is, but the exit
  // code is 1.
  if (summary.isEmpty() || technical.isEmpty())
    err << "lurcher-qk3: " << file << ": the heat header lacks elements a report needs\n";
  out << For_Terminal(summary) << "\n" << For_Terminal(technical) << "\n";
  return summary.isEmpty() || technical.isEmpty() ? 1 : 0;
}

int Qk3_Verify(const QString &file, QTextStream &out, QTextStream &err) {
  if (!QFileInfo::exists(file)) {
    err << "lurcher-qk3: " << file << ": no such file\n";
    return 1;
  }
  const QK3_Verify_Result r = Verify_Heat_File(file);
  for (const QString &problem : r.problems)
    out << file << ": " << problem << "\n";
  for (const QString &warning : r.warnings)
    out << file << ": warning: " << warning << "\n";
  for (const QString &note : r.notes)
    out << file << ": note: " << note << "\n";
  if (!r.Sound()) {
    out << file << ": NOT SOUND, " << r.problems.size() << " problem(s)\n";
    return 1;
  }
  out << file << ": sound, " << r.records_checked << " record(s)\n";
  return 0;
}

int Qk3_Frame(const QString &file, int number, bool field, const QString &png, QTextStream &out, QTextStream &err) {
  cls_VideoFile_handler h;
  if (!Open(h, file, err))
    return 1;
  const int count = field ? h.Num_fields() : h.Num_Frames();
  if (number < 1 || number > count) {
    err << "lurcher-qk3: " << file << ": " << (field ? "field " : "frame ") << number << " is not in 1.." << count
        << "\n";
    return 1;
  }
  // Two fields make a frame: fields 1 and 2 map to frame 1, field 5 to frame 3.
  const int frame = field ? (number + 1) / 2 : number;
  // Drawn as the review draws it: the same field split and quarter turn.
  QImage shown(h.Shown_Size(), QImage::Format_RGB32);
  // Filled black so any area the draw leaves untouched comes out black rather than uninitialised.
  shown.fill(Qt::black);
  Image_Surface surface(shown);
  // Field draws take the field number itself, frame draws the frame number; the error below names
  // the frame either way.
  const bool drawn =
      field ? h.Draw_RGB_Field(number, surface) : h.Draw_RGB_frame(static_cast<std::int16_t>(frame), surface);
  if (!drawn) {
    err << "lurcher-qk3: " << file << ": frame " << frame
        << (h.Bad_Record() ? " cannot be read (a damaged record)\n" : " cannot be drawn\n");
    return 1;
  }
  if (!shown.save(png, "PNG")) {
    err << "lurcher-qk3: " << png << ": cannot be written\n";
    return 1;
  }
  out << png << ": " << (field ? "field " : "frame ") << number << ", capture tick " << h.Timestamp_long() << ", local "
      << h.QK3_Capture_local() << " ms, JPEG " << h.QK3_JPEG_Size() << " bytes at quality "
      << h.QK3_Compression_Quality() << "\n";
  return 0;
}

int Qk3_Header(const QString &file, QTextStream &out, QTextStream &err) {
  try {
    // The stored header is taken as Latin-1, one character per byte; any reader failure becomes
    // one line on err.
    out << QString::fromLatin1(Stored_Header_Text(file));
    return 0;
  } catch (const Lurcher_Failure &f) {
    err << "lurcher-qk3: " << file << ": " << f.Description() << "\n";
    return 1;
  }
}
