#pragma once
// The printer selection: the operator chooses the printer the program prints on and its
// page settings. It lives beside the printer wrapper so every window that prints (the main
// window's prints, the results window, the event form, the speaker card) asks the same way.

#include <QString>

struct Printer_Choice;
class Printer_Wrapper;

// Shows the printer dialog (through the operator seam) preset from the current printer and
// makes the choice current. The chosen printer's copies, orientation, colour mode and
// duplex pass; its paper bin, paper size and print quality too, except on a PDF printer
// (a name holding "PDF"), which keeps its own. false when the operator cancels.
bool Select_Printer();

// Whether a print command shows the printer dialog first: the setting
// "show_printer_dialog" (the settings window's "Show printer dialog on Print commands") or
// Alt held.
bool Printer_Dialog_Wanted();

// The parts of Select_Printer, for its tests.
Printer_Choice Printer_Preset(const Printer_Wrapper &printer);
void Apply_Printer_Choice(const Printer_Choice &choice);
