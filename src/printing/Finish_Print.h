#pragma once
// The finish picture print (Print_Frame): one page with the event as its title, the heat
// line, then either the image under review (a finish picture, optionally labelled with one
// dog's name) or the goal photo series (a thumbnail of each placed dog's goal image and the
// result list), and the footer. The page is drawn from plain data onto any Print_Surface,
// so the main window prints it on paper, lurcher-qk3 into a PDF, and tests without a
// window.

#include "judging/Result_Table.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class Print_Surface;

// What a print tells the operator while it runs: the main window shows the progress window
// and waits as it goes; a tool shows nothing and does not wait.
class Print_Progress {
public:
  virtual ~Print_Progress() = default;
  virtual void Show(const QString &caption) = 0;
  virtual void Set_Percent(std::int32_t percent) = 0;
  virtual void Wait(std::int32_t ms) = 0;
  virtual void Hide() = 0;
};

struct Finish_Print_Data {
  QString title;        // the event name the main window shows (Label_event)
  Heat_Results heat;    // the open heat's header: heat id, name, start, each box's results
  Result_Array results; // the result table, sorted
  std::int32_t box_delay_ms = 0;
  QString file_name;    // the open heat file's name, without its folder
  QString elapsed_text; // the heat time of the shown image, untrimmed (Label_heat_time)
  // m_Print_Dog_Name: written onto a single image, then emptied.
  QString print_dog_name;
  // A single image: the review picture at its picture size, the goal line drawn on it.
  QImage picture;
  // A series: the review picture at a slider position (Hound_heat_frame), goal line drawn.
  std::function<QImage(std::int16_t slider_position)> picture_at;
  // The review picture's pixel size in twips on the screen it was shown on (15 at 96 dpi).
  double twips_per_pixel_x = 15;
  double twips_per_pixel_y = 15;
};

// One line of the series' result list; dead heats print in italics.
struct Series_List_Line {
  QString text;
  bool dead_heat = false;
  friend bool operator==(const Series_List_Line &, const Series_List_Line &) = default;
};

// The result list under the goal photos: one line per row with a time or a code, in placing
// order: place, box, name cut or padded to 27 characters, split and time (the box delay
// added), " Dead heat" on a dead heat. The place is the one the results window shows.
std::vector<Series_List_Line> Series_List(const Result_Array &table, std::int32_t box_delay_ms);

// A thumbnail of the series: the row of the result table (1 to 6) it shows, that row's box
// and the slider position of its goal image (Hound_heat_frame).
struct Series_Thumbnail {
  int rank = 0;
  std::int16_t box = 0;
  std::int16_t position = 0;
  friend bool operator==(const Series_Thumbnail &, const Series_Thumbnail &) = default;
};

// The series' thumbnails in placing order, up to the first row whose box has neither a goal
// time nor a code: the pictures a series print asks picture_at for.
std::vector<Series_Thumbnail> Series_Thumbnails(const Finish_Print_Data &data);

// The footer's closing line.
extern const QString Footer_Web_Line;

// Print_Frame(series, split): prints the page and ends the document. Only split = false is
// used (the page speaks of goal photos). A failure abandons the document and raises.
void Print_Frame(Print_Surface &printer, Finish_Print_Data &data, bool series, bool split, Print_Progress &progress);
