// SPDX-License-Identifier: GPL-3.0-or-later
// Where the melody's repeat really lands: plays sndTrack/wind.mid through the game's sound
// events (the end-of-play report, the music switch's guards) on SDL's disk audio driver at the
// pace of a real device, lets it come round once, and reads the recording back:
//   - the longest silence within a second either side of the loop;
//   - the repeat's offset from the song's end: where the opening sounds again, found by
//     matching the first play's opening against the recording, less the song's length.
// With --busy the user-interface thread is kept busy for 200 ms around the loop, as a long
// repaint or a slow handler would.
//
// With --record FILE the recording is kept there (signed 16-bit stereo at 44100 Hz).
// With --compare A B two such recordings, each from its first sound on, are set side by side:
// the correlation of their envelopes (the RMS of 20 ms windows) and their integrated loudness
// (BS.1770, gated, by libebur128, over the length both have), so that a change in how the melody is
// made can be heard to change nothing.
//
// Usage: zelvary-loop-measure [--frames N] [--busy] [--song-seconds S] [--record FILE]
//        zelvary-loop-measure --compare A B
// (N: the device buffer in frames, 2048 by default; S: the song's length, 60 by default)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "sound/SdlAudio.h"
#include "sound/SoundEvents.h"

namespace {

constexpr int Rate = zel::snd::TSdlAudioSystem::DeviceRate;
constexpr int Channels = zel::snd::TSdlAudioSystem::DeviceChannels;
constexpr int SilenceLevel = 16; // about -66 dBFS

std::vector<std::int16_t> ReadRecording(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> s(bytes.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8));
    return s;
}

double Left(const std::vector<std::int16_t>& s, qint64 frame) {
    return s[std::size_t(frame * Channels)] / 32768.0;
}

bool Silent(const std::vector<std::int16_t>& s, qint64 frame) {
    for (int c = 0; c < Channels; ++c)
        if (std::abs(int(s[std::size_t(frame * Channels + c)])) > SilenceLevel) return false;
    return true;
}

qint64 Onset(const std::vector<std::int16_t>& s, qint64 from = 0) {
    const qint64 n = qint64(s.size()) / Channels;
    for (qint64 f = from; f < n; ++f)
        if (!Silent(s, f)) return f;
    return -1;
}

