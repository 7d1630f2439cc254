// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound/MidiSong.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace zel::snd {

// The one music stream: FluidSynth's own MIDI player driving its synthesiser, rendered on the
// audio thread. The player keeps the time in sample frames, whatever the device's buffer; it
// goes on into the song's start by itself, on the beat, when a repeat has been asked for, the
// last bar's tails ringing on into it. What it leaves to us: stops and rewinds fade out over a
// few milliseconds instead of cutting the wave (a seek would leave the old voices sounding),
// and the gain. The soundfont's memory is never locked.
//
// The control calls come from the user-interface thread, Render from the audio thread.
class TMusicMixer {
  public:
    // What the audio thread tells of the song playing, called from inside Render.
    struct THooks {
        // The song reached its end without a repeat asked for.
        std::function<void()> OnEnd;
        // The end is NearEndMs away and no repeat is asked for yet: RepeatAtEnd(pass) asks.
        std::function<void(std::uint64_t pass)> OnNearEnd;
    };

    // Loads the soundfonts, in order; throws std::runtime_error naming one that fails.
    TMusicMixer(int sampleRate, int channels, const std::vector<std::string>& soundFonts);
    ~TMusicMixer();
    TMusicMixer(const TMusicMixer&) = delete;
    TMusicMixer& operator=(const TMusicMixer&) = delete;

    // Plays `song` from its first note; a song still ringing out from its end goes on into it.
    void Start(const TMidiSong* song, THooks hooks);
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
    // The song goes on into its start at its end, and at every end after, until the next
    // control call. `pass` is the one OnNearEnd gave: a control call since then voids it.
    void RepeatAtEnd(std::uint64_t pass);

    // Fills `frames` frames of signed 16-bit samples, interleaved, with the music.
    void Render(std::int16_t* out, int frames);
    int Channels() const { return mChannels; }

    // How loud the music is mixed, of the synthesiser's output at its full gain: a few dB
    // under the effects, with room for them on top.
    static constexpr float Gain = 0.6f;
    static constexpr int FadeMs = 8;
    // How long before the end the repeat is asked for: time for a busy user-interface thread.
    static constexpr int NearEndMs = 1000;

  private:
    enum class ERender { Silent, Playing, Fading, Ringing };
    enum class EAfterFade { Hold, Rewind, Restart, Resume };

    void NewPlayer();
    void DeletePlayer();
    void NewPass();
    int TotalTicks();
    bool SongOver();
    void AskNearEnd();
    void Synthesize(int frames);

    mutable std::mutex mMutex;
    _fluid_synth_t* mSynth = nullptr;
    struct _fluid_hashtable_t* mSettings = nullptr;
    _fluid_player_t* mPlayer = nullptr; // the song's, from its start until a rewind
    int mRate, mChannels;

    const TMidiSong* mSong = nullptr;
    THooks mHooks;
    bool mTaken = false; // playing or held, as the player sees it
    ERender mRender = ERender::Silent;
    EAfterFade mAfterFade = EAfterFade::Hold;
    int mFadeLeft = 0;          // frames of the fade still to go
    int mQuietFrames = 0;       // frames ringing with no voice left
    std::vector<float> mBuffer; // interleaved stereo from the synthesiser

    std::uint64_t mPass = 0; // counts the control calls
    bool mAsked = false;     // OnNearEnd called since the last control call
    bool mRepeats = false;   // RepeatAtEnd since the last control call
    int mTotalTicks = 0;     // the song's length, once the player has read it
};

// The soundfonts the melody is played with: the ones the player named in SDL_SOUNDFONTS
// (separated by ';'), else the first of the standard places that exists, the small General
// MIDI soundfont the game's package depends on first.
std::vector<std::string> MusicSoundFonts();
const std::vector<std::string>& SoundFontCandidates();

} // namespace zel::snd
