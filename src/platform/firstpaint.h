#pragma once
// A start-up probe for the benchmarks: reports the moment a window's first
// paint has reached the windowing system.
//
// With the environment variable BREV_FIRST_PAINT set, watchFirstPaint() writes
// "first-paint <ns>" (the monotonic clock, std::chrono::steady_clock) to
// standard output once the window's first paint has been flushed, then calls
// `then` when the variable's value is "exit". Without the variable it does
// nothing.

#include <functional>

class QWidget;

namespace brev {

void watchFirstPaint(QWidget* window, std::function<void()> then);

} // namespace brev
