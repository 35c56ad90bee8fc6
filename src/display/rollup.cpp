/*
 * Turns the count reached into the roll-up's next step. rollupStep picks the table by mode, and
 * lookUp returns the step of the first range whose upTo is at or above the count.
 */
#include "display/rollup.h"

#include <array>
#include <limits>

namespace brev {

namespace {

struct StepRange {
    std::int32_t upTo; // the highest count of the range
    std::int16_t step;
};

// Every table ends with a range up to this value, so each count finds a range.
constexpr std::int32_t kAbove = std::numeric_limits<std::int32_t>::max();

constexpr std::array<StepRange, 11> kNormalSteps{{
    {0, 0},
    {50, 1},
    {100, 2},
    {120, 4},
    {300, 8},
    {450, 12},
    {600, 20},
    {700, 30},
    {1000, 40},
    {1500, 45},
    {kAbove, 200},
}};

constexpr std::array<StepRange, 14> kSeriesSteps{{
    {0, 0},
    {5, 1},
    {10, 2},
    {15, 3},
    {30, 4},
    {50, 8},
    {120, 12},
    {150, 20},
    {200, 25},
    {450, 30},
    {600, 35},
    {700, 40},
    {1500, 100},
    {kAbove, 200},
}};

// For example, a normal count of 101 passes 50 and 100 and stops at 120, giving step 4. A count of
// 0 or below gives step 0.
template <std::size_t N>
std::int16_t lookUp(const std::array<StepRange, N>& table, std::int32_t counted) {
    for (const StepRange& range : table)
        if (counted <= range.upTo)
            return range.step;
    return table.back().step;
}

} // namespace

std::int16_t rollupStep(std::int32_t counted, RollupMode mode) {
    return mode == RollupMode::Series ? lookUp(kSeriesSteps, counted)
                                      : lookUp(kNormalSteps, counted);
}

} // namespace brev
