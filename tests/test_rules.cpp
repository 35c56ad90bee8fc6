// The game rules without any window: the reel tally into reel-set codes, the
// pays of a settled spin, the strips' window of three cells, and the payline
// drawing table checked against the paylines.

#include "display/paylinedrawing.h"
#include "spin/rules.h"

#include <QSet>
#include <QTest>

using namespace brev::rules;

using Stops = std::array<int, kReels>;
using Codes = std::array<int, kPayingSymbols>; // symbols 1..10
// Qt's test data columns and QFETCH can only carry types registered as metatypes, so these two
// std::array aliases are declared here for the pays and worked-example tables.
Q_DECLARE_METATYPE(Stops)
Q_DECLARE_METATYPE(Codes)

namespace {

// Builds a full spin's tally by calling tallyReel once per reel on one cleared Tally. The stops
// array is zero-based, so reel r reads stops[r - 1]. Clearing first matters because every reel
// adds into the same Tally.
Tally tallyStops(const Stops& stops) {
    Tally t;
    clearTally(t);
    for (int reel = 1; reel <= kReels; ++reel)
        tallyReel(t, reel, stops[reel - 1]);
    return t;
}

// Tallies a single reel on a cleared Tally, so wildcount, scattercount and the cells reflect only
// that reel's three-cell window at this stop.
Tally tallyOneReel(int reel, int stop) {
    Tally t;
    clearTally(t);
    tallyReel(t, reel, stop);
    return t;
}

// Height at which the drawn line crosses a row.
int rowHeight(Row row) {
    // Indexed directly by the Row value, so a row must lie in 0..kRows-1.
    constexpr std::array<int, kRows> heights{1710, 3090, 4440};
    return heights[row];
}

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data supplies the rows that its
// namesake fetches with QFETCH.
class TestRules : public QObject {
    Q_OBJECT

  private slots:
    void workedExampleCodes_data();
    void workedExampleCodes();
    void workedExampleCellsAndCounts();

    void stripWindowEnds();
    void wildInView_data();
    void wildInView();
    void noStopShowsTwoSpecialSymbols();

    void payingRunIsTheRunFromReelOne();
    void pays_data();
    void pays();

    void drawingCellsAgreeWithPaylines();
    void drawingEndsLieAtTheOuterRows();
    void drawingColoursAreOwnButLines4And20();
};

// Stops 2, 1, 10, 10, 3: K W W W Q on line 1, K K W J Q on line 17.
void TestRules::workedExampleCodes_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<Codes>("codes");
    QTest::addColumn<int>("linewild");

    QTest::newRow("line 1: king on reels 1-4, queen on 2-5")
        << 1 << Codes{23, 31, 23, 23, 23, 43, 23, 23, 23, 23} << 10;
    QTest::newRow("line 17: three kings, jack on 3-4, queen on 3 and 5")
        << 17 << Codes{16, 21, 6, 6, 6, 26, 6, 6, 6, 6} << 6;
    QTest::newRow("line 2: one reel per symbol, no wild")
        << 2 << Codes{8, 20, 7, 6, 0, 10, 0, 0, 0, 0} << 0;
}

void TestRules::workedExampleCodes() {
    QFETCH(int, line);
    QFETCH(Codes, codes);
    QFETCH(int, linewild);

    const Tally t = tallyStops({2, 1, 10, 10, 3});
    // Every paying symbol is checked, not just the ones named in the row, so a stray code on an
    // unrelated symbol also fails. The message names the symbol and both codes.
    for (int sym = 1; sym <= kPayingSymbols; ++sym) {
        QVERIFY2(t.linesym[sym][line] == codes[sym - 1],
                 qPrintable(QString("symbol %1: code %2, expected %3")
                                .arg(sym)
                                .arg(t.linesym[sym][line])
                                .arg(codes[sym - 1])));
    }
    QCOMPARE(t.linewild[line], linewild);
}

void TestRules::workedExampleCellsAndCounts() {
    const Tally t = tallyStops({2, 1, 10, 10, 3});
    // Sized kReels + 1 and indexed by reel number, so index 0 is never filled and stays 0. Reels 1
    // and 5 show no wild at these stops.
    const std::array<std::int16_t, kReels + 1> wilds{0, 0, 5, 8, 11, 0};
    QCOMPARE(t.wildcell, wilds);
    // After tallying, wildcell2 holds the same per-reel cells as wildcell.
    QCOMPARE(t.wildcell2, wilds);
    QCOMPARE(t.wildcount, 3);
    QCOMPARE(t.scattercount, 0);
    QCOMPARE(t.scattercell, (std::array<std::int16_t, kReels + 1>{}));
}