int Compare(const QString& pathA, const QString& pathB) {
    const auto a = ReadRecording(pathA), b = ReadRecording(pathB);
    const qint64 onsetA = Onset(a), onsetB = Onset(b);
    if (onsetA < 0 || onsetB < 0) {
        std::fprintf(stderr, "zelvary-loop-measure: a recording is silent\n");
        return 1;
    }
    const qint64 n =
        std::min(qint64(a.size()) / Channels - onsetA, qint64(b.size()) / Channels - onsetB);
    constexpr qint64 Window = Rate / 50;
    std::vector<double> ea, eb;
    for (qint64 w = 0; w + Window <= n; w += Window) {
        double sa = 0, sb = 0;
        for (qint64 f = w; f < w + Window; ++f)
            for (int c = 0; c < Channels; ++c) {
                const double va = a[std::size_t((onsetA + f) * Channels + c)] / 32768.0;
                const double vb = b[std::size_t((onsetB + f) * Channels + c)] / 32768.0;
                sa += va * va, sb += vb * vb;
            }
        ea.push_back(std::sqrt(sa / (Window * Channels)));
        eb.push_back(std::sqrt(sb / (Window * Channels)));
    }
    // From window `from` on.
    const auto correlation = [&](std::size_t from) {
        const double count = double(ea.size() - from);
        double ma = 0, mb = 0;
        for (std::size_t i = from; i < ea.size(); ++i)
            ma += ea[i] / count, mb += eb[i] / count;
        double ab = 0, aa = 0, bb = 0;
        for (std::size_t i = from; i < ea.size(); ++i)
            ab += (ea[i] - ma) * (eb[i] - mb), aa += (ea[i] - ma) * (ea[i] - ma),
                bb += (eb[i] - mb) * (eb[i] - mb);
        return ab / std::sqrt(aa * bb);
    };
    const std::size_t lastFive = ea.size() > 250 ? ea.size() - 250 : 0;
    // Integrated, gated as the standard has it for programme material.
    const auto loudness = [&](const std::vector<std::int16_t>& s, qint64 onset) {
        ebur128_state* meter = ebur128_init(Channels, Rate, EBUR128_MODE_I);
        double l = std::nan("");
        if (meter && ebur128_add_frames_short(meter, s.data() + onset * Channels, std::size_t(n)) ==
                         EBUR128_SUCCESS)
            ebur128_loudness_global(meter, &l);
        ebur128_destroy(&meter);
        return l;
    };
    const double la = loudness(a, onsetA), lb = loudness(b, onsetB);
    std::printf("%.1f s side by side: envelope correlation %.4f (over the last 5 s %.4f); "
                "loudness %.2f and %.2f LUFS (%+.2f dB)\n",
                double(n) / Rate, correlation(0), correlation(lastFive), la, lb, lb - la);
    return 0;
}

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    int frames = zel::snd::TSdlAudioSystem::DeviceFrames;
    bool busy = false;
    double songSeconds = 60;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--compare" && i + 2 < argc)
            return Compare(QString::fromLocal8Bit(argv[i + 1]),
                           QString::fromLocal8Bit(argv[i + 2]));
        if (a == "--record" && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--frames" && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (a == "--busy")
            busy = true;
        else if (a == "--song-seconds" && i + 1 < argc)
            songSeconds = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: zelvary-loop-measure [--frames N] [--busy] "
                                 "[--song-seconds S] [--record FILE]\n"
                                 "       zelvary-loop-measure --compare A B\n");
            return 2;
        }
    }
    QTemporaryDir scratch;
    const QString recording = scratch.filePath("loop.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", recording.toLocal8Bit());
    qunsetenv("SDL_DISKAUDIODELAY"); // the disk driver waits one buffer's time: a real pace
    QCoreApplication app(argc, argv);
    const auto recorded = [&] { return QFileInfo(recording).size() / (2 * Channels); };

    qint64 startMark = 0;
    {
        zel::snd::TSdlAudioSystem system(QCoreApplication::applicationDirPath().toStdString(),
                                         frames);
        auto music = zel::snd::OpenSound(system, zel::snd::ESound::Music);
        zel::snd::TSoundPlayers players;
        players.mpMusic = music.get();
        zel::snd::TSoundEvents events(
            {[] { return true; }, [] { return true; }, [] { return false; }}, players);
        music->SetOnEndOfPlay([&] { events.MusicNotify(); });
        Wait(300);
        startMark = recorded();
        events.MatchStarted();
        // With --busy: from 100 ms before the end, as the device plays it, for 200 ms.
        const qint64 busyFrom = startMark + qint64((songSeconds - 0.1) * Rate);
        while (recorded() - startMark < qint64((songSeconds + 2.5) * Rate)) {
            Wait(5);
            if (busy && recorded() >= busyFrom) {
                QThread::msleep(200);
                busy = false;
                std::printf("the user-interface thread was busy from %.3f s into the song\n",
                            double(recorded() - startMark) / Rate - 0.2);
            }
        }
        music->Rewind();
    }

    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(recording, keep);
    }
    const auto s = ReadRecording(recording);
    const qint64 n = qint64(s.size()) / Channels;
    qint64 onset = -1;
    for (qint64 f = startMark; f < n && onset < 0; ++f)
        if (!Silent(s, f)) onset = f;
    const qint64 songFrames = qint64(std::llround(songSeconds * Rate));
    if (onset < 0 || onset + songFrames + Rate >= n) {
        std::fprintf(stderr, "zelvary-loop-measure: the recording is too short\n");
        return 1;
    }
    // The first play's opening against the recording around the song's end.
    const qint64 from = onset - Rate / 200, length = Rate * 3 / 10;
    double tt = 0;
    for (qint64 i = 0; i < length; ++i)
        tt += Left(s, from + i) * Left(s, from + i);
    qint64 bestLag = 0;
    double best = -2;
    for (qint64 lag = songFrames - Rate / 5; lag <= songFrames + Rate * 3 / 10; ++lag) {
        double tr = 0, rr = 0;
        for (qint64 i = 0; i < length; ++i) {
            const double t = Left(s, from + i), r = Left(s, from + lag + i);
            tr += t * r, rr += r * r;
        }
        const double c = rr > 0 ? tr / std::sqrt(tt * rr) : 0;
        if (c > best) best = c, bestLag = lag;
    }
    qint64 gap = 0, run = 0;
    for (qint64 f = onset + songFrames - Rate; f < onset + songFrames + Rate && f < n; ++f) {
        run = Silent(s, f) ? run + 1 : 0;
        gap = std::max(gap, run);
    }
    std::printf("buffer %d frames: silence at the loop %.2f ms, repeat %+.2f ms from the song's "
                "end (%+lld frames, match %.3f)\n",
                frames, 1000.0 * double(gap) / Rate, 1000.0 * double(bestLag - songFrames) / Rate,
                static_cast<long long>(bestLag - songFrames), best);
    return 0;
}
