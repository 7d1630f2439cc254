// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/widgets/GameStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace zel::win {

namespace {

// A standard icon of the base style, asked for when it is first drawn or measured.
class TDeferredIconEngine : public QIconEngine {
  public:
    // The cast is needed because QPointer<QStyle> holds a non-const style, which standardIcon() is
    // later called on.
    TDeferredIconEngine(const QStyle* base, QStyle::StandardPixmap which)
        : Base(const_cast<QStyle*>(base)), Which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("zelvary-deferred-standard-icon"); }
    // The copy starts unloaded, even if this engine has its icon, and asks the style itself at its
    // first use.
    QIconEngine* clone() const override { return new TDeferredIconEngine(Base, Which); }

  private:
    // Painting and measuring all come through here, so whichever happens first loads the icon. If
    // the style is gone before then, the result is an empty icon.
    const QIcon& Icon() {
        if (!Asked && Base) {
            Loaded = Base->standardIcon(Which);
            Asked = true;
        }
        return Loaded;
    }

    // Becomes null when the style is destroyed, since an icon may outlive it.
    QPointer<QStyle> Base;
    QStyle::StandardPixmap Which;
    QIcon Loaded;
    // Kept apart from Loaded so that a style answering with an empty icon is not asked again.
    bool Asked = false;
};

} // namespace

QIcon TGameStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                               const QWidget* widget) const {
    // The engine gets the base style, not this one, which would answer with another deferred icon
    // without end. QIcon owns the engine.
    if (which == SP_ToolBarHorizontalExtensionButton)
        return QIcon(new TDeferredIconEngine(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
}

} // namespace zel::win
