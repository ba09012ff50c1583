#pragma once
// The results window ("Lurcher Results"): the placing of the heat under review, one row per
// dog with rank, box tile, name, time and split, under the event and heat names, the start
// time and the box delay. It floats over the main window. From it the operator renames the
// event, the heat and the dogs in the heat header, jumps the review to a dog's finish or
// split image, prints the window, copies the result to the clipboard and clears all results.
// It keeps no results of its own: it shows the result table its host keeps, and reaches the
// main window only through Results_Host.

#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace Ui {
class Form_Hound_Results;
}
class QFrame;
class QLabel;
class Picture_Box;
class Results_Host;
class cls_VideoFile_handler;
struct Result_Display;

class Form_Hound_Results : public QMainWindow {
  Q_OBJECT

public:
  static constexpr int rows = 6;
  // The name label's font, and the smallest a long name is given.
  static constexpr int name_points = 14;
  static constexpr int smallest_name_points = 8;

  // Creating the window loads it (Form_Load): it shows at its stored position.
  explicit Form_Hound_Results(Results_Host &host, QWidget *parent = nullptr);
  ~Form_Hound_Results() override;

  std::array<QLabel *, rows> Label_rank{};
  std::array<Picture_Box *, rows> Picture_box{};
  std::array<QFrame *, rows> Shape_dead_circle{};
  std::array<QLabel *, rows> Label_name{};
  std::array<QLabel *, rows> Label_time{};
  std::array<QLabel *, rows> Label_Split{};

  void Form_Load();
  // Empties the rows and the event and heat names.
  void Clear_Results_Display();
  // Shows the host's result table for the open heat; nothing happens while no heat is open.
  void Display_Result_Array();

  // Form menu
  void item_print_Click();
  void item_hide_Click();
  void item_clear_results_Click();
  void item_export_to_clipboard_Click();
  void Export_to_Clipboard();
  // Debug menu (hidden)
  void item_paint_boxes_Click();

  // The mouse on the labels and tiles (index is the row, 0 to 5).
  void Label_event_name_MouseDown(Qt::MouseButton button);
  void Label_Heat_name_MouseDown(Qt::MouseButton button);
  void Label_name_MouseDown(int index, Qt::MouseButton button);
  void Label_name_MouseUp(int index);
  void Label_rank_Click(int index);
  void Label_Split_MouseUp(int index);
  void Picture_box_MouseUp(int index);
  // A release anywhere else on the window: the review takes the keyboard again.
  void Background_MouseUp();

protected:
  void closeEvent(QCloseEvent *event) override; // Form_QueryUnload
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Gather_Control_Arrays();
  void Connect_Menus();
  void Watch_Mouse();
  void Restore_Position();
  void Form_QueryUnload();
  void Show_Heading(const Result_Display &display);
  void Show_Rows(const Result_Display &display);
  void Fit_Name(QLabel &label, const QString &name);
  bool Mouse_Event(QObject *watched, QEvent *event);
  // Whether the heat's names may be changed; otherwise the operator has been told why.
  bool Names_Changeable();
  void Rename_Heading(Qt::MouseButton button, const QString &prompt, const QLabel &label,
                      void (cls_VideoFile_handler::*store)(const QString &));
  std::optional<QString> Ask_Name(const QString &prompt, const QString &current);
  void Doprintform();
  void Print_Steps();

  const std::unique_ptr<Ui::Form_Hound_Results> ui_;
  Results_Host &host_;
  // A right-button press that renamed a dog is no jump when it is let go.
  bool name_edit_pressed_ = false;
  bool printing_ = false;
};