void TestRules::stripWindowEnds() {
    // Stop 1 of reel 1 shows position 1, the scatter, in its top cell: the
    // lines through that cell get nothing from reel 1.
    const Tally first = tallyOneReel(1, 1);
    QCOMPARE(first.scattercell[1], 1);
    QCOMPARE(first.scattercount, 1);
    // These are the lines whose reel-1 cell is the top one. Because the scatter sits there, every
    // paying symbol's code on them must stay 0.
    for (int line : {2, 4, 6, 12, 14, 18})
        for (int sym = 1; sym <= kPayingSymbols; ++sym)
            QCOMPARE(first.linesym[sym][line], 0);
    QCOMPARE(first.linesym[Jack][1], 8); // position 2 in the middle

    // Stop 22 of reel 3 shows positions 22 (king), 23 (glove) and 24 (the
    // wild, in view only here and only in the bottom cell).
    const Tally last = tallyOneReel(3, 22);
    QCOMPARE(last.linesym[King][2], 6);
    QCOMPARE(last.linesym[Glove][1], 6);
    QCOMPARE(last.wildcell[3], 9);
    QCOMPARE(last.linewild[3], 6);
}

void TestRules::wildInView_data() {
    QTest::addColumn<int>("reel");
    QTest::addColumn<QList<int>>("stops");

    QTest::newRow("reel 1 has no wild") << 1 << QList<int>{};
    QTest::newRow("reel 2") << 2 << QList<int>{1, 2, 10, 11, 12, 21, 22};
    QTest::newRow("reel 3") << 3 << QList<int>{9, 10, 11, 22};
    QTest::newRow("reel 4") << 4 << QList<int>{9, 10, 11, 14, 15, 16};
    QTest::newRow("reel 5 has no wild") << 5 << QList<int>{};
}

void TestRules::wildInView() {
    QFETCH(int, reel);
    QFETCH(QList<int>, stops);

    QList<int> seen;
    // Each stop is tallied afresh on its own reel, so a nonzero wildcount means the wild is in
    // that stop's three-cell window. The stops are visited in ascending order, so the collected
    // list can be compared as an ordered list.
    for (int stop = 1; stop <= kStops; ++stop) {
        const Tally t = tallyOneReel(reel, stop);
        if (t.wildcount > 0)
            seen << stop;
    }
    QCOMPARE(seen, stops);
}

void TestRules::noStopShowsTwoSpecialSymbols() {
    for (int reel = 1; reel <= kReels; ++reel)
        for (int stop = 1; stop <= kStops; ++stop) {
            const Tally t = tallyOneReel(reel, stop);
            // Tallying a single reel, at most one of the wild and the scatter may be in view at
            // once.
            QVERIFY2(t.wildcount + t.scattercount <= 1,
                     qPrintable(QString("reel %1 stop %2").arg(reel).arg(stop)));
        }
}

// A code pays the run of matching reels that starts on reel 1 and ends at the
// first reel that does not match, when that run is two or longer.
void TestRules::payingRunIsTheRunFromReelOne() {
    // Walks every subset of reels as a bitmask, where bit r - 1 means reel r matches, and sums
    // reelWeight over the set bits to form the code. The run counts consecutive set bits from bit
    // 0. For example, 0b01011 (reels 1, 2 and 4) gives run 2, so payingRun must return 2. 0b11110
    // lacks reel 1 and gives run 0. A lone reel-1 bit gives run 1, which is below 2, so 0 is
    // expected.
    for (int set = 0; set < (1 << kReels); ++set) {
        int code = 0;
        for (int reel = 1; reel <= kReels; ++reel)
            if (set & (1 << (reel - 1)))
                code += reelWeight(reel);
        int run = 0;
        while (run < kReels && (set & (1 << run)))
            ++run;
        QVERIFY2(payingRun(code) == (run >= 2 ? run : 0), qPrintable(QString("code %1").arg(code)));
    }
}

