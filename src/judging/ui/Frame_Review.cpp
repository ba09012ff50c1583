// The review: the window's controls it works with, and opening a heat file for review.

#include "judging/ui/Frame_Review.h"

#include "judging/Review_Host.h"
#include "judging/ui/Review_Picture.h"
#include "judging/ui/Set_Times_Panel.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Non_dependant.h"
#include "support/Operator.h"
#include "support/Settings_Store.h"
#include "support/Trace.h"
#include "support/ui/Keyboard_State.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>

namespace {
constexpr Location_Of Location{"Form", "Form_Lurcher"};
const QString settings_section = QStringLiteral("Settings");
// The review waits this long after opening, with the window alive, before the jump.
constexpr std::int32_t open_settle_ms = 500;

// Passes over a null label, so a window that lacks the named control (Find gives null) is left
// alone without failing.
void Set_Label(QLabel *label, const QString &text) {
  if (label)
    label->setText(text);
}
void Set_Shown(QWidget *widget, bool shown) {
  if (widget)
    widget->setVisible(shown);
}
} // namespace

// The window becomes the QObject parent, so the review is deleted with the window. Controls are
// found once by name before Connect_Controls runs, because it uses item_displace_goalline_.
Frame_Review::Frame_Review(QWidget &window, Review_Picture &Picture_out, Set_Times_Panel &Frame_settimes,
                           cls_VideoFile_handler &obj_QK3_Handler, Review_Host &host)
    : QObject(&window), window_(window), picture_(Picture_out), settimes_(Frame_settimes),
      slider_(Frame_settimes.Slider_play), heat_(obj_QK3_Handler), host_(host) {
  item_displace_goalline_ = Find<QAction>("item_displace_goalline");
  Label_heat_time_ = Find<QLabel>("Label_heat_time");
  Label_field_ = Find<QLabel>("Label_field");
  Frame_dogs_Heat_ = Find<QWidget>("Frame_dogs_Heat");
  Connect_Controls();
}

Frame_Review::~Frame_Review() = default;

QSlider &Frame_Review::Slider_play() const { return *slider_; }

bool Frame_Review::Slider_Has_Focus() const { return Slider_play().hasFocus(); }

void Frame_Review::Connect_Controls() {
  // Every value change, including one from the slider's own keys and drags, redraws through
  // Slider_play_Scroll. Code that sets several slider values at once blocks the signals and then
  // calls Slider_play_Scroll itself.
  connect(&Slider_play(), &QSlider::valueChanged, this, [this] { Slider_play_Scroll(); });
  // The filter sees the slider's key and mouse presses before the slider does, so eventFilter can
  // use them up.
  Slider_play().installEventFilter(this);
  connect(&picture_, &Review_Picture::Picture_MouseDown, this, &Frame_Review::Picture_out_MouseDown);
  connect(&picture_, &Review_Picture::Picture_MouseMove, this, &Frame_Review::Picture_out_MouseMove);
  connect(&picture_, &Review_Picture::Picture_MouseUp, this, &Frame_Review::Picture_out_MouseUp);
  if (item_displace_goalline_) {
    // Made checkable here so item_displace_goalline_Click can read the checked state to decide
    // whether the displaced line is on.
    item_displace_goalline_->setCheckable(true);
    connect(item_displace_goalline_, &QAction::triggered, this, [this] { item_displace_goalline_Click(); });
  }
  // Each menu item is optional: one the window lacks is simply not connected.
  if (QAction *open = Find<QAction>("item_open_file"))
    connect(open, &QAction::triggered, this, [this] { item_open_file_Click(); });
  if (QAction *last = Find<QAction>("item_last_heat"))
    connect(last, &QAction::triggered, this, [this] { item_last_heat_Click(); });
  if (QAction *reset = Find<QAction>("item_reset_line"))
    connect(reset, &QAction::triggered, this, [this] { item_reset_line_Click(); });
}

