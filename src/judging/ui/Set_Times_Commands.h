#pragma once
// What the "Set times" panel does: a box button gives the dog of its box the heat time of the
// image shown, with the toggles set before the press ("+ 1/100", "No Time" and its reason,
// "Dead heat"), and "Split"/"Goal" switches between goal and split times. These are the main
// window's procedures under the system's names, held in a class the window composes, as the
// review is. The plan of a press is the judging core's (Time_Assignment); the header is
// written at once. What the commands need of the window goes through Set_Times_Host.

#include "judging/Time_Assignment.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

class QAction;
class QMenu;
class QPushButton;
class Frame_Review;
class Set_Times_Host;
class Set_Times_Panel;
class cls_VideoFile_handler;

class Set_Times_Commands : public QObject {
  Q_OBJECT

public:
  // Colours of the panel's buttons.
  static constexpr QRgb toggle_on_colour = 0xFFFFFF00; // yellow
  static constexpr QRgb timed_box_colour = 0xFFC0FFFF; // light cyan

  // window: the main window, whose "Notime" pop-up and "Assign times" items are found by name.
  Set_Times_Commands(QWidget &window, Set_Times_Panel &Frame_settimes, Frame_Review &review,
                     cls_VideoFile_handler &obj_QK3_Handler, Set_Times_Host &host);
  ~Set_Times_Commands() override;

  // ---- the box buttons ----
  // Box Index + 1 gets the heat time of the image shown or, when the nose is marked on the
  // last image before the line and the first on it, the time between the two (Nose_Marks).
  void Command_BOX_set_time_Click(int Index);
  // Writes one assignment into the header and saves it: Heat_time as the goal time (with the
  // frame, click time, dead-heat flag and no-time code) or as the split time (with its frame).
  // The frame is the image shown unless given. false when it was refused; the operator has
  // been told why and nothing changed.
  bool Set_Time(int box, std::int32_t Heat_time, bool do_Split, std::int32_t click_tick,
                std::optional<std::int32_t> frame = std::nullopt);
  // Light cyan for each box with a time (or a code) in the current mode.
  void Set_Buttons();

  // ---- the toggles ----
  void Cmd_add_hundredth_Click();
  void Cmd_Notime_Click();
  void Cmd_DeadHeat_Click();
  // The right button shows the reasons of "No Time" (Menu_notime).
  void Cmd_Notime_MouseDown(Qt::MouseButton button);
  void item_disqualified_Click();
  void item_DNF_Click();
  void item_NoRank_Click();
  void Paint_cmd_100();
  void Paint_Notime();
  void Paint_Deadheat();

  // ---- goal and split mode ----
  // Clicks within 300 ms of the last accepted one are ignored.
  void Cmd_Split_Click();
  // Goal-time mode, then the jump to the goal area (a heat has just been opened).
  void Open_Goal();
  // Goal-time mode without the jump: the heat file was closed.
  void Goal_Mode();

  // ---- the hidden "Assign times" menu ----
  void item_set_time_Click();
  void item_plus_one_hundredth_Click();
  void item_set_split_Click();
  void item_split_plus_one_hundredth_Click();

  const Judging_Toggles &Toggles() const { return toggles_; }
  bool Split_Mode() const { return toggles_.split_mode; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  template <class T> T *Find(const char *name) const { return window_.findChild<T *>(QLatin1String(name)); }
  void Connect_Controls();
  void Connect_Menus();
  bool Heat_Open() const;
  void Switch_Mode(bool split);
  void Choose_Mode(bool split, bool plus_hundredth);
  void Choose_Reason(No_Time_Reason reason);
  void Focus_Slider();

  QWidget &window_;
  Set_Times_Panel &panel_;
  Frame_Review &review_;
  cls_VideoFile_handler &heat_;
  Set_Times_Host &host_;
  QMenu *Menu_notime_ = nullptr;

  Judging_Toggles toggles_;
  Click_Ignore_Window split_clicks_{Click_Ignore_Window::Mode_Switch_ms};
};
