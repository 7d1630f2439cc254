// SPDX-License-Identifier: GPL-3.0-or-later
// Screen readers' view of the bar gauges and the status bar.

#include <QAccessibleWidget>

#include "windows/widgets/FormBase.h"

namespace zel::win {

namespace {

// A gauge is a progress bar with a value: the energies and the rips left.
class TGaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit TGaugeAccessible(TGauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

    TGauge* Gauge() const { return static_cast<TGauge*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Value:
            return Gauge()->SpokenValueText();
        case QAccessible::Description:
            return Gauge()->SpokenText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QVariant currentValue() const override { return Gauge()->SpokenValue(); }
    void setCurrentValue(const QVariant&) override {} // shows, never takes input
    QVariant maximumValue() const override { return Gauge()->MaxValue(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

// The status bar: its description is the last text put into a panel.
class TStatusBarAccessible : public QAccessibleWidget {
  public:
    explicit TStatusBarAccessible(TStatusBar* bar)
        : QAccessibleWidget(bar, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        const auto* bar = static_cast<TStatusBar*>(widget());
        switch (t) {
        case QAccessible::Description:
            return bar->LastSpoken();
        case QAccessible::Value: {
            QStringList texts;
            for (int i = 0; i < bar->PanelCount(); ++i)
                if (!bar->PanelText(i).isEmpty()) texts << bar->PanelText(i);
            return texts.join(QStringLiteral(", "));
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* gauge = qobject_cast<TGauge*>(object)) return new TGaugeAccessible(gauge);
    if (auto* bar = qobject_cast<TStatusBar*>(object)) return new TStatusBarAccessible(bar);
    return nullptr;
}

} // namespace

void InstallAccessibleWidgets() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

} // namespace zel::win
