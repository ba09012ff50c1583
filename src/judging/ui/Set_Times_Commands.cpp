/*
 * Connects the "Set times" panel's buttons and the window's menu items to handlers that either
 * flip the judging toggles or write a box's time into the heat header. A box press collects time,
 * frame and click tick into a Box_Press and gives it, with the toggles, to Plan_Box_Assignment.
 * Only an accepted plan is applied to the header, sets the dead-heat and no-time toggles to the
 * plan's values, and writes the XML header. toggles_ is the state the handlers share: toggle
 * buttons flip it and repaint, and mode switches change split_mode and recolour the box buttons.
 * Handlers that need a heat check Heat_Open first.
 */
#include "judging/ui/Set_Times_Commands.h"

#include "judging/Header_Results.h"
#include "judging/Set_Times_Host.h"
#include "judging/ui/Frame_Review.h"
#include "judging/ui/Set_Times_Panel.h"
#include "recording/cls_VideoFile_handler.h"
#include "support/Checked.h"
#include "support/Clock.h"
#include "support/Failure.h"
#include "support/Operator.h"
#include "support/Trace.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <array>
#include <optional>

namespace {
constexpr Location_Of Location{"Form", "Form_Lurcher"};

// A button in its own colour, flat so that the colour is the one the operator knows, or the
// system's button face (no colour).
void Paint_Button(QPushButton *button, std::optional<QRgb> colour) {
  // A button the panel lacks is skipped.
  if (!button)
    return;
  // An empty style sheet returns the button to its default look; only the colour's red, green and
  // blue reach the sheet.
  button->setStyleSheet(
      colour ? QStringLiteral("QPushButton { background-color: rgb(%1, %2, %3); border: 1px solid rgb(96, 96, 96); "
                              "border-radius: 3px; }")
                   .arg(qRed(*colour))
                   .arg(qGreen(*colour))
                   .arg(qBlue(*colour))
             : QString());
}

std::optional<QRgb> Toggle_Colour(bool on) {
  return on ? std::optional<QRgb>(Set_Times_Commands::toggle_on_colour) : std::nullopt;
}
} // namespace

Set_Times_Commands::Set_Times_Commands(QWidget &window, Set_Times_Panel &Frame_settimes, Frame_Review &review,
                                       cls_VideoFile_handler &obj_QK3_Handler, Set_Times_Host &host)
    : QObject(&window), window_(window), panel_(Frame_settimes), review_(review), heat_(obj_QK3_Handler), host_(host) {
  // Unlike Heat_Preview's lookup, a missing menu leaves the pointer null, and Cmd_Notime_MouseDown
  // checks for that.
  Menu_notime_ = Find<QMenu>("Menu_notime");
  Connect_Controls();
  Connect_Menus();
}

Set_Times_Commands::~Set_Times_Commands() = default;

