#pragma once
// The heat competitors window: the heat name and the six dog names of the heat file under
// review, edited by hand or taken from a heat of the event. Every edit goes into the heat
// header at once (and the result display follows); the header reaches the file when the
// window closes.

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>

namespace Ui {
class Form_heat_competitors;
}
class QLineEdit;
class Form_event_registration;
class Heat_Competitors_Host;

class Form_heat_competitors : public QMainWindow {
  Q_OBJECT

public:
  // The event comes from the registration window, the heat file through the host; both
  // outlive the window.
  Form_heat_competitors(Heat_Competitors_Host &host, const Form_event_registration &event, QWidget *parent = nullptr);
  ~Form_heat_competitors() override;

  // Loading: the heat file's names, then the event's names of the selected heat.
  void Form_Load();
  void UpDown_heat_Change();
  void Text_dog_name_Change(int box);
  void Text_Heat_name_Change();
  void Command_update_Click();
  void item_hide_Click();

  bool Modified() const { return modified_ != 0; }
  QLineEdit &Text_dog_name(int box) const { return *Text_dog_name_[static_cast<std::size_t>(box - 1)]; }
  QLineEdit &Text_Heat_name() const;

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  void Form_QueryUnload();

  std::unique_ptr<Ui::Form_heat_competitors> ui_;
  std::array<QLineEdit *, 6> Text_dog_name_{};
  Heat_Competitors_Host &host_;
  const Form_event_registration &event_;
  std::int16_t modified_ = 0; // the header was changed through the window
};
