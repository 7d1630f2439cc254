// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "view/Text.h"

// "Демонстрация": the computer plays both sides at the menu's strength for one match, in place
// of the names window. Anything the person does on the field, F2 and "Выход" end it.

#include <QObject>
#include <QString>

#include <functional>

#include "windows/Assistant.h"

namespace zel::win {

class TMatchFlow;

class TDemonstration : public QObject, public IAssistant {
    Q_OBJECT
  public:
    explicit TDemonstration(TMatchFlow& flow, QObject* parent = nullptr);
    ~TDemonstration() override;

    // Not in a network match; once the names window is due, it comes instead.
    void Start();
    bool Running() const;
    // Then the names window opens, and `then` runs.
    void End(std::function<void()> then = {});

    static inline const zel::view::TText Name1 =
        ZEL_TEXT("zel::win::TDemonstration", "КОМПЬЮТЕР 1");
    static inline const zel::view::TText Name2 =
        ZEL_TEXT("zel::win::TDemonstration", "КОМПЬЮТЕР 2");

    void ComputersMatch(bool on) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TMatchFlow& Flow;
};

} // namespace zel::win
