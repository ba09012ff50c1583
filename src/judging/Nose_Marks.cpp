/*
 * Finds where a dog's nose crossed the goal line from pending marks on neighbouring images, and
 * keeps the marks as they go from pending to a box's own. Side_Distance gives each mark a signed
 * distance square to the line. Pair_Crossing turns two neighbouring marks into a crossing, and
 * Crossing_Of accepts exactly one such pair before asking the caller's heat_time_at for the two
 * images' times. Nose_Marks holds every mark in one vector, with box 0 meaning pending.
 * Box_Assigned, called on a box button, turns the pending marks into that box's marks or drops
 * them.
 */
#include "judging/Nose_Marks.h"

#include "support/Checked.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The cross leaves the nose pixel and its neighbours free and reaches this far.
constexpr int cross_gap = 2;
// The loop runs d from cross_gap to cross_reach, so each arm is three pixels long and the nose
// pixel and its direct neighbours stay uncovered.
constexpr int cross_reach = 4;
// The nose's tip lies this far ahead of the marked pixel's middle.
constexpr double tip_ahead_px = 0.5;

// The distance of a pixel from the line, square to it, in pixels; the sign tells the side.
double Side_Distance(const Goal_Line &line, Goal_Point at) {
  // This is the cross product of the line's direction with the vector to the point, divided by the
  // line's length. For a line from (100,0) to (100,10), dx is 0 and dy is 10, so (97,5) gives (-3
  // · -10) / 10 = 3 and (103,5) gives -3. A zero length is ruled out by Crossing_Of's test of
  // coincident ends.
  const double dx = line.pt_2.x - line.pt_1.x, dy = line.pt_2.y - line.pt_1.y;
  const double length = std::hypot(dx, dy);
  return ((at.x - line.pt_1.x) * -dy + (at.y - line.pt_1.y) * dx) / length;
}

std::optional<Nose_Crossing> Pair_Crossing(const Nose_Mark &before, const Nose_Mark &on, const Goal_Line &line) {
  const double first = Side_Distance(line, before.at), second = Side_Distance(line, on.at);
  if (first == second)
    return std::nullopt; // no way across the line
  // Counted in the direction the dog runs: from the first mark towards the second.
  const double toward = second > first ? 1.0 : -1.0;
  Nose_Crossing crossing;
  crossing.before_position = before.position;
  crossing.on_position = on.position;
  // Multiplying by toward makes the side the dog comes from negative, whichever way it runs, and
  // tip_ahead_px moves from the pixel's middle to its front edge. For example, distances 3 then -1
  // give toward -1, so before_px is -2.5 and on_px is 1.5.
  crossing.before_px = toward * first + tip_ahead_px;
  crossing.on_px = toward * second + tip_ahead_px;
  // A pair that nears the line without reaching it, or that is already past it on both images,
  // makes no crossing.
  if (!(crossing.before_px < 0 && crossing.on_px >= 0))
    return std::nullopt;
  return crossing;
}

void Set_Pixel(QImage &picture, int x, int y, QRgb colour) {
  if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height())
    picture.setPixel(x, y, colour);
}

} // namespace

