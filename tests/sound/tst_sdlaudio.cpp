// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2_mixer players, heard through SDL's disk audio driver: the device writes what it
// plays (44.1 kHz, 16-bit stereo) into a file, some twenty times faster than real time.
#include "sound/SdlAudio.h"
#include "sound/SoundEvents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

using namespace zel::snd;

namespace {

constexpr qint64 BytesPerSecond = 44100 * 2 * 2;
constexpr qint64 DeviceBuffer =
    qint64(TSdlAudioSystem::DeviceFrames) * TSdlAudioSystem::DeviceChannels * 2; // S16

// A 16-bit mono tone at 22050 Hz whose loudness rises from silence to 0.9 over its length.
// A tone that swells over its first three seconds (a short one over all of it) and then holds loud,
// long enough that a busy machine's late reads never reach its end.
void WriteRamp(const QString& path, double seconds) {
    const int rate = 22050, n = int(seconds * rate);
    const double swell = std::min(3.0, seconds);
    std::ofstream out(path.toStdString(), std::ios::binary);
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(char((v >> (8 * i)) & 0xff));
    };
    out.write("RIFF", 4);
    put(36 + n * 2, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    out.write("data", 4);
    put(n * 2, 4);
    for (int i = 0; i < n; ++i) {
        double v = 0.9 * std::min(1.0, i / (swell * rate)) * std::sin(2 * M_PI * 440.0 * i / rate);
        put(std::uint16_t(std::int16_t(std::lround(v * 32767))), 2);
    }
}

void WriteMidi(const QString& path, const std::vector<unsigned char>& track) {
    std::vector<unsigned char> bytes = {
        'M', 'T', 'h',  'd', 0,   0,   0,   6, 0, 0, 0,
        1,   0,   0x60, 'M', 'T', 'r', 'k', 0, 0, 0, (unsigned char)track.size()};
    bytes.insert(bytes.end(), track.begin(), track.end());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// One quarter note, half a second at the default tempo.
void WriteShortMidi(const QString& path) {
    WriteMidi(path, {0x00, 0xc0, 0x00, 0x00, 0x90, 0x48, 0x64, 0x60, 0x80, 0x48, 0x40, 0x00, 0xff,
                     0x2f, 0x00});
}

// A phrase of piano notes a quarter of a second apart, each at another pitch, so any point of
// it sounds unlike its opening. Two seconds.
void WritePhraseMidi(const QString& path) {
    std::vector<unsigned char> track = {0x00, 0xc0, 0x00};
    const unsigned char keys[] = {36, 79, 60, 91, 48, 84, 67, 96};
    for (unsigned char key : keys)
        track.insert(track.end(), {0x00, 0x90, key, 0x70, 0x30, 0x80, key, 0x40});
    track.insert(track.end(), {0x00, 0xff, 0x2f, 0x00});
    WriteMidi(path, track);
}

// An organ chord held to the very end of the file, one second long: when the loop comes round
// late, the gap is heard as silence.
void WriteOrganMidi(const QString& path) {
    WriteMidi(path, {0x00, 0xc0, 16, 0x00, 0x90, 60,   0x70, 0x00, 0x90, 67,   0x70, 0x81,
                     0x40, 0x80, 60, 0x40, 0x00, 0x80, 67,   0x40, 0x00, 0xff, 0x2f, 0x00});
}

// The sound's course in 20-ms steps of the left channel: its loudness (RMS) and its pitch
// (zero crossings). Two plays of the same notes agree in both, whatever the synthesiser's
// fine phase; the same phrase from another point does not.
struct TCourse {
    std::vector<double> Rms, Crossings;
};

TCourse Course(const QByteArray& stereo) {
    TCourse c;
    const qsizetype step = 882, frames = stereo.size() / 4;
    const auto left = [&](qsizetype f) {
        return int(
            std::int16_t(std::uint8_t(stereo[4 * f]) | (std::uint8_t(stereo[4 * f + 1]) << 8)));
    };
    for (qsizetype from = 0; from + step <= frames; from += step) {
        double ms = 0;
        int crossings = 0;
        for (qsizetype f = from; f < from + step; ++f) {
            ms += double(left(f)) * left(f);
            if (f > from && (left(f) >= 0) != (left(f - 1) >= 0)) ++crossings;
        }
        c.Rms.push_back(std::sqrt(ms / double(step)));
        c.Crossings.push_back(crossings);
    }
    return c;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < n; ++i)
        ma += a[i], mb += b[i];
    ma /= double(n), mb /= double(n);
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = a[i] - ma, y = b[i] - mb;
        ab += x * y, aa += x * x, bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

} // namespace

class TstSdlAudio : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    QString mOutput;

