/*
 * Parses the print command's arguments and prints one heat's finish picture, or its goal photo
 * series, into a PDF. Qk3_Print checks the heat file, the PDF path and the box delay before
 * reading anything, then opens the heat under Quiet_Reading, loads the review, goal lines and
 * results, and builds the print data. A single picture's position comes from
 * Single_Image_Position. Printing goes through a PDF surface with a progress that does nothing,
 * and each failure writes one line through Fail and returns 1.
 */
#include "Qk3_Print.h"

#include "Qk3_Reading.h"

#include "judging/Goal_Lines.h"
#include "judging/Heat_Review.h"
#include "judging/Result_Handler.h"
#include "printing/Heat_Print.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Failure.h"
#include "support/Pdf_Print_Surface.h"

#include <QFileInfo>

namespace {
// A tool shows no progress and does not wait.
class Silent_Progress final : public Print_Progress {
public:
  void Show(const QString &) override {}
  void Set_Percent(std::int32_t) override {}
  void Wait(std::int32_t) override {}
  void Hide() override {}
};

// Writes the tool's one error line and returns the exit code, so callers can return Fail directly.
int Fail(QTextStream &err, const QString &what, const QString &problem) {
  err << "lurcher-qk3: " << what << ": " << problem << "\n";
  return 1;
}

// Known before the heat is read, so a mistyped folder costs nothing.
bool Writable(const QString &path) {
  // An existing path must be a writable file; a new one needs a writable folder to be made in, so
  // out.pdf in a missing folder fails here.
  const QFileInfo info(path);
  if (info.exists())
    return info.isFile() && info.isWritable();
  const QFileInfo folder(info.absolutePath());
  return folder.isDir() && folder.isWritable();
}

// Reads the argument after i as an integer into number and moves i past it. Fails when the value
// is absent or not an integer, or when the option was already given: --frame 3 --frame 4 fails on
// the second.
bool Take_Number(const QStringList &args, qsizetype &i, std::optional<std::int32_t> &number) {
  bool ok = false;
  // With no value after the option, ok stays false, so an option at the end of the list fails.
  const int value = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
  if (!ok || number)
    return false;
  number = value;
  ++i;
  return true;
}

// The single image's slider position; none, after saying why, when the request names an
// image the heat does not have.
std::optional<std::int32_t> Single_Image_Position(const Print_Request &request, const Finish_Print_Data &data,
                                                  const Heat_Review &review, QTextStream &err) {
  const std::int32_t last = review.Slider_Max();
  const bool fields = review.Show_Fields();
  const QString unit = fields ? QStringLiteral("field") : QStringLiteral("frame");
  // An option naming the other kind of image is refused, with a message naming the right option
  // and its range.
  if ((fields && request.frame) || (!fields && request.field)) {
    Fail(err, request.file,
         QStringLiteral("the heat is %1: its images are %2s; give --%2 N (1..%3)")
             .arg(fields ? QStringLiteral("interlaced") : QStringLiteral("progressive"), unit)
             .arg(last));
    return std::nullopt;
  }
  const std::optional<std::int32_t> asked = fields ? request.field : request.frame;
  // Positions count from 1 up to the slider's maximum.
  if (asked && (*asked < 1 || *asked > last)) {
    Fail(err, request.file, QStringLiteral("%1 %2 is not in 1..%3").arg(unit).arg(*asked).arg(last));
    return std::nullopt;
  }
  if (asked)
    return asked;
  // The winner's finish picture when the heat has one, else where the review opens.
  const std::vector<Series_Thumbnail> placed = Series_Thumbnails(data);
  // The first result's position is used only when its time is not a result code and the position
  // lies within the slider range; otherwise the review's goal position is used.
  if (!placed.empty() && !Is_Result_Code(data.results(1).Heat_time) && placed.front().position >= 1 &&
      placed.front().position <= last)
    return placed.front().position;
  return review.Navigation().Goto_Goal();
}
} // namespace

