// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/GFXUnit.h"

#include "assets/Pictures.h"
#include "sound/SoundEvents.h"
#include "windows/Forms.h"

namespace zel::win {

TfmGfx::TfmGfx(QWidget* parent) : TForm(parent) {
    fmGfx = this;
    using zel::art::EPicture;
    using zel::art::Picture;
    imBwRoach = Picture(EPicture::imBwRoach);
    imBwFly = Picture(EPicture::imBwFly);
    splImage800 = Picture(EPicture::splImage800);
    splimage640 = Picture(EPicture::splimage640);
    if (!HasAudio()) return;
    try {
        Music = zel::snd::OpenSound(Audio(), zel::snd::ESound::Music);
    } catch (...) {
        fmGfx = nullptr;
        throw;
    }
    Music->SetOnEndOfPlay([this] { mpMusicNotify(); });
    if (MainForm) Sounds().Players().mpMusic = Music.get();
}

TfmGfx::~TfmGfx() {
    if (fmGfx == this) fmGfx = nullptr;
    if (MainForm && Music && Sounds().Players().mpMusic == Music.get())
        Sounds().Players().mpMusic = nullptr;
}

void TfmGfx::mpMusicNotify() {
    if (MainForm) Sounds().MusicNotify();
}

} // namespace zel::win