    QString Path(const char* name) const { return mDir.filePath(name); }
    qint64 OutputSize() const { return QFileInfo(mOutput).size(); }

    void WaitForOutput(qint64 bytes) {
        const qint64 target = OutputSize() + bytes;
        QTRY_VERIFY_WITH_TIMEOUT(OutputSize() >= target, 10000);
    }

    // The loudest sample written in [from, from + length).
    int Peak(qint64 from, qint64 length) const {
        QFile f(mOutput);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(from & ~qint64(3))) return -1;
        QByteArray data = f.read(length);
        int peak = 0;
        for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
            auto s = std::int16_t(std::uint8_t(data[i]) | (std::uint8_t(data[i + 1]) << 8));
            peak = std::max(peak, std::abs(int(s)));
        }
        return peak;
    }

    QByteArray Read(qint64 from, qint64 length) const {
        QFile f(mOutput);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(from & ~qint64(3))) return {};
        return f.read(length & ~qint64(3));
    }

    // The longest run of silence (every sample within +-30) in [from, to), in frames.
    qint64 LongestSilence(qint64 from, qint64 to) const {
        const QByteArray data = Read(from, to - from);
        qint64 best = 0, run = 0;
        for (qsizetype i = 0; i + 3 < data.size(); i += 4) {
            bool quiet = true;
            for (int c = 0; c < 2; ++c) {
                auto v = std::int16_t(std::uint8_t(data[i + 2 * c]) |
                                      (std::uint8_t(data[i + 2 * c + 1]) << 8));
                quiet = quiet && std::abs(int(v)) <= 30;
            }
            run = quiet ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    }

    // Where sound starts again after `from`, or -1.
    qint64 FirstSound(qint64 from) const {
        QFile f(mOutput);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(from & ~qint64(3))) return -1;
        QByteArray data = f.readAll();
        for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
            auto s = std::int16_t(std::uint8_t(data[i]) | (std::uint8_t(data[i + 1]) << 8));
            if (std::abs(int(s)) > 30) return (from & ~qint64(3)) + i;
        }
        return -1;
    }

  private slots:
    void initTestCase() {
        QVERIFY(mDir.isValid());
        mOutput = mDir.filePath("device.raw");
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", mOutput.toLocal8Bit());
        if (qEnvironmentVariableIsEmpty("SDL_DISKAUDIODELAY")) qputenv("SDL_DISKAUDIODELAY", "1");
        WriteRamp(Path("ramp.wav"), 30.0);
        WriteRamp(Path("blip.wav"), 0.2);
        WriteShortMidi(Path("short.mid"));
        WritePhraseMidi(Path("phrase.mid"));
        WriteOrganMidi(Path("organ.mid"));
    }

    void deviceThatCannotOpenNamesItself() {
        qputenv("SDL_AUDIODRIVER", "nosuchdriver");
        QString message;
        try {
            TSdlAudioSystem system;
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        qputenv("SDL_AUDIODRIVER", "disk");
        QVERIFY2(message.contains("nosuchdriver"), qPrintable(message));
    }

    void missingFileFailsNamingIt_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("wave") << "sndTrack/no-such.wav";
        QTest::newRow("midi") << "sndTrack/no-such.mid";
    }
    void missingFileFailsNamingIt() {
        QFETCH(QString, path);
        TSdlAudioSystem system;
        QString message;
        try {
            system.Open(path.toStdString());
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        QVERIFY2(message.contains(path), qPrintable(message));
    }

    void effectIsHeardAndEndsByItself() {
        TSdlAudioSystem system;
        auto blip = system.Open(Path("blip.wav").toStdString());
        WaitForOutput(BytesPerSecond / 10);
        QCOMPARE(Peak(0, OutputSize()), 0);
        const qint64 start = OutputSize();
        blip->Play();
        QVERIFY(blip->IsPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!blip->IsPlaying(), 10000);
        WaitForOutput(DeviceBuffer * 3);
        const int effectPeak = 0.8 * 0.9 * 32767 * TSdlAudioSystem::EffectVolume / 128;
        QVERIFY(Peak(start, OutputSize() - start) > effectPeak);

        // At the end, Play starts it again from the beginning.
        const qint64 again = OutputSize();
        blip->Play();
        QVERIFY(blip->IsPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!blip->IsPlaying(), 10000);
        WaitForOutput(DeviceBuffer * 3);
        QVERIFY(Peak(again, OutputSize() - again) > effectPeak);
    }

    void stopHoldsThePositionAndRewindReturnsToTheStart() {
        TSdlAudioSystem system;
        auto ramp = system.Open(Path("ramp.wav").toStdString());
        ramp->Play();
        WaitForOutput(BytesPerSecond);
        ramp->Stop();
        QVERIFY(!ramp->IsPlaying());
        const qint64 stopped = OutputSize() + 2 * DeviceBuffer;
        WaitForOutput(BytesPerSecond / 5 + 2 * DeviceBuffer);
        QCOMPARE(Peak(stopped, BytesPerSecond / 5), 0);

        // Play goes on loud, where it stopped.
        const qint64 resumed = OutputSize();
        ramp->Play();
        WaitForOutput(BytesPerSecond / 5);
        qint64 sound = FirstSound(resumed);
        QVERIFY(sound >= 0);
        QVERIFY2(Peak(sound, BytesPerSecond / 20) > 6000, "resumed from the start");

        // A second Play while it plays goes on as well.
        const qint64 playedAgain = OutputSize();
        ramp->Play();
        QVERIFY(ramp->IsPlaying());
        WaitForOutput(BytesPerSecond / 5);
        sound = FirstSound(playedAgain);
        QVERIFY(sound >= 0);
        QVERIFY2(Peak(sound, BytesPerSecond / 20) > 6000, "restarted by a second play");

        // Rewind ends the play; the next one starts from silence.
        ramp->Rewind();
        QVERIFY(!ramp->IsPlaying());
        const qint64 rewound = OutputSize() + 2 * DeviceBuffer;
        WaitForOutput(2 * DeviceBuffer);
        ramp->Play();
        WaitForOutput(BytesPerSecond / 5);
        sound = FirstSound(rewound);
        QVERIFY(sound >= 0);
        QVERIFY2(Peak(sound, BytesPerSecond / 20) < 2000, "did not start from the beginning");
    }

    void pauseTogglesAPlayingPlayerOnly() {
        TSdlAudioSystem system;
        auto ramp = system.Open(Path("ramp.wav").toStdString());
        ramp->Pause();
        QVERIFY(!ramp->IsPlaying());
        ramp->Play();
        ramp->Pause();
        QVERIFY(!ramp->IsPlaying());
        ramp->Pause();
        QVERIFY(ramp->IsPlaying());
        ramp->Stop();
        ramp->Pause();
        QVERIFY(!ramp->IsPlaying());
        ramp->Play();
        QVERIFY(ramp->IsPlaying());
    }

    void melodyReportsItsEndOnTheEventLoop() {
        TSdlAudioSystem system;
        auto music = system.Open(Path("short.mid").toStdString());
        int reports = 0;
        QThread* reportThread = nullptr;
        music->SetOnEndOfPlay([&] {
            ++reports;
            reportThread = QThread::currentThread();
        });
        const qint64 start = OutputSize();
        music->Play();
        QVERIFY(music->IsPlaying());
        QCOMPARE(reports, 0); // never from inside a call
        QTRY_COMPARE_WITH_TIMEOUT(reports, 1, 10000);
        QCOMPARE(reportThread, QThread::currentThread());
        QVERIFY(!music->IsPlaying());
        QVERIFY2(Peak(start, OutputSize() - start) > 1000, "the synthesiser was silent");
        QTest::qWait(50);
        QCOMPARE(reports, 1);
    }

    // While the music is on the melody goes on into its start by itself: no end is reported,
    // and it still sounds after several of its lengths. Switched off, it falls silent for good.
    void melodyLoopsWhileMusicIsOn() {
        // At the pace of a real device, the answer to the repeat's question is in time.
        const QByteArray pace = qgetenv("SDL_DISKAUDIODELAY");
        qputenv("SDL_DISKAUDIODELAY", QByteArray::number(TSdlAudioSystem::DeviceFrames * 1000 /
                                                         TSdlAudioSystem::DeviceRate));
        const auto restorePace = qScopeGuard([&] { qputenv("SDL_DISKAUDIODELAY", pace); });
        TSdlAudioSystem system;
        auto music = system.Open(Path("short.mid").toStdString());
        bool musicOn = true;
        TSoundPlayers players;
        players.mpMusic = music.get();
        TSoundEvents events({[] { return true; }, [&] { return musicOn; }, [] { return false; }},
                            players);
        int reports = 0;
        music->SetOnEndOfPlay([&] {
            ++reports;
            events.MusicNotify();
        });
        events.MatchStarted();
        WaitForOutput(BytesPerSecond * 2); // four times the song
        QVERIFY(music->IsPlaying());
        QCOMPARE(reports, 0);
        const qint64 last = OutputSize() - BytesPerSecond / 2;
        QVERIFY2(Peak(last, BytesPerSecond / 2) > 1000, "the melody did not come round");

        musicOn = false;
        events.MusicSwitched();
        QVERIFY(!music->IsPlaying());
        QTest::qWait(100);
        const int afterOff = reports;
        WaitForOutput(BytesPerSecond);
        QCOMPARE(reports, afterOff);
        QVERIFY(!music->IsPlaying());
        QCOMPARE(Peak(OutputSize() - BytesPerSecond / 2, BytesPerSecond / 2), 0);
    }

    // While the winner window is up the melody is not repeated: it ends, its end is reported
    // once, and it falls silent.
    void melodyEndsWhenTheGuardsSayNo() {
        TSdlAudioSystem system;
        auto music = system.Open(Path("short.mid").toStdString());
        bool winnerVisible = true;
        TSoundPlayers players;
        players.mpMusic = music.get();
        TSoundEvents events(
            {[] { return true; }, [] { return true; }, [&] { return winnerVisible; }}, players);
        int reports = 0;
        music->SetOnEndOfPlay([&] {
            ++reports;
            events.MusicNotify();
        });
        events.MusicSwitched(); // "Музыка" chosen while the winner window is up
        QTRY_COMPARE_WITH_TIMEOUT(reports, 1, 10000);
        QVERIFY(!music->IsPlaying());
        WaitForOutput(BytesPerSecond * 2); // the tails die away
        QCOMPARE(Peak(OutputSize() - BytesPerSecond / 2, BytesPerSecond / 2), 0);
        QCOMPARE(reports, 1);
    }

    void cutShortPlayReportsAndTheGuardsIgnoreIt() {
        TSdlAudioSystem system;
        auto music = system.Open(Path("short.mid").toStdString());
        int reports = 0;
        music->SetOnEndOfPlay([&] { ++reports; });
        music->Play();
        music->Pause();
        QTRY_COMPARE(reports, 1);
        music->Play(); // resumes
        QVERIFY(music->IsPlaying());
        QTRY_COMPARE_WITH_TIMEOUT(reports, 2, 10000);
    }

    // The game opens its files from its data folder whatever the current folder is; an
    // absolute name stays as it is.
    void namesAreTakenFromTheFolderGiven() {
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(mDir.path()));
        QString failure;
        try {
            TSdlAudioSystem system(ZELVARY_SNDTRACK_PARENT);
            OpenAllSounds(system);
            system.Open(Path("blip.wav").toStdString());
            try {
                system.Open("sndTrack/no-such.wav");
                failure = "a missing file opened";
            } catch (const std::runtime_error& e) {
                const QString expected =
                    QDir(ZELVARY_SNDTRACK_PARENT).filePath("sndTrack/no-such.wav");
                if (!QString(e.what()).contains(expected)) failure = e.what();
            }
        } catch (const std::exception& e) {
            failure = e.what();
        }
        QDir::setCurrent(saved);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The melody stopped mid-way by the winner window, or switched off while playing, starts
    // again at its first note: the same sound as the first play's opening.
    void melodyStartsAgainAtItsOpening_data() {
        QTest::addColumn<bool>("rewindWhilePlaying");
        QTest::newRow("stopped mid-way, then rewound") << false;
        QTest::newRow("rewound while playing, then stopped") << true;
    }
    void melodyStartsAgainAtItsOpening() {
        QFETCH(bool, rewindWhilePlaying);
        TSdlAudioSystem system;
        auto music = system.Open(Path("phrase.mid").toStdString());
        const qint64 opening = BytesPerSecond; // four notes

        qint64 start = OutputSize();
        music->Play();
        WaitForOutput(BytesPerSecond * 6 / 5);
        const qint64 fresh = FirstSound(start);
        QVERIFY(fresh >= 0);
        const QByteArray freshOpening = Read(fresh, opening);
        WaitForOutput(BytesPerSecond / 4); // on into the phrase

        if (rewindWhilePlaying) {
            music->Rewind();
            music->Stop();
        } else {
            music->Stop();
            music->Rewind();
        }
        QVERIFY(!music->IsPlaying());
        WaitForOutput(BytesPerSecond / 5);
        start = OutputSize();
        music->Play();
        WaitForOutput(BytesPerSecond * 6 / 5);
        const qint64 again = FirstSound(start);
        QVERIFY(again >= 0);
        const TCourse first = Course(freshOpening), second = Course(Read(again, opening));
        const double loudness = Correlation(first.Rms, second.Rms);
        const double pitch = Correlation(first.Crossings, second.Crossings);
        // A play that goes on from mid-phrase has other notes at other times.
        QVERIFY2(loudness > 0.9 && pitch > 0.9,
                 qPrintable(QStringLiteral("loudness %1, pitch %2").arg(loudness).arg(pitch)));
        music->Rewind();
    }

    // The loop as the game runs it, at the pace of a real device whose buffer (3000 frames) does
    // not divide the song: the chord held to the very end sounds on into the repeat with no
    // gap, and no end is reported.
    void melodyLoopsWithoutAGap() {
        constexpr int Frames = 3000;
        const QByteArray pace = qgetenv("SDL_DISKAUDIODELAY");
        qputenv("SDL_DISKAUDIODELAY",
                QByteArray::number(Frames * 1000 / TSdlAudioSystem::DeviceRate));
        {
            TSdlAudioSystem system({}, Frames);
            auto music = system.Open(Path("organ.mid").toStdString());
            TSoundPlayers players;
            players.mpMusic = music.get();
            TSoundEvents events({[] { return true; }, [] { return true; }, [] { return false; }},
                                players);
            int reports = 0;
            music->SetOnEndOfPlay([&] {
                ++reports;
                events.MusicNotify();
            });
            const qint64 start = OutputSize();
            events.MatchStarted();
            WaitForOutput(BytesPerSecond * 5 / 2);
            const qint64 first = FirstSound(start);
            QVERIFY(first >= 0);
            const qint64 gap = LongestSilence(first, OutputSize());
            QVERIFY2(gap * 1000 / 44100 <= 1,
                     qPrintable(QStringLiteral("%1 frames of silence").arg(gap)));
            QCOMPARE(reports, 0);
            music->Rewind();
        }
        qputenv("SDL_DISKAUDIODELAY", pace);
    }

    void theFiveGameFilesOpenAndSound() {
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(ZELVARY_SNDTRACK_PARENT));
        TSdlAudioSystem system;
        QVERIFY(!system.SoundFonts().empty());
        TOwnedSoundPlayers players;
        try {
            players = OpenAllSounds(system);
        } catch (const std::exception& e) {
            QDir::setCurrent(saved);
            QFAIL(e.what());
        }
        QDir::setCurrent(saved);
        for (IAudioPlayer* effect : {players.mpClick.get(), players.mpShot.get(),
                                     players.mpOops.get(), players.mpWin.get()}) {
            const qint64 start = OutputSize();
            effect->Play();
            QTRY_VERIFY_WITH_TIMEOUT(!effect->IsPlaying(), 10000);
            WaitForOutput(3 * DeviceBuffer);
            // Clearly heard, and with room left for the others over it.
            const int peak = Peak(start, OutputSize() - start);
            QVERIFY2(peak > 5000 && peak < 20000, qPrintable(QString::number(peak)));
        }
        const qint64 start = OutputSize();
        players.mpMusic->Play();
        WaitForOutput(2 * BytesPerSecond);
        QVERIFY(players.mpMusic->IsPlaying());
        QVERIFY(Peak(start, OutputSize() - start) > 3000);
        players.mpMusic->Rewind();
    }
};

QTEST_GUILESS_MAIN(TstSdlAudio)
#include "tst_sdlaudio.moc"
