#include "platform/production.h"

#include <QCoreApplication>
#include <QEvent>
#include <chrono>
#include <thread>

namespace brev {

void SystemPause::sleep(int ms) {
    // The pause runs from this call, and the frame is painted within it:
    // so a frame lasts its pause, not its pause and its painting. The sleep
    // wakes a little late (by a tenth or two of a millisecond, the system's
    // timer slack and scheduling), which stretches a reel animation by a per
    // cent or two; spinning through the last half millisecond instead costs as
    // much processor time as painting the frame.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Deliver only the pending paint requests, so the frame is on screen
    // while clicks, keys and timers keep waiting: painting the window also
    // hands the new frame to the window system.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    std::this_thread::sleep_until(end);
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
