#pragma once
// Picture_out: the review picture, and the live picture before it. A frame is shown at 1:1,
// or scaled down to the height the window's screen leaves; the goal line, its handles and
// the pointer are reckoned in the frame's own pixels either way.

#include "support/ui/Picture_Box.h"

#include <QPointF>
#include <QSize>
#include <cstdint>
#include <memory>

namespace Ui {
class Review_Picture;
}

class Review_Picture : public Picture_Box {
  Q_OBJECT

public:
  explicit Review_Picture(QWidget *parent = nullptr);
  ~Review_Picture() override;

  // Shows a picture of that many pixels: 1:1 when it is no taller than max_height, else
  // max_height high with its proportions kept. The drawing starts empty.
  void Show_Picture_Size(QSize picture, std::int32_t max_height);

signals:
  // The pointer in the picture's pixels.
  void Picture_MouseDown(Qt::MouseButton button, QPointF at, Qt::KeyboardModifiers modifiers);
  void Picture_MouseMove(Qt::MouseButtons buttons, QPointF at);
  void Picture_MouseUp(Qt::MouseButton button, QPointF at);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  const std::unique_ptr<Ui::Review_Picture> ui;
};
