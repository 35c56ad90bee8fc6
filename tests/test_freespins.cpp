// The free-spin series played out by the real timers on the real event loop,
// from a scripted trigger spin to Take Win: the spins remaining, the sounds,
// the books, a retrigger, Zero Credit and exit during a series, and Take Win.

#include "cabinet/money.h"
#include "machine_fixture.h"

using namespace brev;
using namespace brev::testing;

namespace {

using Wanted = bool (*)(const rules::Tally&, const rules::Pays&);

bool trigger(const rules::Tally& t, const rules::Pays& p) {
    return t.wildcount == 3 && p.spinwin > 0;
}
bool smallWin(const rules::Tally& t, const rules::Pays& p) {
    return p.spinwin > 0 && p.spinwin <= 40 && t.wildcount < 3;
}

QString remaining(int n) {
    return QStringLiteral("     Freespins Remaining  ") + QString::number(n);
}
const QString kCompleted = QStringLiteral("Freespins Completed          ");

// A machine whose yield points run the waiting events, so the display timers
// and the automatic spins run from the event loop; the pauses return at once.
// The profile has won and wagered before, so every spin draws the governor's
// coin, which is always scripted to let the spin stand.
struct SeriesFixture {
    CountingYield yield{true};
    MachineFixture f{[this](Services& s) { s.yield = &yield; }};

    explicit SeriesFixture(int winroll = 1) {
        f.d.settings.values["player1/total"] = QStringLiteral("100");
        f.d.settings.values["player1/wager"] = QStringLiteral("100");
        f.d.settings.values["player1/winroll"] = QString::number(winroll);
        f.start(1000);
    }

    // Queues the next spin: the first stops of the wanted kind at `linebet`,
    // and its coin. Returns the spin's win.
    std::int32_t next(Wanted wanted, int linebet = 1) {
        const auto stops = MachineFixture::findStops(linebet, 20, wanted);
        f.script(stops, 1);
        return rules::evaluate(MachineFixture::tally(stops), linebet, 20).spinwin;
    }

    // Presses a bet button for the paid trigger spin.
    void press(int button) { f.w().play[std::size_t(button)]->press(); }

    // Lets the series run until `spinsleft` reads `caption`.
    bool waitFor(const QString& caption, int timeoutMs = 10000) {
        return QTest::qWaitFor([&] { return f.w().spinsleft->caption() == caption; }, timeoutMs);
    }

    // Skips ahead: the series goes on as if all but `left` spins had been
    // played (called between spins only).
    void leaveSpins(int left) { f.g().freespinsplayed = std::int16_t(f.g().freespins - left); }
};

// The sounds from the award jingle on.
QStringList fromAward(const QStringList& played) {
    return played.mid(played.indexOf(QStringLiteral("wav102")));
}

} // namespace

class TestFreeSpins : public QObject {
    Q_OBJECT

  private slots:
    void wholeSeriesToTakeWin();
    void retriggerAddsSixteenSpins();
    void zeroCreditDuringASeries();
    void exitDuringASeriesPaysTheSeriesWinSoFar();
    void takeWin_data();
    void takeWin();
};

