// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/FieldCanvas.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace zel::view {

namespace {

// Answers the field's pixels from layers instead of a bitmap: pen lines on top, then the tiles of
// the last grid, then what older lines left on the separators, then navy. HLine adds runs to
// Lines; DrawField moves their separator parts to Under and drops the rest; ClearField empties
// both. Pixel looks from the top layer down and RenderOwnRow paints from the bottom up, so the two
// must keep the same order. RenderShownRow draws the scaled view, without Under.
bool SeparatorRow(int y) {
    return y % CellSize == PictureSize;
}

// Callers pass ranges clipped to a window, which turn out reversed when a run lies outside it: run
// 10..20 in window 100..200 gives 0..-80, and nothing is painted.
void Fill(QRgb* out, int from, int to, QRgb colour) {
    if (to > from) std::fill(out + from, out + to, colour);
}

} // namespace

TFieldCanvas::TFieldCanvas() : Lines(FieldHeight), Under(FieldHeight) {}

// Converts into a local array first, so a bad picture throws with the old set intact. The field
// shown does not change until the next DrawField, which takes the pictures over.
void TFieldCanvas::SetPictures(const TTilePictures& pictures) {
    TTilePictures converted;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QImage& p = pictures[i];
        if (p.isNull() || p.width() != PictureSize || p.height() != PictureSize)
            throw std::invalid_argument("tile picture " + std::to_string(i) + " is not 55x55");
        converted[i] = p.convertToFormat(QImage::Format_RGB32);
    }
    Pictures = std::move(converted);
    PicturesSet = true;
    StockPictures = false;
}

void TFieldCanvas::ClearField() {
    Sized = true;
    Pen = Navy;
    for (int y = 0; y < FieldHeight; ++y) {
        Lines[std::size_t(y)].clear();
        Under[std::size_t(y)].clear();
    }
    Drawn.reset();
    Notify(QRect(0, 0, FieldWidth, FieldHeight));
}

void TFieldCanvas::DrawField(const TTileGrid& grid, const TTilePictures& pictures) {
    SetPictures(pictures);
    DrawField(grid);
}

void TFieldCanvas::DrawField(const TTileGrid& grid) {
    if (!PicturesSet) {
        SetPictures(StockTilePictures());
        // Set after the call, since SetPictures clears the flag.
        StockPictures = true;
    }
    // A canvas never sized has navy separators; on one sized, the separators keep what the
    // lines left there, everything else of a line is covered by the pictures.
    Sized = true;
    for (int y = 0; y < FieldHeight; ++y) {
        TRow& lines = Lines[std::size_t(y)];
        TRow& under = Under[std::size_t(y)];
        // Moves to Under what the tiles will not cover. A separator row keeps whole runs; other
        // rows keep only the separator columns, so a run 50..170 leaves single pixels at 55, 111
        // and 167.
        for (const TRun& run : lines) {
            if (SeparatorRow(y)) {
                Overwrite(under, run.X, run.X2, run.Colour);
                continue;
            }
            for (int x = run.X / CellSize * CellSize + PictureSize; x < run.X2; x += CellSize)
                if (x >= run.X) Overwrite(under, x, x + 1, run.Colour);
        }
        // Navy is what an empty spot reads as, so these runs are not needed. They go only now
        // because a navy line must first replace older colours in Under.
        std::erase_if(under, [](const TRun& r) { return r.Colour == Navy; });
        lines.clear();
    }
    // Compares pixel buffers, not contents: after the copy both arrays share them, so drawing
    // again with the same pictures keeps the scaled ones. One difference replaces the whole set.
    for (std::size_t k = 0; k < Pictures.size(); ++k)
        if (DrawnPictures[k].constBits() != Pictures[k].constBits() ||
            DrawnStock != StockPictures) {
            DrawnPictures = Pictures;
            DrawnStock = StockPictures;
            ScaledPictures = {};
            break;
        }
    Drawn = grid;
    Notify(QRect(0, 0, FieldWidth, FieldHeight));
}

void TFieldCanvas::HLine(int x, int y, int x2) {
    if (!Sized || y < 0 || y >= FieldHeight) return;
    x = std::max(x, 0);
    x2 = std::min(x2, FieldWidth);
    // Overwrite needs a non-empty range. A line with x2 at or left of x draws nothing.
    if (x2 <= x) return;
    Overwrite(Lines[std::size_t(y)], x, x2, Pen);
    Notify(QRect(x, y, x2 - x, 1));
}

