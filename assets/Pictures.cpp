// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/Pictures.h"

#include "assets/ArtRender.h"
#include "assets/CodePictures.h"

#include <QPixmap>
#include <array>
#include <map>
#include <mutex>

// The art is built in as a resource of this static library; make sure it is registered.
static void RegisterArt() {
    Q_INIT_RESOURCE(art);
}

namespace zel::art {

namespace {

using namespace detail;

const QSize TileSize(55, 55);
const QSize ButtonSize(16, 16);

QString Art(const char* name) {
    return QStringLiteral(":/art/") + QLatin1String(name);
}

// A design size on a screen of the given scale, in that screen's pixels.
QSize AtScale(QSize size, qreal scale) {
    return QSize(qRound(size.width() * scale), qRound(size.height() * scale));
}

QImage Tile(std::initializer_list<const char*> layers, qreal scale) {
    QStringList resources;
    for (const char* layer : layers)
        resources << Art(layer);
    return ToRgb888WithoutNavy(RenderLayers(resources, AtScale(TileSize, scale)));
}

QImage Button(const char* name, qreal scale) {
    return ToArgb32(RenderLayers({Art(name)}, AtScale(ButtonSize, scale)));
}

QImage Svg(const char* name, QSize size, qreal scale) {
    return ToArgb32(RenderLayers({Art(name)}, AtScale(size, scale)));
}

// Scale 1 gives the design pictures exactly. The pictures drawn in code pixel by pixel (the
// scales, the grip) are the same at every scale: the screen enlarges them.
QImage Make(EPicture which, qreal scale) {
    switch (which) {
    case EPicture::ZelUp:
        return Tile({"tile_up.svg"}, scale);
    case EPicture::ZelDown:
        return Tile({"tile_down.svg"}, scale);
    case EPicture::ZelLeft:
        return Tile({"tile_left.svg"}, scale);
    case EPicture::ZelRight:
        return Tile({"tile_right.svg"}, scale);
    case EPicture::ZelAll:
        return Tile({"tile_all.svg"}, scale);
    case EPicture::ZelFly:
        return Tile({"ground_fly.svg", "fly.svg"}, scale);
    case EPicture::ZelRoach:
        return Tile({"ground_roach.svg", "roach.svg"}, scale);
    case EPicture::imEmpty:
        if (scale == 1) return EmptyCellPicture();
        return EmptyCellPicture().scaled(AtScale(TileSize, scale));
    case EPicture::imBwRoach:
        return ToGreyIndexed8(
            RenderLayers({Art("ground_bw.svg"), Art("roach.svg")}, AtScale(TileSize, scale)));
    case EPicture::imBwFly:
        return ToGreyIndexed8(
            RenderLayers({Art("ground_bw.svg"), Art("fly.svg")}, AtScale(TileSize, scale)));
    case EPicture::splImage800:
        return ScaleStrip(428, {84, 170, 256, 342});
    case EPicture::splimage640:
        return ScaleStrip(320, {64, 128, 192, 256});
    case EPicture::Grip:
        return GripPicture();
    case EPicture::ProgramIcon:
        return Svg("zelvary.svg", {32, 32}, scale);
    case EPicture::BtnPlay:
        return Button("btn_play.svg", scale);
    case EPicture::BtnNoEntry:
        return Button("btn_noentry.svg", scale);
    case EPicture::BtnYes:
        return Button("btn_yes.svg", scale);
    case EPicture::BtnAgain:
        return Button("btn_again.svg", scale);
    case EPicture::BtnCross:
        return Button("btn_cross.svg", scale);
    case EPicture::WinnerPicture:
        return Svg("winner.svg", {161, 217}, scale);
    case EPicture::AboutPicture:
        return Svg("about.svg", {150, 199}, scale);
    }
    return {};
}

std::mutex CacheLock;

EPicture TileEPicture(zel::TTileKind kind) {
    static constexpr std::array<EPicture, 8> ByKind = {
        EPicture::ZelUp,  EPicture::ZelDown, EPicture::ZelLeft,  EPicture::ZelRight,
        EPicture::ZelAll, EPicture::ZelFly,  EPicture::ZelRoach, EPicture::imEmpty,
    };
    return ByKind.at(kind);
}

} // namespace

QImage Picture(EPicture which) {
    static std::array<QImage, PictureCount> cache;
    static std::once_flag registered;
    std::call_once(registered, RegisterArt);
    const std::lock_guard lock(CacheLock);
    QImage& slot = cache.at(static_cast<std::size_t>(which));
    if (slot.isNull()) slot = Make(which, 1);
    return slot;
}

QImage PictureAt(EPicture which, qreal scale) {
    const bool pixelArt =
        which == EPicture::splImage800 || which == EPicture::splimage640 || which == EPicture::Grip;
    if (scale <= 0 || qFuzzyCompare(scale, 1) || pixelArt) return Picture(which);
    static std::map<std::pair<int, qreal>, QImage> cache;
    static std::once_flag registered;
    std::call_once(registered, RegisterArt);
    const std::lock_guard lock(CacheLock);
    QImage& slot = cache[{static_cast<int>(which), scale}];
    if (slot.isNull()) {
        slot = Make(which, scale);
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
    static constexpr std::array<int, 6> Sides = {16, 32, 48, 64, 128, 256};
    // Made once and shared by every window: the pixmaps take the rendered pixels over.
    static QIcon icon;
    static std::once_flag registered;
    std::call_once(registered, RegisterArt);
    const std::lock_guard lock(CacheLock);
    if (icon.isNull())
        for (const int side : Sides)
            icon.addPixmap(
                QPixmap::fromImage(ToArgb32(RenderLayers({Art("zelvary.svg")}, {side, side}))));
    return icon;
}

} // namespace zel::art
