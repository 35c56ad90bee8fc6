#pragma once
// A reel animation's frames put straight on the X server: each reel window
// that nothing covers shows its strip's moves without a repaint through Qt.

#include "cabinet/controls.h"
#include <array>

namespace brev {

class DirectFrames;

// The frames of one reel animation. While it lasts, each reel window that is
// shown whole, with nothing drawn over it, puts a move of its strip straight
// on screen through `direct` (when there is one) wherever the strip covers
// the whole window; every other frame is painted as usual. When it ends, the
// windows that were put on screen are painted once more, so that the
// window's own copy holds what the screen shows.
class ReelFrames {
  public:
    ReelFrames(const std::array<ReelWindow*, 6>& windows, DirectFrames* direct);
    ~ReelFrames();
    ReelFrames(const ReelFrames&) = delete;
    ReelFrames& operator=(const ReelFrames&) = delete;

    // Ends a frame: sends what was put on screen.
    void show();

  private:
    // Ends `w`'s frames on screen and repaints it: from now on it is
    // painted as usual.
    static void paintAsUsual(ReelWindow* w);

    std::array<ReelWindow*, 6> windows_;
    DirectFrames* direct_;
};

} // namespace brev
