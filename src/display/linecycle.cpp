#include "display/linecycle.h"

namespace brev {

int countWinningLines(const LineResults& winline, int linesplayed) {
    int count = 0;
    for (int k = 1; k <= linesplayed && k < int(winline.size()); ++k)
        if (winline[std::size_t(k)] > 0)
            ++count;
    return count;
}

int advanceLineDisplay(int& flashphase, std::int16_t& lineticks, std::int16_t& showpos,
                       const LineResults& winline, int linesplayed) {
    ++lineticks;
    ++flashphase;

    // The search carries on from the line shown last; 0 is no line.
    for (;;) {
        if (showpos > linesplayed) {
            showpos = 1;
            lineticks = 1;
        }
        if (winline[std::size_t(showpos)] == 0 || lineticks > kTicksPerLine) {
            ++showpos;
            lineticks = 1;
            continue;
        }
        break;
    }

    // A phase above 1 (left by a reset loop, or after an on tick) turns off;
    // the last tick of a line is always off.
    if (flashphase > 1)
        flashphase = 0;
    if (lineticks == kTicksPerLine)
        flashphase = 0;
    return showpos;
}

} // namespace brev
