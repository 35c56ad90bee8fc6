// The win roll-up: the step tables, the counts shown tick by tick in the
// normal game and in a free-spin series, and how a roll-up ends.

#include "cabinet/money.h"
#include "display/rollup.h"
#include "machine_fixture.h"

using namespace brev;
using namespace brev::testing;

namespace {

// Puts the machine where the settlement leaves it before a roll-up: the win
// booked (into the credit, or into the series win), a first step of 1 for a
// win, the roll-up timer running.
void prepare(MachineFixture& f, std::int32_t win, bool series, int winroll,
             std::int32_t seriesBefore = 0) {
    auto& g = f.g();
    f.profile().winroll = std::int16_t(winroll);
    g.spinwin = win;
    g.wincounted = 0;
    // A positive win starts with step 1, and no win starts with step 0.
    g.wincountstep = win > 0 ? 1 : 0;
    // A series is four spins into 16. The win adds to the series win on top of seriesBefore, and
    // Take Win is on as it is during a series.
    if (series) {
        g.freespins = 16;
        g.freespinsplayed = 4;
        g.freespinwin = seriesBefore + win;
        f.w().takewin->setEnabled(true);
    } else {
        // In the normal game the win is already in the credit, so the roll-up only changes what is
        // shown.
        f.profile().bank += win;
    }
    // The roll-up goes on only while this timer is enabled, and it ends by disabling the timer.
    f.w().Timerwincounter->setEnabled(true);
}

// The captions after one tick: LABWIN in credits, lblwin in dollars, lblcurrentwin for the current
// spin's win.
struct Tick {
    QString labwin, lblwin, current;
};

// Runs roll-up ticks until the roll-up stops its timer; the displays after
// every tick.
std::vector<Tick> runRollup(MachineFixture& f) {
    std::vector<Tick> ticks;
    // The 10000-tick cap stops a roll-up that never ends from hanging the test; the tick-count
    // checks then fail.
    while (f.w().Timerwincounter->enabled() && ticks.size() < 10000) {
        f.game->display.Timerwincounter_Timer();
        ticks.push_back(
            {f.w().LABWIN->caption(), f.w().lblwin->caption(), f.w().lblcurrentwin->caption()});
    }
    return ticks;
}

// Collects one caption from every tick through a pointer to the Tick member.
QStringList column(const std::vector<Tick>& ticks, QString Tick::*label) {
    QStringList out;
    for (const Tick& t : ticks)
        out << t.*label;
    return out;
}

// plus shifts every number, for series totals that are counted on top of an earlier series win.
QStringList numbers(const std::vector<int>& values, int plus = 0) {
    QStringList out;
    for (int v : values)
        out << QString::number(v + plus);
    return out;
}

} // namespace

class TestRollup : public QObject {
    Q_OBJECT

  private slots:
    void stepTables_data();
    void stepTables();
    void lengthAndEnd_data();
    void lengthAndEnd();
    void normalWinOf130();
    void seriesWinOf130OverATotalOf200();
    void freeSpinThatWonNothing();
    void refusedBetCountsUpAgainFromZero();
};

// The step added at a given count, for each table. Example: count 51 steps by 2 normally and by 12
// in a series. Zero and negative counts step by 0.
void TestRollup::stepTables_data() {
    QTest::addColumn<int>("counted");
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("series");
    QTest::newRow("negative") << -5 << 0 << 0;
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("1") << 1 << 1 << 1;
    QTest::newRow("5") << 5 << 1 << 1;
    QTest::newRow("6") << 6 << 1 << 2;
    QTest::newRow("11") << 11 << 1 << 3;
    QTest::newRow("16") << 16 << 1 << 4;
    QTest::newRow("31") << 31 << 1 << 8;
    QTest::newRow("50") << 50 << 1 << 8;
    QTest::newRow("51") << 51 << 2 << 12;
    QTest::newRow("100") << 100 << 2 << 12;
    QTest::newRow("101") << 101 << 4 << 12;
    QTest::newRow("120") << 120 << 4 << 12;
    QTest::newRow("121") << 121 << 8 << 20;
    QTest::newRow("151") << 151 << 8 << 25;
    QTest::newRow("201") << 201 << 8 << 30;
    QTest::newRow("300") << 300 << 8 << 30;
    QTest::newRow("301") << 301 << 12 << 30;
    QTest::newRow("451") << 451 << 20 << 35;
    QTest::newRow("600") << 600 << 20 << 35;
    QTest::newRow("601") << 601 << 30 << 40;
    QTest::newRow("701") << 701 << 40 << 100;
    QTest::newRow("1000") << 1000 << 40 << 100;
    QTest::newRow("1001") << 1001 << 45 << 100;
    QTest::newRow("1500") << 1500 << 45 << 100;
    QTest::newRow("1501") << 1501 << 200 << 200;
    QTest::newRow("largest count") << 2147483647 << 200 << 200;
}

