// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/view/ViewFixture.h"

#include <QPainter>
#include <QStringList>

#include <random>

namespace zel::view::test {

// Supplies the pictures, painting scripts and comparisons with which the canvas tests check a
// TFieldCanvas against a plain bitmap. RunScript applies each step to the canvas and to a
// TReferenceField side by side, and RandomScript writes long scripts for it. The reference keeps
// the finished pixels and, besides, the last grid and the lines since, from which Shown rebuilds
// the field at another scale. The comparison functions return text describing the first
// difference, so an empty string means a match.
TTilePictures PatternPictures() {
    TTilePictures pics;
    for (int k = 0; k < 8; ++k) {
        // Red encodes the column, green the row and blue the kind, so a shifted or swapped picture
        // cannot pass: pixel (3,5) of kind 2 is (14,20,202). The largest red is 4 * 54 + 7 = 223,
        // so no channel overflows.
        QImage img(PictureSize, PictureSize, QImage::Format_RGB888);
        for (int j = 0; j < PictureSize; ++j)
            for (int i = 0; i < PictureSize; ++i)
                img.setPixel(i, j, k == tkEmpty ? Navy : qRgb(4 * i + k, 4 * j, 200 + k));
        pics[k] = img;
    }
    return pics;
}

QString PictureMismatch(const TFieldCanvas& canvas, int col, int row, const QImage& picture) {
    for (int j = 0; j < PictureSize; ++j)
        for (int i = 0; i < PictureSize; ++i) {
            // Cells are one pixel wider than their pictures: pixel (3,4) of cell (2,1) lies at
            // (115,60).
            const QRgb got = canvas.Pixel(CellSize * col + i, CellSize * row + j);
            const QRgb want = picture.pixel(i, j);
            if (got != want)
                return QStringLiteral("cell (%1,%2) pixel (%3,%4): %5 instead of %6")
                    .arg(col)
                    .arg(row)
                    .arg(i)
                    .arg(j)
                    .arg(got, 8, 16)
                    .arg(want, 8, 16);
        }
    return QString();
}

QString SeparatorMismatch(const TFieldCanvas& canvas) {
    for (int y = 0; y < FieldHeight; ++y)
        for (int x = 0; x < FieldWidth; ++x) {
            // With 56-pixel cells these are columns 55, 111 and so on up to 1119, and rows 55 to
            // 559, so the last column and row of the field count too.
            const bool separator = x % CellSize == PictureSize || y % CellSize == PictureSize;
            if (separator && canvas.Pixel(x, y) != Navy)
                return QStringLiteral("separator (%1,%2) is %3")
                    .arg(x)
                    .arg(y)
                    .arg(canvas.Pixel(x, y), 8, 16);
        }
    return QString();
}

bool SolidNavy(const TFieldCanvas& canvas, int col, int row) {
    for (int j = 0; j < PictureSize; ++j)
        for (int i = 0; i < PictureSize; ++i)
            if (canvas.Pixel(CellSize * col + i, CellSize * row + j) != Navy) return false;
    return true;
}

void TReferenceField::Clear() {
    Field = QImage(FieldWidth, FieldHeight, QImage::Format_RGB32);
    Field.fill(Navy);
    Grid.reset();
    Since.clear();
}

void TReferenceField::Draw(const TTileGrid& grid, const TTilePictures& pictures) {
    // Only a missing field is cleared. On an existing one the pictures leave the separators
    // untouched, so lines drawn there earlier stay in Field.
    if (Field.isNull()) Clear();
    QPainter painter(&Field);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int c = 0; c < FieldCols; ++c)
        for (int r = 0; r < FieldRows; ++r)
            painter.drawImage(
                CellSize * c, CellSize * r,
                pictures[grid[CellIndex(c, r)]].convertToFormat(QImage::Format_RGB32));
    Grid = grid;
    // Lines older than this grid are no longer listed for Shown, though their separator pixels
    // remain in Field.
    Since.clear();
}

void TReferenceField::Line(int x, int y, int x2, QRgb pen) {
    // x2 is exclusive, so an equal or smaller value paints nothing, and a line before the first
    // clear or draw is lost.
    if (Field.isNull() || x2 <= x) return;
    const QRect r = QRect(x, y, x2 - x, 1) & Field.rect();
    if (r.isEmpty()) return;
    QPainter painter(&Field);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(r, QColor::fromRgba(pen));
    // QRect::right() is the last pixel inside, so one is added to store an exclusive end again: a
    // line from -5 to 2000 is kept as 0 to 1120.
    Since.push_back({r.left(), y, r.right() + 1, pen});
}

QImage TReferenceField::Shown(qreal scale, const TTilePictures& scaled) const {
    // Edges are rounded, not widths, so neighbouring bands meet without gaps. At ratio 1.25 row 0
    // covers device row 0, while row 1 runs from 1 to qRound(2.5) = 3 and covers two.
    const auto dev = [scale](int logical) { return qRound(logical * scale); };
    QImage shown(dev(FieldWidth), dev(FieldHeight), QImage::Format_RGB32);
    shown.fill(Navy);
    QPainter painter(&shown);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (Grid)
        for (int c = 0; c < FieldCols; ++c)
            for (int r = 0; r < FieldRows; ++r)
                painter.drawImage(
                    dev(CellSize * c), dev(CellSize * r),
                    scaled[(*Grid)[CellIndex(c, r)]].convertToFormat(QImage::Format_RGB32));
    // Painted in the order drawn, so the later line wins an overlap. The corners of a QRect built
    // from two points are inclusive, hence the - 1.
    for (const TLine& l : Since)
        painter.fillRect(QRect(QPoint(dev(l.X), dev(l.Y)), QPoint(dev(l.X2) - 1, dev(l.Y + 1) - 1)),
                         QColor::fromRgba(l.Pen));
    return shown;
}

