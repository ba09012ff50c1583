#pragma once
// lurcher-qk3 results: each heat's ranked result as the results window shows it, from the same
// result table, as text, CSV or JSON. CSV and JSON carry the heat file and the stored
// milliseconds beside the texts, so that a meeting's heats make one table.

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <optional>

struct Results_Request {
  enum class Format { Text, Csv, Json };
  Format format = Format::Text;
  std::optional<std::int32_t> box_delay_ms; // none: the one of the settings
  QStringList files;
};

// The arguments after "results"; none when they make no request (the caller shows the usage).
std::optional<Results_Request> Parse_Results_Arguments(const QStringList &args);

// Reports every file it can read, one line on err for each it cannot. 0 when every file was
// reported, 1 otherwise.
int Qk3_Results(const Results_Request &request, QTextStream &out, QTextStream &err);
