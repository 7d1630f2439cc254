// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/GFXUnit.h"

#include "assets/Pictures.h"
#include "sound/SoundEvents.h"
#include "windows/Forms.h"

namespace zel::win {

// Loads the four pictures, then opens the music player and passes its end-of-play callback on as
// the MusicEnded signal.
TfmGfx::TfmGfx(QWidget* parent) : TForm(parent) {
    using zel::art::EPicture;
    using zel::art::Picture;
    imBwRoach = Picture(EPicture::imBwRoach);
    imBwFly = Picture(EPicture::imBwFly);
    splImage800 = Picture(EPicture::splImage800);
    splimage640 = Picture(EPicture::splimage640);
    // Without audio the pictures are still loaded, but Music stays null and mpMusic() returns
    // null.
    if (!HasAudio()) return;
    Music = zel::snd::OpenSound(Audio(), zel::snd::ESound::Music);
    Music->SetOnEndOfPlay([this] { mpMusicNotify(); });
}

TfmGfx::~TfmGfx() = default;

void TfmGfx::mpMusicNotify() {
    emit MusicEnded();
}

} // namespace zel::win
