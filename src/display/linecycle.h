#pragma once
// The winning-line display's choice of the line to show and its blink phase,
// apart from any widget: which line a tick shows, for how many ticks it has
// been shown, and whether the tick is an on tick or an off tick.

#include <array>
#include <cstdint>

namespace brev {

using LineResults = std::array<std::int16_t, 21>; // indexed by payline 1..20

// Ticks that one winning line stays on screen.
inline constexpr int kTicksPerLine = 9;

// The lines 1..linesplayed whose winline is above 0.
int countWinningLines(const LineResults& winline, int linesplayed);

// Steps 3 to 5 of a display tick: counts the tick, searches on from the line
// shown last (wrapping after linesplayed, moving past lines that did not win
// and past a line that has had its nine ticks) and sets the blink phase to 1
// (on) or 0 (off). Returns the line to show. Needs a winning line among
// 1..linesplayed (countWinningLines above 0).
int advanceLineDisplay(int& flashphase, std::int16_t& lineticks, std::int16_t& showpos,
                       const LineResults& winline, int linesplayed);

// True when `cell` is one of the three cells of `reel` (reel 1: 1..3, reel 2:
// 4..6, ...). A cell value of another reel, or 0, names no box.
inline bool isCellOfReel(int reel, int cell) {
    return cell >= 3 * reel - 2 && cell <= 3 * reel;
}

} // namespace brev
