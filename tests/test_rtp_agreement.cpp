// The real machine pays what the rules, the payout governor and the
// free-spin series say it should: a seeded run of paid spins and their series
// through the bet buttons and Take Win agrees with the exact governed return,
// and every cycle books one bet and its whole win.

#include "../bench/rtp_governed.h"
#include "../bench/rtp_machine.h"

#include <QTest>

using namespace brev;
using namespace brev::bench;

class TestRtpAgreement : public QObject {
    Q_OBJECT

  private slots:
    void machineReturnAgreesWithTheExactGovernedReturn();
};

void TestRtpAgreement::machineReturnAgreesWithTheExactGovernedReturn() {
    const GovernedReturn exact = governedReturn(countAllOutcomes({20}).front());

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
