// The winning-line display: which line each tick shows and its blink phase,
// the segments, badge and paid cells it draws, and when it stops.

#include "display/linecycle.h"
#include "display/paylinedrawing.h"
#include "machine_fixture.h"

using namespace brev;
using namespace brev::testing;

namespace {

LineResults winners(const QList<int>& lines) {
    LineResults winline{};
    for (int k : lines)
        winline[std::size_t(k)] = std::int16_t(k);
    return winline;
}

// "7- 7+ 3-": the line shown at each tick, on (+) or off (-).
QString runTicks(const LineResults& winline, int lines, std::int16_t showpos,
                 std::int16_t lineticks, int flashphase, int ticks) {
    QStringList out;
    for (int i = 0; i < ticks; ++i) {
        const int k = advanceLineDisplay(flashphase, lineticks, showpos, winline, lines);
        out << QString::number(k) + (flashphase == 1 ? "+" : "-");
    }
    return out.join(' ');
}

// The machine as a spin start leaves it, with paylines `lines` won for
// `run` reels each, 20 lines played and the line display running.
void prepare(MachineFixture& f, const QList<int>& lines, int run) {
    auto& g = f.g();
    g.linesplayed = 20;
    g.winline = winners(lines);
    for (int k : lines)
        g.linematch[std::size_t(k)] = std::int16_t(run);
    g.flashphase = 21;
    f.w().Timer1->setEnabled(true);
}

int paidLines(const rules::Pays& p) {
    int lines = 0;
    for (int k = 1; k <= 20; ++k)
        lines += p.winline[std::size_t(k)] > 0;
    return lines;
}

// A machine whose yields run the waiting events (so its timers run from the
// event loop) and whose pauses run a test's hook.
struct LiveMachine {
    HookPause pause;
    CountingYield yield{true};
    MachineFixture f{[this](Services& s) {
        s.pause = &pause;
        s.yield = &yield;
    }};
};

bool segmentsShown(BrevWindow& w) {
    for (int i = 1; i <= 6; ++i)
        if (!w.Lineflash[std::size_t(i)].visible)
            return false;
    return true;
}

bool segmentsHidden(BrevWindow& w) {
    for (int i = 1; i <= 6; ++i)
        if (w.Lineflash[std::size_t(i)].visible)
            return false;
    return true;
}

} // namespace

class TestLineDisplay : public QObject {
    Q_OBJECT

  private slots:
    void blinkPattern_data();
    void blinkPattern();
    void drawsTheLineItShows();
    void paidCells_data();
    void paidCells();
    void noWinningLineInRangeStopsTheDisplay();
    void winningSpinShowsItsLinesInTurn();
    void screenAtEveryTickMatchesAFullRepaint();
};

void TestLineDisplay::blinkPattern_data() {
    QTest::addColumn<QList<int>>("won");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("showpos");
    QTest::addColumn<int>("lineticks");
    QTest::addColumn<int>("flashphase");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a single winning line comes back after its ninth tick")
        << QList<int>{1} << 20 << 0 << 0 << 21
        << "1- 1+ 1- 1+ 1- 1+ 1- 1+ 1- 1+ 1- 1+ 1- 1+ 1- 1+ 1- 1-";
    QTest::newRow("lines 3 and 7 after a stop on line 5 at its tick 4")
        << QList<int>{3, 7} << 20 << 5 << 4 << 21
        << "7- 7+ 7- 7+ 7- 7+ 7- 7+ 7- 3+ 3- 3+ 3- 3+ 3- 3+ 3- 3- 7+";
    QTest::newRow("line 7 won again after a stop at its tick 8")
        << QList<int>{7, 12} << 20 << 7 << 8 << 21 << "7- 12+ 12- 12+ 12- 12+ 12- 12+ 12- 12- 7+";
    QTest::newRow("the first display after the window opens searches from line 1")
        << QList<int>{2, 15} << 20 << 0 << 0 << 21 << "2- 2+ 2- 2+ 2- 2+ 2- 2+ 2- 15+";
    QTest::newRow("lines reduced below the line shown wrap to the first winner in range")
        << QList<int>{3, 7} << 5 << 7 << 3 << 16 << "3- 3+ 3-";
}

void TestLineDisplay::blinkPattern() {
    QFETCH(QList<int>, won);
    QFETCH(int, lines);
    QFETCH(int, showpos);
    QFETCH(int, lineticks);
    QFETCH(int, flashphase);
    QFETCH(QString, shown);
    QCOMPARE(runTicks(winners(won), lines, std::int16_t(showpos), std::int16_t(lineticks),
                      flashphase, int(shown.count(' ')) + 1),
             shown);
}

