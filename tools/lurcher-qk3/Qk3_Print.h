#pragma once
// lurcher-qk3 print: the finish picture or the goal photo series of a heat file, the same page
// the program's Print menu prints, into a PDF; for publishing a meeting's pictures without
// opening the program.

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <optional>

struct Print_Request {
  QString file;
  QString pdf;
  bool series = false;
  // The single image's slider position: a frame of a progressive heat, a field of an
  // interlaced one. None: the winner's goal image, or where the review opens.
  std::optional<std::int32_t> frame;
  std::optional<std::int32_t> field;
  QString dog_name;                         // written onto the single image
  std::optional<std::int32_t> box_delay_ms; // none: the one of the settings
};

// The arguments after "print"; none when they make no request (the caller shows the usage).
std::optional<Print_Request> Parse_Print_Arguments(const QStringList &args);

// 0 when the PDF is written; 1, after one line on err, when it is not.
int Qk3_Print(const Print_Request &request, QTextStream &out, QTextStream &err);
