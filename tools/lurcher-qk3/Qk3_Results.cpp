/*
 * Reads each named heat file, rebuilds its result table with Result_Handler, and prints the ranked
 * rows as aligned text, CSV or a JSON array. Read_Heat gathers the header fields, display texts
 * and stored milliseconds of one heat into Heat_Rows. Row_Values flattens one row in the order of
 * columns, so the CSV and JSON writers share one layout. Qk3_Results settles the box delay first,
 * reads every file and notes each failure on err, then writes whatever heats it could read.
 */
#include "Qk3_Results.h"

#include "Qk3_Reading.h"

#include "judging/Result_Handler.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Failure.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <vector>

namespace {
// One heat as the results window shows it, with what the header stores beside it.
struct Heat_Rows {
  QString file;
  QString event, heat_id, heat_name, started;
  std::int32_t box_delay_ms = 0;
  Result_Display display;
  // Slot row-1 holds the stored time (or split) of the box ranked in that row, not of box row.
  std::array<std::int32_t, heat_boxes> time_ms{}, split_ms{}; // by row, as stored
};

std::optional<Heat_Rows> Read_Heat(const QString &file, std::int32_t box_delay_ms, QString &problem) {
  if (!QFileInfo::exists(file)) {
    problem = QStringLiteral("no such file");
    return std::nullopt;
  }
  Quiet_Reading quiet;
  cls_VideoFile_handler heat;
  heat.Set_Open_For_Reading_Only(true);
  if (!heat.Open_File(file)) {
    // When the reader left no text of its own, a generic reason stands in.
    problem = quiet.Text().isEmpty() ? QStringLiteral("not a heat file that can be read") : quiet.Text();
    return std::nullopt;
  }
  try {
    Result_Handler results;
    // The table is rebuilt from the open heat before Table or Display_Texts is read; any
    // Lurcher_Failure thrown from here on becomes the "gives no results" problem.
    results.Rebuild(heat);
    Heat_Rows rows;
    rows.file = file;
    rows.event = heat.Hound_event();
    rows.heat_id = heat.Hound_Heat_ID();
    rows.heat_name = heat.Hound_Heat_Name();
    rows.started = heat.Hound_start_DateTime();
    rows.box_delay_ms = box_delay_ms;
    rows.display = results.Display_Texts(heat, box_delay_ms);
    // Table() counts rows from 1 while the arrays count from 0; if box 4 ranks first, slot 0 takes
    // box 4's time (false) and split (true).
    for (int row = 1; row <= heat_boxes; ++row) {
      const std::int16_t box = results.Table()(row).Box;
      rows.time_ms[static_cast<std::size_t>(row - 1)] = heat.Hound_Heat_time(box, false);
      rows.split_ms[static_cast<std::size_t>(row - 1)] = heat.Hound_Heat_time(box, true);
    }
    return rows;
  } catch (const Lurcher_Failure &f) {
    problem = QStringLiteral("the heat header gives no results: ") + f.Description();
    return std::nullopt;
  }
}

// ---- text ----

QString Left(const QString &text, qsizetype width) { return text.leftJustified(width); }
QString Right(const QString &text, qsizetype width) { return text.rightJustified(width); }

void Print_Text(const Heat_Rows &heat, QTextStream &out) {
  out << heat.file << "\n";
  out << "Event: " << heat.event << "\n";
  out << "Heat " << heat.heat_id << ": " << heat.heat_name << "\n";
  out << heat.display.heading.started << "\n";
  if (!heat.display.box_delay.isEmpty())
    out << heat.display.box_delay << "\n";
  const QStringList heading = {QStringLiteral("Rank"), QStringLiteral("Box"), QStringLiteral("Dog"),
                               QStringLiteral("Time"), QStringLiteral("Split")};
  // Each width starts at its heading's length and grows to the longest cell, so the Rank column is
  // never narrower than 4.
  std::array<qsizetype, 5> width{};
  for (std::size_t c = 0; c < width.size(); ++c)
    width[c] = heading[static_cast<qsizetype>(c)].size();
  for (const Result_Row_Texts &row : heat.display.rows) {
    width[0] = std::max(width[0], row.rank.size());
    width[1] = std::max(width[1], QString::number(row.box).size());
    width[2] = std::max(width[2], row.name.size());
    width[3] = std::max(width[3], row.time.size());
    width[4] = std::max(width[4], row.split.size());
  }
  // Columns are separated by two spaces; names and ranks are padded on the right and times on the
  // left so their digits line up; leftJustified pads but never cuts a longer text.
  const auto line = [&](const QString &rank, const QString &box, const QString &dog, const QString &time,
                        const QString &split) {
    out << Left(rank, width[0]) << "  " << Left(box, width[1]) << "  " << Left(dog, width[2]) << "  "
        << Right(time, width[3]) << "  " << Right(split, width[4]) << "\n";
  };
  line(heading[0], heading[1], heading[2], heading[3], heading[4]);
  for (const Result_Row_Texts &row : heat.display.rows)
    line(row.rank, QString::number(row.box), row.name, row.time, row.split);
}

// ---- CSV and JSON ----

const QStringList columns = {QStringLiteral("file"),      QStringLiteral("event"),    QStringLiteral("heat_id"),
                             QStringLiteral("heat_name"), QStringLiteral("started"),  QStringLiteral("box_delay_ms"),
                             QStringLiteral("row"),       QStringLiteral("rank"),     QStringLiteral("box"),
                             QStringLiteral("dog"),       QStringLiteral("time"),     QStringLiteral("split"),
                             QStringLiteral("time_ms"),   QStringLiteral("split_ms"), QStringLiteral("dead_heat")};

// The values of one row in the order of columns: texts, then whole numbers and the flag.
QVariantList Row_Values(const Heat_Rows &heat, std::size_t i) {
  // i counts from 0; the row column reports it as i+1, and the order here must match columns
  // because Add_Json pairs them by index.
  const Result_Row_Texts &row = heat.display.rows[i];
  return {heat.file,
          heat.event,
          heat.heat_id,
          heat.heat_name,
          heat.started,
          heat.box_delay_ms,
          static_cast<int>(i + 1),
          row.rank,
          static_cast<int>(row.box),
          row.name,
          row.time,
          row.split,
          heat.time_ms[i],
          heat.split_ms[i],
          row.dead_heat};
}

QString Csv_Field(const QVariant &value) {
  // Flags are written as true/false rather than QVariant's own text.
  if (value.typeId() == QMetaType::Bool)
    return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  QString text = value.toString();
  // A field with a comma, quote or line break is wrapped in quotes with inner quotes doubled: He
  // said "go" becomes "He said ""go""".
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
      !text.contains(QLatin1Char('\r')))
    return text;
  return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void Print_Csv(const Heat_Rows &heat, QTextStream &out) {
  // Writes heat_boxes lines per heat and no heading; Qk3_Results writes the heading once so
  // several heats form one table.
  for (std::size_t i = 0; i < heat_boxes; ++i) {
    QStringList fields;
    for (const QVariant &value : Row_Values(heat, i))
      fields << Csv_Field(value);
    out << fields.join(QLatin1Char(',')) << "\n";
  }
}

void Add_Json(const Heat_Rows &heat, QJsonArray &rows) {
  for (std::size_t i = 0; i < heat_boxes; ++i) {
    const QVariantList values = Row_Values(heat, i);
    QJsonObject row;
    for (qsizetype c = 0; c < columns.size(); ++c)
      row.insert(columns[c], QJsonValue::fromVariant(values[c]));
    rows.append(row);
  }
}
} // namespace