void TestFreeSpins::wholeSeriesToTakeWin() {
    SeriesFixture s;
    auto& f = s.f;
    auto& w = f.w();
    // Spins 1 (the trigger), 2, 8 and 16 win; the others win nothing.
    std::int32_t total = s.next(trigger);
    std::int32_t lastWin = 0;
    for (int spin = 2; spin <= 16; ++spin) {
        const bool wins = spin == 2 || spin == 8 || spin == 16;
        const std::int32_t win = s.next(wins ? smallWin : quiet);
        total += win;
        lastWin = win;
    }
    QVERIFY(lastWin > 0);

    s.press(1);
    QCOMPARE(w.spinsleft->caption(), remaining(15));
    for (int left = 14; left >= 1; --left)
        QVERIFY2(s.waitFor(remaining(left)), qPrintable(w.spinsleft->caption()));
    QVERIFY(s.waitFor(kCompleted));

    // The series waits for the player: no roll-up, no further spin.
    QTest::qWait(2500);
    QCOMPARE(int(f.d.random.draws.size()), 16 * 6);
    QVERIFY(f.d.random.queued.empty());
    QVERIFY(enabledFlag(w.takewin) && shownFlag(w.takewin));
    QVERIFY(!w.Timerwincounter->enabled() && !w.Timerrespin->enabled());
    QCOMPARE(w.LABWIN->caption(), creditsForm(total - lastWin));
    QCOMPARE(w.lblcurrentwin->caption(), QString());
    QCOMPARE(f.g().freespinwin, total);
    QCOMPARE(f.profile().bank, 1000 - 20); // one bet for the whole series

    const bool timer1 = w.Timer1->enabled(), timer2 = w.Timer2->enabled(),
               timer4 = w.Timer4->enabled();
    MachineFixture::click(w.takewin);
    QCOMPARE(w.LABWIN->caption(), creditsForm(total));
    QCOMPARE(f.profile().bank, 980 + total);
    QCOMPARE(w.PANELBANK->caption(), creditsForm(980 + total));
    QCOMPARE(f.profile().wager, 100 + 20);
    QCOMPARE(f.profile().games, 1);
    QCOMPARE(f.profile().total, 100 + total);
    QCOMPARE(f.g().freespinwin, 0);
    QCOMPARE(f.g().takenwin, total);
    // The last spin's displays run on.
    QCOMPARE(w.Timer1->enabled(), timer1);
    QCOMPARE(w.Timer2->enabled(), timer2);
    QCOMPARE(w.Timer4->enabled(), timer4);

    // Clicks and reel stops for the trigger spin only, no win sound in the
    // series, the looping music until the last spin's chime, Take Win's click.
    const QStringList& played = f.d.sound.played;
    QCOMPARE(played.first(), QStringLiteral("wav119"));
    const QStringList stops = played.mid(1, played.indexOf(QStringLiteral("wav102")) - 1);
    for (const QString& sound : stops)
        QVERIFY2(QStringList({"wav113", "wav120", "wav121", "wav122"}).contains(sound),
                 qPrintable(sound));
    QCOMPARE(fromAward(played), QStringList({"wav102", "wav104 loop", "wav110", "wav119"}));
}

void TestFreeSpins::retriggerAddsSixteenSpins() {
    SeriesFixture s(0);
    auto& f = s.f;
    s.next(triggerWithoutWin);
    s.press(1);
    // Three wilds again on what would have been the last spin.
    s.leaveSpins(1);
    s.next(triggerWithoutWin);
    QVERIFY(s.waitFor(remaining(16)));
    QCOMPARE(f.g().freespins, std::int16_t(32));
    QCOMPARE(f.profile().bank, 1000); // its bet is given back
    QVERIFY(!shownFlag(f.w().takewin));

    s.leaveSpins(1);
    s.next(quiet);
    QVERIFY(s.waitFor(kCompleted));
    QCOMPARE(f.profile().bank, 980);
    QCOMPARE(f.profile().games, 1);
    // Two award shows of sixteen frames; the jingle and the music again.
    QCOMPARE(std::count(f.d.pause.pauses.begin(), f.d.pause.pauses.end(), 200), 32);
    QCOMPARE(fromAward(f.d.sound.played),
             QStringList({"wav102", "wav104 loop", "wav102", "wav104 loop", "wav110"}));
}

void TestFreeSpins::zeroCreditDuringASeries() {
    SeriesFixture s;
    auto& f = s.f;
    const std::int32_t win = s.next(trigger);
    s.press(1);
    QCOMPARE(f.profile().bank, 1000);

    f.m().cabinet->mnuzerocredit_Click();
    QCOMPARE(f.profile().bank, 0);
    QCOMPARE(f.profile().amountinvested, -1000);
    s.leaveSpins(1);
    s.next(quiet);
    QVERIFY(s.waitFor(kCompleted));
    // The last spin's bet takes the credit below 0; the series shows no credit.
    QCOMPARE(f.profile().bank, -20);
    QCOMPARE(f.w().PANELBANK->caption(), QStringLiteral("0"));

    MachineFixture::click(f.w().takewin);
    QCOMPARE(f.profile().bank, -20 + win);
    QCOMPARE(f.w().PANELBANK->caption(), creditsForm(-20 + win));
}

