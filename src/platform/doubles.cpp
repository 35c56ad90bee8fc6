#include "platform/doubles.h"

#include <QCoreApplication>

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
        value = int((r >> 33) % unsigned(n)) + 1;
    }
    draws.push_back({n, value});
    return value;
}

} // namespace brev
