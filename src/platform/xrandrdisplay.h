#pragma once
// The display mode: sizes switched through XRandR on an X11 desktop, and a
// stand-in for every other platform that leaves the display alone.

#include "platform/services.h"

#include <memory>

namespace brev {

// Offers only the size the primary screen has now (in device pixels) and
// never switches: asking for that same size succeeds without doing anything,
// any other size is refused.
class NoDisplayMode : public DisplayMode {
  public:
    std::vector<ScreenSize> modes() override;
    ScreenSize current() override;
    bool change(ScreenSize size) override;
};

// XRandR when the game runs on X11 and the library was built in; otherwise
// NoDisplayMode. Needs the QGuiApplication to exist.
std::unique_ptr<DisplayMode> makeDisplayMode();

} // namespace brev
