/*
 * Builds the designed form onto the group box, then copies each designed control's pointer into
 * the public members, with the six box buttons kept in order 0 to 5.
 */
#include "judging/ui/Set_Times_Panel.h"
#include "ui_Set_Times_Panel.h"

Set_Times_Panel::Set_Times_Panel(QWidget *parent) : QGroupBox(parent), ui(std::make_unique<Ui::Set_Times_Panel>()) {
  ui->setupUi(this);
  Slider_play = ui->Slider_play;
  Command_BOX_set_time = {ui->Command_BOX_set_time_0, ui->Command_BOX_set_time_1, ui->Command_BOX_set_time_2,
                          ui->Command_BOX_set_time_3, ui->Command_BOX_set_time_4, ui->Command_BOX_set_time_5};
  Cmd_add_hundredth = ui->Cmd_add_hundredth;
  Cmd_Split = ui->Cmd_Split;
  Cmd_Notime = ui->Cmd_Notime;
  Cmd_DeadHeat = ui->Cmd_DeadHeat;
}

Set_Times_Panel::~Set_Times_Panel() = default;
