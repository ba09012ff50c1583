#pragma once
// Frame_settimes ("Set times"): the review's slider under the picture, and the box buttons
// and toggles that give the dog in the image its time. The slider belongs to the review
// (Frame_Review); what the buttons do is the time assignment's.

#include <QGroupBox>
#include <array>
#include <memory>

class QPushButton;
class QSlider;
namespace Ui {
class Set_Times_Panel;
}

class Set_Times_Panel : public QGroupBox {
  Q_OBJECT

public:
  explicit Set_Times_Panel(QWidget *parent = nullptr);
  ~Set_Times_Panel() override;

  // The designed controls, by their names.
  QSlider *Slider_play = nullptr;
  // Command_BOX_set_time(0 .. 5): the buttons of boxes 1 to 6.
  std::array<QPushButton *, 6> Command_BOX_set_time{};
  QPushButton *Cmd_add_hundredth = nullptr;
  QPushButton *Cmd_Split = nullptr;
  QPushButton *Cmd_Notime = nullptr;
  QPushButton *Cmd_DeadHeat = nullptr;

private:
  const std::unique_ptr<Ui::Set_Times_Panel> ui;
};
