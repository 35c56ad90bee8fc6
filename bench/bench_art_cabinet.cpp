// Times the cabinet pictures the main window needs at its first paint (the
// background, the twenty lit badges and the twelve machine button faces),
// each made once and cached, and the gamble's pictures made at first entry.
//
//   QT_QPA_PLATFORM=offscreen bench_art_cabinet

#include "cabinet/art.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTextStream>
#include <ctime>

using namespace brev;

namespace {

double cpuNow() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Wall time and processor time (all threads) of one call, in milliseconds:
// on a busy machine the processor time is the steadier figure.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

template <typename Make> Timing milliseconds(Make make) {
    QElapsedTimer clock;
    const double cpu = cpuNow();
    clock.start();
    make();
    return Timing{double(clock.nsecsElapsed()) / 1e6, cpuNow() - cpu};
}

QTextStream& operator<<(QTextStream& out, const Timing& t) {
    out << qSetFieldWidth(8) << t.wall << qSetFieldWidth(0) << " ms wall, " << qSetFieldWidth(8)
        << t.cpu << qSetFieldWidth(0) << " ms cpu";
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    // The font database is loaded by the window's own labels before the
    // first paint; load it here so that only the pictures are timed.
    const Timing fonts = milliseconds([] {
        QFont font(QStringLiteral("Comic Neue"));
        font.setBold(true);
        QFontMetrics(font).horizontalAdvance(QStringLiteral("CREDIT"));
    });
    const Timing background = milliseconds([] { art::background(); });
    const Timing badges = milliseconds([] { art::linepics(); });
    const Timing faces = milliseconds([] {
        for (int f = int(art::Face::Play1); f <= int(art::Face::Bet20); ++f)
            art::face(art::Face(f));
    });
    const Timing firstPaint{background.wall + badges.wall + faces.wall,
                            background.cpu + badges.cpu + faces.cpu};
    const Timing cached = milliseconds([] {
        for (int i = 0; i < 1000; ++i) {
            art::background();
            art::linepics();
            art::face(art::Face::Bet20);
        }
    });
    const Timing gamble = milliseconds([] {
        art::gamblePanel();
        art::imagelistcards();
        for (int f = int(art::Face::DoubleUp); f <= int(art::Face::Collect); ++f)
            art::face(art::Face(f));
        art::gambleWinBanner();
        art::gambleLoseBanner();
        art::thisWinBanner();
    });
    out << "font database load:            " << fonts << "\n";
    out << "background 645 x 476:          " << background << "\n";
    out << "40 line badges:                " << badges << "\n";
    out << "12 machine faces:              " << faces << "\n";
    out << "first paint total:             " << firstPaint << " (goal: well under 20 ms)\n";
    out << "1000 cached look-ups:          " << cached << "\n";
    out << "gamble, banners, other faces:  " << gamble << "\n";
    return 0;
}
