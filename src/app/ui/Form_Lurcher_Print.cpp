// The main window's print commands: the finish picture and the goal photo series of the heat
// under review, the dog name of the next finish picture, and the Debug menu's printer and
// picture commands. The page itself is the printing core's (Print_Frame); this file gives it
// the heat, the result table and the review's pictures.

#include "app/ui/Form_Lurcher.h"
#include "ui_Form_Lurcher.h"

#include "judging/ui/Frame_Review.h"
#include "judging/ui/Review_Picture.h"
#include "judging/ui/Set_Times_Panel.h"
#include "printing/Heat_Print.h"
#include "printing/ui/Print_Progress_Window.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Checked.h"
#include "support/Failure.h"
#include "support/Flag_Raised.h"
#include "support/Globals.h"
#include "support/Non_dependant.h"
#include "support/Operator.h"
#include "support/Trace.h"
#include "support/ui/Module_PrinterDialog.h"
#include "support/ui/Printer_Wrapper.h"

#include <QEvent>
#include <QScreen>
#include <QSlider>

#include <map>

namespace {
constexpr Location_Of Print_Location{"Form", "Form_Lurcher"};
constexpr double twips_per_inch = 1440;

// Letting the mouse go on the review slider forgets the dog name of the next finish picture.
class Slider_Release_Watch final : public QObject {
public:
  Slider_Release_Watch(QObject &slider, std::function<void()> released)
      : QObject(&slider), released_(std::move(released)) {
    slider.installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::MouseButtonRelease)
      released_();
    return false;
  }

private:
  std::function<void()> released_;
};
} // namespace

void Form_Lurcher::Connect_Print_Menu() {
  connect(ui->item_print_frame, &QAction::triggered, this, &Form_Lurcher::item_print_frame_Click);
  connect(ui->item_print_series, &QAction::triggered, this, &Form_Lurcher::item_print_series_Click);
  connect(ui->item_dog_name, &QAction::triggered, this, &Form_Lurcher::Enter_Print_Dog_name);
  connect(ui->item_printer_dialog, &QAction::triggered, this, &Form_Lurcher::item_printer_dialog_Click);
  connect(ui->item_pic_size, &QAction::triggered, this, &Form_Lurcher::item_pic_size_Click);
  new Slider_Release_Watch(*ui->Frame_settimes->Slider_play, [this] { m_Print_Dog_Name.clear(); });
}

// A heat open for review, and not the file a capture is writing into.
bool Form_Lurcher::Heat_Under_Review() const { return review_->Heat_Open() && !Frames_Being_Recorded(); }

void Form_Lurcher::item_print_frame_Click() {
  Guarded(Print_Location("item_print_frame_Click"), [&] { Print_Command(false); });
}

void Form_Lurcher::item_print_series_Click() {
  Guarded(Print_Location("item_print_series_Click"), [&] { Print_Command(true); });
}

void Form_Lurcher::Print_Command(bool series) {
  const QString command =
      series ? QStringLiteral("*item_print_series_Click") : QStringLiteral("*item_print_frame_Click");
  if (!Heat_Under_Review() || printing_) {
    Trace_String(command + (printing_ ? QStringLiteral(", a print is running") : QStringLiteral(", no heat to print")));
    Beep();
    return;
  }
  if (Printer_Dialog_Wanted() && !::Select_Printer())
    return;
  if (!Printer_Available()) {
    Msg_Box(QStringLiteral("No printer available!"));
    return;
  }
  Print_Frame(series, false);
}

void Form_Lurcher::Print_Frame(bool series, bool split) {
  Guarded(Print_Location("Print_Frame"), [&] {
    // Its waits keep the window alive; a second print meanwhile would draw into this page.
    const Flag_Raised running(printing_);
    cls_VideoFile_handler &heat = *obj_QK3_Handler;
    const Frame_Review &review = *review_;
    // The table the results window shows.
    Finish_Print_Data page = Heat_Print_Data(heat, results_.Table(), Globals::Box_Delay);
    if (const QScreen *shown_on = screen()) {
      page.twips_per_pixel_x = twips_per_inch / shown_on->logicalDotsPerInchX();
      page.twips_per_pixel_y = twips_per_inch / shown_on->logicalDotsPerInchY();
    }
    if (series) {
      // Each goal image is shown as the slider reaches it, and taken before the page begins,
      // so nothing the operator does during the print's waits changes a thumbnail.
      std::map<std::int16_t, QImage> pictures;
      for (const Series_Thumbnail &thumbnail : Series_Thumbnails(page)) {
        review_->Slider_play().setValue(thumbnail.position);
        pictures[thumbnail.position] = Print_Picture(heat, review.Review(), review_->Lines(), thumbnail.position);
      }
      page.picture_at = [pictures](std::int16_t position) {
        const auto found = pictures.find(position);
        return found == pictures.end() ? QImage() : found->second;
      };
    } else {
      page.picture = Print_Picture(heat, review.Review(), review_->Lines(), review_->Slider_play().value());
      page.elapsed_text = Print_Elapsed_Text(heat, review.Review());
      page.print_dog_name = m_Print_Dog_Name;
    }
    Print_Progress_Window progress;
    ::Print_Frame(Current_Printer(), page, series, split, progress);
    // A print that failed keeps the name for the next try.
    if (!series)
      m_Print_Dog_Name.clear();
  });
}

void Form_Lurcher::Enter_Print_Dog_name() {
  Guarded(Print_Location("Enter_Print_Dog_name"), [&] {
    const std::optional<QString> name = Current_Operator().Input_Box(QStringLiteral("Enter dog name for printing"),
                                                                     Globals::App_Name, m_Print_Dog_Name);
    if (name)
      m_Print_Dog_Name = *name;
  });
}

void Form_Lurcher::item_printer_dialog_Click() {
  Guarded(Print_Location("item_printer_dialog_Click"), [&] {
    ::Select_Printer();
    Trace_String(QStringLiteral("Printer.DeviceName = ") + Current_Printer().DeviceName());
  });
}

// The review picture's size on the screen in twips, and its drawing's size in its own pixels.
void Form_Lurcher::item_pic_size_Click() {
  Guarded(Print_Location("item_pic_size_Click"), [&] {
    const Review_Picture &picture = *ui->Picture_out;
    double dpi_x = 96;
    double dpi_y = 96;
    if (const QScreen *shown_on = screen()) {
      dpi_x = shown_on->logicalDotsPerInchX();
      dpi_y = shown_on->logicalDotsPerInchY();
    }
    const long long width = static_cast<long long>(Round_Half_Even(picture.width() * twips_per_inch / dpi_x));
    const long long height = static_cast<long long>(Round_Half_Even(picture.height() * twips_per_inch / dpi_y));
    Msg_Box(QStringLiteral("%1,%2 scale: %3,%4")
                .arg(width)
                .arg(height)
                .arg(picture.ScaleWidth())
                .arg(picture.ScaleHeight()));
  });
}
