#include "gamble/gamble.h"

#include "cabinet/machine.h"

namespace brev {

void Gamble::doublebutton_Click() {}
void Gamble::betred_Click() {}
void Gamble::betblack_Click() {}
void Gamble::suitbet_Click(int) {}
void Gamble::cancelbet_Click() {}

} // namespace brev
