// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Rendering of the SVG art into pictures of exact size and format.
namespace zel::art::detail {

// The SVG resources painted one over the other, in order, on a transparent picture
// (ARGB32_Premultiplied), each read through Qt's svg image plugin: the program itself does not
// link QtSvg, the plugin brings it in only when a picture is drawn afresh (a screen scale other
// than 1). Each layer is drawn on its own and laid over the others, so a picture of several
// layers may differ from one drawn with QSvgRenderer by a step or two in a colour.
// A missing or broken resource throws std::runtime_error.
QImage RenderLayers(const QStringList& resources, QSize size);

// Opaque 24-bit copy in which no pixel is exactly navy: any such pixel moves one step in blue.
QImage ToRgb888WithoutNavy(const QImage& picture);

// 8-bit copy with a 256-entry palette of greys, composed over white first.
QImage ToGreyIndexed8(const QImage& picture);

// Straight (non-premultiplied) 32-bit copy.
QImage ToArgb32(const QImage& picture);

} // namespace zel::art::detail
