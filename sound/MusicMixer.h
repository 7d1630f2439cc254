// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound/MidiSong.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace zel::snd {

// The one music stream: a FluidSynth synthesiser played by our own sequencer, rendered on the
// audio thread. Our sequencer, not FluidSynth's player, keeps the position, so a rewind really
// goes back to the first note, the song ends on its last end-of-track (the tails ring on into a
// repeat that starts at once), and stops and pauses fade out over a few milliseconds instead
// of cutting the wave. The soundfont's memory is never locked.
//
// The control calls come from the user-interface thread, Render from the audio thread.
class TMusicMixer {
  public:
    // Loads the soundfonts, in order; throws std::runtime_error naming one that fails.
    TMusicMixer(int sampleRate, int channels, const std::vector<std::string>& soundFonts);
    ~TMusicMixer();
    TMusicMixer(const TMusicMixer&) = delete;
    TMusicMixer& operator=(const TMusicMixer&) = delete;

    // Plays `song` from its start; a song still ringing out from its end goes on into it.
    // `onEnd` is called on the audio thread when the song reaches its end.
    void Start(const TMidiSong* song, std::function<void()> onEnd);
    // Fades out and holds the position.
    void Hold();
    // Plays on from the held position.
    void Resume();
    // Back to the start: a play in progress fades out; a song ringing out from its end rings on.
    void Rewind();
    // Forgets the song at once (its owner goes away).
    void Drop(const TMidiSong* song);
    // Playing or held: the stream is taken.
    bool Active(const TMidiSong* song) const;

    // Fills `frames` frames of signed 16-bit samples, interleaved, with the music.
    void Render(std::int16_t* out, int frames);
    int Channels() const { return mChannels; }

    // How loud the music is mixed, of the synthesiser's output at its full gain: a few dB
    // under the effects, with room for them on top.
    static constexpr float Gain = 0.6f;
    static constexpr int FadeMs = 8;

  private:
    enum class ERender { Silent, Playing, Fading, Ringing };
    enum class EAfterFade { Hold, Rewind, Restart, Resume };

    void SendMessage(const TMidiMessage& m);
    void ResetSynth();
    void ForgetControllers();
    void ChaseControllers();
    void Synthesize(int frames);

    mutable std::mutex mMutex;
    _fluid_synth_t* mSynth = nullptr;
    struct _fluid_hashtable_t* mSettings = nullptr;
    int mRate, mChannels;

    const TMidiSong* mSong = nullptr;
    std::function<void()> mOnEnd;
    bool mTaken = false; // playing or held, as the player sees it
    ERender mRender = ERender::Silent;
    EAfterFade mAfterFade = EAfterFade::Hold;
    std::size_t mNext = 0;      // the next message to send
    std::uint64_t mFrame = 0;   // the song's position
    int mFadeLeft = 0;          // frames of the fade still to go
    int mQuietFrames = 0;       // frames ringing with no voice left
    std::vector<float> mBuffer; // interleaved stereo from the synthesiser

    // The controllers each channel was last given, sent again after a reset so a held song
    // plays on with its instruments.
    struct TChannelState {
        int Program = -1;
        std::array<int, 120> Controls;
        int PitchBend = -1;
    };
    std::array<TChannelState, 16> mChannelState;
};

// The soundfonts the melody is played with: the ones the player named in SDL_SOUNDFONTS
// (separated by ';'), else the first of the standard places that exists, the small General
// MIDI soundfont the game's package depends on first.
std::vector<std::string> MusicSoundFonts();
const std::vector<std::string>& SoundFontCandidates();

} // namespace zel::snd