void TestRollup::stepTables() {
    QFETCH(int, counted);
    QFETCH(int, normal);
    QFETCH(int, series);
    QCOMPARE(rollupStep(counted, RollupMode::Normal), std::int16_t(normal));
    QCOMPARE(rollupStep(counted, RollupMode::Series), std::int16_t(series));
}

// ticks is the number of timer ticks until the roll-up stops. Example for 130: 50 steps of 1 reach
// 50, 25 steps of 2 reach 99, six steps of 4 reach 121, one step of 8 reaches 129, and the last
// tick shows 130, giving 83 ticks.
void TestRollup::lengthAndEnd_data() {
    QTest::addColumn<int>("win");
    QTest::addColumn<bool>("series");
    QTest::addColumn<int>("winroll");
    QTest::addColumn<int>("ticks");
    QTest::newRow("1 credit ends on its first tick") << 1 << false << 1 << 1;
    QTest::newRow("50 credits") << 50 << false << 1 << 50;
    QTest::newRow("130 credits") << 130 << false << 1 << 83;
    QTest::newRow("1000 credits") << 1000 << false << 1 << 135;
    QTest::newRow("1001 credits") << 1001 << false << 1 << 135;
    QTest::newRow("1500 credits") << 1500 << false << 1 << 147;
    QTest::newRow("1501 credits") << 1501 << false << 1 << 147;
    QTest::newRow("5000 credits") << 5000 << false << 1 << 165;
    QTest::newRow("a stored win counter of 7 counts like 1") << 130 << false << 7 << 83;
    QTest::newRow("counter off") << 5000 << false << 0 << 1;
    QTest::newRow("series, 130 credits") << 130 << true << 1 << 24;
    QTest::newRow("series, counter off") << 130 << true << 0 << 1;
}

void TestRollup::lengthAndEnd() {
    QFETCH(int, win);
    QFETCH(bool, series);
    QFETCH(int, winroll);
    QFETCH(int, ticks);
    MachineFixture f;
    f.start(1000);
    // Every row passes an earlier series win of 200; prepare only uses it in a series.
    prepare(f, win, series, winroll, 200);
    const std::int32_t bank = f.profile().bank;
    const std::int32_t seriesWin = f.g().freespinwin;

    const std::vector<Tick> shown = runRollup(f);
    QCOMPARE(int(shown.size()), ticks);
    // The counted amount returns to 0 when the roll-up ends.
    QCOMPARE(f.g().wincounted, 0);
    const std::int32_t total = series ? seriesWin : win;
    // The final caption shows the whole total: in a series the series win, here 200 plus the
    // spin's win.
    QCOMPARE(shown.back().labwin, creditsForm(total));
    QCOMPARE(shown.back().lblwin, dollarsForm(total));
    if (series) {
        QCOMPARE(shown.back().current, creditsForm(win));
        // A series ends with step 0, the next free spin's timer running and Take Win off.
        QCOMPARE(f.g().wincountstep, std::int16_t(0));
        QVERIFY(f.w().Timerrespin->enabled());
        QVERIFY(!enabledFlag(f.w().takewin));
    } else {
        // A normal roll-up ends by showing the credit as the settlement booked it.
        QCOMPARE(f.w().PANELBANK->caption(), creditsForm(bank));
        QCOMPARE(f.w().Lblcredit->caption(), dollarsForm(bank));
        QVERIFY(!f.w().Timerrespin->enabled());
    }
    // The roll-up only shows: the books stay as the settlement left them.
    QCOMPARE(f.profile().bank, bank);
    QCOMPARE(f.g().freespinwin, seriesWin);
    QCOMPARE(f.g().spinwin, win);
}

void TestRollup::normalWinOf130() {
    MachineFixture f;
    f.start(1000);
    prepare(f, 130, false, 1);
    const QString creditBefore = f.w().PANELBANK->caption();

    std::vector<int> expected;
    for (int v = 1; v <= 50; ++v)
        expected.push_back(v);
    for (int v = 51; v <= 99; v += 2)
        expected.push_back(v);
    for (int v : {101, 105, 109, 113, 117, 121, 129, 130})
        expected.push_back(v);

    const std::vector<Tick> shown = runRollup(f);
    QCOMPARE(column(shown, &Tick::labwin), numbers(expected));
    // Tick 61 comes after 50 ones, the 51st tick still at step 1, and nine steps of 2, so it shows
    // 71.
    QCOMPARE(shown[60].lblwin, dollarsForm(expected[60]));
    // The credit appears with the last tick only.
    QCOMPARE(int(shown.size()), 83);
    // The start credit of 1000 plus the win of 130.
    QCOMPARE(f.w().PANELBANK->caption(), QStringLiteral("1130"));
    QVERIFY(creditBefore != QStringLiteral("1130"));
}

