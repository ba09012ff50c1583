#pragma once
// The main window: the hub every part of the program plugs into. It owns the heat file
// object, the capture object and the interface kit for the whole run. This file pair holds
// its controls, start-up and shutdown, keyboard and activation; the menus and the panel
// arrangement live in Form_Lurcher_Menus.cpp and Form_Lurcher_Layout.cpp.

#include "app/Camera_Delay_Host.h"
#include "app/Kit_Debounce.h"
#include "app/Kit_Race_Control.h"
#include "judging/Result_Handler.h"
#include "judging/Results_Host.h"
#include "judging/Review_Host.h"
#include "judging/Set_Times_Host.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>

namespace Ui {
class Form_Lurcher;
}
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class Form_event_registration;
class Form_heat_competitors;
class Form_Hound_Results;
class Heat_File_Competitors;
class Form_HDMI_performance;
class Form_select_Video;
class Frame_Review;
class Set_Times_Commands;
class Form_timer;
class Heat_Preview;
class Keyboard_Hook;
class Lurcher_debug_form;
class Picture_Box;
class Shape_Control;
class Single_Instance;
class cls_Capture_HDMI;
class cls_VideoFile_handler;
class Control_Box;
class Form_Lurcher_settings;
class Form_simulated_kit;
class Frm_progress;
class Interface_Kit;
class Kit_Controller;
class Capture_Journal;
struct Unfinished_Heat;

