#pragma once
// The one home of the machine's shared state: the current player profile, the
// main window's game state and controls, the sound bank and the platform
// services. Each subsystem holds a reference to it.

#include "cabinet/brevwindow.h"
#include "cabinet/displaymode.h"
#include "cabinet/gameboxes.h"
#include "cabinet/profile.h"
#include "cabinet/profilesaves.h"
#include "cabinet/soundbank.h"
#include "platform/services.h"
#include "spin/rules.h"
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace brev {

class Cabinet;
class SpinEngine;
class WinDisplay;
class Gamble;
class Menus;

// The main window's game state: all 0 when it opens.
struct GameState {
    std::int16_t linesplayed = 0;
    std::int16_t linebet = 0;
    std::int32_t spinwin = 0;
    std::int16_t freespins = 0;
    std::int16_t freespinsplayed = 0;
    std::int32_t freespinwin = 0;
    std::int32_t takenwin = 0;
    std::int32_t atrisk = 0;
    std::int16_t historycount = 0;
    std::int32_t wincounted = 0;
    std::int16_t wincountstep = 0;
    int keycount = 0;

    // Winning-line display and animations.
    int flashphase = 0;
    std::int16_t lineticks = 0;
    std::int16_t showpos = 0; // kept by the line display between ticks
    int scatterframe = 0;
    std::int16_t wildframe = 0;
    std::int16_t fsframe = 0; // kept by the award show between ticks
    std::int16_t fspass = 0;
    std::int16_t focusbutton = 0; // kept by Take Win

    // Per-spin results.
    std::array<std::int16_t, 6> reelstop{}; // reel1stop..reel5stop
    std::array<std::int32_t, 6> reeltop{};  // reel1top..reel5top, twips
    rules::Tally tally;                     // linesym, linewild, cells, counts
    std::array<std::int16_t, 21> winline{};
    std::array<std::int16_t, 21> linematch{};
};

// The books with every booking whole, before an end pays what is pending:
// the profile, and what a free-spin series still owes and is owed.
struct SettledBooks {
    Profile profile;
    // Each spin of a series but its last gives its bet back, so a series
    // costs one bet, booked by its last spin: until then the series owes it.
    bool seriesBetOwed = false;
    // The series win so far, which Take Win pays into the credit.
    std::int32_t seriesWin = 0;
};

// The spin that runs, from the bet handler's lock to its release: what an
// end stores depends on where it stands.
struct RunningSpin {
    enum class Phase {
        None,          // no spin runs
        BeforeOutcome, // its bet is booked (or about to be), its outcome not yet shown
        OutcomeShown,  // its reels show the outcome, booked whole
    };
    Phase phase = Phase::None;
    // The books as they stood before its bet.
    SettledBooks before;
    // The part of a paid spin's win still on its way to the credit.
    std::int32_t winToCredit = 0;
};

class Machine {
  public:
    Machine(BrevWindow& window, const Services& services);

    Profile profile;
    GameState g;
    BrevWindow& w;
    // The game's message boxes, which `s` shows.
    GameBoxes boxes;
    Services s;
    SoundBank sounds;
    DesktopControl desktopControl;
    ProfileSaves saves{*this};
    DesktopControl& desktop() { return desktopControl; }

    Cabinet* cabinet = nullptr;
    SpinEngine* spin = nullptr;
    WinDisplay* display = nullptr;
    Gamble* gamble = nullptr;
    Menus* menus = nullptr;

    // The total bet, linebet x linesplayed, formed in 16 bits.
    std::int16_t totalBet() const { return std::int16_t(g.linebet * g.linesplayed); }

    // Shows the credit: PANELBANK in credits, then Lblcredit in dollars.
    void showCredit();
    // Shows an amount in a pair of labels: credits form, then dollars form.
    static void showAmount(Label* credits, Label* dollars, std::int64_t amount);

    // A spin is running from the moment the bet handler locks the machine's
    // buttons until it gives them back (its re-draws included). Menu commands
    // that change the credit, switch the profile or end the program are held
    // back meanwhile and run, in order, once it has ended.
    bool spinRunning() const { return running_.phase != RunningSpin::Phase::None; }
    const RunningSpin& runningSpin() const { return running_; }
    // One spin never starts inside another.
    void beginSpin();
    // The running spin's reels show its outcome, booked whole: its bet, its
    // win and the free spins it awarded. `winToCredit` is the part of its win
    // still on its way to the credit: a paid spin's win reaches it only after
    // its win sound.
    void outcomeShown(std::int32_t winToCredit);
    // The win on its way moves into the credit, in one step: nothing can
    // come between its leaving the running spin and its reaching the credit.
    void creditWin();
    void endSpin();
    // Runs `command` now, or once the running spin has ended.
    void whenIdle(std::function<void()> command);
    bool hasHeldCommands() const { return !held_.empty(); }
    // The books as they stand: whole unless a spin's bet is out and its
    // outcome not yet shown.
    SettledBooks settledBooks() const;

    // Set once the program has been asked to end; nothing runs after it.
    bool ended = false;
    // Set once the system has asked the game to end (a signal, the session's
    // end): the game ends as soon as no spin runs, and no box waits.
    bool endingBySystem = false;

    // Plays a sound of the bank.
    void play(int number) { sounds.play(number); }

  private:
    RunningSpin running_;
    std::vector<std::function<void()>> held_;
};

} // namespace brev
