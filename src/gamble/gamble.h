#pragma once
// The card gamble on the last win: entry, the red, black and suit bets with
// the history strip of the last five cards, and the collect.

#include "gamble/cardrules.h"
#include <QObject>
#include <cstdint>
#include <optional>
#include <utility>

namespace brev {

class Machine;
class Picture;
struct Profile;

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

    // The stake is out of the credit and not yet collected or lost.
    bool isOpen() const { return open_; }
    // Books into `p` what a collect now would: the stake back (doubled as
    // won so far, and as the card already drawn for a bet decides) and what
    // the gamble added to it as won. Nothing while no stake is open or once
    // the drawn card has lost it. For the ends of the game.
    void collectInto(Profile& p) const;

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
    bool open_ = false;
    // The bet whose card is drawn and shown but whose outcome is not yet
    // booked (the yield between the two).
    std::optional<std::pair<cards::Bet, int>> drawn_;
};

} // namespace brev
