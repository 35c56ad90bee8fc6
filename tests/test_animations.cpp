// The reel frames of a spin as they stand on screen, and the scatter and wild
// animations and the free-spin award show, each after a real scripted spin:
// the frames put into the cell boxes, which boxes they show, and the award
// show's paused frames.

#include "machine_fixture.h"

#include <QPainter>

using namespace brev;
using namespace brev::testing;

namespace {

// The cells that each reel first..last names in `cells`, where there is one.
QList<int> cellsOf(const std::array<std::int16_t, 6>& cells, int first, int last) {
    QList<int> out;
    for (int reel = first; reel <= last; ++reel)
        if (cells[std::size_t(reel)] > 0)
            out << cells[std::size_t(reel)];
    return out;
}

// Plays one scripted paid spin at BET 1 on 20 lines.
void spin(MachineFixture& f, bool (*wanted)(const rules::Tally&, const rules::Pays&)) {
    f.script(MachineFixture::findStops(1, 20, wanted), 1);
    f.w().play[1]->press();
}

// What a reel window shows with its strip's top at `top`: the strip from
// there down, over the window's own colour where the strip does not reach.
QImage reelWindowImage(const QPixmap& strip, int top, const QColor& colour) {
    QImage image(100, 300, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.drawPixmap(0, top, strip);
    return image;
}

QColor reelColour(int reel) {
    return reel == 1 ? QColor(255, 128, 0) : QColor(255, 0, 0);
}

// The reel windows as they stand on screen, once what has changed is painted.
std::array<QImage, 6> reelsOnScreen(BrevWindow& w) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const QImage shot = onScreen(w);
    std::array<QImage, 6> reels;
    for (int r = 1; r <= 5; ++r) {
        const QWidget* window = w.reelwindow[std::size_t(r)];
        reels[std::size_t(r)] = shot.copy(QRect(window->mapTo(&w, QPoint()), window->size()));
    }
    return reels;
}

} // namespace

class TestAnimations : public QObject {
    Q_OBJECT

  private slots:
    void everyReelFrameShowsTheStripsAtTheirPlaces();
    void scattersAnimateInStep();
    void wildFramesChangeWithoutShowingTheBox();
    void awardShowPlaysSixteenFrames();
};

void TestAnimations::everyReelFrameShowsTheStripsAtTheirPlaces() {
    HookPause pause;
    CountingYield yield{true};
    MachineFixture f{[&](Services& s) {
        s.pause = &pause;
        s.yield = &yield;
    }};
    f.start(1000);
    BrevWindow& w = f.w();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // On an X server the frames of reels with nothing over them go straight
    // to the screen; a control over reel 3 keeps that reel painted as usual.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QVERIFY(w.directFrames());
    const QRect coverInReel(10, 120, 60, 50);
    QWidget cover(w.surface);
    cover.setGeometry(coverInReel.translated(w.reelwindow[3]->pos()));
    cover.setAutoFillBackground(true);
    cover.setPalette(QPalette(Qt::blue));
    cover.show();
    const auto expected = [&](int r) {
        const Picture* strip = w.reel[std::size_t(r)];
        QImage image = reelWindowImage(strip->picture(), strip->y(), reelColour(r));
        if (r == 3)
            QPainter(&image).fillRect(coverInReel, Qt::blue);
        return image;
    };

    // At every pause of a quiet spin, once what has changed is painted.
    int frames = 0;
    QStringList differing;
    const auto check = [&](const QString& when) {
        const std::array<QImage, 6> reels = reelsOnScreen(w);
        for (int r = 1; r <= 5; ++r)
            if (reels[std::size_t(r)] != expected(r))
                differing << QStringLiteral("%1 reel %2 at %3")
                                 .arg(when)
                                 .arg(r)
                                 .arg(w.reel[std::size_t(r)]->y());
    };
    pause.hook = [&](int) { check(QStringLiteral("frame %1").arg(++frames)); };
    f.script(MachineFixture::findStops(1, 20, quiet), 1);
    w.play[1]->press();
    pause.hook = nullptr;
    QVERIFY2(frames > 50, qPrintable(QString::number(frames))); // the whole reel animation
    QVERIFY2(differing.isEmpty(), qPrintable(differing.mid(0, 10).join(QStringLiteral(", "))));

    // The window's own copy holds the last frame too: a window that covered
    // it and goes away leaves the reels as they stand.
    QCoreApplication::processEvents();
    QWidget over;
    over.setGeometry(w.geometry());
    over.show();
    QVERIFY(QTest::qWaitForWindowExposed(&over));
    over.hide();
    // Once the window has repainted what was uncovered (a slow machine may
    // take a while to tell it).
    const bool repainted = QTest::qWaitFor(
        [&] {
            differing.clear();
            check(QStringLiteral("after the spin"));
            return differing.isEmpty();
        },
        5000);
    QVERIFY2(repainted, qPrintable(differing.join(QStringLiteral(", "))));

    // A strip below the window's top leaves the window's colour above it.
    w.reelwindow[1]->moveStrip(40);
    QCOMPARE(reelsOnScreen(w)[1], reelWindowImage(w.reel[1]->picture(), 40, reelColour(1)));
}

