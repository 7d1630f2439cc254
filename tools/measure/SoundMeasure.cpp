// SPDX-License-Identifier: GPL-3.0-or-later
// Records what the game really plays on SDL's disk audio driver while a script plays a match
// through the real windows, then reads the recording back and prints:
//   - samples at full scale (clipping) over the whole recording, and the peak;
//   - the longest silence between the melody's first note and the winner window, and the
//     silence where the melody's loop comes round;
//   - whether the melody starts again at its opening after "Музыка" is switched off and on;
//   - the loudness (ITU-R BS.1770 by libebur128, ungated, over the sound's active part) and
//     peak of each effect played alone, and of the melody alone.
// The disk driver runs at the pace of a real device, so a run takes about two minutes.
//
// Usage: zelvary-sound-measure [recording.raw]   (run from anywhere; it works from its own
// folder, where sndTrack/ lies)
//        zelvary-sound-measure --files [folder]   the four effect files themselves, each over
// its whole length, by the same meter (default: the sndTrack/ beside the program)
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Match.h"
#include "core/Random.h"
#include "core/Rip.h"
#include "core/Side.h"
#include "sound/SdlAudio.h"
#include "sound/SoundEvents.h"
#include "tools/sounds/Loudness.h"
#include "view/FieldImage.h"
#include "windows/AnnoUnit.h"
#include "windows/Forms.h"
#include "windows/MainUnit.h"
#include "windows/MatchFlow.h"
#include "windows/NamesUnit.h"
#include "windows/Startup.h"
#include "windows/WinrUnit.h"
#include "windows/Wiring.h"
#include "windows/XUnit.h"

using namespace zel::win;

namespace {

// The program's windows, found among the top-level windows by their class.
template <class TWindow> struct TWindowOf {
    TWindow* operator->() const {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<TWindow*>(widget)) return window;
        return nullptr;
    }
};
const TWindowOf<TMainForm> MainForm;
const TWindowOf<TNamesForm> NamesForm;
const TWindowOf<TXForm> XForm;
const TWindowOf<TfmAnno> fmAnno;
const TWindowOf<TfmWinner> fmWinner;
TMatchRoom* TheRoom = nullptr;

constexpr int Rate = 44100;
constexpr int Channels = 2;
constexpr qint64 FrameBytes = 2 * Channels;
// Below this (about -66 dBFS) a sample counts as silence.
constexpr int SilenceLevel = 16;

QString RecordingPath;

qint64 RecordedFrames() {
    return QFileInfo(RecordingPath).size() / FrameBytes;
}

// ZELVARY_MEASURE_PACE=0.1 runs the script ten times faster (to try the script itself).
double Pace() {
    static const double pace = qEnvironmentVariableIsSet("ZELVARY_MEASURE_PACE")
                                   ? qEnvironmentVariable("ZELVARY_MEASURE_PACE").toDouble()
                                   : 1.0;
    return pace;
}

void Wait(int ms) {
    ms = int(ms * Pace());
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        Wait(5);
    }
    return true;
}

// Waits until the device has played `seconds` more: the disk driver's pace drifts from the
// wall clock's on a busy machine, and the marks are in played time.
void WaitPlayed(double seconds) {
    const qint64 until = RecordedFrames() + qint64(seconds * Pace() * Rate);
    WaitUntil([until] { return RecordedFrames() >= until; }, int(seconds * 4000) + 5000);
}

struct TSegment {
    const char* Name;
    qint64 From = 0, To = 0; // frames
};

// ---- the script --------------------------------------------------------------------------

enum class EChoice { Quiet, Opponent, Own };

// A plain tile whose rip takes an insect of the side asked for, or none at all.
std::optional<zel::TCell> FindTile(const zel::TTileGrid& grid, zel::TSide mover, EChoice choice) {
    std::optional<zel::TCell> any;
    for (int c = 0; c < zel::FieldCols; ++c)
        for (int r = 0; r < zel::FieldRows; ++r) {
            if (!zel::IsPlain(grid[zel::CellIndex(c, r)])) continue;
            bool own = false, opponent = false;
            for (const zel::TCell& t : zel::RipTargets(grid, c, r)) {
                const auto kind = grid[zel::CellIndex(t.Col, t.Row)];
                if (kind == zel::InsectOf(mover)) own = true;
                if (kind == zel::InsectOf(zel::Opponent(mover))) opponent = true;
            }
            const zel::TCell cell{std::uint8_t(c), std::uint8_t(r)};
            if (!any) any = cell;
            if (choice == EChoice::Quiet && !own && !opponent) return cell;
            if (choice == EChoice::Opponent && opponent && !own) return cell;
            if (choice == EChoice::Own && own && !opponent) return cell;
        }
    return any;
}

