// SPDX-License-Identifier: GPL-3.0-or-later
// zelvary-sim: reads replay commands from stdin, prints the core's answers to stdout.
#include "tools/sim/SimRun.h"

#include <iostream>

int main() {
    std::ios::sync_with_stdio(false);
    return zel::sim::RunSim(std::cin, std::cout);
}
