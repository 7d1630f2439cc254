// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QStringList>

namespace zel::art::detail {

// The SVG resources painted one over the other, in order, with QSvgRenderer on one transparent
// picture (ARGB32_Premultiplied): how the pictures built into the program are drawn at build
// time. A missing or broken resource throws std::runtime_error.
QImage RenderLayersWithSvg(const QStringList& resources, QSize size);

} // namespace zel::art::detail