const char* const MixedBoard = R"(
+^v<>FR.+^v<>FR.+^vR
^v<>FR.+^v<>FR.+^v<F
v<>FR.+^v<>FR.+^v<>.
<>FR.+^v<>FR.+^v<>F+
>FR.+^v<>FR.+^v<>FR^
FR.+^v<>FR.+^v<>FR.v
R.+^v<>FR.+^v<>FR.+<
.+^v<>FR.+^v<>FR.+^>
+^v<>FR.+^v<>FR.+^vF
.^v<>FR.+^v<>FR.+^v+
)";

namespace {

const char* const Boards[2] = {MixedBoard,
                               R"(
^^^^^^^^^^vvvvvvvvvv
<<<<<<<<<<>>>>>>>>>>
++++++++++FFFFFFFFFF
RRRRRRRRRR^v<>+^v<>+
..........vvvvvvvvvv
<<<<<<<<<<>>>>>>>>>>
++++++++++FFFFFFFFFF
RRRRRRRRRR^v<>+^v<>+
^^^^^^^^^^vvvvvvvvvv
<<<<<<<<<<>>>>>>>>>>
)"};

} // namespace

void RunScript(const QString& script, TFieldCanvas& canvas, TReferenceField& reference) {
    const TTilePictures pictures = PatternPictures();
    // The reference takes its pen with each line, so the pen is tracked here and must return to
    // navy on a clear just as the canvas's does.
    QRgb pen = Navy;
    for (const QString& step : script.split('|', Qt::SkipEmptyParts)) {
        const QStringList w = step.simplified().split(' ');
        const QString op = w[0];
        if (op == "C") {
            canvas.ClearField();
            reference.Clear();
            pen = Navy;
        } else if (op.startsWith('D')) {
            const TTileGrid grid = ParseBoard(Boards[op.mid(1).toInt()]);
            canvas.DrawField(grid, pictures);
            reference.Draw(grid, pictures);
        } else if (op == "P") {
            // Adds full opacity, so that the value equals the QRgb read back from an opaque image.
            pen = 0xff000000u | w[1].toUInt(nullptr, 16);
            canvas.SetPen(pen);
        } else if (op == "L") {
            canvas.HLine(w[1].toInt(), w[2].toInt(), w[3].toInt());
            reference.Line(w[1].toInt(), w[2].toInt(), w[3].toInt(), pen);
        } else {
            // Stops the program, so a mistyped step cannot pass as one that paints nothing.
            qFatal("unknown step %s", qPrintable(step));
        }
    }
}

QString RandomScript(unsigned seed, int lines) {
    std::mt19937 rng(seed);
    const auto pick = [&rng](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    const char* const pens[] = {"000080", "c81e1e", "1ec81e", "fafa00", "010203"};
    QStringList steps{"C", "D0"};
    for (int i = 0; i < lines; ++i) {
        // Step 0 sets a pen too, so a P always comes before the first line.
        if (i % 7 == 0) steps << QString("P ") + pens[pick(0, 4)];
        const int y = pick(-2, FieldHeight + 1);
        const int x = pick(-30, FieldWidth + 10);
        // The end lies from 5 left of the start to 300 right of it, so some lines are empty or
        // reversed.
        steps << QString("L %1 %2 %3").arg(x).arg(y).arg(x + pick(-5, 300));
        if (i == lines / 3) steps << "D1";
        if (i == lines / 2) steps << "D0";
        if (i == 4 * lines / 5) steps << "C";
    }
    return steps.join('|');
}

QString PixelMismatch(const TFieldCanvas& canvas, const QImage& expected) {
    // Goes one pixel beyond each edge, where the canvas must answer 0, as it must everywhere while
    // the expected image is null.
    for (int y = -1; y <= FieldHeight; ++y)
        for (int x = -1; x <= FieldWidth; ++x) {
            const bool inside = !expected.isNull() && expected.rect().contains(x, y);
            const QRgb want = inside ? expected.pixel(x, y) : 0;
            if (canvas.Pixel(x, y) != want)
                return QStringLiteral("(%1,%2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(canvas.Pixel(x, y), 8, 16)
                    .arg(want, 8, 16);
        }
    return QString();
}

QString ImageMismatch(const QImage& got, const QImage& expected) {
    // Equal sizes are required first, because the loops below read both images with the same
    // coordinates.
    if (got.size() != expected.size())
        return QStringLiteral("size %1x%2 instead of %3x%4")
            .arg(got.width())
            .arg(got.height())
            .arg(expected.width())
            .arg(expected.height());
    const QImage a = got.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1,%2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16);
    return QString();
}

} // namespace zel::view::test
