#pragma once

#include <QImage>

#include <memory>

#include "windows/FormBase.h"

namespace zel::snd {
class IAudioPlayer;
} // namespace zel::snd

namespace zel::win {

// The holder of the pictures and of the music player; never shown.
class TfmGfx : public TForm {
    Q_OBJECT
  public:
    // Opens mpMusic through Audio() when it is set; throws std::exception when it cannot.
    explicit TfmGfx(QWidget* parent = nullptr);
    ~TfmGfx() override;

    QImage ZelUp, ZelDown, ZelLeft, ZelRight, ZelAll, ZelFly, ZelRoach, imEmpty;
    QImage imBwRoach, imBwFly;
    QImage splImage800, splimage640;

    zel::snd::IAudioPlayer* mpMusic() const { return Music.get(); }
    // The melody's end-of-play report.
    void mpMusicNotify();

  private:
    std::unique_ptr<zel::snd::IAudioPlayer> Music;
};

} // namespace zel::win
