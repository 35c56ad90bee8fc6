// What the machine returns. The exhaustive enumeration over every stop
// combination, through the game's own strips, paylines, pay table and scatter
// pays, must give exactly the credits and governed returns that an
// enumeration written from the tables alone gives: a mistyped strip symbol,
// payline row or pay value moves them. And the real machine pays what the
// rules, the payout governor and the free-spin series say it should: a
// seeded run of paid spins and their series through the bet buttons and Take
// Win agrees with the exact governed return, and every cycle books one bet
// and its whole win.

#include "../bench/rtp_governed.h"
#include "../bench/rtp_machine.h"

#include <QTest>

using namespace brev;
using namespace brev::bench;

class TestRtpAgreement : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void exactEnumerationGivesTheKnownReturns_data();
    void exactEnumerationGivesTheKnownReturns();
    void machineReturnAgreesWithTheExactGovernedReturn();

  private:
    const OutcomeCounts& countsFor(int linesplayed) const;

    AllCounts counts_;
};

void TestRtpAgreement::initTestCase() {
    counts_ = countAllOutcomes(kLineChoices);
}

const OutcomeCounts& TestRtpAgreement::countsFor(int linesplayed) const {
    for (const OutcomeCounts& c : counts_)
        if (c.linesplayed == linesplayed)
            return c;
    qFatal("no counts for %d lines", linesplayed);
}

void TestRtpAgreement::exactEnumerationGivesTheKnownReturns_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<qint64>("won");         // credits at line bet 1 over all combinations
    QTest::addColumn<double>("governedRtp"); // percent, with the governor and free spins
    QTest::newRow("1 line") << 1 << qint64(5'886'360) << 84.479544;
    QTest::newRow("5 lines") << 5 << qint64(29'623'820) << 84.177328;
    QTest::newRow("10 lines") << 10 << qint64(56'131'700) << 84.952543;
    QTest::newRow("15 lines") << 15 << qint64(86'558'770) << 89.349517;
    QTest::newRow("20 lines") << 20 << qint64(116'313'120) << 91.026103;
}

void TestRtpAgreement::exactEnumerationGivesTheKnownReturns() {
    QFETCH(int, lines);
    QFETCH(qint64, won);
    QFETCH(double, governedRtp);
    const OutcomeCounts& c = countsFor(lines);
    QCOMPARE(c.combinations(), kCombinations);
    QCOMPARE(c.won(), won);
    // To six decimals of a percent.
    const double rtp = 100.0 * governedReturn(c).rtp;
    QVERIFY2(std::abs(rtp - governedRtp) < 5e-7,
             qPrintable(QStringLiteral("governed return %1 %").arg(rtp, 0, 'f', 8)));
}

void TestRtpAgreement::machineReturnAgreesWithTheExactGovernedReturn() {
    const GovernedReturn exact = governedReturn(countsFor(20));

    constexpr std::int64_t kCycles = 50'000;
    MachineRun run(20240601, 5, 1); // 20 lines, bet 1 per line
    run.play(kCycles);

    // Every cycle costs exactly one total bet, a series included, and its
    // whole win, the series' through Take Win, reaches the credit.
    QCOMPARE(run.bookingFaults, std::int64_t(0));

    // Within five standard errors, taken from the exact spread of a cycle's
    // win (the sample's own wobbles with the rare large series): a fault
    // that moves the return by several percent fails, chance alone does not.
    const double se = exact.cycleDeviation / std::sqrt(double(kCycles));
    const double rtp = run.sums.rtp();
    QVERIFY2(std::abs(rtp - exact.rtp) < 5 * se,
             qPrintable(QStringLiteral("simulated %1 %, exact %2 %, standard error %3 %")
                            .arg(100 * rtp)
                            .arg(100 * exact.rtp)
                            .arg(100 * se)));
}

QTEST_MAIN(TestRtpAgreement)
#include "test_rtp_agreement.moc"
