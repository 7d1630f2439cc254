// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace zel::view {

// A part of a widget that a screen reader sees as an object of its own (a cell of the field,
// the status bar's message), though it is no widget: no children, nothing to set, and gone
// with its widget.
template <class TOwner> class TPartAccessible : public QAccessibleInterface {
  public:
    explicit TPartAccessible(TOwner* owner) : Owner(owner) {}

    bool isValid() const override { return !Owner.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Owner ? Owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return Owner ? QAccessible::queryAccessibleInterface(Owner.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

  protected:
    QPointer<TOwner> Owner;
};

} // namespace zel::view
