// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/PictureMaking.h"

#include "assets/ArtRender.h"
#include "assets/CodePictures.h"

#include <array>
#include <mutex>

// The art is built in as a resource of this static library; make sure it is registered.
static void RegisterArt() {
    // Q_INIT_RESOURCE declares an external function, so it has to be used outside any namespace.
    Q_INIT_RESOURCE(art);
}

namespace zel::art::detail {

namespace {

const QSize TileSize(55, 55);
const QSize ButtonSize(16, 16);

QString Art(const char* name) {
    return QStringLiteral(":/art/") + QLatin1String(name);
}

// A design size on a screen of the given scale, in that screen's pixels.
QSize AtScale(QSize size, qreal scale) {
    // Each side is rounded on its own: at scale 1.25 a side of 55 becomes 68.75 and so 69, and one
    // of 16 becomes 20.
    return QSize(qRound(size.width() * scale), qRound(size.height() * scale));
}

QImage Layers(TLayerPainter paint, std::initializer_list<const char*> layers, QSize size) {
    static std::once_flag registered;
    // The :/art/ paths can be opened only once the resource is registered, so this comes before
    // paint. Threads arriving together wait here until the first has done it.
    std::call_once(registered, RegisterArt);
    QStringList resources;
    for (const char* layer : layers)
        resources << Art(layer);
    return paint(resources, size);
}

} // namespace

QImage MakePicture(EPicture which, qreal scale, TLayerPainter paint) {
    const auto tile = [&](std::initializer_list<const char*> layers) {
        // Art that happens to come out at exactly (0, 0, 128) is shifted to 129, so among the tile
        // pictures only imEmpty holds that colour.
        return ToRgb888WithoutNavy(Layers(paint, layers, AtScale(TileSize, scale)));
    };
    const auto grey = [&](std::initializer_list<const char*> layers) {
        return ToGreyIndexed8(Layers(paint, layers, AtScale(TileSize, scale)));
    };
    const auto svg = [&](const char* name, QSize size) {
        return ToArgb32(Layers(paint, {name}, AtScale(size, scale)));
    };
    switch (which) {
    case EPicture::ZelUp:
        return tile({"tile_up.svg"});
    case EPicture::ZelDown:
        return tile({"tile_down.svg"});
    case EPicture::ZelLeft:
        return tile({"tile_left.svg"});
    case EPicture::ZelRight:
        return tile({"tile_right.svg"});
    case EPicture::ZelAll:
        return tile({"tile_all.svg"});
    case EPicture::ZelFly:
        return tile({"ground_fly.svg", "fly.svg"});
    case EPicture::ZelRoach:
        return tile({"ground_roach.svg", "roach.svg"});
    case EPicture::imEmpty:
        if (scale == 1) return EmptyCellPicture();
        // The default scaling copies the nearest pixel, so a solid colour comes through unchanged
        // at any size.
        return EmptyCellPicture().scaled(AtScale(TileSize, scale));
    case EPicture::imBwRoach:
        return grey({"ground_bw.svg", "roach.svg"});
    case EPicture::imBwFly:
        return grey({"ground_bw.svg", "fly.svg"});
    case EPicture::splImage800:
        // The four yellow rows split the strip into five nearly equal blue bands: here 84 rows and
        // then four of 85, in the 320 strip 64 and then four of 63.
        return ScaleStrip(428, {84, 170, 256, 342});
    case EPicture::splimage640:
        return ScaleStrip(320, {64, 128, 192, 256});
    case EPicture::Grip:
        return GripPicture();
    case EPicture::ProgramIcon:
        return svg("zelvary.svg", {32, 32});
    case EPicture::BtnPlay:
        return svg("btn_play.svg", ButtonSize);
    case EPicture::BtnNoEntry:
        return svg("btn_noentry.svg", ButtonSize);
    case EPicture::BtnYes:
        return svg("btn_yes.svg", ButtonSize);
    case EPicture::BtnAgain:
        return svg("btn_again.svg", ButtonSize);
    case EPicture::BtnCross:
        return svg("btn_cross.svg", ButtonSize);
    case EPicture::WinnerPicture:
        return svg("winner.svg", {161, 217});
    case EPicture::AboutPicture:
        return svg("about.svg", {150, 199});
    }
    // Every enumerator returns above, so a null image comes back only for a value outside the
    // enum. Without a default case the compiler can warn when a new picture is not handled.
    return {};
}

// The side is in final pixels, with no scale applied, and the art is drawn afresh at each side
// instead of being shrunk from a larger icon.
QImage MakeProgramIcon(int side, TLayerPainter paint) {
    return ToArgb32(Layers(paint, {"zelvary.svg"}, {side, side}));
}

const char* PictureName(EPicture which) {
    // Indexed by the enum's value, so the order must follow EPicture: ZelFly is 5 and takes the
    // sixth name. A list that is too long does not compile, but one that is too short leaves null
    // pointers at the end.
    static constexpr std::array<const char*, PictureCount> Names = {
        "ZelUp",    "ZelDown",       "ZelLeft",     "ZelRight",   "ZelAll",      "ZelFly",
        "ZelRoach", "imEmpty",       "imBwRoach",   "imBwFly",    "splImage800", "splimage640",
        "Grip",     "ProgramIcon",   "BtnPlay",     "BtnNoEntry", "BtnYes",      "BtnAgain",
        "BtnCross", "WinnerPicture", "AboutPicture"};
    return Names.at(static_cast<std::size_t>(which));
}

QString BakedPictureName(EPicture which) {
    // The build-time tool and Picture both take the file name from here, which keeps the written
    // and the requested names the same.
    return QLatin1String(PictureName(which)) + QStringLiteral(".png");
}

QString BakedIconName(int side) {
    return QStringLiteral("icon-%1.png").arg(side);
}

} // namespace zel::art::detail
