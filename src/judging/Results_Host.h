#pragma once
// What the results window needs of the main window, and all it knows of it: the heat file
// under review, the result table the main window keeps, and the commands the window's
// clicks lead to. The main window implements it, as it implements Kit_Race_Control for the
// kit; tests give the window a host of their own.

#include <QString>
#include <cstdint>

class cls_VideoFile_handler;
class Result_Handler;

class Results_Host {
public:
  virtual ~Results_Host() = default;

  // The heat file object (obj_QK3_Handler); a heat is under review while its file is open.
  virtual cls_VideoFile_handler &Heat_File() = 0;
  // The result table of the heat under review, in placing order.
  virtual Result_Handler &Results() = 0;

  // The review's jumps, by row of the result table (1 to 6).
  virtual void GoTo_rank(std::int16_t rank) = 0;
  virtual void GoTo_Box(std::int16_t rank) = 0;
  virtual void Goto_SplitTime(std::int16_t rank) = 0;
  // Keyboard focus to the review slider, where the operator steps on.
  virtual void Focus_Slider() = 0;

  // Clear_all_Results: clears the heat's results (refusing a read-only file), rebuilds the
  // table and shows it.
  virtual void Clear_all_Results() = 0;
  // m_Print_Dog_Name: the dog name written onto the next single-image print.
  virtual void Set_Print_Dog_Name(const QString &name) = 0;
  // Select_Printer: the operator chooses the printer of the next print; false when he
  // cancelled the dialog, and with it the print.
  virtual bool Select_Printer() = 0;
};