void TestLineDisplay::drawsTheLineItShows() {
    HookYield yield;
    MachineFixture f([&yield](Services& s) { s.yield = &yield; });
    f.start(1000);
    auto& w = f.w();
    prepare(f, {5}, 3);
    // Lines 5's paid cells on reels 1 to 3, then the rest of its cells.
    const QList<int> paid{3, 5, 7}, rest{11, 15};
    const PaylineDrawing& drawing = paylineDrawing(5);

    // Everything the tick shows is set by its yield point; then it pauses.
    yield.hook = [&] { QVERIFY(f.d.pause.pauses.empty()); };
    f.game->display.Timer1_Timer(); // the first tick after a spin start is off
    for (int i = 1; i <= 6; ++i) {
        const LineSegment& seg = w.Lineflash[std::size_t(i)];
        const Segment& to = drawing.segments[std::size_t(i - 1)];
        QCOMPARE(QList<int>({seg.x1, seg.y1, seg.x2, seg.y2}),
                 QList<int>({to.x1, to.y1, to.x2, to.y2}));
        QCOMPARE(seg.colour, QColor(0, 0, 255));
    }
    QVERIFY(segmentsHidden(w));
    QVERIFY(shownFlag(w.l[5]));
    for (int cell : paid + rest)
        QVERIFY(!shownFlag(w.flasher[std::size_t(cell)]));
    QCOMPARE(f.d.pause.pauses, std::vector<int>{150});
    QCOMPARE(yield.count, 1);

    yield.hook = nullptr;
    f.game->display.Timer1_Timer(); // on
    QVERIFY(segmentsShown(w));
    QVERIFY(!shownFlag(w.l[5]));
    for (int cell : paid)
        QVERIFY(shownFlag(w.flasher[std::size_t(cell)]));
    for (int cell : rest)
        QVERIFY(!shownFlag(w.flasher[std::size_t(cell)]));
    for (int k = 1; k <= 20; ++k)
        QCOMPARE(shownFlag(w.l[std::size_t(k)]), k != 5);
    QVERIFY(w.Timer1->enabled());
}

void TestLineDisplay::paidCells_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("run");
    QTest::addColumn<QList<int>>("wilds"); // wild cells of reels 2, 3, 4
    QTest::addColumn<QList<int>>("blinking");
    QTest::addColumn<QList<int>>("steady");
    QTest::addColumn<QList<int>>("untouched");
    // Line 1 runs through cells 2, 5, 8, 11, 14; line 2 through 1, 6, 7, 12, 13.
    QTest::newRow("run of 2 with the wild on reel 2 held steady")
        << 1 << 2 << QList<int>{5, 8, 0} << QList<int>{2} << QList<int>{5} << QList<int>{8, 11, 14};
    QTest::newRow("run of 5 shows five boxes, reel 5 blinking")
        << 1 << 5 << QList<int>{5, 0, 11} << QList<int>{2, 8, 14} << QList<int>{5, 11}
        << QList<int>{};
    QTest::newRow("a wild off the line is not touched")
        << 2 << 3 << QList<int>{5, 0, 0} << QList<int>{1, 6, 7} << QList<int>{}
        << QList<int>{5, 12, 13};
}

void TestLineDisplay::paidCells() {
    QFETCH(int, line);
    QFETCH(int, run);
    QFETCH(QList<int>, wilds);
    QFETCH(QList<int>, blinking);
    QFETCH(QList<int>, steady);
    QFETCH(QList<int>, untouched);
    MachineFixture f;
    f.start(1000);
    auto& w = f.w();
    prepare(f, {line}, run);
    for (int reel = 2; reel <= 4; ++reel)
        f.g().tally.wildcell[std::size_t(reel)] = std::int16_t(wilds[reel - 2]);

    // Before each tick the untouched boxes are set against the phase, so a
    // tick that touched them would show.
    for (bool on : {false, true, false}) {
        for (int cell : untouched)
            w.flasher[std::size_t(cell)]->setVisible(!on);
        f.game->display.Timer1_Timer();
        QCOMPARE(f.g().flashphase, on ? 1 : 0);
        for (int cell : blinking)
            QCOMPARE(shownFlag(w.flasher[std::size_t(cell)]), on);
        for (int cell : steady)
            QVERIFY(shownFlag(w.flasher[std::size_t(cell)]));
        for (int cell : untouched)
            QCOMPARE(shownFlag(w.flasher[std::size_t(cell)]), !on);
    }
}

