#pragma once
// The spin engine on the main window: the five reel procedures that draw and
// tally each reel, and the settlement with its pays and booking, the payout
// governor, the reel animation and the settlement end.

#include <cstdint>

namespace brev {

class Machine;

class SpinEngine {
  public:
    explicit SpinEngine(Machine& m) : m(m) {}

    // One whole spin: the reel chain, drawn again for as long as the payout
    // governor voids its settlement (a loop keeps the stack flat).
    void runSpin();

    void SpinReel1();
    void SpinReel2();
    void SpinReel3();
    void SpinReel4();
    void SpinReel5();
    void SettleSpin();

    // The step (twips per frame) of the reel animation for a reel speed.
    static int reelStep(int reelspeed);
    // The win sound (its resource number) of a spin outside a series.
    static int winSound(std::int32_t win);
    // The free spins a spin awards: sixteen for three wilds in view.
    static int award(int wildcount) { return wildcount >= 3 ? 16 : 0; }

  private:
    void drawReel(int reel);
    bool book();
    bool governor();
    void animateReels();
    void settlementEnd();
    void stopSound(int reel);
    void moveStrip(int reel, int top);

    Machine& m;
    bool voided_ = false;
    // The settlement under way booked its bet and win.
    bool booked_ = false;
};

} // namespace brev
