// The meaning of the kit's inputs: starts, capture starts and ends, the lamp, the grace
// period after start-up, and what a failing handler leaves behind. Driven through the
// simulated kit, whose events travel the same queued path as the library's.

#include "Kit_Test_Support.h"
#include "app/Kit_Controller.h"
#include "app/Kit_Debounce.h"
#include "app/Kit_None.h"
#include "app/Kit_Timing.h"
#include "app/Simulated_Kit.h"
#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "support/Clock.h"
#include "support/Globals.h"

#include <QCoreApplication>
#include <climits>
#include <gtest/gtest.h>

namespace {
// Every test starts with the clock at 100000 and start-up at 90000, so a signal comes 10000 ms
// after start-up, well past both grace periods. The kit is open, its queued attach has been
// handled, and the race's records from that attach are wiped.
class Kit_Controller_Test : public testing::Test {
protected:
  Temp_AppData app;
  Scripted_Operator &op = Scripted_Operator::Install();
  Recording_Presenter presenter;
  Manual_Clock clock{100000};
  Simulated_Kit kit;
  Recording_Race race;
  Kit_Controller controller{&kit, race};

  Kit_Controller_Test() {
    Set_Clock(&clock);
    Globals::Startup_Time = 90000;
    kit.Open(0);
    QCoreApplication::processEvents();
    race.calls.clear();
    race.refreshes = 0;
  }
  // The clock and the globals are shared by the whole process, so each test puts them back.
  // Expect_All_Answered fails a test that left a scripted answer unused.
  ~Kit_Controller_Test() override {
    Set_Clock(nullptr);
    Globals::Stop_Frame_Events = false;
    Globals::Startup_Time = 0;
    op.Expect_All_Answered();
  }

  // The queued input event is handled before Input returns. Tests that need the signal's tick to
  // differ from the handling tick call Set_Input and processEvents apart instead.
  void Input(int index, bool on) {
    kit.Set_Input(index, on);
    QCoreApplication::processEvents();
  }
};

TEST_F(Kit_Controller_Test, AttachAndDetachFollowTheKitAndRedrawTheBox) {
  EXPECT_TRUE(controller.Phidget_Attached());
  EXPECT_TRUE(controller.Present());
  kit.Detach();
  QCoreApplication::processEvents();
  EXPECT_FALSE(controller.Phidget_Attached());
  // One redraw for the detach.
  EXPECT_EQ(race.refreshes, 1);
  // A detach during a heat stops nothing: the heat is the window's to end.
  EXPECT_TRUE(race.calls.isEmpty());
}

struct Input_Case {
  const char *name;
  bool armed;
  int index;
  bool first;  // the state the input goes to
  bool second; // and then back, when it differs
  QStringList calls;
};

void PrintTo(const Input_Case &c, std::ostream *os) { *os << c.name; }

class Kit_Input_Test : public Kit_Controller_Test, public testing::WithParamInterface<Input_Case> {};

TEST_P(Kit_Input_Test, EachInputDoesWhatItMeans) {
  const Input_Case &c = GetParam();
  // Input 1, the arming switch, is set first. Its calls are then cleared so only the tested
  // input's calls count.
  Input(1, c.armed);
  race.calls.clear();
  Input(c.index, c.first);
  // Cases whose second state equals the first test a single change and no return.
  if (c.second != c.first)
    Input(c.index, c.second);
  EXPECT_EQ(race.calls, c.calls);
}

// The fixture's clock reads 100000 at every signal, so each start carries that tick.
const QString Start = QStringLiteral("start 100000");

// Input 0 starts only when armed, on both closing and opening. Input 2 starts on closing and not
// on opening, armed or not. Inputs 3, 4 and 5 give a capture start on closing and a capture end on
// opening. Input 1 alone and input 6 give nothing.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Kit_Input_Test,
    testing::Values(Input_Case{"RemoteClosesUnarmed", false, 0, true, true, {}},
                    Input_Case{"RemoteClosesArmed", true, 0, true, true, {Start}},
                    // Closing and opening both start; the second start is Handle_Start's to refuse.
                    Input_Case{"RemoteClosesAndOpensArmed", true, 0, true, false, {Start, Start}},
                    Input_Case{"StartInputOn", false, 2, true, true, {Start}},
                    Input_Case{"StartInputOnAndOff", false, 2, true, false, {Start}},
                    Input_Case{"ArmingSwitchAlone", false, 1, true, false, {}},
                    Input_Case{"GoalCapture", false, 3, true, false, {"capture start", "capture end"}},
                    Input_Case{"SplitCapture", false, 4, true, false, {"capture start", "capture end"}},
                    Input_Case{"PlainCapture", true, 5, true, false, {"capture start", "capture end"}},
                    Input_Case{"UnusedInput", true, 6, true, false, {}}),
    [](const testing::TestParamInfo<Input_Case> &param_info) { return std::string(param_info.param.name); });

