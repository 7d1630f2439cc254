// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SdlAudio.h"

#include "sound/MusicMixer.h"
#include "sound/SoundFiles.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>

namespace zel::snd {

namespace {

// Lives on the thread that opened its player; messages posted to it run there.
class TNotifier : public QObject {
  public:
    explicit TNotifier(std::function<void()> onStreamFinished)
        : mOnStreamFinished(std::move(onStreamFinished)) {}
    void PostStreamFinished() {
        QMetaObject::invokeMethod(
            this, [this] { mOnStreamFinished(); }, Qt::QueuedConnection);
    }

  private:
    std::function<void()> mOnStreamFinished;
};

// SDL's finish hooks run on its audio thread (or inside a halt on ours). They only post a
// message; the registry lock keeps a notifier alive while a message is posted to it.
std::mutex gHookMutex;
std::map<int, TNotifier*> gChannelNotifiers;

void SDLCALL ChannelFinished(int channel) {
    std::lock_guard lock(gHookMutex);
    auto it = gChannelNotifiers.find(channel);
    if (it != gChannelNotifiers.end()) it->second->PostStreamFinished();
}

// The state both kinds of player share. The stream is SDL's side, a channel or the music
// stream, active while it plays or is held paused. Idle means no stream: at the start or at the
// end, so the next Play starts from the beginning either way.
class TSdlPlayer : public IAudioPlayer {
  public:
    TSdlPlayer() : mNotifier(std::make_unique<TNotifier>([this] { Sync(); })) {}

    void Play() override {
        Sync();
        switch (mState) {
        case EState::Playing:
            return;
        case EState::Paused:
        case EState::Held:
            StreamResume();
            break;
        case EState::Idle:
            if (!StreamStart()) return;
            break;
        }
        mState = EState::Playing;
    }

    void Stop() override {
        Sync();
        if (mState == EState::Playing) {
            StreamHold();
            mState = EState::Held;
            PostReport();
        } else if (mState == EState::Paused) {
            mState = EState::Held;
        }
    }

    void Rewind() override {
        Sync();
        if (mState == EState::Playing) PostReport();
        if (mState != EState::Idle) StreamHalt();
        mState = EState::Idle;
    }

    void Pause() override {
        Sync();
        if (mState == EState::Playing) {
            StreamHold();
            mState = EState::Paused;
            PostReport();
        } else if (mState == EState::Paused) {
            StreamResume();
            mState = EState::Playing;
        }
    }

    bool IsPlaying() const override { return mState == EState::Playing && StreamActive(); }

    void SetOnEndOfPlay(TEndOfPlay handler) override { mOnEndOfPlay = std::move(handler); }

    // Notices a stream that went away under us: the end of the file, or another player took it.
    void Sync() {
        if (mState == EState::Idle || StreamActive()) return;
        if (mState == EState::Playing) PostReport();
        mState = EState::Idle;
    }

  protected:
    TNotifier* Notifier() const { return mNotifier.get(); }

    virtual bool StreamActive() const = 0;
    virtual bool StreamStart() = 0;
    virtual void StreamHold() = 0;
    virtual void StreamResume() = 0;
    virtual void StreamHalt() = 0;

  private:
    enum class EState { Idle, Playing, Paused, Held };

    void PostReport() {
        QMetaObject::invokeMethod(
            mNotifier.get(),
            [this] {
                if (auto handler = mOnEndOfPlay) handler();
            },
            Qt::QueuedConnection);
    }

    std::unique_ptr<TNotifier> mNotifier;
    EState mState = EState::Idle;
    TEndOfPlay mOnEndOfPlay;
};

// A wave file, converted to the device format once, on a channel of its own.
class TChunkPlayer : public TSdlPlayer {
  public:
    TChunkPlayer(Mix_Chunk* chunk, int channel) : mChunk(chunk), mChannel(channel) {
        std::lock_guard lock(gHookMutex);
        gChannelNotifiers[mChannel] = Notifier();
    }
    ~TChunkPlayer() override {
        {
            std::lock_guard lock(gHookMutex);
            gChannelNotifiers.erase(mChannel);
        }
        Mix_HaltChannel(mChannel);
        Mix_FreeChunk(mChunk);
    }

  protected:
    bool StreamActive() const override { return Mix_Playing(mChannel) != 0; }
    bool StreamStart() override { return Mix_PlayChannel(mChannel, mChunk, 0) == mChannel; }
    void StreamHold() override { Mix_Pause(mChannel); }
    void StreamResume() override { Mix_Resume(mChannel); }
    void StreamHalt() override { Mix_HaltChannel(mChannel); }

  private:
    Mix_Chunk* mChunk;
    int mChannel;
};

// A MIDI file on the one music stream. The stream belongs to the player that started it last.
class TMusicPlayer : public TSdlPlayer {
  public:
    TMusicPlayer(TMusicMixer& mixer, TMidiSong song) : mMixer(mixer), mSong(std::move(song)) {
        mMixer.Prepare(&mSong);
    }