bool Frame_Review::eventFilter(QObject *watched, QEvent *event) {
  // Only the slider's events are examined. Returning true keeps a key or press from the slider:
  // Alt with an arrow moves the displaced line, and a press near the left end jumps to the first
  // image. Everything else goes on to the base filter.
  if (watched == slider_) {
    if (event->type() == QEvent::KeyPress) {
      const auto *key = static_cast<QKeyEvent *>(event);
      if (Slider_play_KeyDown(Keyboard_State::Virtual_Key(*key), key->modifiers().testFlag(Qt::AltModifier)))
        return true;
    } else if (event->type() == QEvent::MouseButtonPress) {
      if (Slider_play_MouseDown(static_cast<QMouseEvent *>(event)->position().toPoint().x()))
        return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// Both must hold: the handler has the file open and the review has loaded its times.
bool Frame_Review::Heat_Open() const { return heat_.File_open() && review_.Loaded(); }

// ---------------------------------------------------------------- opening

void Frame_Review::item_open_file_Click() {
  Guarded(Location("item_open_file_Click"), [&] {
    Set_Shown(Find<QWidget>("Frame_Control_status"), false);
    // The dialog starts in the folder of the heat opened last, and Open_For_Review writes that
    // folder back.
    m_Last_Folder = Read_INI(settings_section, QStringLiteral("last_folder"), Globals::Ini_File, QString());
    File_Prompt prompt;
    prompt.title = QStringLiteral("Open");
    prompt.folder = m_Last_Folder;
    prompt.filter = QStringLiteral("Lurcher Files (*.qk3)");
    const std::optional<QString> chosen = Current_Operator().File_Dialog(prompt);
    // A cancelled or empty choice leaves the current heat open and untouched.
    if (!chosen || chosen->isEmpty())
      return;
    heat_.Close_File();
    Handle_Open(*chosen);
  });
}

void Frame_Review::item_last_heat_Click() {
  Guarded(Location("item_last_heat_Click"), [&] {
    Trace_String(QStringLiteral("item_last_heat_Click"));
    // A heat still running is finished before the last file replaces it.
    if (host_.Heat_In_Progress())
      host_.Finish_Heat();
    const QString last = Read_INI(settings_section, QStringLiteral("last_file"), Globals::Ini_File, QString());
    // The stored path must still exist; otherwise the operator is told to open a file normally.
    if (!last.isEmpty() && FileExists(last))
      Handle_Open(last);
    else
      Msg_Box(QStringLiteral("No last file found! Try using normal file open."));
  });
}

void Frame_Review::Handle_Open(const QString &filename) {
  Guarded(Location("Handle_Open"), [&] { Open_For_Review(filename); });
}

void Frame_Review::Open_For_Review(const QString &filename) {
  Trace_String(QStringLiteral("Handle_Open ") + filename);
  // The heat file object is the recorder's too: a capture whose frames are not all in their
  // file yet keeps it.
  if (host_.Frames_Being_Recorded()) {
    Beep();
    Msg_Box(QStringLiteral("A heat is being captured or written. Open a heat file once its frames are in."));
    return;
  }
  // The live cameras are stopped, and the previous heat's times and marks are dropped, before the
  // file object is used for the new heat.
  host_.Stop_All_Live_Cameras();
  review_.Clear();
  marks_.Clear();
  Set_Shown(Find<QWidget>("Frame_Control_status"), false);
  m_File_Name = filename;
  m_Last_Folder = ParsePath(filename, 16);
  // Trims a trailing slash unless the folder is just "/": "/data/heats/" becomes "/data/heats",
  // while "/" stays as it is.
  if (m_Last_Folder.endsWith(QLatin1Char('/')) && m_Last_Folder.size() > 1)
    m_Last_Folder.chop(1);
  // Written before the open is tried, so the folder is remembered even when the file fails to
  // open.
  Write_INI(settings_section, QStringLiteral("last_folder"), m_Last_Folder, Globals::Ini_File);
  if (!heat_.Open_File(filename)) {
    Msg_Box(QStringLiteral("File open failed"));
    return;
  }
  try {
    review_.Load(heat_);
  } catch (...) {
    // The exception is rethrown so the Guarded wrapper in Handle_Open still handles it.
    host_.Do_Close(); // a heat whose times cannot be reckoned is not shown
    throw;
  }
  lines_.m_Goal_Offset = 0;
  picture_.Show_Picture_Size(heat_.Shown_Size(), host_.Max_Picture_Height());
  // A file with no fields is closed after the picture has been sized.
  if (heat_.Num_fields() == 0) {
    Msg_Box(QStringLiteral("No video in this file!"));
    host_.Do_Close();
    return;
  }
  Set_Label(Find<QLabel>("Label_read_framesize"), QStringLiteral("%1*%2").arg(heat_.Width()).arg(heat_.Height()));
  {
    // The blocker keeps the maximum, minimum and value changes from each redrawing a half-set
    // heat. One Slider_play_Scroll follows once the lines and marks are loaded, so the first image
    // appears with them.
    const QSignalBlocker quiet(Slider_play());
    Slider_play().setMaximum(review_.Slider_Max());
    Slider_play().setMinimum(1);
    Slider_play().setValue(1);
  }
  host_.Update_File_Size(filename);
  lines_.Take_From_Header(heat_.Hound_Goal_Finish(), heat_.Hound_Goal_Split());
  Load_Nose_Marks();
  Slider_play_Scroll();
  host_.Arrange_form();
  Show_Heat_Labels(filename);
  host_.Show_Results_Window();
  settimes_.show();
  Do_Sleep(open_settle_ms, true);
  // The displaced line is turned off for each new heat, in the menu and in lines_ alike, so the
  // arrow and keypad keys step the slider again.
  if (item_displace_goalline_)
    item_displace_goalline_->setChecked(false);
  lines_.displace_checked = false;
  host_.Open_Goal();
  // Focus goes to the slider so that keys step through images; this is skipped while the slider is
  // hidden.
  if (Slider_play().isVisible())
    Slider_play().setFocus();
}

void Frame_Review::Show_Heat_Labels(const QString &filename) {
  if (auto *name = Find<QLineEdit>("Text_filename"))
    name->setText(filename);
  Set_Label(Find<QLabel>("Label_heat_num"), heat_.Hound_Heat_ID());
  Set_Label(Find<QLabel>("Label_Heat_name"), heat_.Hound_Heat_Name());
  // The tooltip carries the same text, so the whole event name can still be read when the label
  // cuts it short.
  if (auto *event = Find<QLabel>("Label_event")) {
    event->setText(heat_.Hound_event());
    event->setToolTip(heat_.Hound_event());
  }
  const QString length = heat_.Hound_Heat_Length();
  if (!length.isEmpty())
    Set_Label(Find<QLabel>("Label_heat_length"), length + QStringLiteral(" m"));
  // The title is the application name followed directly by the path, with "(read-only)" added when
  // the file cannot be written.
  window_.setWindowTitle(Globals::App_Name + filename +
                         (heat_.Read_only() ? QStringLiteral("(read-only)") : QString()));
}

void Frame_Review::Clear_Picture(Picture_Box &picture) {
  Guarded(Location("Clear_Picture"), [&] {
    picture.Set_Picture(QImage());
    picture.Cls();
    picture.Refresh();
  });
}
