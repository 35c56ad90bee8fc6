#pragma once
// The machine's dealings with the desktop: the screen size it plays at, and
// the web page the about window links to.

#include "platform/services.h"

#include <QString>
#include <optional>

namespace brev {

class DesktopControl {
  public:
    // `record` (may be null: then nothing is kept) keeps the way back to the
    // mode found at start-up while the display is switched.
    DesktopControl(DisplayMode& display, WebLink& link, MessageBox& messages,
                   ModeRecord* record = nullptr);
    explicit DesktopControl(const Services& services);

    // Switches the display to w x h (each rounded to the nearest whole
    // number, halves to even) when the display offers that size; otherwise
    // leaves it as it is. Nothing is reported either way. The first change
    // remembers the size in use before it, or, when a copy of the game that
    // ended without putting the display back left it at the size it set, the
    // size that copy found. The record is written before each switch and
    // removed when the first one is refused.
    void ChangeRes(float w, float h);

    // Goes back to the size in use before the first change; does nothing
    // when no change was ever made. The record is removed either way.
    void RestoreRes();

    // Hands the link to the desktop with the busy pointer up; a failure is
    // told in a box titled "ExecuteLink" with the system's error number.
    void ExecuteLink(const QString& link);

  private:
    ScreenSize sizeToGoBackTo(ScreenSize now);
    void keep(const ModeSwitch& modes);
    void forget();

    DisplayMode& display_;
    WebLink& link_;
    MessageBox& messages_;
    ModeRecord* record_;
    std::optional<ScreenSize> before_;
};

} // namespace brev
