// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/Pictures.h"

#include "assets/ArtRender.h"
#include "assets/PictureMaking.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <stdexcept>

// The pictures drawn at build time are a resource of this static library; make sure it is
// registered.
static void RegisterBaked() {
    Q_INIT_RESOURCE(baked);
}

namespace zel::art {

namespace {

using namespace detail;

std::mutex CacheLock;

// A picture drawn at build time, back in the format it was drawn in.
QImage Baked(const QString& name) {
    static std::once_flag registered;
    std::call_once(registered, RegisterBaked);
    QImageReader reader(QStringLiteral(":/baked/") + name, "png");
    // Qt's own PNG reader, without first asking every image plugin (loading each) whether it
    // would read PNG instead.
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    bool tagged = false;
    const int format = picture.text(QStringLiteral("format")).toInt(&tagged);
    if (picture.isNull() || !tagged || format <= QImage::Format_Invalid ||
        format >= QImage::NImageFormats)
        throw std::runtime_error("cannot read built-in picture " + name.toStdString());
    if (picture.format() != format)
        picture = picture.convertToFormat(static_cast<QImage::Format>(format));
    return picture;
}

EPicture TileEPicture(zel::TTileKind kind) {
    static constexpr std::array<EPicture, 8> ByKind = {
        EPicture::ZelUp,  EPicture::ZelDown, EPicture::ZelLeft,  EPicture::ZelRight,
        EPicture::ZelAll, EPicture::ZelFly,  EPicture::ZelRoach, EPicture::imEmpty,
    };
    return ByKind.at(kind);
}

// The program icon at one of its sides, read from its built-in file when first asked for and
// shared from then on: the window system asks for every side each time it makes a window.
QPixmap ProgramIconAt(int side) {
    static std::map<int, QPixmap> cache;
    const std::lock_guard lock(CacheLock);
    QPixmap& slot = cache[side];
    if (slot.isNull()) slot = QPixmap::fromImage(Baked(BakedIconName(side)));
    return slot;
}

class TProgramIconEngine : public QIconEngine {
  public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The smallest side that covers the request, else the largest, scaled down to fit.
        const int wanted = std::max(size.width(), size.height());
        const auto* side = std::find_if(std::begin(ProgramIconSides), std::end(ProgramIconSides),
                                        [wanted](int s) { return s >= wanted; });
        if (side == std::end(ProgramIconSides)) --side;
        QPixmap icon = ProgramIconAt(*side);
        if (icon.size() != size)
            icon = icon.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return icon;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min({size.width(), size.height(), ProgramIconSides[5]});
        return {side, side};
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : ProgramIconSides)
            sizes << QSize(side, side);
        return sizes;
    }
    QString key() const override { return QStringLiteral("zelvary-program-icon"); }
    QIconEngine* clone() const override { return new TProgramIconEngine; }
};

} // namespace

QImage Picture(EPicture which) {
    static std::array<QImage, PictureCount> cache;
    const std::lock_guard lock(CacheLock);
    QImage& slot = cache.at(static_cast<std::size_t>(which));
    if (slot.isNull()) slot = Baked(BakedPictureName(which));
    return slot;
}

QImage PictureAt(EPicture which, qreal scale) {
    const bool pixelArt =
        which == EPicture::splImage800 || which == EPicture::splimage640 || which == EPicture::Grip;
    if (scale <= 0 || qFuzzyCompare(scale, 1) || pixelArt) return Picture(which);
    static std::map<std::pair<int, qreal>, QImage> cache;
    const std::lock_guard lock(CacheLock);
    QImage& slot = cache[{static_cast<int>(which), scale}];
    if (slot.isNull()) {
        slot = MakePicture(which, scale, RenderLayers);
        slot.setDevicePixelRatio(scale);
    }
    return slot;
}

QImage TilePictureAt(zel::TTileKind kind, qreal scale) {
    return PictureAt(TileEPicture(kind), scale);
}

QImage TilePicture(zel::TTileKind kind) {
    return Picture(TileEPicture(kind));
}

QIcon ProgramIcon() {
    return QIcon(new TProgramIconEngine);
}

} // namespace zel::art