// Replaces x..x2-1 and keeps the row sorted and free of overlaps. Red 0..100 overwritten by navy
// 40..60 becomes red 0..40, navy 40..60, red 60..100.
void TFieldCanvas::Overwrite(TRow& row, int x, int x2, QRgb colour) {
    const auto first =
        std::partition_point(row.begin(), row.end(), [x](const TRun& r) { return r.X2 <= x; });
    auto last = first;
    while (last != row.end() && last->X < x2)
        ++last;
    // At most a left rest, the new run and a right rest. They are copied out here because the
    // erase below invalidates first and last.
    TRun pieces[3];
    int count = 0;
    if (first != last && first->X < x) pieces[count++] = {first->X, x, first->Colour};
    pieces[count++] = {x, x2, colour};
    if (first != last && std::prev(last)->X2 > x2)
        pieces[count++] = {x2, std::prev(last)->X2, std::prev(last)->Colour};
    const auto at = row.erase(first, last);
    const auto from = row.insert(at, pieces, pieces + count);
    // Neighbours of one colour become one run, so a row never holds more runs than changes.
    std::size_t i = std::size_t(from - row.begin());
    // Only the new pieces and one run on either side can have become equal neighbours, so the
    // merge stops there. After a merge i stays put, to try the longer run against the next one.
    std::size_t end = std::min(row.size(), i + std::size_t(count) + 1);
    if (i > 0) --i;
    while (i + 1 < end) {
        if (row[i].X2 == row[i + 1].X && row[i].Colour == row[i + 1].Colour) {
            row[i].X2 = row[i + 1].X2;
            row.erase(row.begin() + std::ptrdiff_t(i) + 1);
            --end;
        } else {
            ++i;
        }
    }
}

// Binary search for the run holding x, null in a gap. The pointer lasts only until the row
// changes.
const TFieldCanvas::TRun* TFieldCanvas::RunAt(const TRow& row, int x) {
    const auto it =
        std::partition_point(row.begin(), row.end(), [x](const TRun& r) { return r.X2 <= x; });
    return it != row.end() && it->X <= x ? &*it : nullptr;
}

QRgb TFieldCanvas::Pixel(int x, int y) const {
    if (!Sized || x < 0 || y < 0 || x >= FieldWidth || y >= FieldHeight) return 0;
    if (const TRun* line = RunAt(Lines[std::size_t(y)], x)) return line->Colour;
    const int i = x % CellSize, j = y % CellSize;
    if (Drawn && i != PictureSize && j != PictureSize) {
        // The mask keeps the index within the eight pictures.
        const QImage& pic = DrawnPictures[(*Drawn)[CellIndex(x / CellSize, y / CellSize)] & 7];
        return reinterpret_cast<const QRgb*>(pic.constScanLine(j))[i];
    }
    if (const TRun* under = RunAt(Under[std::size_t(y)], x)) return under->Colour;
    return Navy;
}

// Pixels x0..x1-1 of row y, as Pixel answers them.
void TFieldCanvas::RenderOwnRow(int y, int x0, int x1, QRgb* out) const {
    Fill(out, 0, x1 - x0, Navy);
    // Separator rows have no picture row: j would be 55, and the last is 54.
    if (Drawn && !SeparatorRow(y)) {
        const int j = y % CellSize;
        for (int c = x0 / CellSize; c < FieldCols && c * CellSize < x1; ++c) {
            const int from = std::max(c * CellSize, x0);
            const int to = std::min(c * CellSize + PictureSize, x1);
            // Empty when the window starts on this cell's separator, as with x0 = 55.
            if (to <= from) continue;
            const QImage& pic = DrawnPictures[(*Drawn)[CellIndex(c, y / CellSize)] & 7];
            const auto* src = reinterpret_cast<const QRgb*>(pic.constScanLine(j));
            std::memcpy(out + (from - x0), src + (from - c * CellSize),
                        std::size_t(to - from) * sizeof(QRgb));
        }
    }
    for (const TRow* row : {&Under[std::size_t(y)], &Lines[std::size_t(y)]})
        for (const TRun& run : *row)
            Fill(out, std::max(run.X, x0) - x0, std::min(run.X2, x1) - x0, run.Colour);
}

// Finds the largest logical pixel whose rounded start is not past the device pixel. Division alone
// can fall short: at scale 1.25 device pixel 6 gives 4, but Device(5) is 6, so the answer is 5.
int TFieldCanvas::Logical(int device) const {
    int u = int(device / Scale);
    while (u > 0 && Device(u) > device)
        --u;
    while (Device(u + 1) <= device)
        ++u;
    return u;
}

