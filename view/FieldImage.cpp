// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/FieldImage.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace zel::view {

namespace {

// The field for a screen reader: its description is the cell under the keyboard cursor.
class TFieldAccessible : public QAccessibleWidget {
  public:
    explicit TFieldAccessible(TFieldImage* image)
        : QAccessibleWidget(image, QAccessible::Canvas, QStringLiteral("Поле")) {}

    QString text(QAccessible::Text t) const override {
        const auto* image = static_cast<TFieldImage*>(widget());
        switch (t) {
        case QAccessible::Description:
            return image->CursorWords();
        case QAccessible::Value:
            return image->CursorPosition();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface* FieldFactory(const QString&, QObject* object) {
    if (auto* image = qobject_cast<TFieldImage*>(object)) return new TFieldAccessible(image);
    return nullptr;
}

} // namespace

TFieldImage::TFieldImage(TFieldCanvas& canvas, QWidget* parent) : QWidget(parent), Field(canvas) {
    setObjectName(QStringLiteral("imField"));
    setFixedSize(FieldWidth, FieldHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Поле"));
    static const bool factory = [] {
        QAccessible::installFactory(FieldFactory);
        return true;
    }();
    (void)factory;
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
    // On a screen of more than one pixel per point the field is drawn again at its scale.
    const qreal scale = devicePixelRatioF();
    if (!qFuzzyCompare(scale, Field.DisplayScale())) Field.SetDisplayScale(scale);
    const QImage& display = Field.DisplayImage();
    if (!display.isNull() && qFuzzyCompare(scale, Field.DisplayScale()))
        painter.drawImage(
            QRectF(r), display,
            QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale));
    else
        painter.drawImage(r.topLeft(), img, r);
    // Beyond a canvas that has not been sized yet.
    const QRegion rest = QRegion(r).subtracted(QRegion(img.rect()));
    for (const QRect& part : rest)
        painter.fillRect(part, palette().window());
    if (CursorOn && r.intersects(CellRect(Cursor))) {
        // Yellow inside black: seen on navy, on the tiles and on the insects alike.
        const QRect cell = CellRect(Cursor);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.drawRect(cell.adjusted(3, 3, -4, -4));
        painter.setPen(QPen(Qt::yellow, 2));
        painter.drawRect(QRectF(cell).adjusted(2, 2, -2, -2));
    }
}

QRect TFieldImage::CellRect(TCell cell) {
    return QRect(cell.Col * CellSize, cell.Row * CellSize, CellSize, CellSize);
}

QString TFieldImage::CursorWords() const {
    return CursorOn && CellWords ? CellWords(Cursor) : QString();
}

QString TFieldImage::CursorPosition() const {
    if (!CursorOn) return QString();
    return QStringLiteral("Столбец %1, ряд %2").arg(Cursor.Col + 1).arg(Cursor.Row + 1);
}

void TFieldImage::SpeakCursor() {
    if (!CursorOn) return;
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void TFieldImage::ShowCursor(TCell cell) {
    if (CursorOn && cell == Cursor) return;
    if (CursorOn) update(CellRect(Cursor));
    Cursor = cell;
    CursorOn = true;
    update(CellRect(Cursor));
    emit cursorChanged();
    SpeakCursor();
}

void TFieldImage::HideCursor() {
    if (!CursorOn) return;
    CursorOn = false;
    update(CellRect(Cursor));
    emit cursorChanged();
}

void TFieldImage::Press(QMouseEvent* event) {
    event->accept();
    if (!isEnabled()) return;
    HideCursor(); // the pointer has taken over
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
