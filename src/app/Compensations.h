#pragma once
// The timing compensations: delays of the timing chain in milliseconds, kept in the
// settings file (section "Settings") and loaded into Module_Lurcher's process-wide values.
// The switches of the settings window live beside them.

#include <QString>
#include <cstdint>
#include <optional>

namespace Compensations {
inline const QString Section = QStringLiteral("Settings");
inline const QString Key_Goal = QStringLiteral("goal_compensation");
inline const QString Key_Split = QStringLiteral("split_compensation");
inline const QString Key_Box_Delay = QStringLiteral("box_delay");
inline const QString Key_Box_Delay_Written = QStringLiteral("Box_delay");
inline const QString Default_Goal = QStringLiteral("200");
inline const QString Default_Split = QStringLiteral("200");
inline const QString Default_Box_Delay = QStringLiteral("0");

// How long before the capture switch a capture keeps its frames: a switch pressed a moment
// late still has the finish.
inline const QString Key_Pre_Capture = QStringLiteral("pre_capture_ms");
inline const QString Default_Pre_Capture = QStringLiteral("1000");
constexpr std::int32_t Default_Pre_Capture_ms = 1000;
constexpr std::int32_t Largest_Pre_Capture_ms = 10000;

inline const QString Key_Auto_Init = QStringLiteral("auto_init");
inline const QString Key_Open_After_Finish = QStringLiteral("open_after_finish");
inline const QString Key_Show_Printer_Dialog = QStringLiteral("show_printer_dialog");

// A stored compensation as an integer: blanks around it and a sign are allowed; anything
// else is a type mismatch (13), a value beyond 32 bits an overflow (6).
std::int32_t Compensation_Value(const QString &text);

// A stored pre-capture time: digits, at most Largest_Pre_Capture_ms (more is taken as that).
// Anything else gives nullopt.
std::optional<std::int32_t> Pre_Capture_Value(const QString &text);

// A switch setting ("0"/"1"); anything but an integer other than 0 reads as off.
bool Switch_On(const QString &key);
void Write_Switch(const QString &key, bool on);
} // namespace Compensations

// Reads "split_compensation", "goal_compensation" and "box_delay" in that order. A value
// that is not an integer is reported; those read before it are kept, it and the later ones
// keep their previous contents.
void Load_Compensations();

// Reads "pre_capture_ms" into Module_Lurcher::Pre_Capture_ms. A value that is no time (edited by
// hand) gives the default; with tell the operator learns so.
void Load_Pre_Capture(bool tell);