// One turn of one rip: the handover's "OK", "ПУСК" and "СТОП" at once, the tile, the rip.
bool PlayTurn(EChoice choice) {
    if (!WaitUntil([] { return fmAnno->isVisible() || fmWinner->isVisible(); }, 10000)) {
        std::fprintf(stderr, "script: no handover window\n");
        return false;
    }
    if (fmWinner->isVisible()) return true;
    WaitPlayed(0.6); // a player reads the handover window
    QTest::mouseClick(fmAnno->Button1, Qt::LeftButton);
    QTest::mouseClick(XForm->btPusk, Qt::LeftButton);
    QTest::mouseClick(XForm->btPusk, Qt::LeftButton);
    const auto& state = Game().State();
    auto cell = FindTile(state.Grid, zel::TSide(state.CurrentSide), choice);
    if (!cell) {
        std::fprintf(stderr, "script: no tile to rip\n");
        return false;
    }
    const QPoint at(cell->Col * 56 + 27, cell->Row * 56 + 27);
    MainForm->findChild<QScrollArea*>(QStringLiteral("ScrollBox"))->ensureVisible(at.x(), at.y());
    QTest::mouseClick(MainForm->findChild<QWidget*>(QStringLiteral("imField")), Qt::LeftButton, {},
                      at);
    if (Game().State().Phase != zel::tpRipRunning) {
        std::fprintf(
            stderr,
            "script: the rip at %d,%d did not start (phase %d, main %d, field %d, "
            "scroll box %d)\n",
            cell->Col, cell->Row, int(Game().State().Phase), int(MainForm->isEnabled()),
            int(MainForm->findChild<QWidget*>(QStringLiteral("imField"))->isEnabled()),
            int(MainForm->findChild<QScrollArea*>(QStringLiteral("ScrollBox"))->isEnabled()));
        return false;
    }
    return WaitUntil([] { return Game().State().Phase != zel::tpRipRunning; }, 10000);
}

struct TMarks {
    std::vector<TSegment> Effects;
    TSegment MelodyAlone{"melody"};
    qint64 MelodyStart = 0, Restart = 0, LoopWindowFrom = 0, LoopWindowTo = 0, Winner = 0;
    bool Ok = false;
};

TMarks RunScript() {
    TMarks marks;
    Wait(500);
    // The effects alone, before any melody.
    auto& players = TheRoom->Sounds.Players();
    const std::pair<const char*, zel::snd::IAudioPlayer*> effects[] = {
        {"click (bells1.wav)", players.mpClick},
        {"shot (gunshot.wav)", players.mpShot},
        {"oops (oops.wav)", players.mpOops},
        {"win (commbrk.wav)", players.mpWin}};
    for (auto [name, player] : effects) {
        TSegment s{name, RecordedFrames()};
        player->Play();
        WaitUntil([player] { return !player->IsPlaying(); }, 5000);
        Wait(400);
        s.To = RecordedFrames();
        marks.Effects.push_back(s);
    }

    // Names (the window opened at start-up), "Играть !": the melody starts and plays alone
    // under the handover window.
    if (!WaitUntil([] { return NamesForm->isVisible(); }, 5000)) {
        std::fprintf(stderr, "script: the names window did not open\n");
        return marks;
    }
    NamesForm->Edit1->setText(QStringLiteral("ROACH"));
    NamesForm->Edit2->setText(QStringLiteral("FLY"));
    marks.MelodyStart = RecordedFrames();
    QTest::mouseClick(NamesForm->btPlay, Qt::LeftButton);
    WaitPlayed(12);
    marks.MelodyAlone.From = marks.MelodyStart + 2 * Rate;
    marks.MelodyAlone.To = RecordedFrames();

    // "Музыка" off and on again: the melody must start at its opening.
    MainForm->findChild<QAction*>(QStringLiteral("btMusic"))->trigger();
    WaitPlayed(1);
    marks.Restart = RecordedFrames();
    MainForm->findChild<QAction*>(QStringLiteral("btMusic"))->trigger();
    WaitPlayed(4);

    // Rips with kills until the melody has come round once, then the match is played out by
    // killing the opponent's insects; the last kill and the winner window share a tick.
    // Nobody rips while the loop comes round (the handover window waits), so the melody is
    // heard alone there: from 40 s after the restart (a melody that went on mid-phrase ends
    // sooner) to 70 s.
    int turn = 0;
    while (RecordedFrames() - marks.Restart < qint64(40 * Pace() * Rate)) {
        const EChoice choice = turn % 6 == 2   ? EChoice::Opponent
                               : turn % 9 == 4 ? EChoice::Own
                                               : EChoice::Quiet;
        if (!PlayTurn(choice) || fmWinner->isVisible()) break;
        ++turn;
    }
    WaitUntil([&] { return RecordedFrames() - marks.Restart >= qint64(70 * Pace() * Rate); },
              60000);
    marks.LoopWindowFrom = marks.Restart + qint64(40 * Pace() * Rate);
    marks.LoopWindowTo = marks.Restart + qint64(70 * Pace() * Rate);
    for (int guard = 0; guard < 200 && !fmWinner->isVisible(); ++guard)
        if (!PlayTurn(EChoice::Opponent)) break;
    if (!fmWinner->isVisible()) return marks;
    marks.Winner = RecordedFrames();
    WaitPlayed(3);
    marks.Ok = true;
    std::printf("script: %d turns played\n", turn);
    return marks;
}