// Only one of --csv and --json may appear; a second gives none. --box-delay takes the next
// argument, which must be an integer, or there is no request. Any other "--" word gives none, and
// all remaining words are files, so "--csv --box-delay 40 heat1" asks for CSV of heat1 with 40 ms.
std::optional<Results_Request> Parse_Results_Arguments(const QStringList &args) {
  Results_Request request;
  bool format_given = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString &arg = args[i];
    if (arg == QLatin1String("--csv") || arg == QLatin1String("--json")) {
      if (format_given)
        return std::nullopt;
      format_given = true;
      request.format = arg == QLatin1String("--csv") ? Results_Request::Format::Csv : Results_Request::Format::Json;
    } else if (arg == QLatin1String("--box-delay")) {
      bool ok = false;
      const int delay = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
      if (!ok)
        return std::nullopt;
      request.box_delay_ms = delay;
      ++i;
    } else if (arg.startsWith(QLatin1String("--"))) {
      return std::nullopt;
    } else {
      request.files << arg;
    }
  }
  if (request.files.isEmpty())
    return std::nullopt;
  return request;
}

int Qk3_Results(const Results_Request &request, QTextStream &out, QTextStream &err) {
  const std::optional<std::int32_t> box_delay_ms =
      request.box_delay_ms ? request.box_delay_ms : Settings_Box_Delay(err);
  if (!box_delay_ms)
    return 1;
  int status = 0;
  std::vector<Heat_Rows> heats;
  for (const QString &file : request.files) {
    QString problem;
    if (std::optional<Heat_Rows> heat = Read_Heat(file, *box_delay_ms, problem)) {
      heats.push_back(std::move(*heat));
    } else {
      err << "lurcher-qk3: " << file << ": " << problem << "\n";
      // One unreadable file does not stop the rest; it only turns the status to 1.
      status = 1;
    }
  }
  switch (request.format) {
  case Results_Request::Format::Text:
    for (std::size_t i = 0; i < heats.size(); ++i) {
      if (i > 0)
        out << "\n";
      Print_Text(heats[i], out);
    }
    break;
  case Results_Request::Format::Csv:
    // The heading line is written even when no heat could be read.
    out << columns.join(QLatin1Char(',')) << "\n";
    for (const Heat_Rows &heat : heats)
      Print_Csv(heat, out);
    break;
  case Results_Request::Format::Json: {
    QJsonArray rows;
    for (const Heat_Rows &heat : heats)
      Add_Json(heat, rows);
    // All heats' rows go into one flat array, each object keyed by the column names.
    out << QJsonDocument(rows).toJson(QJsonDocument::Indented);
    break;
  }
  }
  return status;
}
