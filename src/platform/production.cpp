#include "platform/production.h"

#include <QCoreApplication>
#include <QEvent>
#include <chrono>
#include <thread>

namespace brev {

namespace {

using Clock = std::chrono::steady_clock;

// The system's sleep wakes late by its timer slack and the scheduler's delay,
// often a quarter of a millisecond; over the hundreds of frames of a reel
// animation that would stretch it by several per cent. So the pause sleeps
// until shortly before its end and yields the processor for the rest.
constexpr std::chrono::microseconds kWakeMargin{500};

void sleepUntil(Clock::time_point end) {
    std::this_thread::sleep_until(end - kWakeMargin);
    while (Clock::now() < end)
        std::this_thread::yield();
}

} // namespace

void SystemPause::sleep(int ms) {
    // The pause runs from this call, and the frame is painted within it:
    // so a frame lasts its pause, not its pause and its painting.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    // Deliver only the pending paint requests, so the frame is on screen
    // while clicks, keys and timers keep waiting: painting the window also
    // hands the new frame to the window system.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    sleepUntil(end);
}

void EventLoopYield::processEvents() {
    QCoreApplication::processEvents();
}

MtRandom::MtRandom() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    engine_.seed(seed);
}

int MtRandom::uniform(int n) {
    if (n < 1)
        return 1;
    std::uniform_int_distribution<int> dist(1, n);
    return dist(engine_);
}

} // namespace brev