class Form_Lurcher : public QMainWindow,
                     public Kit_Race_Control,
                     public Review_Host,
                     public Set_Times_Host,
                     public Results_Host,
                     public Camera_Delay_Host {
  Q_OBJECT

public:
  explicit Form_Lurcher(QWidget *parent = nullptr);
  ~Form_Lurcher() override;

  // The designed controls, and the control arrays gathered from them (indexed as the
  // window names them: Shape_circle1(2..3), Option_selected_camera(1..2)).
  const std::unique_ptr<Ui::Form_Lurcher> ui;
  std::array<Picture_Box *, 6> Picture_dognum{};
  std::array<QLabel *, 6> Label_dog{};
  std::array<QPushButton *, 6> Command_BOX_set_time{};
  std::array<Shape_Control *, 4> Shape_circle1{};
  std::array<Shape_Control *, 4> Shape_camera{};
  std::array<QLabel *, 4> Label_GS{};
  std::array<QRadioButton *, 3> Option_selected_camera{};
  std::array<QAction *, 3> item_crop_size{};

  // The heat file object, recording and review alike, for the whole run.
  std::unique_ptr<cls_VideoFile_handler> obj_QK3_Handler;
  // The capture object: the one camera, created once the start-up has passed the instance check.
  std::unique_ptr<cls_Capture_HDMI> obj_Capture_HDMI;

  // Heat-time display (50 ms) and frame-rate display (1000 ms); both start disabled.
  QTimer Timer1;
  QTimer Timer_2;

  static constexpr std::int32_t Bytes_Per_KB = 1024;
  static constexpr std::int32_t Bytes_Per_MB = 1048576;
  // Size of the cropped frame in pixels (crop-size menu); 0 until chosen.
  std::int16_t Crop_X = 0;
  std::int16_t Crop_Y = 0;
  // The tallest frame picture the layout allows, in pixels (set at start-up).
  std::int32_t m_Max_Picture_Height = 0;

  // Start-up: the load sequence with the program's command-line text.
  void Form_Load(const QString &command_text);
  void Form_Activate();
  void Form_QueryUnload();
  void Lurcher_End();
  // The start-up or the shutdown ended the program; code is the exit code.
  bool Program_Ended() const { return program_ended_; }
  int Exit_Code() const { return exit_code_; }
  // The heat file named on the command line, quotes removed.
  const QString &Startup_Path() const { return startup_path_; }

  // Keyboard and focus.
  void IWindowsHook_HookProc(std::int32_t wParam);
  void Key_Released(std::int32_t wParam);
  bool Hook_Installed() const;
  void Form_KeyDown(std::int32_t key_code);
  void Form_MouseDown();
  void Form_Click();
  void Loose_Focus() override;
  // True, after saying so, when the heat file under review is read-only.
  bool Check_Read_Only() override;

  // Menus.
  void menu_form_click();
  void menu_print_click();
  void item_about_Click();
  void item_Exit_Click();
  void item_associate_Click();
  void item_DLL_available_Click();
  void item_timer_Click();
  void item_Select_Video_Source_Click();
  void item_file_properties_Click();
  void item_qk3_properties_Click();
  // Diagnostics -> "HDMI performance": opens the capture performance window, or closes it.
  void item_HDMI_performance_Click();
  // The capture performance window while it is open; null otherwise.
  Form_HDMI_performance *Performance_Window() const { return performance_window_.get(); }
  void Feed_Performance_Window();

  void item_event_registration_Click();
  // Form -> "Dog names": the heat competitors window, shown without waiting; null before.
  void item_dog_names_Click();
  Form_heat_competitors *Competitors_Window() const { return competitors_window_.get(); }
  // Printing (Form_Lurcher_Print.cpp): the Print menu on the heat under review, the dog name
  // of the next finish picture, Debug -> "Printer dialog" and "Picture size".
  void item_print_frame_Click();
  void item_print_series_Click();
  void Print_Frame(bool series, bool split);
  void Enter_Print_Dog_name();
  void item_printer_dialog_Click();
  void item_pic_size_Click();
  // Written onto the next single-image print, then emptied; emptied too when the mouse is
  // let go on the review slider.
  QString m_Print_Dog_Name;
  // The Debug, Diagnostics and Specials commands (Form_Lurcher_Debug.cpp).
  void item_display_HD_data_Click();
  void item_JPEG_Benchmark_Click();
  void item_misbehave_Click();
  void item_misbehave_untrapped_Click();
  void item_test_XML_Click();
  void item_dump_present_XML_Click();
  bool Menu_Shown(const QString &menu_name) const;

  // Panels.
  void Arrange_form() override;
  void Set_Cropping();
  void Form_Resize();

  // The review of a heat file: opening, stepping, the goal lines (Form_Lurcher_Review.cpp
  // holds what it asks of the window).
  Frame_Review &Review() const { return *review_; }
  void Stop_All_Live_Cameras() override;
  bool Frames_Being_Recorded() const override;
  bool Heat_In_Progress() const override;
  void Finish_Heat() override;
  std::int32_t Max_Picture_Height() const override { return m_Max_Picture_Height; }
  void Show_Results_Window() override;
  void Open_Goal() override;
  const Result_Array *Result_Table() const override;

  // Giving the dogs their times: the "Set times" panel's commands, and the result table of
  // the heat under review with the results window that shows it (Form_Lurcher_Results.cpp).
  Set_Times_Commands &Set_Times() const { return *set_times_; }
  // The results window, created (and shown) on first use.
  Form_Hound_Results &Results_Window();
  // The results window once it has been created; null before.
  Form_Hound_Results *Results_Window_Loaded() const;
  void Handle_results() override;
  void Display_Result_Array();
  // Form -> "Show result form".
  void item_show_result_Click();
  cls_VideoFile_handler &Heat_File() override { return *obj_QK3_Handler; }
  Result_Handler &Results() override { return results_; }
  void GoTo_rank(std::int16_t rank) override;
  void GoTo_Box(std::int16_t rank) override;
  void Goto_SplitTime(std::int16_t rank) override;
  void Focus_Slider() override;
  void Clear_all_Results() override;
  void Set_Print_Dog_Name(const QString &name) override { m_Print_Dog_Name = name; }
  bool Select_Printer() override;

  // The event registration window, loaded hidden at start-up, and the heat preview it feeds.
  Form_event_registration &Event_Registration() const { return *event_registration_; }
  Heat_Preview &Heat_preview() const { return *heat_preview_; }

  // The auxiliary windows, created on first use.
  Form_timer &Clock_Window();
  Lurcher_debug_form &Debug_Window();
  // The video source selection window, loaded hidden at start-up; null before.
  Form_select_Video *Video_Source_Window() const { return video_source_window_.get(); }

  // Race control: the heat recording cycle (Form_Lurcher_Race.cpp, Form_Lurcher_Capture.cpp)
  // and the interface kit (Form_Lurcher_Kit.cpp).
  QString Current_File;
  QString Capture_Folder;
  QString Capture_Info;
  QString Actual_Sample;
  std::int32_t Heat_Start_Tick = 0;
  std::int32_t Heat_Start_Local = 0;
  // A heat runs from an accepted start signal to heat finish or abort. Kept apart from the
  // start tick, which may be 0 or negative once the 32-bit tick has run past its half.
  bool Heat_Running = false;
  bool Capturing = false;
  bool Live_View = false;
  // Ask for the simulated kit instead of the library's (set before Form_Load).
  bool Simulate_Kit = false;
  // Seconds the last capture end took to append its frames and close the file.
  double Last_Append_Seconds = 0;
  std::unique_ptr<Interface_Kit> obj_Phidget;
  std::unique_ptr<Kit_Controller> Kit;
  std::unique_ptr<Control_Box> Control_box;

  bool Camera_Running() const;
  bool Phidget_Attached() const;
  void Command_start_camera_Click();
  void Start_camera();
  void Stop_Camera();
  void Do_Close() override;
  // Option_selected_camera(camera) clicked; shows race control again.
  void Camera_Chosen(int camera);
  void cmd_live_view_Click();
  void Update_Running_Fps();
  void Command_initiate_file_Click();
  void Validate_Folder();
  void Label_capture_folder_Click();
  void load_Capture_Folder();
  void item_crop_size_Click(int index);
  void Read_Last_Crop();
  void Command_start_heat_Click();
  void Handle_Start(std::int32_t tick) override;
  void Update_heat_time();
  void Cmd_capture_MouseDown();
  void Cmd_capture_MouseUp();
  void Handle_Capture_Start(std::int32_t tick) override;
  void Handle_Capture_End(std::int32_t tick) override;
  void HDMI_event();
  void Update_File_Size(const QString &path) override;
  void Command_finish_Click();
  void Do_Heat_Finish();
  // The abort question, asked once Escape is let go; only while a heat runs.
  void Do_Abort();
  void Escape_Pressed();
  void Escape_Released();
  void Check_Attached() override;
  void Stop_All_Cameras() override;
  bool Verify_Phidgets();
  void Check_For_Phidget();
  void item_Blink_LED_Click();
  void item_show_settings_Click();
  Form_Lurcher_settings &Settings_Window();
  // The simulated kit's window; null unless the simulated kit is in use.
  Form_simulated_kit *Simulated_Kit_Window() const { return simulated_kit_window_.get(); }
  // Frames captured and not yet written to a heat file.
  std::int32_t Frames_Pending() const;

  // The camera delay measurement of the settings window (Form_Lurcher_Delay.cpp).
  bool Lamp_Kit_Attached() const override;
  void Drive_Lamp(bool on) override;
  void Release_Lamp() override;
  cls_Capture_HDMI *Running_Camera() override;
  bool Split_Camera_Chosen() const override;
  bool Race_Busy() const override;
  // The simulated kit's lamp switched: the test track shows it in its scene.
  void Show_Lamp_On_Track(std::int32_t tick, bool on);

protected:
  bool event(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Gather_Control_Arrays();
  void Create_Event_Windows();
  void Connect_Menus();
  void Connect_Print_Menu();
  void Connect_Debug_Menu();
  void Print_Command(bool series);
  bool Heat_Under_Review() const;
  bool printing_ = false;
  void Hide_Menu(QMenu *menu);
  void Show_Menu(QMenu *menu, bool shown);
  void Start_Up();
  void Load_Video_Source_Window();
  bool Heat_File_Open(const QString &procedure);
  QString Sample_Text() const;

  bool Check_Single_Instance();
  void Show_Heat_Selector();
  void UpDown_heat_Change(int heat);
  void Show_No_Phidget();
  void Set_Max_Picture_Height();
  bool Fit_Picture_To_Screen();
  void End_Program(int code);
  void Slider_Focus();
  int Non_Client_Height() const;
  void Set_Outer_Height(int height);
  void Set_Outer_Width(int width);

  std::unique_ptr<Keyboard_Hook> hook_;
  std::unique_ptr<Single_Instance> instance_;
  // Declared in this order: the preview refers to the event window.
  std::unique_ptr<Form_event_registration> event_registration_;
  std::unique_ptr<Heat_Preview> heat_preview_;
  std::unique_ptr<Frame_Review> review_;
  std::unique_ptr<Set_Times_Commands> set_times_;
  Result_Handler results_;
  QPointer<Form_Hound_Results> results_window_;
  void Connect_Results();
  // The heat competitors window and its way to the heat file; the window goes first.
  std::unique_ptr<Heat_File_Competitors> competitors_host_;
  std::unique_ptr<Form_heat_competitors> competitors_window_;
  QPointer<Form_timer> clock_window_;
  QPointer<Lurcher_debug_form> debug_window_;
  std::unique_ptr<Form_select_Video> video_source_window_;
  std::unique_ptr<Form_HDMI_performance> performance_window_;
  QString startup_path_;
  Kit_Debounce hook_debounce_{Kit_Debounce::Keyboard_Hook_ms};
  bool program_ended_ = false;
  bool ending_ = false;
  bool activating_ = false;

  int exit_code_ = 0;

  // Race control
  void Connect_Race_Controls();
  bool Initiate_File();
  bool Make_Heat_File(const QString &path, bool with_start);
  void Fill_Heat_Header(bool with_start);
  void Toggle_Camera();
  void Choose_Test_Track_Without_Camera();
  void Set_Capture_Folder(const QString &folder);
  void Select_Crop(int index, bool store);
  void Append_Capture();
  bool Write_Kept_Frames();
  void Draw_Live_Frame();
  bool Offer_Other_Folder(const QString &why);
  void End_Capture(std::int32_t tick, bool read_switch_again);
  void Wait_For_Frames_Before(cls_Capture_HDMI &capture);
  void Resume_Held_Capture();
  void Show_Camera_Stopped(const QString &why);
  void Camera_Failed(const QString &text);
  void Keep_Frames_Before_Closing();
  void Remake_Heat_File(const QString &path);
  // The capture journal of the frames not yet in a heat file (Form_Lurcher_Journal.cpp), and
  // the heats a crash left unfinished (Form_Lurcher_Recovery.cpp).
  void Ensure_Journal();
  bool Journal_Covers_Frames() const;
  bool Seal_Journal();
  bool Write_Journal_Frames(std::int32_t n);
  void Drop_Journal(bool remove_files);
  void Recover_Unfinished_Heats();
  bool Recover_With_Progress(const Unfinished_Heat &heat);
  std::shared_ptr<Capture_Journal> journal_;
  // Journals of earlier heat files whose frames are in memory still (another folder was chosen).
  QStringList journals_behind_;
  void Open_Phidget();
  void Set_Up_Kit();
  Kit_Debounce start_camera_debounce_{Kit_Debounce::Start_Camera_ms};
  Kit_Debounce live_view_debounce_{Kit_Debounce::Live_View_ms};
  Kit_Debounce capture_press_debounce_{Kit_Debounce::Capture_Press_ms};
  Kit_Debounce capture_release_debounce_{Kit_Debounce::Capture_Release_ms};
  std::unique_ptr<Frm_progress> progress_;
  std::unique_ptr<Form_simulated_kit> simulated_kit_window_;
  QPointer<Form_Lurcher_settings> settings_window_;
  QString heat_start_text_;
  bool appending_ = false;
  // Frames of the list at its head that are in the heat file already (a pass that failed).
  std::int32_t frames_in_file_ = 0;
  void Ask_Abort();
  bool aborting_ = false;      // the abort question is open
  bool abort_queued_ = false;  // Escape seen, the abort not yet looked at
  bool abort_waiting_ = false; // the abort waits for Escape to be let go
  QTimer abort_wait_;
};
