// SPDX-License-Identifier: GPL-3.0-or-later
// Screen readers' view of the bar gauges and the status bar.

#include <QAccessibleWidget>
#include <QPointer>

#include "view/PartAccessible.h"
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

// The status bar's newest message, for a screen reader: a notification that shows each time
// a text is put into a panel, so a reader speaks it whatever has the focus.
class TMessageAccessible : public view::TPartAccessible<TStatusBar> {
  public:
    explicit TMessageAccessible(TStatusBar* bar) : TPartAccessible(bar) {}

    QString text(QAccessible::Text t) const override {
        return Owner && t == QAccessible::Name ? Owner->LastSpoken() : QString();
    }
    QRect rect() const override {
        return Owner ? QRect(Owner->mapToGlobal(QPoint(0, 0)), Owner->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invalid = Owner.isNull();
        s.invisible = !Owner || Owner->LastSpoken().isEmpty();
        return s;
    }
};

// The status bar: its description is the last text put into a panel, and its last child the
// notification that carries each new text to a reader.
class TStatusBarAccessible : public QAccessibleWidget {
  public:
    explicit TStatusBarAccessible(TStatusBar* bar)
        : QAccessibleWidget(bar, QAccessible::StatusBar),
          Message(QAccessible::registerAccessibleInterface(new TMessageAccessible(bar))) {}
    ~TStatusBarAccessible() override { QAccessible::deleteAccessibleInterface(Message); }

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

    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == QAccessibleWidget::childCount())
            return QAccessible::accessibleInterface(Message);
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == QAccessible::accessibleInterface(Message))
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

  private:
    QAccessible::Id Message;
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
