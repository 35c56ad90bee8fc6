#pragma once
// The card gamble on the last win: entry, the red, black and suit bets with
// the history strip of the last five cards, and the collect.

namespace brev {

class Machine;

class Gamble {
  public:
    explicit Gamble(Machine& m) : m(m) {}

    void doublebutton_Click();
    void betred_Click();
    void betblack_Click();
    void suitbet_Click(int index);
    void cancelbet_Click();

  private:
    Machine& m;
};

} // namespace brev
