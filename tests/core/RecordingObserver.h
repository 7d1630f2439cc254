// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/sim/NotificationPrinter.h"

#include <string>
#include <vector>

namespace zel::test {

// Keeps every notification as the replay tool prints it, e.g. "energy 249 250", "killed own",
// "turn 1".
class TRecordingObserver : public sim::TNotificationPrinter {
  public:
    TRecordingObserver() { Out = &Events; }
    TRecordingObserver(const TRecordingObserver&) = delete;
    TRecordingObserver& operator=(const TRecordingObserver&) = delete;

    std::vector<std::string> Events;
};

} // namespace zel::test
