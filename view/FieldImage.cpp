// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/FieldImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace zel::view {

TFieldImage::TFieldImage(TFieldCanvas& canvas, QWidget* parent) : QWidget(parent), Field(canvas) {
    setObjectName(QStringLiteral("imField"));
    setFixedSize(FieldWidth, FieldHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Either of the two may go first (a window whose creation fails tears its members down
    // before its child widgets): the canvas only ever calls an image that still lives.
    Field.SetChangeHook([image = QPointer<TFieldImage>(this)](const QRect& r) {
        if (image) image->update(r);
    });
}

TFieldImage::~TFieldImage() = default;

void TFieldImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage& img = Field.Image();
    const QRect r = event->rect();
    if (img.isNull()) {
        painter.fillRect(r, palette().window());
        return;
    }
    painter.drawImage(r.topLeft(), img, r);
    // Beyond a canvas that has not been sized yet.
    const QRegion rest = QRegion(r).subtracted(QRegion(img.rect()));
    for (const QRect& part : rest)
        painter.fillRect(part, palette().window());
}

void TFieldImage::Press(QMouseEvent* event) {
    event->accept();
    if (!isEnabled()) return;
    const QPoint p = event->position().toPoint();
    emit mouseDown(event->button(), std::clamp(p.x(), 0, FieldWidth - 1),
                   std::clamp(p.y(), 0, FieldHeight - 1));
}

void TFieldImage::mousePressEvent(QMouseEvent* event) {
    Press(event);
}

void TFieldImage::mouseDoubleClickEvent(QMouseEvent* event) {
    Press(event);
}

} // namespace zel::view
