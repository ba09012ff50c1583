#pragma once
// Nose marks: timing a dog between two images. The operator marks the dog's nose on the last
// image before the goal line and on the first image on or past it (Ctrl with a click); the
// next box button takes the two marks and gives the dog the time at which its nose reached
// the line, interpolated between the two images' heat times by the nose's distance to the
// line on each, measured square to the line as drawn.
//
// Binding: a mark is placed for the next box button and is pending until then. The press
// takes all pending marks: when two of them make a crossing they become that box's marks
// (replacing its earlier ones in that mode) and give its time; otherwise they are dropped
// and the button does what it always did. So when two dogs cross between the same two
// images, the operator marks the first dog, presses its box, then marks the second.
//
// Positions are picture pixels, a mark on the pixel clicked, as the goal line's ends are.
// The nose's tip is the front edge of the marked pixel, half a pixel ahead of its middle in
// the direction the dog runs, and it has crossed once it reaches the middle of the line.

#include "judging/Goal_Line.h"
#include "judging/Goal_Lines.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct Nose_Mark {
  std::int32_t position = 0; // slider position of the image marked
  Goal_Point at;             // the pixel of the nose
  int box = 0;               // 0: pending, for the next box button; 1 to 8 once it gave a time
  bool split = false;        // gave a split time
  friend bool operator==(const Nose_Mark &, const Nose_Mark &) = default;
};

// Where a dog's nose reached the line between two images.
struct Nose_Crossing {
  std::int32_t before_position = 0; // the last image before the line
  std::int32_t on_position = 0;     // the first image on or past it: the assignment's frame
  double before_px = 0;             // the tip's distance to the line, square to it (< 0)
  double on_px = 0;                 // (>= 0)
  std::int32_t time_ms = 0;         // interpolated heat time, halves to even
};

// The heat time of an image by slider position (the review's chain).
using Heat_Time_Of = std::function<std::int32_t(std::int32_t position)>;

// The crossing the pending marks make against the line: two marks on neighbouring images,
// the nose before the line on the first and on or past it on the second. nullopt when they
// make none, or more than one.
std::optional<Nose_Crossing> Crossing_Of(const std::vector<Nose_Mark> &pending, const Goal_Line &line,
                                         const Heat_Time_Of &heat_time_at);

// The marks of the heat under review.
class Nose_Marks {
public:
  const std::vector<Nose_Mark> &All() const { return marks_; }
  std::vector<Nose_Mark> Pending() const;
  void Set_All(std::vector<Nose_Mark> marks) { marks_ = std::move(marks); }
  void Clear() { marks_.clear(); }

  // The pending mark of that image, placed or moved.
  void Place(std::int32_t position, Goal_Point at);
  // The pending mark of that image taken away; false when it had none.
  bool Remove_Pending(std::int32_t position);

  // The crossing the pending marks make (Crossing_Of); nothing changes.
  std::optional<Nose_Crossing> Pending_Crossing(const Goal_Line &line, const Heat_Time_Of &heat_time_at) const;
  // A box button gave its box a time: the marks of the crossing become that box's marks (its
  // earlier marks in that mode go), the other pending marks are dropped. Without a crossing
  // all pending marks are dropped, and so are the box's earlier marks in that mode, which no
  // longer give its time.
  void Box_Assigned(int box, bool split, const std::optional<Nose_Crossing> &crossing);
  // The results were cleared: the marks that gave a time go, pending ones stay. False when
  // there were none.
  bool Forget_Assigned();

private:
  std::vector<Nose_Mark> marks_;
};

// Pending marks and the marks that gave a time: small crosses in their own colours.
inline constexpr QRgb pending_mark_colour = 0xFF00FFFF;
inline constexpr QRgb used_mark_colour = 0xFF00FF00;
// Draws the marks of the image at that position: a small cross round the nose pixel, which
// itself stays visible, over everything drawn before (the goal line included); a mark that
// gave a time has its box number beside it.
void Draw_Nose_Marks(QImage &picture, const std::vector<Nose_Mark> &marks, std::int32_t position);
