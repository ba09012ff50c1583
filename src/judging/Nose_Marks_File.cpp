/*
 * Reads and writes a heat's nose marks as line-based text. Reading checks the first line, then
 * compares the heat line with one built by Heat_Line from the caller's Marks_Heat. It then parses
 * each mark with Parse_Mark against the heat's image count and picture size, and the first bad
 * line rejects the whole file. Writing removes the file when there are no marks; otherwise it
 * writes every line through QSaveFile, so a failed write leaves the old file in place.
 */
#include "judging/Nose_Marks_File.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <optional>

namespace {
const QString first_line = QStringLiteral("Lurcher nose marks 1");
// Far more than any heat's marks; a larger file is not ours.
constexpr qint64 largest_file_bytes = 1 << 20;

QString Heat_Line(const Marks_Heat &heat) {
  return QStringLiteral("heat %1 %2").arg(heat.start_tick).arg(heat.first_frame_tick);
}

std::optional<Nose_Mark> Parse_Mark(const QString &line, const Marks_Heat &heat) {
  const QStringList items = line.split(QLatin1Char(' '));
  // A mark line needs exactly six items split on single spaces. A doubled space adds an empty
  // item, and the line is then refused.
  if (items.size() != 6 || items[0] != QLatin1String("mark"))
    return std::nullopt;
  bool ok[4] = {};
  Nose_Mark mark;
  mark.position = items[1].toInt(&ok[0]);
  mark.at.x = items[2].toInt(&ok[1]);
  mark.at.y = items[3].toInt(&ok[2]);
  mark.box = items[4].toInt(&ok[3]);
  if (items[5] != QLatin1String("goal") && items[5] != QLatin1String("split"))
    return std::nullopt;
  mark.split = items[5] == QLatin1String("split");
  // The position must lie in 1 to images, the pixel inside the picture (x from 0 to width - 1, y
  // from 0 to height - 1), and the box in 0 to 8.
  if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || mark.position < 1 || mark.position > heat.images || mark.at.x < 0 ||
      mark.at.y < 0 || mark.at.x >= heat.picture.width() || mark.at.y >= heat.picture.height() || mark.box < 0 ||
      mark.box > 8)
    return std::nullopt;
  return mark;
}
} // namespace

QString Nose_Marks_Path(const QString &heat_file) { return heat_file + QStringLiteral(".marks"); }

Marks_Read Read_Nose_Marks(const QString &path, const Marks_Heat &heat) {
  Marks_Read read;
  QFile file(path);
  if (!file.exists())
    return read;
  // The size is checked before opening, so an oversized file is never read into memory.
  if (file.size() > largest_file_bytes || !file.open(QIODevice::ReadOnly)) {
    read.problem = QStringLiteral("the file cannot be read");
    return read;
  }
  // Empty lines, such as the one after the final newline, are skipped, and each line is trimmed
  // below, so carriage returns do not matter.
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (lines.value(0).trimmed() != first_line) {
    read.problem = QStringLiteral("it is not a file of nose marks");
    return read;
  }
  // The same name with another start tick or first-frame tick is taken as another recording, and
  // none of its marks are read.
  if (lines.value(1).trimmed() != Heat_Line(heat)) {
    read.problem = QStringLiteral("they belong to another recording of that name");
    return read;
  }
  std::vector<Nose_Mark> marks;
  for (int n = 2; n < lines.size(); ++n) {
    const std::optional<Nose_Mark> mark = Parse_Mark(lines[n].trimmed(), heat);
    // Two pending marks on one image are refused, matching Place's one pending mark per image.
    // Marks that gave a time may share a position.
    const bool twice = mark && mark->box == 0 && std::any_of(marks.begin(), marks.end(), [&](const Nose_Mark &m) {
                         return m.box == 0 && m.position == mark->position;
                       });
    if (!mark || twice) {
      // n + 1 counts only the non-empty lines, with the first line as 1.
      read.problem = QStringLiteral("line %1 cannot be read").arg(n + 1);
      return read;
    }
    marks.push_back(*mark);
  }
  read.marks = std::move(marks);
  return read;
}

bool Write_Nose_Marks(const QString &path, const Marks_Heat &heat, const std::vector<Nose_Mark> &marks, QString &why) {
  if (marks.empty()) {
    // No marks means no file: a missing file is already right, and an existing one is removed.
    if (!QFile::exists(path) || QFile::remove(path))
      return true;
    why = QStringLiteral("the old file cannot be removed");
    return false;
  }
  QString text = first_line + QLatin1Char('\n') + Heat_Line(heat) + QLatin1Char('\n');
  for (const Nose_Mark &m : marks)
    text += QStringLiteral("mark %1 %2 %3 %4 %5\n")
                .arg(m.position)
                .arg(m.at.x)
                .arg(m.at.y)
                .arg(m.box)
                .arg(m.split ? QStringLiteral("split") : QStringLiteral("goal"));
  QSaveFile file(path);
  // commit replaces the old file only when opening and writing both succeeded. On any failure why
  // gets QSaveFile's error and the old file stays.
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
    why = file.errorString();
    return false;
  }
  return true;
}
