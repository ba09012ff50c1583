/*
 * Runs the single About window, held in a QPointer that empties itself when the window, deleted on
 * close, goes away, so the next Open builds and loads a fresh one. Open fills the window in order:
 * the appdata folder line, the component callbacks, then the version lines that read them, and the
 * product picture from the compiled-in resources. Most handlers run inside Guarded with a Sub
 * location naming them. The appdata label keeps the folder after a fixed prefix and CR LF;
 * Appdata_Folder reads it back and a left click on the label opens it through open_url_.
 */
#include "support/ui/frmAbout.h"
#include "ui_frmAbout.h"

#include "support/Clock.h"
#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Non_dependant.h"
#include "support/Operator.h"
#include "support/Settings_Store.h"
#include "support/ui/Keyboard_State.h"
#include "support/ui/Picture_Box.h"
#include "support/ui/Printer_Wrapper.h"
#include "support/ui/Window_Helpers.h"
#include "support/ui/Window_Print.h"

#include <QDate>
#include <QDesktopServices>
#include <QImage>
#include <QLocale>
#include <QMouseEvent>
#include <cstring>

// The pictures live in a static library: their resources are registered by name.
static void Init_Picture_Resources() { Q_INIT_RESOURCE(lurcher_pictures); }

namespace {
constexpr Location_Of Sub_Location{"Sub", "frmAbout"};
const QString crlf = QStringLiteral("\r\n");
const QString userapp_start = QStringLiteral("User appdata at: ") + crlf;
constexpr int graphics_version_bytes = 64;
constexpr double print_left_twips = 300;
constexpr double print_top_twips = 1200;

// A component that cannot be asked gives no text.
QString Asked(const std::function<QString()> &ask) {
  if (!ask)
    return QString();
  try {
    return ask();
  } catch (...) {
    return QString();
  }
}
} // namespace

// QPointer becomes null once the window is deleted, which makes Instance return nullptr after
// closing.
QPointer<frmAbout> frmAbout::instance_;

frmAbout *frmAbout::Instance() { return instance_.data(); }

// Form_Load runs once for each window created here, not on every Open.
frmAbout &frmAbout::Loaded() {
  if (!instance_) {
    instance_ = new frmAbout();
    instance_->setAttribute(Qt::WA_DeleteOnClose);
    instance_->Form_Load();
  }
  return *instance_;
}

frmAbout &frmAbout::Open(const About_Components &components) {
  frmAbout &about = Loaded();
  about.Set_appdata(Get_AppData_Folder());
  about.show();
  about.raise();
  // The components must be set before the Display calls, which all read components_.
  about.Set_Components(components);
  about.Display_HeronCap();
  about.Display_HeronGraphics();
  about.Display_Phidgets();
  about.Load_Product_Picture(QStringLiteral("LOGGA"));
  Make_Top_Most(&about);
  return about;
}

