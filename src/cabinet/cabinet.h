#pragma once
// The machine cabinet's handlers on the main window: start-up and shut-down,
// the credit meter, the line and bet buttons, the space bar.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace brev {

class Machine;
struct StoreRefusal;

// Bet per line of bet button 1..6 (1, 2, 3, 5, 10, 20), and back; a bet that
// no button stands for maps to 0.
int betOfButton(int index);
int buttonOfBet(int bet);
// Lines played of line button 1..5 (1, 5, 10, 15, 20).
int linesOfButton(int index);

class Cabinet {
  public:
    explicit Cabinet(Machine& m) : m(m) {}

    bool IsScreenFontSmall();
    void Form_Load();
    void Form_QueryUnload();
    void mnuexit_Click();
    // The system ends the game (a termination signal, the session's end),
    // also while the player's end waits at its box: the close box's road,
    // but a failed save goes to standard error and the exit status. Nothing
    // once the game has ended.
    void endBySystem();
    // The process is ending under the program without its say (a library
    // calls exit() when the display's connection breaks): saves the profile
    // once, as an end stores it, frees the store, and nothing else; no
    // handler runs afterwards.
    void saveAtAbruptEnd();
    // Whether the game has ended: the store freed, the end of the program
    // asked for.
    bool finished() const { return finished_; }

    // Runs at start-up once the store is this copy's, before the display
    // is switched.
    std::function<void()> whenStoreHeld;

    void COINSIN_Click();
    void mnuquickcredit_Click();
    void mnuzerocredit_Click();

    void payline_Click(int index);
    void play_Click(int index);
    void Form_KeyPress(int& keyAscii);

    int screendpi = 0;

  private:
    // The close box and the exit menu.
    void endByPlayer();
    // Frees the store for the next copy and ends the program with `status`
    // (nothing when the process is ending already).
    void finish(std::optional<int> status);
    // Ends a start that may not take the store: one line on standard error,
    // one box, status 1.
    void refuseStart(const StoreRefusal& refusal);

    Machine& m;
    bool finished_ = false;
};

} // namespace brev
