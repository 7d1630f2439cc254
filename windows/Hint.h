// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Подсказка": during a person's turn, with the draw stopped and rips left, the tile the
// computer at its strongest (MaxStrength) would rip is framed for HintMs. The tile is weighed on a
// worker thread (THintWeigher) and framed when it comes back, if the position and the hint's
// conditions still hold: a rip, a new match or a dialog meanwhile leave nothing behind.

#include <QObject>

#include <cstdint>

#include "core/Computer.h"
#include "windows/Assistant.h"

class QThreadPool;
class QTimer;
template <typename T> class QFutureWatcher;

namespace zel::win {

class TMatchFlow;

// The weighing behind the hint, on a worker thread of its own as the computer's: the tile is
// picked once it comes back, for the very position it was asked in. A newer question or a Drop
// (a rip, a new match, the undo) leaves a weighing under way to finish and come to nothing; the
// exit waits for it.
class THintWeigher : public QObject {
    Q_OBJECT
  public:
    explicit THintWeigher(QObject* parent = nullptr);
    ~THintWeigher() override;

    // Weighs `state` as the computer at its strongest would; the same position asked again while
    // its weighing runs waits for that one.
    void Ask(const TMatchState& state);
    void Drop();
    // Whether the weighing asked last is under way.
    bool Weighing() const;
    // Whether the result came for this position (Weighed has just been sent).
    bool WeighedFor(const TMatchState& state) const;
    TRipWeighing Result() const;
    // The worker thread (tests hold it busy).
    QThreadPool& Workers() { return *WorkerPool; }

  signals:
    // The weighing asked last came back.
    void Weighed();
    // A weighing was dropped: a newer question or a Drop came before its result (tests).
    void StaleWeighingDropped();

  private:
    void Done();

    QThreadPool* WorkerPool = nullptr;
    QFutureWatcher<TRipWeighing>* Weigher = nullptr;
    unsigned Generation = 0;
    unsigned AskedGeneration = 0;
    TMatchState AskedState;
};

class THint : public QObject, public IAssistant {
    Q_OBJECT
  public:
    explicit THint(TMatchFlow& flow, QObject* parent = nullptr);

    bool Available() const;
    void Show();
    THintWeigher& Weighing() { return *Weigher; }

    static constexpr int HintMs = 1500;
    // The hint's choice is drawn from a source of its own, started afresh each time: the
    // match's random source is left as it is.
    static constexpr std::uint64_t HintSeed = 20;

    // "Подсказка" in the menu is enabled while a hint may be asked.
    void StepTaken() override;
    void MarksHidden() override;

  private:
    void Weighed();

    TMatchFlow& Flow;
    QTimer* Timer = nullptr;
    THintWeigher* Weigher = nullptr;
};

} // namespace zel::win