    void SetRepeatQuery(TRepeatQuery query) override { mRepeatQuery = std::move(query); }
    ~TMusicPlayer() override {
        if (sOwner == this) sOwner = nullptr;
        mMixer.Drop(&mSong);
    }

  protected:
    bool StreamActive() const override { return sOwner == this && mMixer.Active(&mSong); }
    bool StreamStart() override {
        TMusicPlayer* previous = sOwner;
        sOwner = this;
        TNotifier* notifier = Notifier();
        mMixer.Start(&mSong, {[notifier] { notifier->PostStreamFinished(); },
                              [this, notifier](std::uint64_t pass) {
                                  QMetaObject::invokeMethod(
                                      notifier, [this, pass] { AnswerRepeat(pass); },
                                      Qt::QueuedConnection);
                              }});
        if (previous && previous != this) previous->Sync();
        return true;
    }
    void StreamHold() override { mMixer.Hold(); }
    void StreamResume() override { mMixer.Resume(); }
    void StreamHalt() override { mMixer.Rewind(); }

  private:
    void AnswerRepeat(std::uint64_t pass) {
        if (sOwner == this && IsPlaying() && mRepeatQuery && mRepeatQuery())
            mMixer.RepeatAtEnd(pass);
    }

    static inline TMusicPlayer* sOwner = nullptr;
    TMusicMixer& mMixer;
    TMidiSong mSong;
    TRepeatQuery mRepeatQuery;
};

// SDL_mixer's music hook: the mixer clears the buffer, the music goes in first, the effects
// are mixed over it.
void SDLCALL MixMusic(void* mixer, Uint8* stream, int bytes) {
    auto* m = static_cast<TMusicMixer*>(mixer);
    m->Render(reinterpret_cast<std::int16_t*>(stream),
              bytes / int(sizeof(std::int16_t)) / m->Channels());
}

} // namespace

TSdlAudioSystem::TSdlAudioSystem(std::string folder, int deviceFrames)
    : mFolder(std::move(folder)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw TNoAudioDevice(
            QCoreApplication::translate("zel::snd", "звуковая система SDL не запускается: %1")
                .arg(QString::fromUtf8(SDL_GetError()))
                .toStdString());
    if (Mix_OpenAudio(DeviceRate, AUDIO_S16SYS, DeviceChannels, deviceFrames) != 0) {
        const char* driver = SDL_GetCurrentAudioDriver();
        const std::string message =
            QCoreApplication::translate("zel::snd",
                                        "звуковое устройство не открывается (драйвер «%1»): %2")
                .arg(driver ? QString::fromUtf8(driver)
                            : QCoreApplication::translate("zel::snd", "нет"),
                     QString::fromUtf8(Mix_GetError()))
                .toStdString();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw TNoAudioDevice(message);
    }
    Uint16 format = 0;
    Mix_QuerySpec(&mRate, &format, &mDeviceChannels);
    Mix_ChannelFinished(ChannelFinished);
    mSoundFonts = MusicSoundFonts();
}

TSdlAudioSystem::~TSdlAudioSystem() {
    Mix_ChannelFinished(nullptr);
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    mMusic.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<IAudioPlayer> TSdlAudioSystem::Open(const std::string& name) {
    const std::string path = SoundPath(mFolder, name);
    if (IsMidiPath(path)) {
        TMidiSong song = LoadMidiSong(path);
        if (!mMusic) {
            try {
                mMusic = std::make_unique<TMusicMixer>(mRate, mDeviceChannels, mSoundFonts,
                                                       /*prerender=*/true, LoopCacheFolder());
            } catch (const std::runtime_error& e) {
                throw std::runtime_error(SoundFileError(path, e.what()));
            }
            Mix_HookMusic(MixMusic, mMusic.get());
        }
        return std::make_unique<TMusicPlayer>(*mMusic, std::move(song));
    }
    const auto bytes = ReadWaveFile(path);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!chunk) throw std::runtime_error(SoundFileError(path, NotWave(Mix_GetError())));
    // The conversion to the device's format leaves the samples in a buffer sized for its
    // largest step, several times what they take; the rest goes back.
    if (chunk->allocated && chunk->alen > 0)
        if (void* tight = SDL_realloc(chunk->abuf, chunk->alen))
            chunk->abuf = static_cast<Uint8*>(tight);
    int channel = mChannels++;
    Mix_AllocateChannels(std::max(mChannels, MIX_CHANNELS));
    Mix_ReserveChannels(mChannels);
    Mix_Volume(channel, EffectVolume);
    return std::make_unique<TChunkPlayer>(chunk, channel);
}

} // namespace zel::snd
