#pragma once
// The card gamble on the last win: entry, the red, black and suit bets with
// the history strip of the last five cards, and the collect.

#include "gamble/cardrules.h"
#include <QObject>
#include <cstdint>

namespace brev {

class Machine;
class Picture;

// Takes a double-click on a panel button as its first click only, so that a
// double-click on a bet plays one bet.
class SingleClickFilter : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class Gamble {
  public:
    explicit Gamble(Machine& m);

    void doublebutton_Click();
    void betred_Click();
    void betblack_Click();
    void suitbet_Click(int index);
    void cancelbet_Click();

  private:
    void playBet(cards::Bet bet);
    void resolve(cards::Bet bet);
    void recordCard(int card);
    void winSteps(cards::Bet bet);
    void lossSteps(cards::Bet bet);
    void writeStakeCaptions();
    void slideBanner(Picture* banner, int lastTop);
    void setBetButtons(bool on);
    void giveMachineBack();

    Machine& m;
    SingleClickFilter singleClick_;
    // A bet is being resolved: bet and collect clicks that arrive meanwhile
    // (at its yields or during its pause) are dropped.
    bool busy_ = false;
    std::int32_t stake_ = 0;
};

} // namespace brev
