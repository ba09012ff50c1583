#pragma once
// A picture in memory as a drawing surface: what a picture box offers, without a window. The
// review draws a heat's image and goal line onto one for prints and tests.

#include "support/Draw_Surface.h"

#include <QImage>
#include <QPainter>

class Image_Surface final : public Draw_Surface {
public:
  // The picture is drawn on in place and must outlive the surface.
  explicit Image_Surface(QImage &picture) : picture_(picture) {}
  ~Image_Surface() override;
  Image_Surface(const Image_Surface &) = delete;
  Image_Surface &operator=(const Image_Surface &) = delete;

  QPainter &Painter() override;
  std::int32_t ScaleWidth() const override { return picture_.width(); }
  std::int32_t ScaleHeight() const override { return picture_.height(); }
  // The picture itself when it is 32-bit RGB.
  QImage *Pixels() override;

private:
  QImage &picture_;
  QPainter painter_;
};