void TestFreeSpins::exitDuringASeriesPaysTheSeriesWinSoFar() {
    SeriesFixture s;
    auto& f = s.f;
    const std::int32_t win = s.next(trigger);
    s.press(1);
    QCOMPARE(f.g().freespinwin, win);

    f.m().cabinet->mnuexit_Click();
    QCOMPARE(f.d.terminator.ended, 1);
    // As Take Win would book it: the series' one bet (20) charged.
    QCOMPARE(f.d.settings.values.value("player1/bank"), QString::number(1000 - 20 + win));
    QCOMPARE(f.d.settings.values.value("player1/total"), QString::number(100 + win));
    QCOMPARE(f.d.settings.values.value("player1/wager"), QStringLiteral("120"));
    QCOMPARE(f.d.settings.values.value("player1/games"), QStringLiteral("1"));

    // Nothing of the series runs after the end.
    const std::size_t draws = f.d.random.draws.size();
    QTest::qWait(2500);
    QCOMPARE(f.d.random.draws.size(), draws);
}

void TestFreeSpins::takeWin_data() {
    QTest::addColumn<int>("betButton");
    QTest::addColumn<bool>("won");
    QTest::newRow("BET 5, a series that won nothing") << 4 << false;
    QTest::newRow("BET 10") << 5 << true;
    QTest::newRow("BET 20") << 6 << true;
}

void TestFreeSpins::takeWin() {
    QFETCH(int, betButton);
    QFETCH(bool, won);
    // The series played by pressing the hidden bet button, as the automatic
    // spins do, without the event loop.
    MachineFixture f;
    f.start(2000);
    auto& w = f.w();
    auto& g = f.g();
    const int linebet = betButton == 4 ? 5 : betButton == 5 ? 10 : 20;
    f.script(MachineFixture::findStops(linebet, 20, won ? trigger : triggerWithoutWin), 1);
    w.play[std::size_t(betButton)]->press();
    g.freespinsplayed = 15;
    f.script(MachineFixture::findStops(linebet, 20, quiet), 1);
    w.play[std::size_t(betButton)]->press();
    QVERIFY(shownFlag(w.takewin));
    const std::int32_t seriesWin = g.freespinwin;
    QCOMPARE(seriesWin > 0, won);
    const std::int32_t bank = f.profile().bank;
    QCOMPARE(bank, 2000 - 20 * linebet);
    g.keycount = 2;
    g.wincounted = 7;
    g.wincountstep = 3;
    f.forget();

    MachineFixture::click(w.takewin);
    QCOMPARE(f.d.sound.played, QStringList({"wav119"}));
    QCOMPARE(g.keycount, 0);
    QCOMPARE(g.freespins, std::int16_t(0));
    QCOMPARE(g.freespinsplayed, std::int16_t(0));
    QCOMPARE(g.wincounted, 0);
    QCOMPARE(g.wincountstep, std::int16_t(0));
    QCOMPARE(w.LABWIN->caption(), creditsForm(seriesWin));
    QCOMPARE(w.lblwin->caption(), dollarsForm(seriesWin));
    QCOMPARE(f.profile().bank, bank + seriesWin);
    QCOMPARE(w.Lblcredit->caption(), dollarsForm(bank + seriesWin));
    QCOMPARE(g.takenwin, seriesWin);
    QCOMPARE(g.freespinwin, 0);
    QCOMPARE(g.linebet, std::int16_t(linebet));
    for (int i = 1; i <= 6; ++i)
        QVERIFY(enabledFlag(w.play[std::size_t(i)]) && shownFlag(w.play[std::size_t(i)]));
    for (int i = 1; i <= 5; ++i)
        QVERIFY(enabledFlag(w.payline[std::size_t(i)]) && shownFlag(w.payline[std::size_t(i)]));
    QVERIFY(enabledFlag(w.COINSIN) && shownFlag(w.COINSIN));
    QVERIFY(enabledFlag(w.doublebutton) && shownFlag(w.doublebutton));
    QVERIFY(!shownFlag(w.spinsleft) && !shownFlag(w.thiswin) && !shownFlag(w.lblcurrentwin));
    QVERIFY(shownFlag(w.LABLAST) && shownFlag(w.lbllast));
    QVERIFY(!shownFlag(w.takewin));
    QVERIFY(w.keyPreview);
    QCOMPARE(g.focusbutton, std::int16_t(betButton));
    QCOMPARE(w.focusWidget(), w.play[std::size_t(betButton)]);
}

QTEST_MAIN(TestFreeSpins)
#include "test_freespins.moc"
