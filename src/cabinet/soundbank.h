#pragma once
// The seventeen sounds of the machine, loaded once at start-up from the WAVE
// resources RESOURCE_ID_101..113 and 119..122 into wav101..wav122 and played
// from memory, one at a time.

#include "platform/services.h"
#include <QByteArray>
#include <array>

namespace brev {

class SoundBank {
  public:
    explicit SoundBank(Sound& out) : out_(out) {}

    // The resource numbers in load order: 101..113, then 119..122.
    static const std::array<int, 17>& numbers();

    // Reads every resource into its array; a missing one leaves it empty.
    void load();

    // Plays wav<number> asynchronously, cutting whatever plays. An empty
    // array plays nothing.
    void play(int number);
    // The same, repeating until another sound or the silence call.
    void playLooping(int number);
    // Stops whatever plays.
    void silence();

    const QByteArray& wav(int number) const;
    void setWav(int number, QByteArray image);

  private:
    Sound& out_;
    std::array<QByteArray, 123> wav_{}; // indexed by resource number
};

} // namespace brev
