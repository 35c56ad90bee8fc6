// Times the sound work the machine does: loading the bank at start-up,
// parsing an image, converting the longest recording for a device that does
// not take its format, and the cost of one play() on the GUI thread (which
// only hands the request to the sound thread).
//
//   QT_QPA_PLATFORM=offscreen bench_sound

#include "cabinet/soundbank.h"
#include "platform/doubles.h"
#include "platform/qtsound.h"
#include "platform/wave.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace brev;

namespace {

std::span<const std::uint8_t> bytesOf(const QByteArray& image) {
    return {reinterpret_cast<const std::uint8_t*>(image.constData()), std::size_t(image.size())};
}

// Mean wall time of one of `rounds` calls, in microseconds.
template <typename Work> double microseconds(int rounds, Work work) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i)
        work();
    return double(clock.nsecsElapsed()) / 1e3 / rounds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    RecordingSound unheard;
    SoundBank bank(unheard);

    out << "load the bank:              " << microseconds(20, [&] { bank.load(); }) << " us\n";

    std::size_t frames = 0;
    const double parse = microseconds(2000, [&] {
        for (int n : SoundBank::numbers())
            frames += parseWave(bytesOf(bank.wav(n)))->frames();
    });
    out << "parse all seventeen:        " << parse << " us\n";

    const QByteArray& top = bank.wav(105);
    const Wave wave = *parseWave(bytesOf(top));
    const double convert =
        microseconds(5, [&] { frames += convertWave(wave, bytesOf(top), 2, 48000).size(); });
    out << "convert top-win to 48k/2ch: " << convert / 1e3 << " ms\n";

    {
        QtSound sound;
        int k = 0;
        const double play = microseconds(1000, [&] {
            const int n = SoundBank::numbers()[std::size_t(k++ % 17)];
            sound.play(QStringLiteral("wav%1").arg(n), bank.wav(n));
        });
        out << "one play() on the caller:   " << play << " us\n";
    }
    out << "(" << frames << " frames seen)\n";
    return 0;
}