std::optional<Nose_Crossing> Crossing_Of(const std::vector<Nose_Mark> &pending, const Goal_Line &line,
                                         const Heat_Time_Of &heat_time_at) {
  if (line.pt_1 == line.pt_2)
    return std::nullopt;
  // The copy is sorted so that marks on neighbouring images sit side by side. Only positions that
  // differ by exactly one, such as 11 and 12, are paired.
  std::vector<Nose_Mark> marks = pending;
  std::sort(marks.begin(), marks.end(), [](const Nose_Mark &a, const Nose_Mark &b) { return a.position < b.position; });
  std::optional<Nose_Crossing> found;
  for (std::size_t i = 1; i < marks.size(); ++i) {
    if (marks[i].position != marks[i - 1].position + 1)
      continue;
    if (const std::optional<Nose_Crossing> crossing = Pair_Crossing(marks[i - 1], marks[i], line)) {
      if (found)
        return std::nullopt; // the nose went back and forth: which crossing is meant?
      found = crossing;
    }
  }
  if (!found)
    return std::nullopt;
  const std::int32_t before_ms = heat_time_at(found->before_position);
  const std::int32_t on_ms = heat_time_at(found->on_position);
  // part is the fraction of the way between the two images at which the tip meets the line. With
  // before_px -2.5 and on_px 1.5, part is 2.5 / 4 = 0.625, so heat times 1000 and 1040 give 1025.
  // The signs Pair_Crossing demands keep the denominator positive and part in (0, 1].
  const double part = -found->before_px / (found->on_px - found->before_px);
  found->time_ms = Checked_32(Round_Half_Even(before_ms + (static_cast<double>(on_ms) - before_ms) * part));
  return found;
}

std::vector<Nose_Mark> Nose_Marks::Pending() const {
  std::vector<Nose_Mark> pending;
  std::copy_if(marks_.begin(), marks_.end(), std::back_inserter(pending),
               [](const Nose_Mark &m) { return m.box == 0; });
  return pending;
}

void Nose_Marks::Place(std::int32_t position, Goal_Point at) {
  // Removing first keeps at most one pending mark per image, so a second click on the same image
  // moves its mark.
  Remove_Pending(position);
  marks_.push_back({position, at, 0, false});
}

bool Nose_Marks::Remove_Pending(std::int32_t position) {
  const auto before = marks_.size();
  std::erase_if(marks_, [&](const Nose_Mark &m) { return m.box == 0 && m.position == position; });
  return marks_.size() != before;
}

std::optional<Nose_Crossing> Nose_Marks::Pending_Crossing(const Goal_Line &line,
                                                          const Heat_Time_Of &heat_time_at) const {
  return Crossing_Of(Pending(), line, heat_time_at);
}

void Nose_Marks::Box_Assigned(int box, bool split, const std::optional<Nose_Crossing> &crossing) {
  // The box's earlier marks in this mode go; its marks in the other mode stay.
  std::erase_if(marks_, [&](const Nose_Mark &m) { return m.box == box && m.split == split; });
  for (Nose_Mark &mark : marks_) {
    if (mark.box != 0)
      continue;
    const bool used =
        crossing && (mark.position == crossing->before_position || mark.position == crossing->on_position);
    // Every pending mark leaves this loop with a box or with -1, and the -1 marks are erased next,
    // so no mark stays pending.
    mark.box = used ? box : -1;
    mark.split = split;
  }
  std::erase_if(marks_, [](const Nose_Mark &m) { return m.box < 0; });
}

bool Nose_Marks::Forget_Assigned() {
  // erase_if returns the number of marks removed, so false means no mark had a box.
  return std::erase_if(marks_, [](const Nose_Mark &m) { return m.box != 0; }) > 0;
}

void Draw_Nose_Marks(QImage &picture, const std::vector<Nose_Mark> &marks, std::int32_t position) {
  for (const Nose_Mark &mark : marks) {
    if (mark.position != position)
      continue;
    const QRgb colour = mark.box == 0 ? pending_mark_colour : used_mark_colour;
    const int x = mark.at.x, y = mark.at.y;
    for (int d = cross_gap; d <= cross_reach; ++d) {
      Set_Pixel(picture, x - d, y, colour);
      Set_Pixel(picture, x + d, y, colour);
      Set_Pixel(picture, x, y - d, colour);
      Set_Pixel(picture, x, y + d, colour);
    }
    if (mark.box == 0)
      continue;
    // Box numbers are written 10 px high, in the mark's colour, up and to the right of the cross.
    // The painter ends with the loop body, before the next mark's pixels are set.
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(colour));
    painter.drawText(QPoint(x + cross_reach + 2, y - cross_reach), QString::number(mark.box));
  }
}