// Each row is a real stop combination in which the named line is the only one
// that matters among the played lines.
void TestRules::pays_data() {
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<int>("linebet");
    QTest::addColumn<int>("linesplayed");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("symbol");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("linematch");
    QTest::addColumn<bool>("doubled");
    QTest::addColumn<int>("spinwin");

    // The win is a count of line bets times linebet. Here 5 line bets at a line bet of 2 give 10.
    // In the five-kings row, 250 line bets at 3 give 750.
    QTest::newRow("two drivers (code 15) pay 5 line bets")
        << Stops{20, 19, 1, 20, 22} << 2 << 5 << 3 << int(Driver) << 15 << 2 << false << 10;
    QTest::newRow("two jacks (code 15) pay nothing")
        << Stops{13, 18, 4, 19, 8} << 1 << 20 << 18 << int(Jack) << 15 << 0 << false << 0;
    QTest::newRow("driver code 25: wild on reel 4 behind the break doubles")
        << Stops{22, 11, 10, 15, 22} << 1 << 5 << 4 << int(Driver) << 25 << 2 << true << 10;
    QTest::newRow("jack code 41 pays as three")
        << Stops{5, 19, 5, 21, 14} << 1 << 1 << 1 << int(Jack) << 41 << 3 << false << 5;
    QTest::newRow("five kings through three wilds: 250 line bets")
        << Stops{2, 1, 10, 10, 2} << 3 << 1 << 1 << int(King) << 51 << 5 << true << 750;
    QTest::newRow("code 43, no symbol on reel 1, pays nothing")
        << Stops{2, 18, 5, 10, 14} << 1 << 20 << 17 << int(Jack) << 43 << 0 << false << 0;
    QTest::newRow("line 12 unplayed with 5 lines")
        << Stops{17, 11, 19, 10, 12} << 1 << 5 << 12 << int(Bag) << 31 << 0 << false << 0;
    QTest::newRow("line 12 played: four bags with a wild, doubled")
        << Stops{17, 11, 19, 10, 12} << 1 << 20 << 12 << int(Bag) << 31 << 4 << true << 60;
    QTest::newRow("two paying lines, one with a wild: both doubled")
        << Stops{10, 1, 12, 14, 6} << 1 << 10 << 8 << int(Nine) << 21 << 3 << true << 20;
    QTest::newRow("two paying lines, each with a wild: doubled once")
        << Stops{20, 21, 6, 20, 1} << 1 << 10 << 3 << int(Driver) << 15 << 2 << true << 20;
    QTest::newRow("scatter pay is added after the doubling")
        << Stops{10, 2, 1, 20, 21} << 1 << 20 << 15 << int(Nine) << 31 << 4 << true << 40;
    QTest::newRow("two scatters with a wild: exactly the total bet")
        << Stops{16, 7, 11, 7, 16} << 2 << 20 << 1 << int(Jack) << 0 << 0 << false << 40;
    QTest::newRow("three scatters: five total bets")
        << Stops{7, 9, 8, 7, 9} << 1 << 20 << 1 << int(Jack) << 0 << 0 << false << 100;
}

void TestRules::pays() {
    QFETCH(Stops, stops);
    QFETCH(int, linebet);
    QFETCH(int, linesplayed);
    QFETCH(int, line);
    QFETCH(int, symbol);
    QFETCH(int, code);
    QFETCH(int, linematch);
    QFETCH(bool, doubled);
    QFETCH(int, spinwin);

    const Tally t = tallyStops(stops);
    // The tally's code is checked before evaluate runs, so a wrong code fails here rather than
    // showing up as a wrong pay.
    QCOMPARE(t.linesym[symbol][line], code);

    const Pays p = evaluate(t, linebet, linesplayed);
    QCOMPARE(p.spinwin, spinwin);
    QCOMPARE(p.wildDoubled, doubled);
    QCOMPARE(p.linematch[line], linematch);
    // winline holds the line's own number when that line paid, and 0 otherwise.
    QCOMPARE(p.winline[line], linematch > 0 ? line : 0);
    // Lines above linesplayed must stay empty even when their code would pay, as in the line-12
    // rows with 5 lines played.
    for (int unplayed = linesplayed + 1; unplayed <= kLines; ++unplayed) {
        QCOMPARE(p.winline[unplayed], 0);
        QCOMPARE(p.linematch[unplayed], 0);
    }
}

void TestRules::drawingCellsAgreeWithPaylines() {
    for (int line = 1; line <= kLines; ++line)
        for (int reel = 1; reel <= kReels; ++reel)
            QVERIFY2(brev::paylineDrawing(line).cells[reel - 1] == paylineCell(line, reel),
                     qPrintable(QString("line %1 reel %2").arg(line).arg(reel)));
}

// The left end leads to the badges at the height of the reel-1 row, the right
// end (always segment 6) at the height of the reel-5 row.
void TestRules::drawingEndsLieAtTheOuterRows() {
    for (int line = 1; line <= kLines; ++line) {
        const auto& d = brev::paylineDrawing(line);
        const int leftIndex = line == 1 ? 0 : line == 15 ? 3 : 4;
        const brev::Segment& left = d.segments[leftIndex];
        const brev::Segment& right = d.segments[5];
        const int leftHeight = rowHeight(paylineRow(line, 1));
        const int rightHeight = rowHeight(paylineRow(line, 5));
        // Both y values must equal the row height, so the end segment is horizontal at that row.
        QVERIFY2(left.y1 == leftHeight && left.y2 == leftHeight,
                 qPrintable(QString("line %1 left end").arg(line)));
        QVERIFY2(right.y1 == rightHeight && right.y2 == rightHeight,
                 qPrintable(QString("line %1 right end").arg(line)));
        // min and max are used so the check holds whichever way the segment's endpoints run. The
        // left end must lie wholly before x 2300 and the right end wholly past x 7390.
        QVERIFY(std::max(left.x1, left.x2) < 2300);
        QVERIFY(std::min(right.x1, right.x2) > 7390);
    }
}

void TestRules::drawingColoursAreOwnButLines4And20() {
    QCOMPARE(brev::paylineDrawing(4).colour(), brev::paylineDrawing(20).colour());
    QSet<QRgb> colours;
    for (int line = 1; line <= kLines; ++line)
        if (line != 20)
            colours.insert(brev::paylineDrawing(line).colour().rgb());
    QCOMPARE(colours.size(), kLines - 1);
}

// No application object is created, so these checks run without a window system.
QTEST_APPLESS_MAIN(TestRules)
#include "test_rules.moc"
