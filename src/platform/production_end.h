#pragma once
// Ending the game's process.

#include "platform/services.h"

#include <functional>

namespace brev {

// Ends the process at once with status 0: no event, destructor or exit
// handler of the program runs afterwards. Callers save what must be kept
// first; only `last` (given at construction, for what other processes wait
// on) runs here, and the standard streams are flushed.
class ExitTerminator : public Terminator {
  public:
    explicit ExitTerminator(std::function<void()> last = {}) : last_(std::move(last)) {}
    [[noreturn]] void endProgram() override;

  private:
    std::function<void()> last_;
};

} // namespace brev
