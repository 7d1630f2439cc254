// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/FieldImage.h"

#include "view/PartAccessible.h"
#include "view/Text.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <array>

namespace zel::view {

namespace {

int ChildIndex(TCell cell) {
    return cell.Row * FieldCols + cell.Col; // reading order
}

// The cell at a column and row already known to lie on the field.
TCell CellAt(int col, int row) {
    return {static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
}

// One cell for a screen reader: named with the right button's words for it, described by
// where it is. A reader follows the keyboard cursor by the focus moving from cell to cell.
class TCellAccessible : public TPartAccessible<TFieldImage> {
  public:
    TCellAccessible(TFieldImage* image, TCell cell) : TPartAccessible(image), Cell(cell) {}

    QString text(QAccessible::Text t) const override {
        if (!Owner) return {};
        switch (t) {
        case QAccessible::Name:
            return Owner->CellWordsAt(Cell);
        case QAccessible::Description:
            return TFieldImage::CellPosition(Cell);
        default:
            return {};
        }
    }
    QRect rect() const override {
        if (!Owner) return {};
        const QRect r = TFieldImage::CellRect(Cell);
        return QRect(Owner->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!Owner) {
            s.invalid = true;
            return s;
        }
        const bool here = Owner->CursorShown() && Owner->CursorCell() == Cell;
        s.focusable = true;
        s.selectable = true;
        s.focused = here && Owner->hasFocus();
        s.selected = here;
        s.offscreen = !Owner->visibleRegion().intersects(TFieldImage::CellRect(Cell));
        s.disabled = !Owner->isEnabled();
        return s;
    }

  private:
    TCell Cell;
};

// The field for a screen reader: a canvas of 200 cells, the focus on the cursor's cell.
class TFieldAccessible : public QAccessibleWidget {
  public:
    explicit TFieldAccessible(TFieldImage* image)
        : QAccessibleWidget(image, QAccessible::Canvas,
                            ZEL_TEXT("zel::view::TFieldImage", "Поле")) {
        Cells.fill(0);
    }
    ~TFieldAccessible() override {
        for (QAccessible::Id id : Cells)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }

    TFieldImage* Image() const { return static_cast<TFieldImage*>(widget()); }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Description:
            return Image()->CursorWords();
        case QAccessible::Value:
            return Image()->CursorPosition();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    int childCount() const override { return FieldCells; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= FieldCells) return nullptr;
        QAccessible::Id& id = Cells[std::size_t(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new TCellAccessible(Image(), CellAt(index % FieldCols, index / FieldCols)));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < FieldCells; ++i)
            if (Cells[std::size_t(i)] &&
                QAccessible::accessibleInterface(Cells[std::size_t(i)]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = Image()->mapFromGlobal(QPoint(x, y));
        if (!Image()->rect().contains(p)) return nullptr;
        return child(ChildIndex(CellAt(p.x() / CellSize, p.y() / CellSize)));
    }
    QAccessibleInterface* focusChild() const override {
        if (!Image()->CursorShown() || !Image()->hasFocus()) return nullptr;
        return child(ChildIndex(Image()->CursorCell()));
    }

  private:
    mutable std::array<QAccessible::Id, FieldCells> Cells;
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
    // The factory goes first: with a reader running, naming the widget makes its interface.
    static const bool factory = [] {
        QAccessible::installFactory(FieldFactory);
        return true;
    }();
    (void)factory;
    setAccessibleName(ZEL_TEXT("zel::view::TFieldImage", "Поле"));
    // Either of the two may go first (a window whose creation fails tears its members down
    // before its child widgets): the canvas only ever calls an image that still lives.
    Field.SetChangeHook([image = QPointer<TFieldImage>(this)](const QRect& r) {
        if (image) image->update(r);
    });
}

TFieldImage::~TFieldImage() = default;

void TFieldImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect r = event->rect();
    if (!Field.IsSized()) {
        painter.fillRect(r, palette().window());
        return;
    }
    // On a screen of more than one pixel per point the field is drawn again at its scale.
    const qreal scale = devicePixelRatioF();
    if (!qFuzzyCompare(scale, Field.DisplayScale())) Field.SetDisplayScale(scale);
    const qreal shown = Field.DisplayScale();
    const QRect field(0, 0, FieldWidth, FieldHeight);
    // Only the parts asked for are made, a band at a time: the field is never held whole.
    constexpr int BandRows = 8;
    for (const QRect& part : event->region()) {
        const QRect area = part & field;
        for (int top = area.top(); top <= area.bottom(); top += BandRows) {
            const QRect band(area.left(), top, area.width(),
                             std::min(BandRows, area.bottom() + 1 - top));
            if (qFuzzyCompare(shown, 1)) {
                painter.drawImage(band.topLeft(), Field.RenderShown(band));
                continue;
            }
            // The device pixels under the band, one more all round for the scaling's reach.
            const QRectF source(band.x() * shown, band.y() * shown, band.width() * shown,
                                band.height() * shown);
            const QRect made = source.toAlignedRect().adjusted(-1, -1, 1, 1) &
                               QRect(QPoint(0, 0), Field.ShownSize());
            QImage pixels = Field.RenderShown(made);
            pixels.setDevicePixelRatio(1);
            painter.drawImage(QRectF(band), pixels, source.translated(-made.topLeft()));
        }
    }
    // Beyond the field.
    const QRegion rest = QRegion(r).subtracted(QRegion(field));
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

QString TFieldImage::CellWordsAt(TCell cell) const {
    return CellWords ? CellWords(cell) : QString();
}

QString TFieldImage::CursorWords() const {
    return CursorOn ? CellWordsAt(Cursor) : QString();
}

QString TFieldImage::CellPosition(TCell cell) {
    return ZEL_TEXT("zel::view::TFieldImage", "Столбец %1, ряд %2")
        .Translated()
        .arg(cell.Col + 1)
        .arg(cell.Row + 1);
}

QString TFieldImage::CursorPosition() const {
    return CursorOn ? CellPosition(Cursor) : QString();
}

void TFieldImage::SpeakCursor() {
    if (!CursorOn || !hasFocus()) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(ChildIndex(Cursor));
    QAccessible::updateAccessibility(&focus);
}

// The field takes the focus only with the keyboard cursor, never by a click or Tab, so the
// mouse game goes on exactly as it always has (a focused field inside the scroll box would
// scroll it to itself whenever the focus moved on).
void TFieldImage::FocusCursor() {
    if (!CursorOn || !isEnabled()) return;
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
    SpeakCursor();
}

void TFieldImage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A rip disables the field and the focus moves on to the scroll box; it comes back to the
    // cursor when the rip is over.
    if (event->type() == QEvent::EnabledChange && isEnabled() && window()->isActiveWindow()) {
        const QWidget* focus = window()->focusWidget();
        if (!focus || focus->isAncestorOf(this)) FocusCursor();
    }
}

void TFieldImage::ShowCursor(TCell cell) {
    if (CursorOn && cell == Cursor) return;
    if (CursorOn) update(CellRect(Cursor));
    Cursor = cell;
    CursorOn = true;
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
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
