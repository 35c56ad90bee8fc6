#include "display/windisplay.h"

#include "cabinet/machine.h"

namespace brev {

void WinDisplay::Timer1_Timer() {
    m.w.Timer1->setEnabled(false);
}
void WinDisplay::Timer2_Timer() {}
void WinDisplay::Timer4_Timer() {}
void WinDisplay::Timerfreespins_Timer() {
    m.w.Timerfreespins->setEnabled(false);
}
void WinDisplay::Timerwincounter_Timer() {
    m.w.Timerwincounter->setEnabled(false);
}
void WinDisplay::Timerrespin_Timer() {}
void WinDisplay::takewin_Click() {}

} // namespace brev