std::optional<Print_Request> Parse_Print_Arguments(const QStringList &args) {
  Print_Request request;
  QStringList files;
  bool dog_name_given = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString &arg = args[i];
    if (arg == QLatin1String("--series")) {
      request.series = true;
    } else if (arg == QLatin1String("--frame")) {
      if (!Take_Number(args, i, request.frame))
        return std::nullopt;
    } else if (arg == QLatin1String("--field")) {
      if (!Take_Number(args, i, request.field))
        return std::nullopt;
    } else if (arg == QLatin1String("--box-delay")) {
      if (!Take_Number(args, i, request.box_delay_ms))
        return std::nullopt;
    } else if (arg == QLatin1String("--dog-name")) {
      // Takes the next argument whatever it is, even one starting with --; a second --dog-name, or
      // one with nothing after it, is refused.
      if (i + 1 >= args.size() || dog_name_given)
        return std::nullopt;
      dog_name_given = true;
      request.dog_name = args[++i];
    } else if (arg.startsWith(QLatin1String("--"))) {
      return std::nullopt;
    } else {
      files << arg;
    }
  }
  // A series shows each placed dog's own goal image with its own label.
  if (files.size() != 2 || (request.frame && request.field) ||
      (request.series && (request.frame || request.field || dog_name_given)))
    return std::nullopt;
  // The first plain argument is the heat, the second the PDF, in the order given.
  request.file = files[0];
  request.pdf = files[1];
  return request;
}

int Qk3_Print(const Print_Request &request, QTextStream &out, QTextStream &err) {
  if (!QFileInfo::exists(request.file))
    return Fail(err, request.file, QStringLiteral("no such file"));
  if (!Writable(request.pdf))
    return Fail(err, request.pdf, QStringLiteral("cannot be written"));
  const std::optional<std::int32_t> box_delay_ms =
      request.box_delay_ms ? request.box_delay_ms : Settings_Box_Delay(err);
  if (!box_delay_ms)
    return 1;
  // Created before the open, so any message or report the reader raises is gathered and becomes
  // the text of the Fail line.
  Quiet_Reading quiet;
  cls_VideoFile_handler heat;
  heat.Set_Open_For_Reading_Only(true);
  if (!heat.Open_File(request.file))
    return Fail(err, request.file,
                quiet.Text().isEmpty() ? QStringLiteral("not a heat file that can be read") : quiet.Text());
  Finish_Print_Data data;
  QString printed;
  Heat_Review review;
  Goal_Lines lines;
  try {
    review.Load(heat);
    // Checked after Load, inside the try, so a failing load is reported through the catch instead.
    if (heat.Num_fields() == 0)
      return Fail(err, request.file, QStringLiteral("the heat holds no pictures"));
    lines.Take_From_Header(heat.Hound_Goal_Finish(), heat.Hound_Goal_Split());
    Result_Handler results;
    results.Rebuild(heat);
    data = Heat_Print_Data(heat, results.Table(), *box_delay_ms);
    if (request.series) {
      // The lambda captures heat, review and lines by reference; all three outlive data, so the
      // captures stay valid while Print_Frame runs.
      data.picture_at = [&](std::int16_t position) { return Print_Picture(heat, review, lines, position); };
      printed = QStringLiteral("goal photo series of %1 dog(s)").arg(Series_Thumbnails(data).size());
    } else {
      const std::optional<std::int32_t> position = Single_Image_Position(request, data, review, err);
      if (!position)
        return 1;
      data.picture = Print_Picture(heat, review, lines, *position);
      data.elapsed_text = Print_Elapsed_Text(heat, review);
      data.print_dog_name = request.dog_name;
      printed = QStringLiteral("finish picture of %1 %2, elapsed time %3")
                    .arg(review.Show_Fields() ? QStringLiteral("field") : QStringLiteral("frame"))
                    .arg(*position)
                    .arg(data.elapsed_text.trimmed());
    }
  } catch (const Lurcher_Failure &f) {
    return Fail(err, request.file, f.Description());
  }
  try {
    Pdf_Print_Surface printer(request.pdf);
    Silent_Progress progress;
    Print_Frame(printer, data, request.series, false, progress);
  } catch (const Lurcher_Failure &f) {
    // A printer error means the PDF could not be written; any other failure is blamed on the heat.
    if (f.Number() == Print_Surface::Err_Printer)
      return Fail(err, request.pdf, QStringLiteral("cannot be written"));
    return Fail(err, request.file, f.Description());
  }
  out << request.pdf << ": " << printed << "\n";
  return 0;
}
