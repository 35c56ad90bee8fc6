/*
 * Bodies of the doubles that need more than one line: a yield that counts and may run events, a
 * random draw that serves its script before a seeded generator, and message boxes that can block
 * in a nested event loop until closeWaiting ends them.
 */
#include "platform/doubles.h"

#include <QCoreApplication>
#include <QTimer>

namespace brev {

void CountingYield::processEvents() {
    ++count;
    if (process)
        QCoreApplication::processEvents();
}

int ScriptedRandom::uniform(int n) {
    int value;
    if (!queued.empty()) {
        value = queued.front();
        queued.pop_front();
        if (value < 1 || value > n)
            throw std::logic_error("scripted draw out of range");
    } else {
        // xorshift64*: reproducible for a seed, good enough for tests
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        const unsigned long long r = state_ * 2685821657736338717ULL;
        // The top 31 bits of the product are reduced to 0..n-1 and then shifted to 1..n; for n =
        // 6, a remainder of 4 gives 5.
        value = int((r >> 33) % unsigned(n)) + 1;
    }
    draws.push_back({n, value});
    return value;
}

bool RecordingMessages::wait(std::size_t index) {
    if (onOpen)
        onOpen();
    if (!waits)
        return false;
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, [&loop] { loop.exit(2); });
    loops_.push_back(&loop);
    ++waiting;
    // Exit code 1 comes only from closeWaiting, and the ten-second timer exits with 2, so a box
    // that timed out does not count as closed.
    const int how = loop.exec();
    --waiting;
    loops_.pop_back();
    shown[index].closedWaiting = how == 1;
    return how == 1;
}

void RecordingMessages::closeWaiting() {
    for (QEventLoop* loop : loops_)
        loop->exit(1);
}

} // namespace brev
