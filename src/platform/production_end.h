#pragma once
// Ending the game's process.

#include "platform/services.h"

namespace brev {

// Ends the process at once with status 0: no event, destructor or exit
// handler of the program runs afterwards. Callers save what must be kept
// first; only the standard streams are flushed here.
class ExitTerminator : public Terminator {
  public:
    [[noreturn]] void endProgram() override;
};

} // namespace brev
