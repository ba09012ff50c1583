#pragma once
// The heat under review, without a window: what Handle_Open reads of the heat file (how the
// slider counts, the heat's start and compensation, every record's capture tick) and how
// Slider_play_Scroll draws one image and finds its heat time. The prints draw "the single
// image with the heat's goal line" through the same code.

#include "judging/Goal_Lines.h"
#include "judging/Review_Navigation.h"

#include <QImage>
#include <cstdint>

class cDIBSection;
class cls_VideoFile_handler;
class Draw_Surface;

class Heat_Review {
public:
  // Reads the review's view of a heat file that has just been opened. A goal compensation
  // that is no number raises 13.
  void Load(cls_VideoFile_handler &heat);
  void Clear() { *this = Heat_Review(); }
  bool Loaded() const { return loaded_; }

  // m_Show_Fields: the slider counts fields (an interlaced recording) or frames.
  bool Show_Fields() const { return navigation_.Counts_Fields(); }
  // m_Start_PC_mill: the heat's start on the tick.
  std::int32_t Start_PC_mill() const { return navigation_.Timing().start_tick; }
  std::int32_t Slider_Max() const { return navigation_.Slider_Max(); }
  // Where Goto_Time and Goto_Goal land, from the ticks alone.
  const Review_Navigation &Navigation() const { return navigation_; }

  // Draws the image at a slider position at the top-left of the box, 1:1: a field when the
  // slider counts fields, else a frame. false when nothing was drawn (the box is unchanged).
  bool Draw_Image(cls_VideoFile_handler &heat, std::int32_t position, Draw_Surface &box) const;
  // m_Heat_Elapsed_AR of the image the heat file object drew last; 6 when it does not fit.
  std::int32_t Heat_Elapsed_AR(const cls_VideoFile_handler &heat) const;

private:
  Review_Navigation navigation_;
  bool loaded_ = false;
};

// The single image at a slider position with the active goal line and its displaced copy
// over it, as the review shows it, into a picture of the shown image's size (32-bit RGB).
// false when the image could not be drawn.
bool Draw_Review_Picture(cls_VideoFile_handler &heat, const Heat_Review &review, std::int32_t position,
                         const Goal_Lines &lines, QImage &picture);
// The same in a picture of its own; a null picture when the image could not be drawn.
QImage Review_Picture_Of(cls_VideoFile_handler &heat, const Heat_Review &review, std::int32_t position,
                         const Goal_Lines &lines);
// The same into the program's bitmap, created at the shown image's size.
bool Draw_Review_Picture(cls_VideoFile_handler &heat, const Heat_Review &review, std::int32_t position,
                         const Goal_Lines &lines, cDIBSection &picture);
