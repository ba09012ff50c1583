/*
 * Puts a QPdfWriter under Print_Surface. The writer is built on the path and set to A4 at
 * pdf_dots_per_inch with pdf_margin_points margins. An abandoned document deletes the file.
 */
#include "support/Pdf_Print_Surface.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>

Pdf_Print_Surface::Pdf_Print_Surface(const QString &path, bool colour)
    : path_(path), colour_(colour), writer_(std::make_unique<QPdfWriter>(path)) {
  writer_->setResolution(pdf_dots_per_inch);
  writer_->setPageSize(QPageSize(QPageSize::A4));
  writer_->setPageMargins(QMarginsF(pdf_margin_points, pdf_margin_points, pdf_margin_points, pdf_margin_points),
                          QPageLayout::Point);
  writer_->setCreator(QStringLiteral("Lurcher"));
}

// Runs in the body, while writer_ still exists; writer_ is destroyed after the body and before the
// base class.
Pdf_Print_Surface::~Pdf_Print_Surface() { End_Painting(); }

QString Pdf_Print_Surface::DeviceName() const { return QStringLiteral("PDF file ") + QFileInfo(path_).fileName(); }

QPagedPaintDevice &Pdf_Print_Surface::Paged_Device() const { return *writer_; }

void Pdf_Print_Surface::Document_Abandoned() { QFile::remove(path_); }
