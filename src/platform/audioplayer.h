#pragma once
// The audio output behind QtSound. It lives in a module of its own that the
// sound thread loads at run time, so the program starts without waiting for
// the audio libraries.

#include <QObject>
#include <atomic>

namespace brev {

// Made, used and destroyed on the sound thread.
class AudioPlayer : public QObject {
  public:
    // Looks the device up ahead of the first sound, so that it starts on time.
    virtual void warmUp() = 0;
    // Carries out request `number` unless a newer one has been posted: cuts
    // what plays, then plays the image (an empty image is silence).
    virtual void request(quint64 number, const QByteArray& image, bool loop) = 0;
};

// The module's one entry point, exported under this name; `latest` is the
// number of the newest request posted.
using MakeAudioPlayer = AudioPlayer* (*)(const std::atomic<quint64>& latest);
inline constexpr char kMakeAudioPlayer[] = "brevMakeAudioPlayer";

} // namespace brev
