// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace zel::win {

// The platform's own style, except that the menu bar's overflow button reads its icon only when
// it is first drawn. Qt reads a style's PNG icons through an image reader that first loads
// every image plugin installed (gif, ico, jpeg, and svg with QtSvg behind it) to ask each
// whether it reads PNG; the menu bar asks for that icon when it is made, at start-up, for a
// button shown only when the menu does not fit.
class TGameStyle : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace zel::win
