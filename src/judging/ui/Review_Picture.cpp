/*
 * Sizes the review picture to a frame and turns mouse presses, moves and releases into signals
 * whose positions To_Scale converts into the frame's own pixel coordinates.
 */
#include "judging/ui/Review_Picture.h"
#include "ui_Review_Picture.h"

#include "judging/Goal_Line.h"
#include "support/Failure.h"

#include <QMouseEvent>

namespace {
constexpr Location_Of Location{"Class", "Review_Picture"};
}

Review_Picture::Review_Picture(QWidget *parent) : Picture_Box(parent), ui(std::make_unique<Ui::Review_Picture>()) {
  ui->setupUi(this);
}

Review_Picture::~Review_Picture() = default;

void Review_Picture::Show_Picture_Size(QSize picture, std::int32_t max_height) {
  // Set_Scale_Size gets the frame's size, so pointer positions come back in frame pixels however
  // far the display is shrunk.
  resize(Review_Display_Size(picture, max_height));
  Set_Scale_Size(picture);
  Cls();
}

void Review_Picture::mousePressEvent(QMouseEvent *event) {
  // The base handler runs first; the emit then runs inside Guarded, so whatever the connected
  // slots do is reported under this event's location.
  Picture_Box::mousePressEvent(event);
  Guarded(Location("MouseDown"),
          [&] { emit Picture_MouseDown(event->button(), To_Scale(event->position()), event->modifiers()); });
}

void Review_Picture::mouseMoveEvent(QMouseEvent *event) {
  Picture_Box::mouseMoveEvent(event);
  Guarded(Location("MouseMove"), [&] { emit Picture_MouseMove(event->buttons(), To_Scale(event->position())); });
}

void Review_Picture::mouseReleaseEvent(QMouseEvent *event) {
  Picture_Box::mouseReleaseEvent(event);
  Guarded(Location("MouseUp"), [&] { emit Picture_MouseUp(event->button(), To_Scale(event->position())); });
}
