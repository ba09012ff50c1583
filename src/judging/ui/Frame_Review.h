#pragma once
// The review: a heat file opened, stepped through field by field or frame by frame with the
// heat time of each image, and the goal lines over the picture. These are the main window's
// procedures under the system's names, held in a class the window composes; what they need
// of the window goes through Review_Host, the labels they write are the window's own (found
// by name). The arithmetic is the judging core's: the heat time and the ticks in Heat_Review,
// the lines in Goal_Lines, the jumps in Review_Navigation.
//
// Frame_Review.cpp opens heat files; Frame_Review_Redraw.cpp draws and jumps;
// Frame_Review_Line.cpp drags, stores and shifts the goal line; Frame_Review_Marks.cpp keeps
// the nose marks.

#include "judging/Goal_Line.h"
#include "judging/Goal_Lines.h"
#include "judging/Heat_Review.h"
#include "judging/Nose_Marks_File.h"

#include <QObject>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <cstdint>

class QAction;
class QLabel;
class QLineEdit;
class QSlider;
class Picture_Box;
class Review_Host;
class Review_Picture;
class Set_Times_Panel;
class cls_VideoFile_handler;

class Frame_Review : public QObject {
  Q_OBJECT

public:
  // window: the main window, whose labels and menu items the review writes; none is owned.
  Frame_Review(QWidget &window, Review_Picture &Picture_out, Set_Times_Panel &Frame_settimes,
               cls_VideoFile_handler &obj_QK3_Handler, Review_Host &host);
  ~Frame_Review() override;

  // ---- opening ----
  void item_open_file_Click();
  void item_last_heat_Click();
  void Handle_Open(const QString &filename);

  // ---- the picture ----
  void Slider_play_Scroll();
  void Draw_Goal_Line(std::int32_t pt1x, std::int32_t pt1y, std::int32_t pt2x, std::int32_t pt2y, bool Displaced);
  void Draw_Goalline_Selection_Boxes();
  // The live view's marks over the frame just drawn: the active line and its handles.
  void Draw_Live_Goal_Line();
  void Clear_Picture(Picture_Box &picture);
  // The goal ("Goal", 1) or split ("Split", 2) camera chosen: its line is drawn and edited.
  void Option_selected_camera_Click(std::int16_t index);

  // "Display HD frame data": while on, every redraw writes the shown frame's record data
  // onto the picture.
  void Set_Display_HD_Data(bool on) { m_Display_HD_Data = on; }
  bool Display_HD_Data() const { return m_Display_HD_Data; }

  // ---- jumps ----
  void Goto_Goal();
  void Goto_Time(std::int32_t Target_time);
  // The image at which the dog of result row `rank` got its goal time, or its split time.
  void GoTo_Box(int rank);
  void GoTo_rank(int rank);
  void Goto_SplitTime(int rank);

  // ---- the goal line ----
  void Check_Within_Goal_Selection_Boxes(double x, double y);
  void Picture_out_MouseDown(Qt::MouseButton button, QPointF at, Qt::KeyboardModifiers modifiers);
  void Picture_out_MouseMove(Qt::MouseButtons buttons, QPointF at);
  void Picture_out_MouseUp(Qt::MouseButton button, QPointF at);
  void Save_Goal_line();
  void Read_Goal_Lines();
  void Reset_Goal_Line(std::int16_t Position);
  void item_reset_line_Click();
  void item_displace_goalline_Click();
  void Handle_Goal_Offset(std::int32_t keycode);
  // The slider's key handler; true when the key was the displaced line's and is used up.
  bool Slider_play_KeyDown(std::int32_t KeyCode, bool alt_held);
  // A mouse press on the slider at x (its own pixels); true when it sent the slider to its start.
  bool Slider_play_MouseDown(int x);

  // ---- nose marks (Frame_Review_Marks.cpp) ----
  // Ctrl with a click on the picture: the left button marks the nose on the pixel for the
  // next box button, the right one takes the image's pending mark away.
  void Picture_out_NoseMark(Qt::MouseButton button, QPointF at);
  const Nose_Marks &Marks() const { return marks_; }
  // For a box button: the crossing the pending marks make against the active line (nothing
  // changes); once the box has its time, the marks go with it and are saved.
  std::optional<Nose_Crossing> Nose_Crossing_For_Box() const;
  void Nose_Marks_Assigned(int box, bool split, const std::optional<Nose_Crossing> &crossing);
  // After "Clear all results": the marks that gave the cleared times no longer give any.
  void Results_Cleared();

  // ---- state ----
  const QString &File_Name() const { return m_File_Name; }
  const QString &Last_Folder() const { return m_Last_Folder; }
  bool Show_Fields() const { return review_.Show_Fields(); }
  std::int32_t Start_PC_mill() const { return review_.Start_PC_mill(); }
  // The heat time of the image shown, compensation applied.
  std::int32_t Heat_Elapsed_AR() const { return m_Heat_Elapsed_AR; }
  std::int16_t Hit_Handle() const { return m_Hit_Handle; }
  Goal_Lines &Lines() { return lines_; }
  const Heat_Review &Review() const { return review_; }
  QSlider &Slider_play() const;
  bool Slider_Has_Focus() const;
  // A heat file open and loaded for review.
  bool Heat_Open() const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // A control of the window, by its name; null when the window has none.
  template <class T> T *Find(const char *name) const { return window_.findChild<T *>(QLatin1String(name)); }
  void Connect_Controls();
  void Open_For_Review(const QString &filename);
  void Show_Heat_Labels(const QString &filename);
  void Draw_Active_Lines();
  void Draw_HD_Data();
  void Redraw_Current(bool with_handles);
  void Show_Position(std::int32_t position);
  void Prepare_Other_Field(std::int32_t position);
  void Load_Nose_Marks();
  void Save_Nose_Marks();
  Marks_Heat Marks_Of_Heat() const;
  void Draw_Marks();

  QWidget &window_;
  Review_Picture &picture_;
  Set_Times_Panel &settimes_;
  // Kept apart: the filter compares against it while the panel is being taken down.
  QSlider *const slider_;
  cls_VideoFile_handler &heat_;
  Review_Host &host_;
  QAction *item_displace_goalline_ = nullptr;
  // What every redraw writes, found once.
  QLabel *Label_heat_time_ = nullptr;
  QLabel *Label_field_ = nullptr;
  QWidget *Frame_dogs_Heat_ = nullptr;

  Heat_Review review_;
  Goal_Lines lines_;
  Goal_Line_Drag drag_;
  QString m_File_Name;
  QString m_Last_Folder;
  std::int32_t m_Heat_Elapsed_AR = 0;
  std::int16_t m_Hit_Handle = 0;
  bool m_Redraw_Busy = false;
  bool m_Display_HD_Data = false;
  Nose_Marks marks_;
  // A marks file beside the heat that could not be taken: set aside before marks are saved.
  bool marks_unread_ = false;
  // A failed save is told once per heat.
  bool marks_failure_told_ = false;
  // A press that placed a mark drags no line.
  bool marking_ = false;
};