void TestAnimations::scattersAnimateInStep() {
    MachineFixture f;
    f.start(1000);
    spin(f, [](const rules::Tally& t, const rules::Pays&) {
        return t.scattercount == 3 && t.wildcount == 0;
    });
    auto& w = f.w();
    QVERIFY(w.Timer2->enabled());
    const QList<int> scatters = cellsOf(f.g().tally.scattercell, 1, 5);
    QCOMPARE(scatters.size(), 3);

    // Frame 2 first, then on to 32, then 1; the blank cell never shows.
    QList<int> frames;
    for (int frame = 2; frame <= 32; ++frame)
        frames << frame;
    frames << 1 << 2;
    for (int frame : frames) {
        f.game->display.Timer2_Timer();
        for (int cell : scatters) {
            const Picture* box = w.flasher[std::size_t(cell)];
            QVERIFY(shownFlag(box));
            QVERIFY2(samePicture(box->picture(), w.listscatter.picture(frame)),
                     qPrintable(QString::number(frame)));
            QVERIFY(!samePicture(box->picture(), w.listscatter.picture(33)));
        }
    }
    for (int cell = 1; cell <= 15; ++cell)
        QCOMPARE(shownFlag(w.flasher[std::size_t(cell)]), scatters.contains(cell));
}

void TestAnimations::wildFramesChangeWithoutShowingTheBox() {
    MachineFixture f;
    f.start(1000);
    spin(f, [](const rules::Tally& t, const rules::Pays& p) {
        return t.wildcount == 1 && p.spinwin == 0 && t.scattercount == 0;
    });
    auto& w = f.w();
    QVERIFY(w.Timer4->enabled());
    const QList<int> wilds = cellsOf(f.g().tally.wildcell, 2, 4);
    QCOMPARE(wilds.size(), 1);
    Picture* box = w.flasher[std::size_t(wilds[0])];

    for (int frame : {1, 2, 3, 4, 1}) {
        f.game->display.Timer4_Timer();
        QVERIFY(samePicture(box->picture(), w.listwild.picture(frame)));
        QVERIFY(!shownFlag(box));
    }
}

void TestAnimations::awardShowPlaysSixteenFrames() {
    HookPause pause;
    MachineFixture f([&pause](Services& s) { s.pause = &pause; });
    f.start(1000);
    spin(f, [](const rules::Tally& t, const rules::Pays&) { return t.wildcount == 3; });
    auto& w = f.w();
    QVERIFY(w.Timerfreespins->enabled());
    const QList<int> wilds = cellsOf(f.g().tally.wildcell2, 2, 4);
    QCOMPARE(wilds.size(), 3);

    // Every frame is in all three boxes, shown, for the whole of its pause.
    const QList<int> twice{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8};
    int frames = 0;
    pause.hook = [&](int ms) {
        QCOMPARE(ms, 200);
        QVERIFY(frames < twice.size());
        const int frame = twice[frames++];
        for (int cell : wilds) {
            QVERIFY(shownFlag(w.flasher[std::size_t(cell)]));
            QVERIFY2(
                samePicture(w.flasher[std::size_t(cell)]->picture(), w.ImageList3.picture(frame)),
                qPrintable(QString::number(frame)));
        }
    };
    for (int show = 1; show <= 2; ++show) {
        frames = 0;
        w.Timerfreespins->setEnabled(true);
        f.game->display.Timerfreespins_Timer();
        QCOMPARE(frames, 16);
        QVERIFY(!w.Timerfreespins->enabled());
        for (int cell = 1; cell <= 15; ++cell)
            QCOMPARE(shownFlag(w.flasher[std::size_t(cell)]), wilds.contains(cell));
        for (int cell : wilds)
            QVERIFY(samePicture(w.flasher[std::size_t(cell)]->picture(), w.ImageList3.picture(8)));
    }
}

QTEST_MAIN(TestAnimations)
#include "test_animations.moc"
