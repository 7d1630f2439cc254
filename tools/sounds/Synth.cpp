// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zel::sounds {

namespace {

constexpr double Pi2 = 2 * std::numbers::pi;

int Samples(double seconds) {
    return int(seconds * SampleRate);
}

// Reproducible white noise in -1..1.
class TNoise {
  public:
    double Next() {
        mState = mState * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(std::int64_t(mState >> 11) - (1LL << 52)) / double(1LL << 52);
    }

  private:
    std::uint64_t mState = 0x5eed1234abcdULL;
};

// One-pole low-pass, cutoff in Hz.
class TLowPass {
  public:
    explicit TLowPass(double cutoff) : mA(1 - std::exp(-Pi2 * cutoff / SampleRate)) {}
    double Step(double x) { return mY += mA * (x - mY); }

  private:
    double mA;
    double mY = 0;
};

double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}

// Fades the last few milliseconds so the file ends in silence.
void FadeOut(TSamples& s, double seconds) {
    int n = std::min<int>(Samples(seconds), int(s.size()));
    for (int i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= double(i) / n;
}

// A brass-like note: harmonics 1/k that open up during the attack, a little late vibrato.
void AddBrass(TSamples& out, double start, double length, double note, double level) {
    double f = MidiHz(note);
    int first = Samples(start);
    int n = Samples(length + 0.12);
    double phase = 0;
    for (int i = 0; i < n && first + i < int(out.size()); ++i) {
        double t = double(i) / SampleRate;
        double attack = std::min(1.0, t / 0.025);
        double release = t < length ? 1.0 : std::exp(-(t - length) / 0.035);
        double vibrato = 1 + 0.004 * std::min(1.0, t / 0.3) * std::sin(Pi2 * 5.5 * t);
        phase += Pi2 * f * vibrato / SampleRate;
        double bright = 0.35 + 0.65 * attack;
        double v = 0;
        for (int k = 1; k <= 10 && k * f < SampleRate / 2.2; ++k)
            v += std::pow(bright, k - 1) * std::sin(k * phase) / k;
        double swell = 0.8 + 0.2 * std::exp(-t / 0.08);
        out[first + i] += level * attack * release * swell * v;
    }
}

} // namespace

TSamples BellClick() {
    TSamples s(Samples(0.22));
    const double base = 1568; // G6
    const double ratio[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    const double level[] = {1.0, 0.45, 0.35, 0.2, 0.12};
    const double decay[] = {0.11, 0.07, 0.05, 0.035, 0.025};
    TNoise noise;
    for (int i = 0; i < int(s.size()); ++i) {
        double t = double(i) / SampleRate;
        double v = 0;
        for (int p = 0; p < 5; ++p)
            v += level[p] * std::exp(-t / decay[p]) * std::sin(Pi2 * base * ratio[p] * t);
        v *= std::min(1.0, t / 0.0015);
        v += 0.3 * noise.Next() * std::exp(-t / 0.002); // the strike
        s[i] = v;
    }
    FadeOut(s, 0.01);
    return s;
}

TSamples Gunshot() {
    TSamples s(Samples(0.75));
    TNoise noise;
    TLowPass body(1800), room(350);
    double thumpPhase = 0;
    for (int i = 0; i < int(s.size()); ++i) {
        double t = double(i) / SampleRate;
        double n = noise.Next();
        double crack = n * std::exp(-t / 0.010) * std::min(1.0, t / 0.0005);
        double bodyNoise = body.Step(n) * 2.5 * std::exp(-t / 0.08);
        thumpPhase += Pi2 * (42 + 75 * std::exp(-t / 0.045)) / SampleRate;
        double thump = std::sin(thumpPhase) * std::exp(-t / 0.13) * std::min(1.0, t / 0.002);
        double tail = room.Step(n) * 3.0 * std::exp(-t / 0.22) * std::min(1.0, t / 0.03);
        double v = 0.9 * crack + 0.7 * bodyNoise + 1.0 * thump + 0.45 * tail;
        s[i] = std::tanh(1.6 * v); // a little drive for punch
    }
    FadeOut(s, 0.05);
    return s;
}

TSamples Oops() {
    // "Uh-oh" on a soft marimba: a high bar, then a lower one that sags a little as it dies.
    // Sine partials at the bar's ratios, a felt mallet's rounded attack, no edges.
    TSamples s(Samples(0.62));
    struct TBar {
        double start, note, sag, decay;
    };
    const TBar bars[] = {{0.0, 76, 0.0, 0.16}, {0.15, 71, -0.45, 0.26}};
    const double ratio[] = {1.0, 3.93, 9.2};
    const double level[] = {1.0, 0.22, 0.05};
    const double speed[] = {1.0, 3.0, 8.0}; // upper partials die sooner
    for (const auto& bar : bars) {
        const int first = Samples(bar.start);
        double phase[3] = {0, 0, 0};
        for (int i = 0; first + i < int(s.size()); ++i) {
            const double t = double(i) / SampleRate;
            const double note = bar.note + bar.sag * std::min(1.0, t / 0.3);
            const double attack =
                t < 0.004 ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / 0.004) : 1.0;
            double v = 0;
            for (int p = 0; p < 3; ++p) {
                phase[p] += Pi2 * MidiHz(note) * ratio[p] / SampleRate;
                v += level[p] * std::exp(-t * speed[p] / bar.decay) * std::sin(phase[p]);
            }
            s[first + i] += attack * v;
        }
    }
    FadeOut(s, 0.05);
    return s;
}

TSamples WinFanfare() {
    TSamples s(Samples(1.6));
    // G4 C5 E5 G5 rising, then a C major chord held.
    AddBrass(s, 0.00, 0.11, 67, 0.5);
    AddBrass(s, 0.13, 0.11, 72, 0.5);
    AddBrass(s, 0.26, 0.11, 76, 0.5);
    AddBrass(s, 0.39, 0.20, 79, 0.55);
    for (double note : {60.0, 64.0, 67.0, 72.0, 76.0})
        AddBrass(s, 0.64, 0.75, note, 0.3);
    // A short echo gives it a hall.
    int delay = Samples(0.09);
    for (int i = int(s.size()) - 1; i >= delay; --i)
        s[i] += 0.25 * s[i - delay];
    FadeOut(s, 0.08);
    return s;
}

} // namespace zel::sounds
