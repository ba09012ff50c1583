#pragma once
// The finish picture page of a heat file: what Print_Frame needs, read from the heat file
// object, and its pictures drawn as the review draws them (the image with the goal lines
// over it). The main window and lurcher-qk3 print the same page through these.

#include "printing/Finish_Print.h"

#include <QImage>
#include <QString>
#include <cstdint>

class Goal_Lines;
class Heat_Review;
class cls_VideoFile_handler;

// The page's values from the open heat: the event as its title, the header's heat line and
// boxes, the result table given (in placing order), the box delay and the file's name
// without its folder. The pictures, the elapsed time and the dog name are the caller's.
Finish_Print_Data Heat_Print_Data(cls_VideoFile_handler &heat, const Result_Array &results, std::int32_t box_delay_ms);

// The image at a slider position as the review shows it, goal lines on. An image that
// cannot be drawn raises: a print must never show the image before it under another's
// place or time.
QImage Print_Picture(cls_VideoFile_handler &heat, const Heat_Review &review, const Goal_Lines &lines,
                     std::int32_t position);

// The heat time of the image drawn last (Label_heat_time's text, untrimmed).
QString Print_Elapsed_Text(const cls_VideoFile_handler &heat, const Heat_Review &review);
