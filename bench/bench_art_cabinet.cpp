// Times the cabinet pictures the main window needs at its first paint (the
// background, the twenty lit badges and the twelve machine button faces),
// each made once and cached, and the gamble's pictures made at first entry.
// The one-time starts of the font system and of Qt's raster engine are
// timed apart: the window's own labels and first paint pay them anyway.
//
// Since every picture is made once per process, each round runs in a fresh
// copy of this program; the best and the median round are shown, the best
// being the figure least disturbed by other work on the machine.
//
//   QT_QPA_PLATFORM=offscreen bench_art_cabinet [rounds]

#include "art/art.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

using namespace brev;

namespace {

double milliseconds(const std::function<void()>& make) {
    QElapsedTimer clock;
    clock.start();
    make();
    return double(clock.nsecsElapsed()) / 1e6;
}

// One round: each step's wall time in milliseconds, one "name=value" line
// per step.
void round(QTextStream& out) {
    const double fonts = milliseconds([] {
        QFont font(QStringLiteral("Comic Neue"));
        font.setBold(true);
        QFontMetrics(font).horizontalAdvance(QStringLiteral("CREDIT"));
    });
    const double raster = milliseconds([] {
        QImage image(645, 476, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, 476);
        gradient.setColorAt(0, Qt::blue);
        gradient.setColorAt(1, Qt::green);
        p.fillRect(image.rect(), gradient);
        QPainterPath path;
        path.addEllipse(QRectF(10, 10, 300, 200));
        p.setBrush(gradient);
        p.setPen(QPen(Qt::black, 1.5));
        p.drawPath(path);
        p.setOpacity(0.5);
        p.drawImage(0, 0, image.copy(0, 0, 64, 64));
    });
    const double background = milliseconds([] { art::background(); });
    const double badges = milliseconds([] { art::linepics(); });
    const double faces = milliseconds([] {
        for (int f = int(art::Face::Play1); f <= int(art::Face::Bet20); ++f)
            art::face(art::Face(f));
    });
    const double cached = milliseconds([] {
        for (int i = 0; i < 1000; ++i) {
            art::background();
            art::face(art::Face::Bet20);
        }
    });
    const double gamble = milliseconds([] {
        art::gamblePanel();
        art::imagelistcards();
        for (int f = int(art::Face::DoubleUp); f <= int(art::Face::Collect); ++f)
            art::face(art::Face(f));
        art::gambleWinBanner();
        art::gambleLoseBanner();
        art::thisWinBanner();
    });
    out << "1 font system start=" << fonts << "\n"
        << "2 raster engine start=" << raster << "\n"
        << "3 background 645 x 476=" << background << "\n"
        << "4 40 line badges=" << badges << "\n"
        << "5 12 machine faces=" << faces << "\n"
        << "6 first paint: 3 + 4 + 5=" << background + badges + faces << "\n"
        << "7 1000 cached look-ups=" << cached << "\n"
        << "8 gamble, banners, other faces=" << gamble << "\n";
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--round"))) {
        round(out);
        return 0;
    }
    const int rounds = args.size() > 1 ? std::max(1, args[1].toInt()) : 7;
    std::map<QString, std::vector<double>> times;
    for (int r = 0; r < rounds; ++r) {
        QProcess child;
        child.start(app.applicationFilePath(), {QStringLiteral("--round")});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            out << "round " << r + 1 << " failed\n";
            return 1;
        }
        for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                times[line.left(eq)].push_back(line.mid(eq + 1).toDouble());
        }
    }
    out << "wall time in ms over " << rounds << " fresh processes (best, median);\n"
        << "goal: the first paint well under 20 ms\n";
    for (auto& [name, values] : times) {
        std::sort(values.begin(), values.end());
        out << qSetFieldWidth(34) << Qt::left << name.mid(2) << qSetFieldWidth(9) << Qt::right
            << values.front() << values[values.size() / 2] << qSetFieldWidth(0) << "\n";
    }
    return 0;
}
