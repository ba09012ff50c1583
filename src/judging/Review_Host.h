#pragma once
// What the review needs of the main window, and nothing more: the window implements these
// with its race control; tests with a recording fake. The review reaches its own panels and
// the window's labels itself.

#include <QString>
#include <cstdint>

class Result_Array;

class Review_Host {
public:
  virtual ~Review_Host() = default;
  // Clears the running-arm display and stops every live camera: a heat is about to be shown.
  virtual void Stop_All_Live_Cameras() = 0;
  // A capture is running or its frames are not all in a heat file yet: no other heat file
  // may be opened meanwhile (they share the heat file object).
  virtual bool Frames_Being_Recorded() const = 0;
  // A heat has been started and not finished; Finish_Heat is the "Heat finish" button.
  virtual bool Heat_In_Progress() const = 0;
  virtual void Finish_Heat() = 0;
  // The close operation: the heat file closed, the review's labels and picture cleared.
  virtual void Do_Close() = 0;
  // The heat file's segments and size beside the file name.
  virtual void Update_File_Size(const QString &path) = 0;
  // Lets the window arrange its panels round the picture.
  virtual void Arrange_form() = 0;
  // The tallest picture the window's screen leaves room for, in pixels.
  virtual std::int32_t Max_Picture_Height() const = 0;
  // Shows the results window with the result table of the heat just opened.
  virtual void Show_Results_Window() = 0;
  // Goal-time mode, then Goto_Goal.
  virtual void Open_Goal() = 0;
  // The result table of the heat under review in placing order; null while there is none.
  virtual const Result_Array *Result_Table() const = 0;
};