frmAbout::frmAbout(QWidget *parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::frmAbout>()),
      open_url_([](const QUrl &url) { return QDesktopServices::openUrl(url); }) {
  ui_->setupUi(this);
  Init_Picture_Resources();
  connect(ui_->Command_OK, &QPushButton::clicked, this, [this] { Command_OK_Click(); });
  connect(ui_->item_print, &QAction::triggered, this, [this] { item_print_Click(); });
  connect(ui_->item_date_formats, &QAction::triggered, this, [this] { item_date_formats_Click(); });
  connect(ui_->menu_form, &QMenu::aboutToShow, this, [this] { menu_form_click(); });
  // QLabel has no click signal, so the label's mouse releases are caught by eventFilter.
  ui_->Label_userapp->installEventFilter(this);
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load() {
  Guarded(Sub_Location("Form_Load"), [&] {
    setWindowTitle(QStringLiteral("About ") + Globals::App_Name);
    // Version lines are cleared first so a line never filled later shows nothing.
    for (QLabel *line :
         {ui_->Lblversion, ui_->Lbl_filedate, ui_->Lbl_heroncap, ui_->Lbl_herongraphics, ui_->Label_phidget_version})
      line->clear();
    const App_Version_Info v = App_Version();
    ui_->Lblversion->setText(
        QStringLiteral("Version %1.%2.%3, Compile date: ").arg(v.major).arg(v.minor).arg(v.revision) +
        Compile_Date_Text());
    ui_->Lbldisclaimer->setText(
        QStringLiteral("Times are the official record only where the goal line was placed on the finish post."));
    ui_->Lbldescription->setText(Globals::App_Name);
    ui_->Lbl_filedate->setText(QStringLiteral(".exe Filedate = ") + FileDate());
    ui_->menu_debug->menuAction()->setVisible(false);
  });
}

void frmAbout::Set_appdata(const QString &folder) { ui_->Label_userapp->setText(userapp_start + folder); }

QString frmAbout::Appdata_Folder() const {
  const QString text = ui_->Label_userapp->text();
  const qsizetype at = text.indexOf(crlf);
  // Example: "User appdata at: " + CR LF + "D:/data" gives "D:/data"; text without CR LF gives an
  // empty string.
  return at < 0 ? QString() : text.mid(at + crlf.size());
}

// Nothing of the capture component is ever reported: without it the line stays "HeronCap: ".
void frmAbout::Display_HeronCap() {
  ui_->Lbl_heroncap->setText(QStringLiteral("HeronCap: ") + Asked(components_.capture_build_number));
}

void frmAbout::Display_HeronGraphics() {
  Guarded(Sub_Location("Display_HeronGraphics"), [&] {
    // A missing callback or a null text raises Err_File_Not_Found, which Guarded handles.
    if (!components_.graphics_version)
      Raise(Err_File_Not_Found, QStringLiteral("Image routines not found"));
    const char *text = components_.graphics_version();
    if (!text)
      Raise(Err_File_Not_Found, QStringLiteral("Image routines not found"));
    // The version text is 64 bytes; it ends at its first NUL when shorter.
    char copy[graphics_version_bytes + 1] = {};
    // The extra zeroed byte guarantees a terminator when all 64 bytes are text; fromLatin1 stops
    // at the first NUL.
    std::memcpy(copy, text, graphics_version_bytes);
    ui_->Lbl_herongraphics->setText(QStringLiteral("HeronGraphics: ") + QString::fromLatin1(copy));
  });
}

void frmAbout::Display_Phidgets() {
  const QString version = Asked(components_.kit_library_version);
  // An empty answer, also given by a missing or throwing callback, shows the fallback text.
  ui_->Label_phidget_version->setText(version.isEmpty() ? QStringLiteral("No Phidget driver found") : version);
}

void frmAbout::Load_Product_Picture(const QString &name) {
  const QImage picture(QStringLiteral(":/pictures/") + name);
  // This raises before the box is touched, so a missing resource leaves the previous picture in
  // place.
  if (picture.isNull())
    Raise(Err_File_Not_Found, QStringLiteral("No picture ") + name);
  Picture_Box &box = *ui_->Picture_product;
  box.resize(picture.size());
  box.Set_Picture(picture);
  // Centres horizontally and keeps y: a 400-pixel window and a 100-pixel picture give x = 150.
  box.move(width() / 2 - picture.width() / 2, box.y());
  box.Refresh();
}

void frmAbout::Command_OK_Click() {
  Guarded(Sub_Location("Command_OK_Click"), [&] { close(); });
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui_->Label_userapp && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
    Label_userapp_Click();
  // The event is still passed on, so the label handles it as usual.
  return QMainWindow::eventFilter(watched, event);
}

void frmAbout::Label_userapp_Click() {
  Guarded(Sub_Location("Label_userapp_Click"), [&] {
    const QString folder = Appdata_Folder();
    if (!folder.isEmpty())
      open_url_(QUrl::fromLocalFile(folder));
  });
}

void frmAbout::item_print_Click() {
  Guarded(Sub_Location("item_print_Click"), [&] {
    // The window is captured before the availability check, just as it shows at that moment.
    const QImage image = grab().toImage();
    if (!Printer_Available()) {
      Msg_Box(QStringLiteral("No printer available!"));
      return;
    }
    // The image goes 300 twips from the left and 1200 from the top, and the document ends there.
    Print_Window_Image(Current_Printer(), image, print_left_twips, print_top_twips);
  });
}

void frmAbout::menu_form_click() {
  // Recomputed each time the menu opens: the debug menu shows only while Ctrl is held at that
  // moment.
  Guarded(Sub_Location("menu_form_click"), [&] { ui_->menu_debug->menuAction()->setVisible(Ctrl_Down()); });
}

void frmAbout::item_date_formats_Click() {
  Guarded(Sub_Location("item_date_formats_Click"), [&] {
    const QDateTime now = Current_Clock().Local_Now();
    // The system's default forms: the short date, the long time without its zone, and both.
    const QString date = QLocale().toString(now.date(), QLocale::ShortFormat);
    const QString general = General_Date_Text(now);
    // The time is the general text after the short date and one separator: a 10-character date
    // makes the time start at character 11.
    const QString time = general.mid(date.size() + 1);
    Msg_Box(QStringLiteral("date = ") + date + crlf + QStringLiteral("time = ") + time + crlf +
            QStringLiteral("now = ") + general + crlf + QStringLiteral("ISODate = ") + Get_Date_Text() + crlf +
            QStringLiteral("ISOnow = ") + Get_DateTime_Text() + crlf);
  });
}
