#pragma once
// The settings window: the three timing compensations, three behaviour switches, the
// pre-capture time and the camera delay measurement. Every edit goes to the settings file at
// once, and the compensations are reloaded at once; the window keeps nothing of its own.
// "Hide" unloads it (it deletes itself later). Escape, "Hide" and closing the window cancel
// a measurement that runs.

#include <QWidget>
#include <cstdint>
#include <memory>

namespace Ui {
class Form_Lurcher_settings;
}
class QLineEdit;
class Camera_Delay_Host;

class Form_Lurcher_settings : public QWidget {
  Q_OBJECT

public:
  // Loads from the settings file; parent is the main window, which owns it.
  explicit Form_Lurcher_settings(QWidget *parent = nullptr);
  ~Form_Lurcher_settings() override;

  const std::unique_ptr<Ui::Form_Lurcher_settings> ui;

  void Form_Load();
  void Check_Auto_init_Click();
  void Check_open_after_finish_Click();
  void Check_print_dialog_Click();
  void Text_Box_delay_Change();
  void Text_goalcam_delay_Change();
  void Text_splitcam_delay_Change();
  void Text_pre_capture_Change();
  // The typing filter: whether the character typed into a delay box is accepted. A refused
  // one beeps.
  static bool Delay_KeyPress(QChar typed);
  void Command_hide_Click();
  // What the camera delay measurement switches and watches: the main window.
  void Set_Camera_Delay_Host(Camera_Delay_Host *host);
  // An accepted camera delay goes into its delay box, which stores it like a typed one.
  void Camera_Delay_Accepted(bool split, std::int32_t delay_ms);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  void Text_Change(QLineEdit *box, const QString &key, const char *procedure);
};
