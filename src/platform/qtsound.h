#pragma once
// The production sound: plays WAVE images from memory through the default
// audio output with QtMultimedia (in the audio module, see audioplayer.h).
//
// Everything audible happens on a thread of this class's own, which owns the
// audio sink and feeds it, so that play() returns at once and a sound keeps
// playing while the GUI thread sleeps in a blocking pause. Each call only
// posts a request to that thread; when several arrive before it gets to
// them, only the newest is carried out. No audio device, an image that is
// not PCM WAVE, a device that fails or a missing audio module is silence.

#include "platform/services.h"

#include <QThread>
#include <atomic>

namespace brev {

// The audio module QtSound loads: beside the program when it has been put
// there, else where the build made it.
QString audioModulePath();

class SoundPlayer;

class QtSound : public Sound {
  public:
    QtSound();
    ~QtSound() override;
    QtSound(const QtSound&) = delete;
    QtSound& operator=(const QtSound&) = delete;

    void play(const QString& name, const QByteArray& wave) override;
    void playLooping(const QString& name, const QByteArray& wave) override;
    void silence() override;
    // Loads the audio module and finds the device; until then (or a sound)
    // no audio library is touched.
    void warmUp() override;

  private:
    // Hands a request to the sound thread; an empty image is silence.
    void post(const QByteArray& wave, bool loop);

    QThread thread_;
    SoundPlayer* player_;            // lives on thread_, deleted there when it ends
    std::atomic<quint64> latest_{0}; // number of the newest request
};

} // namespace brev