void Set_Times_Commands::Connect_Controls() {
  // Each lambda captures its own i, so button 0 reports Index 0, which is box 1.
  for (int i = 0; i < static_cast<int>(panel_.Command_BOX_set_time.size()); ++i)
    connect(panel_.Command_BOX_set_time[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
            [this, i] { Command_BOX_set_time_Click(i); });
  connect(panel_.Cmd_add_hundredth, &QPushButton::clicked, this, [this] { Cmd_add_hundredth_Click(); });
  connect(panel_.Cmd_Notime, &QPushButton::clicked, this, [this] { Cmd_Notime_Click(); });
  connect(panel_.Cmd_DeadHeat, &QPushButton::clicked, this, [this] { Cmd_DeadHeat_Click(); });
  connect(panel_.Cmd_Split, &QPushButton::clicked, this, [this] { Cmd_Split_Click(); });
  // A QPushButton emits clicked only for the left button, so the right button needs this filter.
  panel_.Cmd_Notime->installEventFilter(this);
}

void Set_Times_Commands::Connect_Menus() {
  // An item the window lacks is skipped silently; the member pointer chooses which handler the
  // item runs.
  const auto on = [this](const char *name, void (Set_Times_Commands::*command)()) {
    if (QAction *item = Find<QAction>(name))
      connect(item, &QAction::triggered, this, [this, command] { (this->*command)(); });
  };
  on("item_disqualified", &Set_Times_Commands::item_disqualified_Click);
  on("item_DNF", &Set_Times_Commands::item_DNF_Click);
  on("item_NoRank", &Set_Times_Commands::item_NoRank_Click);
  on("item_set_time", &Set_Times_Commands::item_set_time_Click);
  on("item_plus_one_hundredth", &Set_Times_Commands::item_plus_one_hundredth_Click);
  on("item_set_split", &Set_Times_Commands::item_set_split_Click);
  on("item_split_plus_one_hundredth", &Set_Times_Commands::item_split_plus_one_hundredth_Click);
  // This menu item and the "No Time" button run the same handler, so both flip the same toggle.
  on("item_set_notime", &Set_Times_Commands::Cmd_Notime_Click);
  on("item_dead_heat", &Set_Times_Commands::Cmd_DeadHeat_Click);
}

bool Set_Times_Commands::eventFilter(QObject *watched, QEvent *event) {
  // A right press is consumed so the button never sees it; every other event goes on to the
  // default handling.
  if (watched == panel_.Cmd_Notime && event->type() == QEvent::MouseButtonPress) {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() == Qt::RightButton) {
      Cmd_Notime_MouseDown(mouse->button());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// An open file is not enough; the review must also have loaded it.
bool Set_Times_Commands::Heat_Open() const { return heat_.File_open() && review_.Review().Loaded(); }

void Set_Times_Commands::Focus_Slider() {
  QSlider &slider = review_.Slider_play();
  if (slider.isVisible())
    slider.setFocus();
}

// ---------------------------------------------------------------- box buttons

void Set_Times_Commands::Command_BOX_set_time_Click(int Index) {
  // The click's moment orders dogs with equal times: taken before anything else.
  const std::int32_t click_tick = Tick();
  Guarded(Location("Command_BOX_set_time_Click"), [&] {
    // Nothing is written; the trace and the beep are the only effects.
    if (!Heat_Open()) {
      Write_Trace(QStringLiteral("*Command_BOX_set_time_Click, no heat file open"));
      Beep();
      return;
    }
    // When Check_Read_Only returns true, the press stops before any time is worked out.
    if (host_.Check_Read_Only())
      return;
    const int box = Index + 1;
    // Two nose marks astride the line give the time between the images; the frame stored is
    // the image on the line, and "+ 1/100" has nothing to do.
    // A "No Time" code takes no time from them.
    const bool code = toggles_.no_time && !toggles_.split_mode;
    // In split mode a "No Time" toggle does not suppress the lookup: with no_time and split_mode
    // both on, code is false and the nose marks are still asked for.
    const std::optional<Nose_Crossing> crossing =
        code ? std::optional<Nose_Crossing>() : review_.Nose_Crossing_For_Box();
    // Without a crossing, the time is the heat time of the image under the slider.
    std::int32_t time = review_.Heat_Elapsed_AR();
    std::optional<std::int32_t> frame;
    // A crossing replaces both the time and the frame; a pending "+ 1/100" is then only traced,
    // although it is still cleared below.
    if (crossing) {
      time = crossing->time_ms;
      frame = crossing->on_position;
      if (toggles_.plus_hundredth)
        Write_Trace(QStringLiteral("*Command_BOX_set_time_Click, box %1: \"+ 1/100\" ignored, the nose marks give the "
                                   "time")
                        .arg(box));
    } else if (toggles_.plus_hundredth) {
      // The sum is taken in long long and narrowed by Checked_32, so an out-of-range result fails
      // rather than wrapping.
      time = Checked_32(static_cast<long long>(time) + plus_hundredth_ms);
    }
    // A refused press returns before the nose marks, the toggles or the results change.
    if (!Set_Time(box, time, toggles_.split_mode, click_tick, frame))
      return;
    // The crossing is passed even when empty, so the review learns about every accepted press.
    review_.Nose_Marks_Assigned(box, toggles_.split_mode, crossing);
    host_.Loose_Focus();
    // "+ 1/100" puts one dog behind another; the next press is on its own again.
    toggles_.plus_hundredth = false;
    Paint_cmd_100();
    // Results are handled only after Set_Time has written the header.
    host_.Handle_results();
    Focus_Slider();
  });
}

bool Set_Times_Commands::Set_Time(int box, std::int32_t Heat_time, bool do_Split, std::int32_t click_tick,
                                  std::optional<std::int32_t> frame) {
  Box_Press press;
  press.box = box;
  press.heat_elapsed_ms = Heat_time;
  // The crossing's frame, when given, takes the place of the slider position.
  press.slider_position = frame.value_or(review_.Slider_play().value());
  press.click_tick = click_tick;
  press.read_only = heat_.Read_only();
  // A copy, so the plan sees do_Split without changing the panel's own mode.
  Judging_Toggles toggles = toggles_;
  toggles.split_mode = do_Split;
  toggles.plus_hundredth = false; // in Heat_time already
  // A slider position beyond the header's 16 bits is a failure here, before anything changes.
  const Assignment_Plan plan = Plan_Box_Assignment(press, toggles);
  // The refusal text goes both to the trace and to the operator; the header is not touched.
  if (plan.Refused()) {
    Write_Trace(QStringLiteral("*Set_Time, box %1 refused: ").arg(box) + plan.refusal);
    Msg_Box(plan.refusal);
    return false;
  }
  const Box_Assignment &a = plan.assignment;
  Write_Trace(QStringLiteral("*Set_Time, box %1, %2 %3 ms, frame %4")
                  .arg(box)
                  .arg(a.split ? QStringLiteral("split") : QStringLiteral("goal"))
                  .arg(a.time)
                  .arg(a.frame));
  // The header is changed in memory here and saved by Write_XML_Header below, once per accepted
  // press.
  Apply_Assignment(heat_.Header(), a);
  // A split time leaves the dead-heat and no-time toggles as they were; a goal time takes the
  // values the plan gives for after the press.
  if (!a.split) {
    toggles_.dead_heat = plan.toggles_after.dead_heat;
    toggles_.no_time = plan.toggles_after.no_time;
    Paint_Deadheat();
    Paint_Notime();
  }
  heat_.Write_XML_Header();
  return true;
}

void Set_Times_Commands::Set_Buttons() {
  Guarded(Location("Set_Buttons"), [&] {
    // With no heat open every entry stays false, so every button goes back to the system face.
    std::array<bool, heat_boxes> timed{};
    if (Heat_Open())
      timed = Timed_Boxes(heat_.Header(), toggles_.split_mode);
    // Button i shows timed[i], the state of box i + 1.
    for (std::size_t i = 0; i < panel_.Command_BOX_set_time.size(); ++i)
      Paint_Button(panel_.Command_BOX_set_time[i],
                   timed[i] ? std::optional<QRgb>(timed_box_colour) : std::optional<QRgb>());
  });
}

// ---------------------------------------------------------------- toggles

void Set_Times_Commands::Cmd_add_hundredth_Click() {
  Guarded(Location("Cmd_add_hundredth_Click"), [&] {
    toggles_.plus_hundredth = !toggles_.plus_hundredth;
    Paint_cmd_100();
  });
}

void Set_Times_Commands::Cmd_Notime_Click() {
  Guarded(Location("Cmd_Notime_Click"), [&] {
    toggles_.no_time = !toggles_.no_time;
    Paint_Notime();
  });
}

void Set_Times_Commands::Cmd_DeadHeat_Click() {
  Guarded(Location("Cmd_DeadHeat_Click"), [&] {
    toggles_.dead_heat = !toggles_.dead_heat;
    Paint_Deadheat();
  });
}

void Set_Times_Commands::Cmd_Notime_MouseDown(Qt::MouseButton button) {
  Guarded(Location("Cmd_Notime_MouseDown"), [&] {
    // Without a Menu_notime_ the right press does nothing.
    if (button == Qt::RightButton && Menu_notime_)
      Menu_notime_->popup(QCursor::pos());
  });
}

void Set_Times_Commands::Choose_Reason(No_Time_Reason reason) {
  toggles_.no_time_reason = reason;
  // The reason is stored in the toggles and its caption replaces the button's text.
  panel_.Cmd_Notime->setText(No_Time_Caption(reason));
}

void Set_Times_Commands::item_disqualified_Click() {
  Guarded(Location("item_disqualified_Click"), [&] { Choose_Reason(No_Time_Reason::Disqualified); });
}

void Set_Times_Commands::item_DNF_Click() {
  Guarded(Location("item_DNF_Click"), [&] { Choose_Reason(No_Time_Reason::Did_Not_Finish); });
}

void Set_Times_Commands::item_NoRank_Click() {
  Guarded(Location("item_NoRank_Click"), [&] { Choose_Reason(No_Time_Reason::No_Rank); });
}

// Repainting a toggle also takes the keyboard from the button, so that keys step the review.
void Set_Times_Commands::Paint_cmd_100() {
  Paint_Button(panel_.Cmd_add_hundredth, Toggle_Colour(toggles_.plus_hundredth));
  host_.Loose_Focus();
}

void Set_Times_Commands::Paint_Notime() {
  Paint_Button(panel_.Cmd_Notime, Toggle_Colour(toggles_.no_time));
  host_.Loose_Focus();
}

void Set_Times_Commands::Paint_Deadheat() {
  Paint_Button(panel_.Cmd_DeadHeat, Toggle_Colour(toggles_.dead_heat));
  host_.Loose_Focus();
}

// ---------------------------------------------------------------- goal and split mode

void Set_Times_Commands::Cmd_Split_Click() {
  // The tick is taken before anything else, so the ignore window is measured from the click
  // itself.
  const std::int32_t tick = Tick();
  Guarded(Location("Cmd_Split_Click"), [&] {
    if (!split_clicks_.Accept(tick))
      return;
    if (!Heat_Open()) {
      Beep();
      return;
    }
    Switch_Mode(!toggles_.split_mode);
  });
}

// The goal camera's line in goal mode, the split camera's in split mode; dead heats and
// no-time codes belong to goal times only.
void Set_Times_Commands::Switch_Mode(bool split) {
  // The line index is set before Slider_play_Scroll so that the redraw shows the new camera's
  // line; split_mode changes after the redraw but before Set_Buttons, so the buttons are coloured
  // for the new mode.
  panel_.Cmd_Split->setText(Split_Button_Caption(split));
  panel_.setTitle(Settimes_Caption(split));
  panel_.Cmd_DeadHeat->setVisible(!split);
  panel_.Cmd_Notime->setVisible(!split);
  // Line index 2 is the split camera's line, 1 the goal camera's.
  review_.Lines().Set_Line_Index(split ? 2 : 1);
  review_.Slider_play_Scroll();
  toggles_.split_mode = split;
  Set_Buttons();
  Focus_Slider();
}

void Set_Times_Commands::Goal_Mode() {
  Guarded(Location("Open_Goal"), [&] {
    panel_.Cmd_Split->setText(Split_Button_Caption(false));
    panel_.setTitle(Settimes_Caption(false));
    panel_.Cmd_DeadHeat->show();
    panel_.Cmd_Notime->show();
    // Unlike Switch_Mode, this neither changes the line index nor redraws the picture.
    toggles_.split_mode = false;
    // The buttons coloured for split times would say which dogs have goal times.
    Set_Buttons();
  });
}

void Set_Times_Commands::Open_Goal() {
  Guarded(Location("Open_Goal"), [&] {
    Goal_Mode();
    // The jump follows the mode change, so the goal image is drawn with goal-mode settings.
    review_.Goto_Goal();
  });
}

// The hidden menu's items choose the mode (and "+ 1/100") for the next box button.
void Set_Times_Commands::Choose_Mode(bool split, bool plus_hundredth) {
  if (!Heat_Open()) {
    Beep();
    return;
  }
  // Switch_Mode redraws the picture, so it runs only when the mode actually changes.
  if (toggles_.split_mode != split)
    Switch_Mode(split);
  // "+ 1/100" is only ever switched on here: an item without it leaves an earlier "+ 1/100" set.
  if (plus_hundredth && !toggles_.plus_hundredth)
    Cmd_add_hundredth_Click();
}

void Set_Times_Commands::item_set_time_Click() {
  Guarded(Location("item_set_time_Click"), [&] { Choose_Mode(false, false); });
}

void Set_Times_Commands::item_plus_one_hundredth_Click() {
  Guarded(Location("item_plus_one_hundredth_Click"), [&] { Choose_Mode(false, true); });
}

void Set_Times_Commands::item_set_split_Click() {
  Guarded(Location("item_set_split_Click"), [&] { Choose_Mode(true, false); });
}

void Set_Times_Commands::item_split_plus_one_hundredth_Click() {
  Guarded(Location("item_split_plus_one_hundredth_Click"), [&] { Choose_Mode(true, true); });
}