// The signal is raised at 123456 and handled at 124000. The start reports 123456.
TEST_F(Kit_Controller_Test, TheStartCarriesTheTickOfTheSignalNotOfItsHandling) {
  clock.Set(123456);
  kit.Set_Input(2, true);
  clock.Set(124000);
  QCoreApplication::processEvents();
  EXPECT_EQ(race.calls, QStringList{QStringLiteral("start 123456")});
}

TEST_F(Kit_Controller_Test, InputsInTheFirstSecondAfterStartUpAreIgnored) {
  const struct {
    std::int32_t after_startup;
    bool heard;
  } cases[] = {{-5, false}, {0, false}, {999, false}, {1000, true}, {60000, true}};
  for (const auto &c : cases) {
    race.calls.clear();
    race.refreshes = 0;
    Globals::Startup_Time = 100000 - c.after_startup;
    kit.Set_Input(2, true);
    // Judged by when the signal arrived, however late it is handled.
    clock.Advance(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(race.calls.size(), c.heard ? 1 : 0) << c.after_startup;
    EXPECT_EQ(race.refreshes, c.heard ? 1 : 0) << c.after_startup;
    // The clock returns to 100000 and input 2 opens, so the next case's closing is a real change
    // at the same tick.
    clock.Set(100000);
    Input(2, false);
  }
}

// The lamp follows input 0 both ways. A held LED keeps the lamp wanted through a close and open of
// the contact, and letting it go with the contact open puts the lamp out.
TEST_F(Kit_Controller_Test, TheLampMirrorsTheRemoteContactOrTheHeldLed) {
  Input(0, true);
  EXPECT_TRUE(kit.Output_State());
  EXPECT_TRUE(controller.Lamp_Wanted());
  Input(0, false);
  EXPECT_FALSE(kit.Output_State());
  EXPECT_FALSE(controller.Lamp_Wanted());
  controller.Set_LED_Pressed(true);
  EXPECT_TRUE(controller.Lamp_Wanted());
  Input(0, true);
  Input(0, false);
  EXPECT_TRUE(controller.Lamp_Wanted());
  controller.Set_LED_Pressed(false);
  EXPECT_FALSE(controller.Lamp_Wanted());
}

// While the lamp is driven, neither the contact nor a blink switches the output. Release hands it
// back to the contact, left closed here. Output_Switched gives the drive on at 100000, the drive
// off at 100007 after the 7 ms advance, and the release back on at 100007, with nothing from the
// contact in between.
TEST_F(Kit_Controller_Test, ADrivenLampIgnoresTheContactUntilReleased) {
  QList<std::pair<std::int32_t, bool>> switched;
  QObject::connect(&kit, &Simulated_Kit::Output_Switched, [&](std::int32_t tick, bool on) {
    switched.append({tick, on});
  });
  controller.Drive_Lamp(true);
  EXPECT_TRUE(kit.Output_State());
  clock.Advance(7);
  Input(0, true); // the remote contact would light it anyway
  Input(0, false);
  EXPECT_TRUE(kit.Output_State()) << "the measurement's, not the contact's";
  EXPECT_TRUE(controller.Lamp_Wanted());
  controller.Drive_Lamp(false);
  Input(0, true);
  EXPECT_FALSE(kit.Output_State());
  controller.item_Blink_LED_Click(0);
  EXPECT_FALSE(kit.Output_State()) << "no blink over the measurement";
  controller.Release_Lamp();
  EXPECT_TRUE(kit.Output_State()) << "back to the closed contact";
  EXPECT_EQ(switched, (QList<std::pair<std::int32_t, bool>>{{100000, true}, {100007, false}, {100007, true}}));
}

TEST_F(Kit_Controller_Test, BlinkLedLightsTheLampThenPutsItOut) {
  QList<bool> lamp;
  QObject::connect(&kit, &Simulated_Kit::Output_Changed, [&](bool on) { lamp << on; });
  // The lamp is read straight after the click with no event processing, so both changes happen
  // within the click.
  controller.item_Blink_LED_Click(0);
  EXPECT_EQ(lamp, (QList<bool>{true, false}));
}

TEST_F(Kit_Controller_Test, AFailingStartStopsTheCamerasAndFramesBeforeItIsReported) {
  // The start handler raises. The race still sees the start, followed by a request to stop the
  // cameras. Frame events are stopped, and the report names the input-change handler.
  race.on_start = [] { Raise(Err_Overflow, QStringLiteral("Overflow")); };
  Input(2, true);
  EXPECT_EQ(race.calls, (QStringList{Start, QStringLiteral("stop cameras")}));
  EXPECT_TRUE(Globals::Stop_Frame_Events);
  EXPECT_TRUE(presenter.Reported(QStringLiteral("obj_Phidget_OnInputChange of Form Form_Lurcher")));
}

TEST_F(Kit_Controller_Test, AFailingRefreshOnAttachIsReportedAndTheStateKept) {
  // The redraw after the detach raises. The detached state is still recorded, and the report names
  // the detach handler.
  race.on_check = [] { Raise(Err_Internal, QStringLiteral("drawing")); };
  kit.Detach();
  QCoreApplication::processEvents();
  EXPECT_FALSE(controller.Phidget_Attached());
  EXPECT_TRUE(presenter.Reported(QStringLiteral("obj_Phidget_OnDetach of Form Form_Lurcher")));
}

TEST(Kit_None_Test, WithoutAKitNothingIsPresentOrLit) {
  Recording_Race race;
  // A null kit: nothing present, every input off, serial number 0. Lamp and LED requests leave the
  // lamp unwanted.
  Kit_Controller controller(nullptr, race);
  EXPECT_FALSE(controller.Present());
  EXPECT_FALSE(controller.Input_On(0));
  EXPECT_EQ(controller.Serial_Number(), 0);
  controller.Set_Lamp(true);
  controller.Update_LED();
  EXPECT_FALSE(controller.Lamp_Wanted());
  // The explicit "no kit" object means the same.
  Kit_None none;
  Kit_Controller with_none(&none, race);
  // Opening Kit_None and processing its events brings no attach.
  none.Open(0);
  QCoreApplication::processEvents();
  EXPECT_FALSE(with_none.Present());
  EXPECT_FALSE(with_none.Phidget_Attached());
}

TEST(Kit_Debounce_Test, ASecondUseWithinTheWindowIsIgnored) {
  const struct {
    std::int32_t window;
    std::int32_t first, second;
    bool second_accepted;
  } cases[] = {
      {299, 1000, 1299, false},
      {299, 1000, 1300, true},
      {999, 1000, 1999, false},
      {999, 1000, 2000, true},
      {299, 1000, 900, false}, // a stamp from before the last one
      {299, INT32_MAX - 100, INT32_MIN + 198, false},
      {299, INT32_MAX - 100, INT32_MIN + 199, true},
  };
  // Both uses are handled a little after the later of the two stamps.
  Manual_Clock clock;
  Set_Clock(&clock);
  for (const auto &c : cases) {
    // For the backwards case, Ticks_Between(1000, 900) is negative, so the later stamp is 1000.
    const std::int32_t later = Ticks_Between(c.first, c.second) > 0 ? c.second : c.first;
    // The 64-bit reading is the later stamp's 32-bit pattern, plus ten whole cycles of 2^32 ms,
    // plus 5 ms. For example, 1300 becomes 10 x 4294967296 + 1305.
    clock.Set(static_cast<std::uint32_t>(later) + 10ULL * (1ULL << 32) + 5);
    Kit_Debounce debounce(c.window);
    EXPECT_TRUE(debounce.Accept(c.first));
    EXPECT_EQ(debounce.Accept(c.second), c.second_accepted) << c.first << " " << c.second;
  }
  Set_Clock(nullptr);
}

// Clock readings, in milliseconds since the machine started, at which the program starts:
// early, just before the 32-bit tick turns negative, and just before it wraps to 0.
constexpr std::uint64_t Two_31 = 1ULL << 31;
constexpr std::uint64_t Two_32 = 1ULL << 32;
constexpr std::uint64_t Clock_Starts[] = {5000, Two_31 - 700, Two_32 - 700};

// Uses are stamped from the clock itself. Only a gap of 299 ms is refused. Every longer gap is
// accepted, including exactly 2^31 ms and whole cycles of 2^32 ms, from each of the three clock
// starts.
TEST(Kit_Debounce_Test, TheWindowHoldsAnywhereInTheTicksCycle) {
  const struct {
    std::uint64_t after_ms; // of the last accepted use
    bool accepted;
  } cases[] = {
      {299, false},       {300, true},    {Two_31 - 1, true},   {Two_31, true},       {Two_31 + 100, true},
      {Two_32 - 1, true}, {Two_32, true}, {Two_32 + 100, true}, {Two_32 + 300, true}, {3 * Two_32 + 5, true},
  };
  Manual_Clock clock;
  Set_Clock(&clock);
  for (const std::uint64_t start : Clock_Starts)
    for (const auto &c : cases) {
      Kit_Debounce debounce(Kit_Debounce::Capture_Press_ms);
      clock.Set(start);
      ASSERT_TRUE(debounce.Accept(Tick()));
      clock.Set(start + c.after_ms);
      EXPECT_EQ(debounce.Accept(Tick()), c.accepted) << "clock at " << start << ", " << c.after_ms << " ms later";
    }
  Set_Clock(nullptr);
}

TEST(Kit_Debounce_Test, AnIgnoredUseDoesNotMoveTheWindow) {
  // Measured from the last accepted use: 200 is refused and does not restart the window, so 300 is
  // accepted. After Reset, 301 is accepted only 1 ms after 300.
  Kit_Debounce debounce(Kit_Debounce::Capture_Press_ms);
  EXPECT_TRUE(debounce.Accept(0));
  EXPECT_FALSE(debounce.Accept(200));
  EXPECT_TRUE(debounce.Accept(300));
  debounce.Reset();
  EXPECT_TRUE(debounce.Accept(301));
}

TEST(Kit_Timing_Test, ACaptureEndInTheFirstThreeSecondsIsSkipped) {
  // The handling clock is set just past 2^31 ms.
  Manual_Clock clock(Two_31 + 5000);
  Set_Clock(&clock);
  Globals::Startup_Time = INT32_MAX - 1000; // the grace runs across the counter's wrap
  // From INT32_MAX - 1000, INT32_MIN + 1998 is 1000 + 1 + 1998 = 2999 ms on, still inside the
  // capture-end grace. The next tick, 3000 ms on, is outside.
  EXPECT_TRUE(Kit_Timing::In_Capture_End_Grace(INT32_MAX));
  EXPECT_TRUE(Kit_Timing::In_Capture_End_Grace(INT32_MIN + 1998));
  EXPECT_FALSE(Kit_Timing::In_Capture_End_Grace(INT32_MIN + 1999));
  // INT32_MAX - 1 is 999 ms after start-up, inside the input grace. INT32_MAX is 1000 ms after,
  // outside.
  EXPECT_TRUE(Kit_Timing::In_Input_Grace(INT32_MAX - 1));
  EXPECT_FALSE(Kit_Timing::In_Input_Grace(INT32_MAX - 1000 + 1000));
  Globals::Startup_Time = 0;
  Set_Clock(nullptr);
}

// The grace periods end once and stay ended, however long the program runs: past 24.9 days,
// when the tick difference turns negative, and past 49.7 days, when the tick comes round.
TEST(Kit_Timing_Test, TheGracePeriodsHoldAnywhereInTheTicksCycle) {
  // The offsets sit on both sides of 999/1000 and 2999/3000, and far past them near multiples of
  // 2^31 and 2^32 ms. For example, 2^32 + 500 is a whole 2^32 ms cycle past 500, yet it must read
  // as outside both graces.
  const std::uint64_t offsets[] = {0,      500,          999,           1000,           2999,
                                   3000,   Two_31 - 1,   Two_31,        Two_31 + 500,   Two_32 - 1,
                                   Two_32, Two_32 + 500, Two_32 + 2999, 3 * Two_31 + 7, 5 * Two_32 + 100};
  Manual_Clock clock;
  Set_Clock(&clock);
  for (const std::uint64_t start : Clock_Starts)
    for (const std::uint64_t after : offsets) {
      clock.Set(start);
      // Mark_Startup stores the current Tick() as Globals::Startup_Time.
      Kit_Timing::Mark_Startup();
      EXPECT_EQ(Globals::Startup_Time, Tick());
      clock.Set(start + after);
      // Judged by the signal's tick, handled a moment later.
      const std::int32_t signal = Tick();
      clock.Advance(40);
      // Both graces are inclusive: up to 999 ms for inputs and 2999 ms for capture ends. Every
      // later offset stays outside.
      EXPECT_EQ(Kit_Timing::In_Input_Grace(signal), after <= 999) << "start " << start << ", " << after << " ms after";
      EXPECT_EQ(Kit_Timing::In_Capture_End_Grace(signal), after <= 2999)
          << "start " << start << ", " << after << " ms after";
    }
  Globals::Startup_Time = 0;
  Set_Clock(nullptr);
}

// Uptimes past 2^31 ms, about 24.9 days, and past one and two full 2^32 ms cycles, from each clock
// start.
TEST_F(Kit_Controller_Test, AfterWeeksOfUptimeEveryInputIsHeard) {
  const std::uint64_t uptimes[] = {Two_31 + 10, Two_32 - 200, Two_32 + 300, 2 * Two_32 + 900};
  for (const std::uint64_t start : Clock_Starts)
    for (const std::uint64_t uptime : uptimes) {
      race.calls.clear();
      clock.Set(start);
      Kit_Timing::Mark_Startup();
      clock.Set(start + uptime);
      Input(2, true);
      // Input handles the signal without moving the clock, so the start carries the current
      // Tick().
      EXPECT_EQ(race.calls, QStringList{QStringLiteral("start %1").arg(Tick())})
          << "start " << start << ", uptime " << uptime;
      Input(2, false);
    }
}
} // namespace