void TestLineDisplay::noWinningLineInRangeStopsTheDisplay() {
    HookYield yield;
    MachineFixture f([&yield](Services& s) { s.yield = &yield; });
    f.start(1000);
    auto& w = f.w();
    prepare(f, {7, 12}, 3);
    f.game->display.Timer1_Timer();
    f.game->display.Timer1_Timer(); // line 7, on
    QVERIFY(segmentsShown(w));
    QVERIFY(!shownFlag(w.l[7]));

    // PLAY 5: lines 1 to 5 hold no winner.
    MachineFixture::click(w.payline[2]);
    QCOMPARE(f.g().linesplayed, std::int16_t(5));
    const int yields = yield.count;
    const std::size_t pauses = f.d.pause.pauses.size();
    f.game->display.Timer1_Timer();
    QVERIFY(!w.Timer1->enabled());
    // Nothing drawn, no yield, no pause: the last drawing stays.
    QVERIFY(segmentsShown(w));
    QCOMPARE(w.Lineflash[1].x1, paylineDrawing(7).segments[0].x1);
    QVERIFY(!shownFlag(w.l[7]));
    QCOMPARE(yield.count, yields);
    QCOMPARE(f.d.pause.pauses.size(), pauses);
}

void TestLineDisplay::winningSpinShowsItsLinesInTurn() {
    // A real spin that pays two or more lines, the display then run by its
    // timer from the event loop; each pause records the line on screen.
    LiveMachine live;
    HookPause& pause = live.pause;
    MachineFixture& f = live.f;
    f.start(1000);
    f.profile().winroll = 0;
    const auto stops =
        MachineFixture::findStops(1, 20, [](const rules::Tally& t, const rules::Pays& p) {
            return paidLines(p) >= 2 && t.wildcount == 0 && t.scattercount < 2;
        });
    f.script(stops, 1);
    QStringList shown;
    pause.hook = [&](int ms) {
        if (ms == 150)
            shown << QString::number(f.g().showpos) + (f.g().flashphase == 1 ? "+" : "-");
    };
    f.w().play[1]->press();
    QVERIFY(f.w().Timer1->enabled());

    QList<int> won;
    for (int k = 1; k <= 20; ++k)
        if (f.g().winline[std::size_t(k)] > 0)
            won << k;
    const int ticks = 9 * int(won.size()) + 1;
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= ticks, 20000);

    // The first line starts on an off tick, every later one on an on tick;
    // the ninth tick of a line is off.
    const QString first = "-+-+-+-+-", later = "+-+-+-+--";
    QStringList expected;
    for (int i = 0; i < won.size(); ++i)
        for (int t = 0; t < 9; ++t)
            expected << QString::number(won[i]) + (i == 0 ? first : later)[t];
    expected << QString::number(won.front()) + "+";
    QCOMPARE(shown.mid(0, ticks), expected);
}

void TestLineDisplay::screenAtEveryTickMatchesAFullRepaint() {
    // A spin that pays several lines and shows scatters and a wild, so the
    // line display, the scatter and wild animations and the roll-up all
    // repaint parts of the window. At every line tick's pause, when what has
    // changed is painted, the window as it stands on screen must equal a
    // repaint of the whole window.
    LiveMachine live;
    HookPause& pause = live.pause;
    MachineFixture& f = live.f;
    f.start(1000);
    BrevWindow& w = f.w();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const auto stops =
        MachineFixture::findStops(1, 20, [](const rules::Tally& t, const rules::Pays& p) {
            return paidLines(p) >= 2 && t.scattercount >= 2 && t.wildcount == 1;
        });
    f.script(stops, 1);

    int ticks = 0;
    QStringList differing;
    pause.hook = [&](int ms) {
        if (ms != 150)
            return;
        ++ticks;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const QImage screen = onScreen(w);
        const QImage full = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (screen.isNull() || screen != full)
            differing << QStringLiteral("tick %1 (line %2%3)")
                             .arg(ticks)
                             .arg(f.g().showpos)
                             .arg(f.g().flashphase == 1 ? "+" : "-");
    };
    f.w().play[1]->press();
    QVERIFY(w.Timer1->enabled() && w.Timer2->enabled() && w.Timer4->enabled());
    QVERIFY(w.Timerwincounter->enabled());
    // Two lines through all their ticks and into the next.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 20, 20000);
    pause.hook = nullptr;
    QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestLineDisplay)
#include "test_linedisplay.moc"