// Device pixels x0..x1-1 of device row y at the display scale: navy, the tiles from the scaled
// pictures, then each line as a band over the device pixels of its logical ones.
void TFieldCanvas::RenderShownRow(int y, int x0, int x1, QRgb* out) const {
    Fill(out, 0, x1 - x0, Navy);
    if (Drawn) {
        EnsureScaledPictures();
        const int side = ScaledPictures[0].width();
        for (int c = 0; c < FieldCols; ++c) {
            // Each cell's start is rounded from its logical place, so errors do not add up: at
            // scale 1.1 cell 1 starts at 62 and cell 2 at 123, not 124.
            const int left = Device(c * CellSize);
            const int from = std::max(left, x0), to = std::min(left + side, x1);
            if (to <= from) continue;
            for (int r = 0; r < FieldRows; ++r) {
                const int top = Device(r * CellSize);
                if (y < top || y >= top + side) continue;
                const QImage& pic = ScaledPictures[(*Drawn)[CellIndex(c, r)] & 7];
                const auto* src = reinterpret_cast<const QRgb*>(pic.constScanLine(y - top));
                std::memcpy(out + (from - x0), src + (from - left),
                            std::size_t(to - from) * sizeof(QRgb));
            }
        }
    }
    const int row = Logical(y);
    if (row < 0 || row >= FieldHeight) return;
    // Runs that touch share a rounded edge, so no gap opens between them.
    for (const TRun& run : Lines[std::size_t(row)])
        Fill(out, std::max(Device(run.X), x0) - x0, std::min(Device(run.X2), x1) - x0, run.Colour);
}

// Fills the cache on first use; DrawField and SetDisplayScale empty it when the pictures or the
// scale change. Needs a drawn grid, as it may enlarge DrawnPictures.
void TFieldCanvas::EnsureScaledPictures() const {
    if (!ScaledPictures[0].isNull()) return;
    const int side = Device(PictureSize);
    if (DrawnStock) ScaledPictures = StockTilePictures(Scale);
    for (std::size_t k = 0; k < ScaledPictures.size(); ++k) {
        QImage& p = ScaledPictures[k];
        // Every picture must end up side by side pixels, since RenderShownRow takes the size from
        // the first and copies rows as QRgb.
        if (p.isNull() || p.width() != side || p.height() != side)
            p = DrawnPictures[k].scaled(side, side); // no art behind it: enlarged
        p = p.convertToFormat(QImage::Format_RGB32);
        p.setDevicePixelRatio(1);
    }
}

QImage TFieldCanvas::Render() const {
    if (!Sized) return QImage();
    QImage image(FieldWidth, FieldHeight, QImage::Format_RGB32);
    for (int y = 0; y < FieldHeight; ++y)
        RenderOwnRow(y, 0, FieldWidth, reinterpret_cast<QRgb*>(image.scanLine(y)));
    return image;
}

QSize TFieldCanvas::ShownSize() const {
    return QSize(Device(FieldWidth), Device(FieldHeight));
}

QImage TFieldCanvas::RenderShown(const QRect& area) const {
    if (!Sized) return QImage();
    const QRect full(QPoint(0, 0), ShownSize());
    // An empty area means the whole field, but one lying wholly outside gives a null image.
    const QRect r = area.isEmpty() ? full : area & full;
    if (r.isEmpty()) return QImage();
    QImage image(r.size(), QImage::Format_RGB32);
    const bool own = Unscaled();
    // QRect's right and bottom are inclusive, hence the <= here and the + 1 below.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y - r.top()));
        if (own)
            RenderOwnRow(y, r.left(), r.right() + 1, out);
        else
            RenderShownRow(y, r.left(), r.right() + 1, out);
    }
    image.setDevicePixelRatio(Scale);
    return image;
}

void TFieldCanvas::SetDisplayScale(qreal scale) {
    if (scale <= 0) scale = 1;
    if (qFuzzyCompare(scale, Scale)) return;
    Scale = scale;
    ScaledPictures = {};
    // The hook gets logical coordinates, not device pixels.
    Notify(QRect(0, 0, FieldWidth, FieldHeight));
}

qsizetype TFieldCanvas::HeldPixelBytes() const {
    qsizetype bytes = 0;
    for (std::size_t k = 0; k < Pictures.size(); ++k) {
        bytes += Pictures[k].sizeInBytes() + ScaledPictures[k].sizeInBytes();
        // Buffers shared with Pictures are counted once.
        if (DrawnPictures[k].constBits() != Pictures[k].constBits())
            bytes += DrawnPictures[k].sizeInBytes();
    }
    return bytes;
}

} // namespace zel::view
