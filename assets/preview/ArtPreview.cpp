// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a contact sheet of every picture: each at its own size and at 4x zoom.
#include "assets/Pictures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cstdio>

using zel::art::EPicture;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString out =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("art-sheet.png");
    constexpr int Gap = 12, RowWidth = 1200;

    // The height is only working room; the sheet is cropped to the used part before saving.
    QImage sheet(RowWidth, 3000, QImage::Format_RGB32);
    sheet.fill(QColor(212, 208, 200));
    QElapsedTimer clock;
    clock.start();
    // This first pass fills Picture's cache, so the clock covers reading the files, and the
    // drawing loop below gets shared copies.
    for (int i = 0; i < zel::art::PictureCount; ++i)
        zel::art::Picture(static_cast<EPicture>(i));
    const qint64 loadMicros = clock.nsecsElapsed() / 1000;
    zel::art::ProgramIcon();
    const qint64 withIconMicros = clock.nsecsElapsed() / 1000;
    std::printf("all %d pictures made in %.1f ms (%.1f ms with the icon sizes)\n",
                zel::art::PictureCount, loadMicros / 1000.0, withIconMicros / 1000.0);

    QPainter painter(&sheet);
    int x = Gap, y = Gap, rowHeight = 0;
    for (int i = 0; i < zel::art::PictureCount; ++i) {
        const QImage picture = zel::art::Picture(static_cast<EPicture>(i));
        // Small pictures at 4x, the window pictures at 2x, the tall scale strips as they are.
        const int Zoom = picture.height() > 300 ? 1 : picture.width() > 64 ? 2 : 4;
        // The width covers both copies and a gap: a 55-pixel tile at 4x needs 55 * 5 + 12 = 287.
        // The 4 pixels between the copies come out of that gap. With another Gap after each, four
        // tiles fit in a row, the last ending at 909 + 287 = 1196.
        const int w = picture.width() * (Zoom + 1) + Gap, h = picture.height() * Zoom;
        if (x + w > RowWidth) {
            x = Gap;
            y += rowHeight + Gap;
            rowHeight = 0;
        }
        painter.drawImage(x, y, picture);
        painter.drawImage(QRect(x + picture.width() + 4, y, picture.width() * Zoom, h), picture);
        x += w + Gap;
        // The tallest picture so far sets how far down the next row starts.
        rowHeight = std::max({rowHeight, h, picture.height()});
    }
    // The field as the game shows it: tiles in navy-separated cells.
    y += rowHeight + Gap;
    const int kinds[] = {0, 3, 5, 1, 6, 4, 2, 7, 0, 5, 2, 6, 3, 1, 4, 0, 6, 5, 2, 3, 4, 1, 0, 6};
    // Cells are 56 apart and tiles 55 wide, so one navy pixel shows to the right of and below each
    // tile.
    painter.fillRect(Gap, y, 8 * 56, 3 * 56, QColor(0, 0, 128));
    for (int k = 0; k < 24; ++k)
        painter.drawImage(Gap + 56 * (k % 8), y + 56 * (k / 8),
                          zel::art::TilePicture(static_cast<zel::TTileKind>(kinds[k])));
    const QIcon icon = zel::art::ProgramIcon();
    int ix = Gap + 8 * 56 + Gap;
    for (int side : {16, 32, 48, 64, 128, 256}) {
        painter.drawPixmap(ix, y, icon.pixmap(side, side));
        ix += side + Gap;
    }
    // The painter has to let go of the sheet before the sheet is replaced by its cropped copy.
    painter.end();
    // 260 rows hold the tallest icon, 256, with 4 to spare; the field beside it needs only 168.
    sheet = sheet.copy(0, 0, RowWidth, y + 260);
    if (!sheet.save(out)) return 1;
    std::printf("%s\n", qPrintable(out));
    return 0;
}