// ---- the analysis ------------------------------------------------------------------------

std::vector<std::int16_t> ReadRecording() {
    std::ifstream in(RecordingPath.toStdString(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> s(bytes.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8));
    return s;
}

bool Silent(const std::vector<std::int16_t>& s, qint64 frame) {
    for (int c = 0; c < Channels; ++c)
        if (std::abs(int(s[std::size_t(frame * Channels + c)])) > SilenceLevel) return false;
    return true;
}

qint64 Frames(const std::vector<std::int16_t>& s) {
    return qint64(s.size()) / Channels;
}

// First and last sound in [from, to).
std::pair<qint64, qint64> ActivePart(const std::vector<std::int16_t>& s, qint64 from, qint64 to) {
    to = std::min(to, Frames(s));
    qint64 first = -1, last = -1;
    for (qint64 f = from; f < to; ++f)
        if (!Silent(s, f)) {
            if (first < 0) first = f;
            last = f;
        }
    return {first, last};
}

// Longest run of silence in [from, to): its length and where it starts.
std::pair<qint64, qint64> LongestSilence(const std::vector<std::int16_t>& s, qint64 from,
                                         qint64 to) {
    to = std::min(to, Frames(s));
    qint64 best = 0, bestAt = -1, run = 0;
    for (qint64 f = from; f < to; ++f) {
        run = Silent(s, f) ? run + 1 : 0;
        if (run > best) best = run, bestAt = f - run + 1;
    }
    return {best, bestAt};
}

double Loudness(const std::vector<std::int16_t>& s, qint64 from, qint64 to) {
    std::vector<double> frames;
    frames.reserve(std::size_t((to - from) * Channels));
    for (qint64 i = from * Channels; i < to * Channels; ++i)
        frames.push_back(s[std::size_t(i)] / 32768.0);
    return zel::sounds::Loudness(frames, Rate, Channels);
}

double PeakDb(const std::vector<std::int16_t>& s, qint64 from, qint64 to) {
    int peak = 0;
    for (qint64 i = from * Channels; i < to * Channels; ++i)
        peak = std::max(peak, std::abs(int(s[std::size_t(i)])));
    return peak > 0 ? 20 * std::log10(peak / 32768.0) : -99;
}

double Ms(qint64 frames) {
    return 1000.0 * double(frames) / Rate;
}

// RMS envelope in 20-ms steps from the first sound after `from`, over `seconds`.
std::vector<double> Envelope(const std::vector<std::int16_t>& s, qint64 from, double seconds) {
    const auto [onset, unused] = ActivePart(s, from, from + 3 * Rate);
    std::vector<double> env;
    if (onset < 0) return env;
    const qint64 step = Rate / 50;
    for (qint64 f = onset; f + step <= onset + qint64(seconds * Rate) && f + step <= Frames(s);
         f += step) {
        double ms = 0;
        for (qint64 g = f; g < f + step; ++g)
            for (int c = 0; c < Channels; ++c) {
                double v = s[std::size_t(g * Channels + c)] / 32768.0;
                ms += v * v;
            }
        env.push_back(std::sqrt(ms / double(step * Channels)));
    }
    return env;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (n < 2) return 0;
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < n; ++i)
        ma += a[i], mb += b[i];
    ma /= double(n), mb /= double(n);
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < n; ++i)
        sab += (a[i] - ma) * (b[i] - mb), saa += (a[i] - ma) * (a[i] - ma),
            sbb += (b[i] - mb) * (b[i] - mb);
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

