// SPDX-License-Identifier: GPL-3.0-or-later
// zelvary-sim: reads replay commands from stdin, prints the core's answers to stdout.
#include "tools/sim/SimRun.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>

namespace {

// Replays a script from stdin to stdout through RunSim and returns its result as the exit status.
// Arguments are dealt with before any input is read, and messages about failures go to stderr, so
// stdout carries only the answers or the requested help.
const char* const Usage =
    "usage: zelvary-sim < SCRIPT\n"
    "Replays one command a line through the game's rules and prints what they report:\n"
    "  grid D, energy E1 E2, side S, rips N, random V1 V2 ..., seed N,\n"
    "  start, draw, targets C R, rip C R, state, think L\n"
    "Exit status: 0 every line understood, 1 some line refused, 2 a bad argument,\n"
    "3 the input could not be read, 4 the output could not be written, 5 another failure.\n";

} // namespace

int main(int argc, char** argv) {
    using namespace zel::sim;
    if (argc > 1) {
        if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
            std::fputs(Usage, stdout);
            // fputs may only fill a buffer, so a full disk can first show at the flush; ferror
            // also catches a write that failed earlier.
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? seUnderstood : seOutputFailed;
        }
        std::fprintf(stderr, "zelvary-sim: unknown argument \"%s\"\n%s", argv[1], Usage);
        return seUsage;
    }
    // Has to come before the first use of cin or cout.
    std::ios::sync_with_stdio(false);
    int status = seUnderstood;
    try {
        status = RunSim(std::cin, std::cout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvary-sim: %s\n", e.what());
        return seFailure;
    }
    // errno is read before other library calls can overwrite it.
    if (status == seInputUnreadable)
        std::fprintf(stderr, "zelvary-sim: the input cannot be read (%s)\n", std::strerror(errno));
    if (status == seOutputFailed)
        std::fprintf(stderr, "zelvary-sim: the output cannot be written (%s)\n",
                     std::strerror(errno));
    return status;
}
