// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sounds/Loudness.h"

#include <cmath>
#include <numbers>

namespace zel::sounds {

namespace {

struct TBiquad {
    double B0, B1, B2, A1, A2;
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    double Step(double x) {
        const double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
        X2 = X1, X1 = x, Y2 = Y1, Y1 = y;
        return y;
    }
};

// The standard's two stages, from their analogue prototypes (shelf +4 dB above about 1.7 kHz,
// second-order high pass at 38 Hz).
TBiquad HighShelf(int rate) {
    const double gain = 3.99984385397, q = 0.7071752369554193, fc = 1681.974450955533;
    const double a = std::pow(10.0, gain / 40), w = 2 * std::numbers::pi * fc / rate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w), s = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * c + s;
    return {a * ((a + 1) + (a - 1) * c + s) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
            a * ((a + 1) + (a - 1) * c - s) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
            ((a + 1) - (a - 1) * c - s) / a0};
}

TBiquad HighPass(int rate) {
    const double q = 0.5003270373238773, fc = 38.13547087602444;
    const double w = 2 * std::numbers::pi * fc / rate, alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w), a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

} // namespace

double KWeightedLoudness(const std::vector<double>& samples, int sampleRate) {
    if (samples.empty()) return -99;
    TBiquad shelf = HighShelf(sampleRate), high = HighPass(sampleRate);
    double sum = 0;
    for (double x : samples) {
        const double y = high.Step(shelf.Step(x));
        sum += y * y;
    }
    const double meanSquare = sum / double(samples.size());
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -99;
}

} // namespace zel::sounds
