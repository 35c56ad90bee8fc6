#include "platform/production.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace brev {

void SystemPause::sleep(int ms) {
    // Deliver only the pending paint requests, so the frame is on screen
    // before the pause while clicks, keys and timers keep waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void EventLoopYield::processEvents() { QCoreApplication::processEvents(); }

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
