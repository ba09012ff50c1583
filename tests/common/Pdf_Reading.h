#pragma once
// Reads a printed PDF back as a person would see it: its text through pdftotext and its
// first page as a picture through pdftoppm (poppler-utils).

#include "support/Print_Surface.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pdf_reading {

// The text of the whole document in reading order, lines without their line ends; empty
// when the file cannot be read.
inline QStringList Pdf_Lines(const QString &pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0)
    return {};
  QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
  for (QString &line : lines)
    line.remove(QLatin1Char('\f'));
  lines.removeAll(QString());
  return lines;
}

// The text as laid out on the page, a printed line to a line (columns kept on their line,
// blanks simplified); empty when the file cannot be read.
inline QStringList Pdf_Layout_Lines(const QString &pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0)
    return {};
  QStringList lines;
  for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
    if (!line.simplified().isEmpty())
      lines << line.simplified();
  return lines;
}

// The first page at dots_per_inch; a null image when it cannot be rendered.
inline QImage Pdf_Page(const QString &pdf, int dots_per_inch) {
  QTemporaryDir out;
  const QString prefix = out.filePath(QStringLiteral("page"));
  QProcess p;
  p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dots_per_inch), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), pdf, prefix});
  if (!p.waitForFinished(60000) || p.exitCode() != 0)
    return {};
  return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// A point of a print in twips (from the printable area's top-left, as the printer places
// it), as a pixel of its page rendered at dots_per_inch.
inline QPoint Page_Pixel(double x_twips, double y_twips, int dots_per_inch) {
  const double margin_twips = pdf_margin_points * 20;
  return QPoint(static_cast<int>((x_twips + margin_twips) * dots_per_inch / 1440.0),
                static_cast<int>((y_twips + margin_twips) * dots_per_inch / 1440.0));
}

// The document's text as one flow, blanks simplified.
inline QString Pdf_Flow(const QString &pdf) { return Pdf_Lines(pdf).join(QLatin1Char(' ')).simplified(); }

// Where the texts stand in the flow, one after another; the first one missing (or out of
// order) is named, empty when all are there in order.
inline QString First_Missing(const QString &flow, const QStringList &texts) {
  qsizetype at = 0;
  for (const QString &text : texts) {
    const qsizetype found = flow.indexOf(text.simplified(), at);
    if (found < 0)
      return text;
    at = found + text.simplified().size();
  }
  return QString();
}

} // namespace pdf_reading
