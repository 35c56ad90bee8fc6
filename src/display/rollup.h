#pragma once
// The win roll-up's step tables: the count reached at a tick selects the step
// that the next tick adds. The step grows with the count, never with the size
// of the win, so small and large wins start alike.

#include <cstdint>

namespace brev {

enum class RollupMode { Normal, Series };

// The next step for a count reached; both ends of every range count.
std::int16_t rollupStep(std::int32_t counted, RollupMode mode);

} // namespace brev
