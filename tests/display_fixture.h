#pragma once
// Doubles with hooks for the win-display tests: a yield and a pause that
// record and then run a test's own check, so the state at every yield point
// and every frame's pause can be looked at.

#include "machine_fixture.h"

namespace brev::testing {

class HookYield : public Yield {
  public:
    void processEvents() override {
        ++count;
        if (hook)
            hook();
    }
    std::function<void()> hook;
    int count = 0;
};

class HookPause : public Pause {
  public:
    void sleep(int ms) override {
        pauses.push_back(ms);
        if (hook)
            hook(ms);
    }
    std::function<void(int)> hook;
    std::vector<int> pauses;
};

} // namespace brev::testing
