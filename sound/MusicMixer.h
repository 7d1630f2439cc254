// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound/LoopCache.h"
#include "sound/MidiSong.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
// Synthesis costs a few per cent of a slow core for as long as the melody plays, so with
// prerendering on, the song is rendered once on a thread of its own, at a low priority, while
// its first pass plays live: the pass from its first note to where the player goes round, and
// the tail its last notes ring out with. From then on the play is read from that rendering (the
// same samples: the synthesiser is exact and sample-timed), the tail of a pass mixed into the
// start of the next, and the synthesiser and its soundfont are let go. Given a cache folder, the
// rendering goes into a file there (TLoopFile) and is read from it as it plays, and a later
// start that finds it plays it from the first note: no synthesiser, no soundfont.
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

    // Checks the soundfonts, in order; throws std::runtime_error naming one that is none. They
    // are loaded when the synthesiser is first needed.
    TMusicMixer(int sampleRate, int channels, const std::vector<std::string>& soundFonts,
                bool prerender = false, std::string cacheFolder = {});
    ~TMusicMixer();
    TMusicMixer(const TMusicMixer&) = delete;
    TMusicMixer& operator=(const TMusicMixer&) = delete;

    // Gets ready for `song` in the background while nothing plays yet: finds its rendering in
    // the cache folder or else loads the synthesiser. Start waits for it, should it still run.
    void Prepare(const TMidiSong* song);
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
    // Waits for the song's rendering, if one runs, to be done (tests, the benchmark).
    void WaitForRendering();
    // Whether the play now comes from the rendering.
    bool PlaysRendering() const;
    // Whether the rendering played is read from a cache file.
    bool RenderingInFile() const;
    // Whether the synthesiser (and its soundfonts) is loaded.
    bool SynthLoaded() const;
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
    void ResetSynth();
    void ReleaseSynth();
    bool EnsureSynth();
    void StartRendering();
    void StopRendering();
    void AdoptRendering();
    void UseRenderingIfExact();
    void TakePrepared(const TMidiSong* song);
    int PassFramesLeft() const;

    // A song rendered: stereo frames at the full scale of the output, the gain applied.
    struct TRendering {
        std::vector<std::int16_t> Pass;  // from the first note to where the player goes round
        std::vector<std::int16_t> Tail;  // what rings on after it, with no new note
        std::unique_ptr<TLoopFile> File; // holds both instead, when set
        long PassFrames() const { return File ? File->PassFrames() : long(Pass.size() / 2); }
        long TailFrames() const { return File ? File->TailFrames() : long(Tail.size() / 2); }
        void Read(bool tail, long from, int frames, std::int16_t* out) const;
    };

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

    std::vector<std::string> mSoundFonts;
    bool mPrerender;
    std::string mCacheFolder;
    // Prepare's work, on a thread of its own, taken by Start once it is joined.
    std::thread mPreparer;
    const TMidiSong* mPreparedSong = nullptr;
    std::unique_ptr<TRendering> mPreparedRendering;
    _fluid_synth_t* mPreparedSynth = nullptr;
    struct _fluid_hashtable_t* mPreparedSettings = nullptr;
    std::vector<std::int16_t> mPassBlock, mTailBlock; // read from the rendering
    // The renderer works on its own copies and synthesiser; it hands its result over through
    // mRenderDone, never taking mMutex, so the audio thread may adopt it and Start may stop it.
    std::thread mRenderer;
    std::atomic<bool> mRenderStop{false};
    std::atomic<bool> mRenderDone{false};
    std::unique_ptr<TRendering> mRenderResult; // written by the renderer before mRenderDone
    const TMidiSong* mRenderSong = nullptr;    // the song rendered, or being rendered
    std::unique_ptr<TRendering> mRendered;     // adopted, for mRenderSong
    bool mFromRendering = false;               // the play reads the rendering
    long mPos = 0;                             // frames into the pass, while mPosExact
    bool mPosExact = false; // a live play from the first note, never held and resumed
    long mTailPos = -1;     // frames into the tail that rings over the play; -1: none
};

// The soundfonts the melody is played with: the ones the player named in SDL_SOUNDFONTS
// (separated by ';'), else the first of the standard places that exists, the small General
// MIDI soundfont the game's package depends on first.
std::vector<std::string> MusicSoundFonts();
const std::vector<std::string>& SoundFontCandidates();

} // namespace zel::snd
