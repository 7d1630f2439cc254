// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <memory>

#include "core/Side.h"
#include "windows/widgets/FormBase.h"

namespace zel::snd {
class IAudioPlayer;
} // namespace zel::snd

namespace zel::win {

// The holder of the side panel's pictures and of the music player; never shown. The field's
// tiles are drawn by the field canvas from the stock pictures.
class TfmGfx : public TForm {
    Q_OBJECT
  public:
    // Opens mpMusic through Audio() when it is set; throws std::exception when it cannot.
    explicit TfmGfx(QWidget* parent = nullptr);
    ~TfmGfx() override;

    QImage imBwRoach, imBwFly;
    QImage splImage800, splimage640;

    // The side panel's pictures: the insect of a side, and the gauge's scale for the small
    // layout (splimage640) or the large one (splImage800).
    const QImage& SideSymbol(zel::TSide side) const {
        return side == zel::sdRoaches ? imBwRoach : imBwFly;
    }
    const QImage& ScalePicture(bool small) const { return small ? splimage640 : splImage800; }

    zel::snd::IAudioPlayer* mpMusic() const { return Music.get(); }
    // The melody's end-of-play report.
    void mpMusicNotify();

  signals:
    void MusicEnded();

  private:
    std::unique_ptr<zel::snd::IAudioPlayer> Music;
};

} // namespace zel::win
