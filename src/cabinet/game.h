#pragma once
// The whole machine: the main window, its shared state and the four
// subsystems, with every control, timer, menu command and key wired to its
// handler. The game and the tests build exactly this.

#include "cabinet/brevwindow.h"
#include "cabinet/cabinet.h"
#include "cabinet/machine.h"
#include "cabinet/menus.h"
#include "display/windisplay.h"
#include "gamble/gamble.h"
#include "spin/spinengine.h"
#include <functional>
#include <memory>

namespace brev {

class Game {
  public:
    explicit Game(const Services& services);
    ~Game();

    // Runs the main window's load handler (start-up); `whenStoreHeld` runs
    // once the store is this copy's, before the display is switched.
    void start(std::function<void()> whenStoreHeld = {});

    // The system ends the game (a termination signal, the session's end):
    // the close box's road, held while a spin runs. Any box that waits
    // closes first, and none opens afterwards; the player's end waiting at
    // its box ends this way at once.
    void closeBySystem();
    // The session manager saves the session: the profile as an end would
    // store it; the game goes on.
    void saveForSession();

    BrevWindow window;
    Machine machine;
    Cabinet cabinet;
    SpinEngine spin;
    WinDisplay display;
    Gamble gamble;
    Menus menus;

  private:
    void wire();
};

} // namespace brev
