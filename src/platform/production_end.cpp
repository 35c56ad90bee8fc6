/*
 * Runs the optional last action, flushes stdout and stderr, then ends with status 0.
 */
#include "platform/production_end.h"

#include <cstdio>
#include <cstdlib>

namespace brev {

void ExitTerminator::endProgram() {
    if (last_)
        last_();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

} // namespace brev
