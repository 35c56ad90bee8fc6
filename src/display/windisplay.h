#pragma once
// The timer-driven win displays of the main window: the winning-line
// display, the scatter, wild and award animations, the win roll-up, and the
// free-spin series with its Take Win.

namespace brev {

class Machine;

class WinDisplay {
  public:
    explicit WinDisplay(Machine& m) : m(m) {}

    void Timer1_Timer();          // winning-line display
    void Timer2_Timer();          // scatter animation
    void Timer4_Timer();          // wild animation
    void Timerfreespins_Timer();  // free-spin award show
    void Timerwincounter_Timer(); // win roll-up
    void Timerrespin_Timer();     // next automatic free spin
    void takewin_Click();

  private:
    Machine& m;
};

} // namespace brev
