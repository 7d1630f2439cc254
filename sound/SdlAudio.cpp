#include "sound/SdlAudio.h"

#include <QMetaObject>
#include <QObject>
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>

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
TNotifier* gMusicNotifier = nullptr;

void SDLCALL ChannelFinished(int channel) {
    std::lock_guard lock(gHookMutex);
    auto it = gChannelNotifiers.find(channel);
    if (it != gChannelNotifiers.end()) it->second->PostStreamFinished();
}

void SDLCALL MusicFinished() {
    std::lock_guard lock(gHookMutex);
    if (gMusicNotifier) gMusicNotifier->PostStreamFinished();
}

std::string OpenError(const std::string& path) {
    return "Cannot open sound file \"" + path + "\": " + Mix_GetError();
}

bool IsMidi(const std::string& path) {
    auto ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".mid" || ext == ".midi" || ext == ".rmi";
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
    explicit TMusicPlayer(Mix_Music* music) : mMusic(music) {}
    ~TMusicPlayer() override {
        if (sOwner == this) {
            {
                std::lock_guard lock(gHookMutex);
                gMusicNotifier = nullptr;
            }
            Mix_HaltMusic();
            sOwner = nullptr;
        }
        Mix_FreeMusic(mMusic);
    }

  protected:
    bool StreamActive() const override { return sOwner == this && Mix_PlayingMusic() != 0; }
    bool StreamStart() override {
        TMusicPlayer* previous = sOwner;
        {
            std::lock_guard lock(gHookMutex);
            gMusicNotifier = Notifier();
        }
        sOwner = this;
        bool started = Mix_PlayMusic(mMusic, 0) == 0;
        if (previous && previous != this) previous->Sync();
        return started;
    }
    void StreamHold() override { Mix_PauseMusic(); }
    void StreamResume() override { Mix_ResumeMusic(); }
    void StreamHalt() override { Mix_HaltMusic(); }

  private:
    static inline TMusicPlayer* sOwner = nullptr;
    Mix_Music* mMusic;
};

} // namespace

const std::vector<std::string>& SoundFontCandidates() {
    static const std::vector<std::string> paths = {
        "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
        "/usr/share/soundfonts/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
    };
    return paths;
}

std::string FindSoundFont() {
    std::error_code ec;
    for (const auto& path : SoundFontCandidates())
        if (std::filesystem::is_regular_file(path, ec)) return path;
    return {};
}

TSdlAudioSystem::TSdlAudioSystem(std::string folder) : mFolder(std::move(folder)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("Cannot start the audio system: ") + SDL_GetError());
    Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        const char* driver = SDL_GetCurrentAudioDriver();
        std::string message = std::string("Cannot open the audio device (driver \"") +
                              (driver ? driver : "none") + "\"): " + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error(message);
    }
    Mix_ChannelFinished(ChannelFinished);
    Mix_HookMusicFinished(MusicFinished);

    const char* userFonts = std::getenv("SDL_SOUNDFONTS");
    if (!userFonts || !*userFonts) {
        mSoundFont = FindSoundFont();
        if (!mSoundFont.empty()) Mix_SetSoundFonts(mSoundFont.c_str());
    }
}

TSdlAudioSystem::~TSdlAudioSystem() {
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// The MIDI decoder accepts any bytes at load time and fails only when playing; a melody that
// cannot play must fail at start-up like any other sound file.
bool IsStandardMidiFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char magic[4] = {};
    return file.read(magic, sizeof magic) && std::string_view(magic, sizeof magic) == "MThd";
}

} // namespace

std::unique_ptr<IAudioPlayer> TSdlAudioSystem::Open(const std::string& name) {
    const std::filesystem::path given(name);
    const std::string path = mFolder.empty() || given.is_absolute()
                                 ? name
                                 : (std::filesystem::path(mFolder) / given).string();
    if (IsMidi(path)) {
        if (std::filesystem::exists(path) && !IsStandardMidiFile(path))
            throw std::runtime_error("Cannot open \"" + path + "\": not a standard MIDI file");
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (!music) throw std::runtime_error(OpenError(path));
        return std::make_unique<TMusicPlayer>(music);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) throw std::runtime_error(OpenError(path));
    int channel = mChannels++;
    Mix_AllocateChannels(std::max(mChannels, MIX_CHANNELS));
    Mix_ReserveChannels(mChannels);
    return std::make_unique<TChunkPlayer>(chunk, channel);
}

} // namespace zel::snd
