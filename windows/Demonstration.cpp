// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Demonstration.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "windows/MainUnit.h"
#include "windows/MatchFlow.h"

namespace zel::win {

// Starts and ends a match in which the computer holds both seats, leaving the play itself to the
// flow. The flow reports back through ComputersMatch, which puts an event filter on the whole
// application for as long as such a match lasts; a key press or a click on the field then leads to
// End. The flow's list keeps just this object's address, so the object must live as long as it is
// told anything.
TDemonstration::TDemonstration(TMatchFlow& flow, QObject* parent) : QObject(parent), Flow(flow) {
    Flow.Assistants().Add(*this);
}

TDemonstration::~TDemonstration() {
    qApp->removeEventFilter(this);
}

bool TDemonstration::Running() const {
    return Flow.ComputersMatch();
}

void TDemonstration::Start() {
    if (Running() || Flow.NetworkMatch()) return;
    // The names window is due: the demonstration comes instead.
    if (Flow.namestimer->isActive()) {
        Flow.PlayComputersNext(Name1, Name2);
        return;
    }
    Flow.ShowWhenFree([this] { Flow.PlayComputersNext(Name1, Name2); });
}

// While a tile is tearing, this calls itself again after each rip interval, carrying `then` along.
// If the match ends by itself meanwhile, `then` is not called.
void TDemonstration::End(std::function<void()> then) {
    if (!Running()) return;
    // A tile being torn is torn to the end first.
    auto* main = Flow.Windows().Find<TMainForm>();
    if (main && main->RipRunning()) {
        QTimer::singleShot(main->RipInterval(), this,
                           [this, then = std::move(then)] { End(then); });
        return;
    }
    Flow.LeaveComputersMatch();
    if (then) then();
}

void TDemonstration::ComputersMatch(bool on) {
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TDemonstration::eventFilter(QObject* watched, QEvent* event) {
    if (Running()) {
        const QEvent::Type type = event->type();
        // Auto-repeat is left out, so a key held down since before the start does not end the
        // demonstration.
        const bool key =
            type == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat();
        const bool click = type == QEvent::MouseButtonPress && Flow.Windows().Find<TMainForm>() &&
                           Flow.Windows().Find<TMainForm>()->IsFieldWidget(watched);
        if (key || click) {
            // Ending waits for the event loop, outside the delivery of this event; returning true
            // keeps the same key or click from doing anything else.
            QTimer::singleShot(0, this, [this] { End(); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zel::win
