/*
 * Exposes a picture in memory as a drawing surface, ending any active painter before it hands out
 * the raw pixels.
 */
#include "support/Image_Surface.h"

Image_Surface::~Image_Surface() {
  if (painter_.isActive())
    painter_.end();
}

QPainter &Image_Surface::Painter() {
  if (!painter_.isActive() && !picture_.isNull())
    painter_.begin(&picture_);
  return painter_;
}

QImage *Image_Surface::Pixels() {
  if (painter_.isActive())
    painter_.end();
  return picture_.format() == QImage::Format_RGB32 ? &picture_ : nullptr;
}