void Report(const TMarks& marks) {
    const auto s = ReadRecording();
    const qint64 n = Frames(s);
    std::printf("recording: %.1f s\n", double(n) / Rate);
    qint64 full = 0;
    for (auto v : s)
        if (v >= 32767 || v <= -32767) ++full;
    std::printf("full-scale samples: %lld (peak %.1f dBFS)\n", static_cast<long long>(full),
                PeakDb(s, 0, n));

    // From the first note after "Музыка" came on again: the switch itself is a silence meant.
    const auto [first, unused] = ActivePart(s, marks.Restart, marks.Restart + 5 * Rate);
    if (first >= 0) {
        const auto [gap, at] = LongestSilence(s, first, marks.Winner);
        std::printf("longest silence from the melody's first note to the winner window: %.0f ms "
                    "(at %.2f s into the melody)\n",
                    Ms(gap), double(at - first) / Rate);
    }
    const auto [loopGap, loopAt] = LongestSilence(s, marks.LoopWindowFrom, marks.LoopWindowTo);
    std::printf("longest silence where the loop comes round (40-70 s after the restart, melody "
                "alone): %.0f ms"
                "%s\n",
                Ms(loopGap),
                loopAt >= 0 ? qPrintable(QStringLiteral(" (at %1 s)")
                                             .arg(double(loopAt - marks.Restart) / Rate, 0, 'f', 2))
                            : "");

    const auto fresh = Envelope(s, marks.MelodyStart, 3.0);
    const auto again = Envelope(s, marks.Restart, 3.0);
    std::printf("opening after \"Музыка\" off and on against the first opening: envelope "
                "correlation %.3f over 3 s (1.000: the same opening)\n",
                Correlation(fresh, again));

    std::printf("loudness (BS.1770 by libebur128, ungated, active part) and peak:\n");
    for (const auto& e : marks.Effects) {
        const auto [a, b] = ActivePart(s, e.From, e.To);
        if (a < 0) {
            std::printf("  %-20s silent\n", e.Name);
            continue;
        }
        std::printf("  %-20s %7.2f LUFS   peak %6.1f dBFS   %.2f s\n", e.Name,
                    Loudness(s, a, b + 1), PeakDb(s, a, b + 1), double(b + 1 - a) / Rate);
    }
    std::printf("  %-20s %7.2f LUFS   peak %6.1f dBFS   %.2f s\n", "melody (wind.mid)",
                Loudness(s, marks.MelodyAlone.From, marks.MelodyAlone.To),
                PeakDb(s, marks.MelodyAlone.From, marks.MelodyAlone.To),
                double(marks.MelodyAlone.To - marks.MelodyAlone.From) / Rate);
}

// The effect files as they are written, before the game mixes them.
int MeasureFiles(const QString& folder) {
    std::printf("loudness (BS.1770 by libebur128, ungated, whole file) and peak:\n");
    for (auto sound : {zel::snd::ESound::Click, zel::snd::ESound::Shot, zel::snd::ESound::Oops,
                       zel::snd::ESound::Win}) {
        const QString name =
            QFileInfo(QString::fromStdString(zel::snd::SoundFilePath(sound))).fileName();
        const QString path = QDir(folder).filePath(name);
        SDL_AudioSpec wave;
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV(QFile::encodeName(path).constData(), &wave, &data, &bytes) ||
            wave.format != AUDIO_S16LSB) {
            std::fprintf(stderr, "%s: not a 16-bit wave file (%s)\n", qPrintable(path),
                         SDL_GetError());
            if (data) SDL_FreeWAV(data);
            return 1;
        }
        std::vector<double> samples(bytes / 2);
        int peak = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const auto v = std::int16_t(data[2 * i] | (data[2 * i + 1] << 8));
            samples[i] = v / 32768.0;
            peak = std::max(peak, std::abs(int(v)));
        }
        SDL_FreeWAV(data);
        std::printf("  %-12s %8.2f LUFS   peak %6.1f dBFS   %.3f s   %d Hz, %d channel(s)\n",
                    qPrintable(name), zel::sounds::Loudness(samples, wave.freq, wave.channels),
                    20 * std::log10(peak / 32768.0),
                    double(samples.size()) / wave.channels / wave.freq, wave.freq,
                    int(wave.channels));
    }
    return 0;
}

int Run(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--files") {
        QCoreApplication app(argc, argv);
        return MeasureFiles(argc > 2 ? QString::fromLocal8Bit(argv[2])
                                     : QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/sndTrack"));
    }
    QTemporaryDir scratch;
    RecordingPath = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.filePath("game.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", RecordingPath.toLocal8Bit());
    qunsetenv("SDL_DISKAUDIODELAY"); // the pace of a real device
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);

    QApplication app(argc, argv);
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    zel::TSeededRandom random(20261217);
    TMarks marks;
    {
        TProgram program(random, [] { return std::make_unique<zel::snd::TSdlAudioSystem>(); });
        program.ShowError = [](const QString& message) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
        };
        if (!program.CreateWindows()) return 1;
        TheRoom = program.Room();
        program.MainWindow()->show();
        marks = RunScript();
    }
    if (!marks.Ok) {
        std::fprintf(stderr, "zelvary-sound-measure: the scripted match did not reach its end\n");
        return 1;
    }
    Report(marks);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "zelvary-sound-measure: the report cannot be written\n");
        return 4;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvary-sound-measure: %s\n", e.what());
        return 1;
    }
}
