// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QProgressBar>

#include "windows/widgets/FormBase.h"

namespace zel::win {

// The loading window, shown while the start-up routine creates the program's windows.
class TForm5 : public TForm {
    Q_OBJECT
  public:
    explicit TForm5(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    TBevel* Bevel1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Advances the bar, kept within its range, and paints it at once.
    void StepBy(int step);
    // Shows the window and paints it as soon as it is on screen (no message loop runs during
    // loading).
    void ShowAndPaint();

    static constexpr int ProgressMax = 11;

  private:
    // Paints the whole window and hands it to the window system.
    void PaintNow();
};

} // namespace zel::win
