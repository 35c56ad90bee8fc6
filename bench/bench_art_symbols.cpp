// Times the reel pictures, each made once on first use, in a fresh process.
// The first group is what the main window needs before its first paint (the
// five strips, the blank cell of the scatter list and the emblem icon); it
// should stay well under 30 ms together. The font system's start is timed
// apart: the window's labels pay it whether or not the art uses lettering.
// Wall time and the thread's CPU time are both shown; on a busy machine the
// CPU time is the steadier figure.
// Run headless: QT_QPA_PLATFORM=offscreen bench_art_symbols

#include "art/art.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Cost {
    double wall = 0;
    double cpu = 0;
    Cost& operator+=(const Cost& o) {
        wall += o.wall;
        cpu += o.cpu;
        return *this;
    }
};

void print(const char* name, const Cost& c) {
    std::printf("  %-30s %8.2f ms wall %8.2f ms cpu\n", name, c.wall, c.cpu);
}

Cost timeIt(const char* name, const std::function<void()>& make) {
    QElapsedTimer t;
    const double cpu0 = cpuMs();
    t.start();
    make();
    const Cost c{double(t.nsecsElapsed()) / 1e6, cpuMs() - cpu0};
    print(name, c);
    return c;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    using namespace brev::art;

    std::printf("start of the font system (shared with the window's labels):\n");
    timeIt("first font lookup", [] {
        QFont f(QStringLiteral("Comic Neue"));
        f.setBold(true);
        QFontMetricsF(f).horizontalAdvance(QStringLiteral("0"));
    });

    std::printf("first paint of the main window:\n");
    Cost first;
    first += timeIt("reel strips 1..5", [] {
        for (int r = 1; r <= 5; ++r)
            reelStrip(r);
    });
    first += timeIt("listscatter (blank cell)", [] { listscatter().picture(33); });
    first += timeIt("emblem icon", [] { emblemIcon(); });
    print("together (budget 30 ms)", first);

    std::printf("on later use:\n");
    timeIt("symbols 1..12", [] {
        for (int s = 1; s <= 12; ++s)
            symbol(s);
    });
    timeIt("listwild", [] { listwild(); });
    timeIt("imageList3", [] { imageList3(); });
    timeIt("pay table", [] { payTable(); });
    timeIt("cached strip, again", [] { reelStrip(3); });
    return 0;
}
