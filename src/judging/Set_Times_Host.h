#pragma once
// What the "Set times" panel's commands need of the main window: its read-only check and
// focus helper, and the result table rebuilt after an assignment. The main window
// implements it; tests give the commands a host of their own.

class Set_Times_Host {
public:
  virtual ~Set_Times_Host() = default;
  // Check_Read_Only: true, after telling the operator "File is read only!", when the heat
  // under review cannot be written.
  virtual bool Check_Read_Only() = 0;
  // Loose_Focus: the keyboard focus to the picture.
  virtual void Loose_Focus() = 0;
  // Handle_results: the result table loaded, sorted and shown, then Set_Buttons.
  virtual void Handle_results() = 0;
};
