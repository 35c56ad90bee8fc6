#pragma once
// The production services that need nothing but Qt and the standard library:
// the blocking pause, the yield and the random draw.

#include "platform/services.h"
#include <random>

namespace brev {

// Paints what has changed (and nothing else) and sleeps out the rest of the
// pause.
class SystemPause : public Pause {
  public:
    void sleep(int ms) override;
};

class EventLoopYield : public Yield {
  public:
    void processEvents() override;
};

// One generator, seeded once from the system's entropy source; draws are
// unbiased and independent of each other.
class MtRandom : public RandomDraw {
  public:
    MtRandom();
    int uniform(int n) override;

  private:
    std::mt19937_64 engine_;
};

} // namespace brev