void TestRollup::seriesWinOf130OverATotalOf200() {
    HookYield yield;
    MachineFixture f([&yield](Services& s) { s.yield = &yield; });
    f.start(1000);
    prepare(f, 130, true, 1, 200);
    const QString creditBefore = f.w().PANELBANK->caption();
    // The count is reset after start-up, so only yields during the roll-up are counted.
    yield.count = 0;

    // At the end's yield the roll-up has stopped itself and Take Win, and
    // the next spin is not yet due.
    bool checkedAtYield = false;
    yield.hook = [&] {
        checkedAtYield = true;
        QVERIFY(!f.w().Timerwincounter->enabled());
        QVERIFY(!enabledFlag(f.w().takewin));
        QVERIFY(!f.w().Timerrespin->enabled());
        QCOMPARE(f.w().LABWIN->caption(), QStringLiteral("330"));
    };

    // The series table steps by the spin's own count: 1 up to 5, 2 from 6, 3 from 11, 4 from 16, 8
    // from 31 and 12 from 51, which reaches 130 in 24 ticks.
    const std::vector<int> counts{1,  2,  3,  4,  5,  6,  8,  10, 12, 15,  18,  22,
                                  26, 30, 34, 42, 50, 58, 70, 82, 94, 106, 118, 130};
    const std::vector<Tick> shown = runRollup(f);
    QCOMPARE(column(shown, &Tick::current), numbers(counts));
    QStringList expectedLabwin = numbers(counts, 200);
    expectedLabwin.back() = QStringLiteral("330");
    QCOMPARE(column(shown, &Tick::labwin), expectedLabwin);
    // Tick 11 shows count 18, which is 218 on top of the earlier 200.
    QCOMPARE(shown[10].lblwin, dollarsForm(218));
    QVERIFY(checkedAtYield);
    // The roll-up yields exactly once, at its end.
    QCOMPARE(yield.count, 1);
    QVERIFY(f.w().Timerrespin->enabled());
    QCOMPARE(f.w().PANELBANK->caption(), creditBefore); // a series shows no credit
}

// A free spin that won nothing has step 0, ends on its first tick, and still shows the series
// total.
void TestRollup::freeSpinThatWonNothing() {
    MachineFixture f;
    f.start(1000);
    prepare(f, 0, true, 1, 275);
    f.game->display.Timerwincounter_Timer();
    QVERIFY(!f.w().Timerwincounter->enabled());
    QCOMPARE(f.w().LABWIN->caption(), QStringLiteral("275"));
    QCOMPARE(f.w().lblwin->caption(), dollarsForm(275));
    QCOMPARE(f.w().lblcurrentwin->caption(), QStringLiteral("0"));
    QVERIFY(f.w().Timerrespin->enabled());
}

void TestRollup::refusedBetCountsUpAgainFromZero() {
    MachineFixture f;
    f.start(1000);
    prepare(f, 130, false, 1);
    for (int i = 0; i < 60; ++i)
        f.game->display.Timerwincounter_Timer();
    // Count 50 still steps by 1 to 51, and nine steps of 2 then reach 69 at tick 60.
    QCOMPARE(f.w().LABWIN->caption(), QStringLiteral("69")); // 50 ones, then twos

    // BET 20 on 20 lines needs 400 credits.
    f.profile().bank = 100;
    // The refused bet shows the no-money panel and resets the count to 0, but the roll-up timer
    // keeps running.
    f.w().play[6]->press();
    QVERIFY(shownFlag(f.w().pannomoney));
    QCOMPARE(f.g().wincounted, 0);
    QVERIFY(f.w().Timerwincounter->enabled());

    // The count starts again from 0 with the step it had.
    const std::vector<Tick> shown = runRollup(f);
    // Step 2 is kept from before, so the first tick shows 2. At count 2 the table gives 1, so the
    // next tick shows 3.
    QCOMPARE(shown.front().labwin, QStringLiteral("2"));
    QCOMPARE(shown[1].labwin, QStringLiteral("3"));
    QCOMPARE(shown.back().labwin, QStringLiteral("130"));
    // The normal end shows the credit as it stands, here the 100 set before the bet.
    QCOMPARE(f.w().PANELBANK->caption(), QStringLiteral("100"));
}

// Unlike the profile test, this creates a full application object.
QTEST_MAIN(TestRollup)
#include "test_rollup.moc"
