// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/Pictures.h"

#include "assets/ArtRender.h"
#include "assets/CodePictures.h"

#include <QPixmap>
#include <array>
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

QImage Tile(std::initializer_list<const char*> layers) {
    QStringList resources;
    for (const char* layer : layers)
        resources << Art(layer);
    return ToRgb888WithoutNavy(RenderLayers(resources, TileSize));
}

QImage Button(const char* name) {
    return ToArgb32(RenderLayers({Art(name)}, ButtonSize));
}

QImage Make(EPicture which) {
    switch (which) {
    case EPicture::ZelUp:
        return Tile({"tile_up.svg"});
    case EPicture::ZelDown:
        return Tile({"tile_down.svg"});
    case EPicture::ZelLeft:
        return Tile({"tile_left.svg"});
    case EPicture::ZelRight:
        return Tile({"tile_right.svg"});
    case EPicture::ZelAll:
        return Tile({"tile_all.svg"});
    case EPicture::ZelFly:
        return Tile({"ground_fly.svg", "fly.svg"});
    case EPicture::ZelRoach:
        return Tile({"ground_roach.svg", "roach.svg"});
    case EPicture::imEmpty:
        return EmptyCellPicture();
    case EPicture::imBwRoach:
        return ToGreyIndexed8(RenderLayers({Art("ground_bw.svg"), Art("roach.svg")}, TileSize));
    case EPicture::imBwFly:
        return ToGreyIndexed8(RenderLayers({Art("ground_bw.svg"), Art("fly.svg")}, TileSize));
    case EPicture::splImage800:
        return ScaleStrip(428, {84, 170, 256, 342});
    case EPicture::splimage640:
        return ScaleStrip(320, {64, 128, 192, 256});
    case EPicture::Grip:
        return GripPicture();
    case EPicture::ProgramIcon:
        return ToArgb32(RenderLayers({Art("zelvary.svg")}, {32, 32}));
    case EPicture::BtnPlay:
        return Button("btn_play.svg");
    case EPicture::BtnNoEntry:
        return Button("btn_noentry.svg");
    case EPicture::BtnYes:
        return Button("btn_yes.svg");
    case EPicture::BtnAgain:
        return Button("btn_again.svg");
    case EPicture::BtnCross:
        return Button("btn_cross.svg");
    case EPicture::WinnerPicture:
        return ToArgb32(RenderLayers({Art("winner.svg")}, {161, 217}));
    case EPicture::AboutPicture:
        return ToArgb32(RenderLayers({Art("about.svg")}, {150, 199}));
    }
    return {};
}

std::mutex CacheLock;

} // namespace

QImage Picture(EPicture which) {
    static std::array<QImage, PictureCount> cache;
    static std::once_flag registered;
    std::call_once(registered, RegisterArt);
    const std::lock_guard lock(CacheLock);
    QImage& slot = cache.at(static_cast<std::size_t>(which));
    if (slot.isNull()) slot = Make(which);
    return slot;
}

QImage TilePicture(zel::TTileKind kind) {
    static constexpr std::array<EPicture, 8> ByKind = {
        EPicture::ZelUp,  EPicture::ZelDown, EPicture::ZelLeft,  EPicture::ZelRight,
        EPicture::ZelAll, EPicture::ZelFly,  EPicture::ZelRoach, EPicture::imEmpty,
    };
    return Picture(ByKind.at(kind));
}

QIcon ProgramIcon() {
    static constexpr std::array<int, 6> Sides = {16, 32, 48, 64, 128, 256};
    static std::array<QImage, Sides.size()> rendered;
    static std::once_flag registered;
    std::call_once(registered, RegisterArt);
    QIcon icon;
    const std::lock_guard lock(CacheLock);
    for (std::size_t i = 0; i < Sides.size(); ++i) {
        if (rendered[i].isNull())
            rendered[i] = ToArgb32(RenderLayers({Art("zelvary.svg")}, {Sides[i], Sides[i]}));
        icon.addPixmap(QPixmap::fromImage(rendered[i]));
    }
    return icon;
}

} // namespace zel::art
