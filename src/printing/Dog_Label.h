#pragma once
// The label a print writes onto a picture of the review: the dog's place and box, then its
// name, in yellow on a colour printer and in black on a mono one (yellow would print as a
// pale grey nobody can read).

#include "judging/Result_Table.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

// The label's starting size, points.
inline constexpr int label_points = 52;

// print_BOX_Time: draws the label onto picture (pixels; font sizes measured as on a 96 dpi
// screen). With an empty dog_name it writes rank & "     Dog:" & box and then the header's
// name of that box (heat.Box(box)) on the line below; otherwise only dog_name. The name is
// made smaller when it would not fit the room left on the picture.
void print_BOX_Time(QImage &picture, int rank, int box, const QString &dog_name, const Heat_Results &heat,
                    bool colour_printer);

// Max_Font for a picture without a window: the largest even size from 110 down to 8 at which
// text, in Arial (bold as given), is narrower than area's width and lower than its height;
// 8 when none fits.
int Max_Font_Size(const QSize &area, const QString &text, bool bold);

// The point size of a font on the picture, in pixels.
int Label_Pixels(double points);
