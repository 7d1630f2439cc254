// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/SvgLayers.h"

#include <QPainter>
#include <QSvgRenderer>
#include <stdexcept>

namespace zel::art::detail {

// Draws every layer through one painter straight onto the shared transparent canvas, so smoothed
// edges blend at once with what lies beneath. Each resource gets its own renderer, checked before
// drawing.
QImage RenderLayersWithSvg(const QStringList& resources, QSize size) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const QString& resource : resources) {
        QSvgRenderer renderer(resource);
        if (!renderer.isValid())
            throw std::runtime_error("cannot render picture " + resource.toStdString());
        // The target rectangle stretches each drawing over the whole canvas.
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return canvas;
}

} // namespace zel::art::detail
