// The money forms and bookings: the credits and dollars forms, the checked
// additions, and every booking site of the machine driven through its real
// handlers from profiles just below the 32-bit limits, each booking made
// whole or not at all.

#include "cabinet/money.h"
#include "gamble/cardrules.h"
#include "ledger.h"
#include "machine_fixture.h"

#include <QLocale>
#include <QtTest>
#include <limits>

using namespace brev;
using namespace brev::testing;

namespace {

// The 32-bit bounds that the rows set profile fields next to, so that one booking's change is
// enough to pass them.
constexpr qint32 kTop = std::numeric_limits<std::int32_t>::max();
constexpr qint32 kBottom = std::numeric_limits<std::int32_t>::min();
// (1 << 30) - 1 is 1073741823; doubled it is 2147483646, which is kTop - 1 and so still fits.
constexpr qint32 kNear30 = (1 << 30) - 1; // the largest stake a colour win doubles

// Where a booking is made.
enum class Site {
    // Keep this order: the last check of everyBookingIsWholeOrNothing uses <= ZeroCredit and >=
    // TakeWin, so the three credit sites must stay first and the taking and gamble sites last.
    Coins,
    QuickCredit,
    ZeroCredit,
    LosingSpin,
    WinningSpin,
    VoidedSpin,
    // A spin inside a series: the ledger books its win into the series and charges no bet.
    FreeSpin,
    // The series' last spin, reached by setting 15 spins played; the ledger charges it one bet.
    LastFreeSpin,
    TakeWin,
    GambleEntry,
    Collect,
};

// At one linebet on 20 lines (a total bet of 20): a win that the governor
// never voids, and one that it may.
bool standingWin(const rules::Tally& t, const rules::Pays& p) {
    // The two ranges meet at 38 and do not overlap, so no stops can be both a standing and a
    // governed win.
    return t.wildcount < 3 && p.spinwin > 21 && p.spinwin <= 38;
}
bool governedWin(const rules::Tally& t, const rules::Pays& p) {
    return t.wildcount < 3 && p.spinwin > 38;
}
// One credit on each of 20 lines; the ledger adds it once for each spin that is charged.
constexpr int kBet = 20;

// The stops of the spins the bookings need, found once.
struct Spins {
    // Stops at linebet 1 on 20 lines: a spin with nothing to pay, a standing win, a governed win,
    // and a series trigger that pays nothing.
    std::array<int, 5> quiet, win, governed, trigger;
    // What the standing-win stops pay, so a ledger can add exactly that win.
    Money winAmount;

    static const Spins& find() {
        // A function-local static is built on the first call only, so all rows share one search
        // instead of repeating four scans.
        static const Spins spins = [] {
            Spins s;
            s.quiet = MachineFixture::findStops(1, 20, brev::testing::quiet);
            s.win = MachineFixture::findStops(1, 20, standingWin);
            s.governed = MachineFixture::findStops(1, 20, governedWin);
            s.trigger = MachineFixture::findStops(1, 20, triggerWithoutWin);
            s.winAmount = rules::evaluate(MachineFixture::tally(s.win), 1, 20).spinwin;
            return s;
        }();
        return spins;
    }
};

// The money the bookings move, as the machine holds it.
struct Books {
    // The first five come from the profile, the last three from the game state.
    Money bank, invested, total, wager, games, series, takenwin, atrisk;

    static Books of(MachineFixture& f) {
        const Profile& p = f.profile();
        const GameState& g = f.g();
        return {p.bank,  p.amountinvested, p.total,    p.wager,
                p.games, g.freespinwin,    g.takenwin, g.atrisk};
    }
    // Comparing this text rather than field by field makes a failed row print all eight values at
    // once.
    QString text() const {
        return QStringLiteral("bank %1, invested %2, total %3, wager %4, games %5, series %6, "
                              "taken %7, at risk %8")
            .arg(bank)
            .arg(invested)
            .arg(total)
            .arg(wager)
            .arg(games)
            .arg(series)
            .arg(takenwin)
            .arg(atrisk);
    }
};

// The ledger of the soak, opened on the machine as it stands: the series win
// counts as won and not yet taken, an open stake as out of the credit.
Ledger ledgerOf(const Books& b, Money openStake) {
    Ledger l;
    // The open stake is added back, so a stake of 100 on a bank of 1000 opens the ledger at 1100.
    l.bank0 = b.bank + openStake;
    l.openStake = openStake;
    l.invested0 = b.invested;
    l.wager0 = b.wager;
    l.games0 = b.games;
    // The series win starts in both wins and series; with total 1 and series 100, total0 is 1 -
    // 100 = -99.
    l.wins = l.series = b.series;
    l.total0 = b.total - b.series;
    return l;
}

// What the machine should hold by the ledger, with the stake and the taken
// series win as given.
Books booksOf(const Ledger& l, Money takenwin, Money atrisk) {
    // The ledger keeps neither the taken series win nor the stake at risk, so the caller supplies
    // both.
    return {l.bank(), l.invested(), l.total(), l.wager(), l.games(), l.series, takenwin, atrisk};
}

} // namespace

// Lets Site be a QTest data column.
Q_DECLARE_METATYPE(Site)

class TestMoney : public QObject {
    Q_OBJECT

  private slots:
    // forms sets the default locale; resetting it after each run keeps that locale out of the rows
    // and tests that follow.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void everyBookingIsWholeOrNothing_data();
    void everyBookingIsWholeOrNothing();

    void forms_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("credits");
        QTest::addColumn<QString>("dollars");

        QTest::newRow("a fraction of a dollar") << "C" << qint64(250) << "250"
                                                << "$ 2.5";
        QTest::newRow("whole dollars have no decimal mark") << "C" << qint64(2500) << "2500"
                                                            << "$ 25";
        QTest::newRow("no trailing zero") << "C" << qint64(2550) << "2550"
                                          << "$ 25.5";
        QTest::newRow("one cent") << "C" << qint64(1) << "1"
                                  << "$ 0.01";
        QTest::newRow("coins in from nothing") << "C" << qint64(15) << "15"
                                               << "$ 0.15";
        QTest::newRow("zero") << "C" << qint64(0) << "0"
                              << "$ 0";
        QTest::newRow("negative credit") << "C" << qint64(-400) << "-400"
                                         << "$ -4";
        QTest::newRow("no thousands separator") << "C" << qint64(5000000) << "5000000"
                                                << "$ 50000";
        // 2147483647 cents give 21474836 dollars and 47 cents.
        QTest::newRow("largest credit")
            << "C" << qint64(std::numeric_limits<std::int32_t>::max()) << "2147483647"
            << "$ 21474836.47";
        QTest::newRow("smallest credit")
            << "C" << qint64(std::numeric_limits<std::int32_t>::min()) << "-2147483648"
            << "$ -21474836.48";
        // The decimal mark follows the default locale, and no group separator is added even in
        // locales that have one.
        QTest::newRow("comma decimal mark") << "de_DE" << qint64(250) << "250"
                                            << "$ 2,5";
        QTest::newRow("comma locale keeps no group separator")
            << "de_DE" << qint64(12345678) << "12345678"
            << "$ 123456,78";
        QTest::newRow("English locale keeps no group separator")
            << "en_US" << qint64(12345678) << "12345678"
            << "$ 123456.78";
        QTest::newRow("comma locale, negative") << "de_DE" << qint64(-400) << "-400"
                                                << "$ -4";
        // The Arabic decimal mark with Latin digits, as the row name says.
        QTest::newRow("Arabic decimal mark, ASCII digits")
            << "ar_EG" << qint64(250) << "250" << QStringLiteral("$ 2\u066B5");
        QTest::newRow("Arabic locale, ASCII minus")
            << "ar_EG" << qint64(-1) << "-1" << QStringLiteral("$ -0\u066B01");
        QTest::newRow("Swedish comma") << "sv_SE" << qint64(2550) << "2550"
                                       << "$ 25,5";
        QTest::newRow("Swedish locale, ASCII minus") << "sv_SE" << qint64(-400) << "-400"
                                                     << "$ -4";
    }

    // Only the dollars form is meant to follow the locale; the credits column stays the same plain
    // number in every locale.
    void forms() {
        QFETCH(QString, locale);
        QFETCH(qint64, amount);
        QFETCH(QString, credits);
        QFETCH(QString, dollars);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(creditsForm(amount), credits);
        QCOMPARE(dollarsForm(amount), dollars);
    }

    void addChecked_data() {
        QTest::addColumn<qint32>("start");
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<bool>("done");
        QTest::addColumn<qint32>("result");

        // On failure the value must be left as it was, so each refused row expects its start value
        // back.
        constexpr qint32 top = std::numeric_limits<std::int32_t>::max();
        constexpr qint32 bottom = std::numeric_limits<std::int32_t>::min();
        QTest::newRow("ordinary win") << 100 << qint64(400) << true << 500;
        QTest::newRow("bet into the negative") << 0 << qint64(-400) << true << -400;
        QTest::newRow("up to the top exactly") << top - 10 << qint64(10) << true << top;
        QTest::newRow("one past the top") << top - 10 << qint64(11) << false << top - 10;
        QTest::newRow("down to the bottom exactly") << bottom + 10 << qint64(-10) << true << bottom;
        QTest::newRow("one past the bottom") << bottom + 10 << qint64(-11) << false << bottom + 10;
        // Deltas at the very ends of the 64-bit range must be refused without touching the value.
        QTest::newRow("huge delta") << 0 << std::numeric_limits<qint64>::max() << false << 0;
        QTest::newRow("huge negative delta")
            << 0 << std::numeric_limits<qint64>::min() << false << 0;
        // The delta, bottom - top = -4294967295, does not fit in 32 bits, but the sum lands
        // exactly on bottom, so the check is made on the sum.
        QTest::newRow("whole range downwards") << top << qint64(bottom) - top << true << bottom;
    }

    // A booking of several changes: all made, or none when one would leave
    // the range; an amount listed twice is checked at each step.
    void bookAll_data() {
        QTest::addColumn<qint32>("a");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        // When set, both changes go to the same int, one after the other.
        QTest::addColumn<bool>("twice"); // the second change is to a again
        QTest::addColumn<bool>("done");

        constexpr qint32 top = std::numeric_limits<std::int32_t>::max();
        QTest::newRow("both fit") << 100 << qint64(-20) << qint64(30) << false << true;
        QTest::newRow("the second does not fit")
            << 100 << qint64(-20) << qint64(top) << false << false;
        QTest::newRow("the first does not fit") << top << qint64(1) << qint64(-5) << false << false;
        // top - 5 - 20 is top - 25, and adding 25 gives exactly top.
        QTest::newRow("the same amount, each step fits")
            << top - 5 << qint64(-20) << qint64(25) << true << true;
        // top - 25 + 26 is top + 1, so the second step fails.
        QTest::newRow("the same amount, the second step passes the top")
            << top - 5 << qint64(-20) << qint64(26) << true << false;
        // The net change is zero, but top - 5 + 10 already passes the top at the first step, so
        // each step is checked rather than the net sum.
        QTest::newRow("the same amount, the first step passes the top")
            << top - 5 << qint64(10) << qint64(-10) << true << false;
    }

    void bookAll() {
        QFETCH(qint32, a);
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        QFETCH(bool, twice);
        QFETCH(bool, done);
        std::int32_t x = a;
        std::int32_t y = 7;
        // Binding the reference to x makes the two changes hit one amount.
        std::int32_t& secondValue = twice ? x : y;
        QCOMPARE(brev::fitsAll({{x, first}, {secondValue, second}}), done);
        // Both calls get the same pairs; the checks below expect the values to have moved once, so
        // fitsAll must not change them.
        QCOMPARE(brev::bookAll({{x, first}, {secondValue, second}}), done);
        if (twice) {
            // The sum is taken in qint64, so the expected value itself cannot overflow.
            QCOMPARE(qint64(x), done ? a + first + second : a);
        } else {
            QCOMPARE(qint64(x), done ? a + first : a);
            QCOMPARE(qint64(y), done ? 7 + second : 7);
        }
    }

    void addChecked() {
        QFETCH(qint32, start);
        QFETCH(qint64, delta);
        QFETCH(bool, done);
        QFETCH(qint32, result);
        std::int32_t value = start;
        QCOMPARE(brev::addChecked(value, delta), done);
        QCOMPARE(value, result);
    }
};

void TestMoney::everyBookingIsWholeOrNothing_data() {
    QTest::addColumn<Site>("site");
    QTest::addColumn<qint32>("bank");
    QTest::addColumn<qint32>("invested");
    QTest::addColumn<qint32>("total");
    QTest::addColumn<qint32>("wager");
    QTest::addColumn<qint32>("games");
    // The series win for the free spin and Take Win rows, and the stake for the gamble rows.
    QTest::addColumn<qint32>("amount"); // the series win or the stake
    QTest::addColumn<bool>("made");

    // Every profile has won and wagered before, so every settlement draws
    // the governor's coin.
    auto row = [](const char* name, Site site, qint32 bank, qint32 invested, qint32 total,
                  qint32 wager, qint32 games, qint32 amount, bool made) {
        QTest::newRow(name) << site << bank << invested << total << wager << games << amount
                            << made;
    };
    row("coin", Site::Coins, 100, 100, 1, 1, 1, 0, true);
    // kTop - 10 plus the 15 of a coin passes the top of the credit.
    row("coin, credit at its limit", Site::Coins, kTop - 10, 0, 1, 1, 1, 0, false);
    // The 15 of a coin would take invested past the top.
    row("coin, invested at its limit", Site::Coins, 100, kTop - 10, 1, 1, 1, 0, false);
    row("Quick Credit", Site::QuickCredit, 100, 100, 1, 1, 1, 0, true);
    // kTop - 4000 plus the 5000 of Quick Credit passes the top of invested.
    row("Quick Credit, invested at its limit", Site::QuickCredit, 100, kTop - 4000, 1, 1, 1, 0,
        false);
    row("Zero Credit", Site::ZeroCredit, 1234, 5000, 1, 1, 1, 0, true);
    // Zero Credit takes the bank of 1000 off invested, which would put kBottom + 500 below the
    // floor.
    row("Zero Credit, invested at its floor", Site::ZeroCredit, 1000, kBottom + 500, 1, 1, 1, 0,
        false);
    row("losing spin", Site::LosingSpin, 1000, 0, 1, 1, 1, 0, true);
    // A losing spin only takes the bet of 20 off the credit, so a credit at its top still books.
    row("losing spin, credit at its limit", Site::LosingSpin, kTop - 1, 0, 1, 1, 1, 0, true);
    // One more game would pass the top of the count.
    row("losing spin, games at the limit", Site::LosingSpin, 1000, 0, 1, 1, kTop, 0, false);
    row("losing spin, wager at its limit", Site::LosingSpin, 1000, 0, 1, kTop - 10, 1, 0, false);
    row("winning spin", Site::WinningSpin, 1000, 0, 1, 1, 1, 0, true);
    // The bet of 20 goes out, but a standing win of more than 21 comes back, so the credit ends
    // above kTop - 1 + 1.
    row("winning spin, credit at its limit", Site::WinningSpin, kTop - 1, 0, 1, 1, 1, 0, false);
    // kTop - 5 plus a win of more than 21 passes the top of the total.
    row("winning spin, total at its limit", Site::WinningSpin, 1000, 0, kTop - 5, 1, 1, 0, false);
    row("voided spin", Site::VoidedSpin, 1000, 0, 1, 1, 1, 0, true);
    row("voided spin, total at its limit", Site::VoidedSpin, 1000, 0, 2147483600, 1, 1, 0, false);
    row("voided spin, credit at its limit", Site::VoidedSpin, kTop - 1, 0, 1, 1, 1, 0, false);
    row("free spin", Site::FreeSpin, 1000, 0, 1, 1, 1, 100, true);
    // kTop - 5 plus a win of more than 21 passes the top of the series win.
    row("free spin, series win at its limit", Site::FreeSpin, 1000, 0, 1, 1, 1, kTop - 5, false);
    row("free spin, wager at its limit", Site::FreeSpin, 1000, 0, 1, kTop - 10, 1, 0, false);
    row("last free spin", Site::LastFreeSpin, 1000, 0, 1, 1, 1, 100, true);
    row("last free spin, games at the limit", Site::LastFreeSpin, 1000, 0, 1, 1, kTop, 100, false);
    row("Take Win", Site::TakeWin, 1000, 0, 1, 1, 1, 1000, true);
    // kTop - 100 plus the 1000 taken passes the top of the credit.
    row("Take Win, credit at its limit", Site::TakeWin, kTop - 100, 0, 1, 1, 1, 1000, false);
    row("gamble entry, stake near 2^30", Site::GambleEntry, 1000, 0, 1, 1, 1, kNear30, true);
    // Taking a stake of 100 out of a credit 10 above the floor would pass the floor.
    row("gamble entry, credit at its floor", Site::GambleEntry, kBottom + 10, 0, 1, 1, 1, 100,
        false);
    row("collect, stake near 2^30 doubled", Site::Collect, 1000, 0, 1, 1, 1, kNear30, true);
    row("collect, credit at its limit", Site::Collect, kTop - 100, 0, 1, 1, 1, kNear30, false);
    // kTop - 100 plus the 1000 gained by the doubled stake passes the top of the total.
    row("collect, total at its limit", Site::Collect, 1000, 0, kTop - 100, 1, 1, 1000, false);
}

// Drives one booking site from a profile near a limit: either every value of
// the booking moves as the soak's ledger says, or none moves, and the screen
// says which.
void TestMoney::everyBookingIsWholeOrNothing() {
    QFETCH(Site, site);
    QFETCH(qint32, bank);
    QFETCH(qint32, invested);
    QFETCH(qint32, total);
    QFETCH(qint32, wager);
    QFETCH(qint32, games);
    QFETCH(qint32, amount);
    QFETCH(bool, made);

    MachineFixture f;
    // Seeded before start, so the profile loads these values.
    auto& values = f.d.settings.values;
    values["player1/reelspeed"] = QStringLiteral("1");
    values["player1/bank"] = QString::number(bank);
    values["player1/amountinvested"] = QString::number(invested);
    values["player1/total"] = QString::number(total);
    values["player1/wager"] = QString::number(wager);
    values["player1/games"] = QString::number(games);
    f.start();
    auto& w = f.w();
    auto& g = f.g();
    const Spins& spins = Spins::find();
    // Checks the results of the searches before any row relies on them.
    QVERIFY(spins.winAmount > 0 && spins.governed[0] > 0);
    const Money win = spins.winAmount;

    // How the machine is brought to the booking.
    Money openStake = 0;
    switch (site) {
    case Site::FreeSpin:
    case Site::LastFreeSpin:
    case Site::TakeWin:
        // A trigger at linebet 1 starts a series of 16 free spins.
        f.script(spins.trigger, 1);
        w.play[1]->press();
        QCOMPARE(g.freespins, std::int16_t(16));
        // The series win is set straight to the row's amount, so a single spin can reach the
        // limit.
        g.freespinwin = amount;
        if (site == Site::FreeSpin)
            break;
        // With 15 played, the next press plays the last spin of the series.
        g.freespinsplayed = 15;
        if (site == Site::TakeWin) {
            f.script(spins.quiet, 1);
            w.play[1]->press();
            QVERIFY(shownFlag(w.takewin));
            // Put back to the row's amount after the last quiet spin, before Take Win is clicked.
            g.freespinwin = amount;
        }
        break;
    case Site::GambleEntry:
    case Site::Collect:
        // The win to gamble is set directly, and the double button enabled, without playing a
        // spin.
        g.spinwin = amount;
        w.doublebutton->setEnabled(true);
        if (site == Site::GambleEntry)
            break;
        MachineFixture::click(w.doublebutton);
        f.d.random.push({cards::kHearts});
        // The queued hearts card makes the red bet win, so the stake doubles, as the next line
        // checks.
        MachineFixture::click(w.betred);
        QCOMPARE(g.atrisk, 2 * amount);
        openStake = amount;
        break;
    default:
        break;
    }
    // Shown beforehand, so that the Coins and Quick Credit rows can tell it was hidden.
    w.pannomoney->show();
    f.forget();

    const Books before = Books::of(f);
    Ledger l = ledgerOf(before, openStake);
    Money takenwin = before.takenwin, atrisk = before.atrisk;
    // The booking, and whether the screen shows it made (where it shows it).
    std::optional<bool> shown;
    switch (site) {
    case Site::Coins:
        MachineFixture::click(w.COINSIN);
        l.putIn += 15;
        // The no-money panel is hidden only when the coins were booked.
        shown = !shownFlag(w.pannomoney);
        break;
    case Site::QuickCredit:
        w.mnuquickcredit->trigger();
        l.putIn += 5000;
        shown = !shownFlag(w.pannomoney);
        break;
    case Site::ZeroCredit:
        w.mnuzerocredit->trigger();
        // Zero Credit is booked as money taken out: a bank of 1234 puts -1234 into putIn.
        l.putIn -= l.bank();
        shown = w.PANELBANK->caption() == QStringLiteral("0");
        break;
    case Site::LosingSpin:
        f.script(spins.quiet, 1);
        MachineFixture::click(w.play[1]);
        l.bets += kBet;
        ++l.charged;
        break;
    case Site::WinningSpin:
        f.script(spins.win, 1);
        MachineFixture::click(w.play[1]);
        l.bets += kBet;
        ++l.charged;
        l.wins += win;
        l.credited += win;
        // A booked win enables doubling and shows something other than "No Win".
        shown = enabledFlag(w.doublebutton) && w.LABWIN->caption() != QStringLiteral("No Win");
        break;
    case Site::VoidedSpin:
        // Voided on the coin of 2, the spin is drawn again and stands.
        f.script(spins.governed, 2);
        f.script(spins.quiet, 1);
        MachineFixture::click(w.play[1]);
        l.bets += kBet;
        ++l.charged;
        // The redraw uses the second scripted spin, so an empty queue shows that the voided spin
        // was drawn again.
        shown = f.d.random.queued.empty();
        break;
    case Site::FreeSpin:
    case Site::LastFreeSpin:
        f.script(spins.win, 1);
        w.play[1]->press();
        l.wins += win;
        l.series += win;
        if (site == Site::LastFreeSpin) {
            l.bets += kBet;
            ++l.charged;
        }
        break;
    case Site::TakeWin:
        MachineFixture::click(w.takewin);
        // The series win goes to the credit and is recorded as taken, and the series starts again
        // from 0.
        takenwin = l.series;
        l.credited += l.series;
        l.series = 0;
        shown = !shownFlag(w.takewin);
        break;
    case Site::GambleEntry:
        MachineFixture::click(w.doublebutton);
        // The whole win becomes the stake at risk, and nothing counts as taken.
        l.openStake = atrisk = amount;
        takenwin = 0;
        shown = shownFlag(w.pandouble);
        break;
    case Site::Collect:
        MachineFixture::click(w.cancelbet);
        // The gain is what doubling added over the stake: an at-risk of 2 * amount gives a gain of
        // amount.
        l.gains += atrisk - l.openStake;
        l.openStake = 0;
        shown = !shownFlag(w.pandouble);
        break;
    }

    // Guards the ledger's own bookkeeping before the books are compared.
    QVERIFY(l.winsAccounted());
    const Books after = Books::of(f);
    // A refused booking must leave all eight values exactly as they were before.
    QCOMPARE(after.text(), (made ? booksOf(l, takenwin, atrisk) : before).text());
    if (shown)
        QCOMPARE(*shown, made);
    // Every scripted draw must be used up; a refused voided spin may stop before its redraw.
    QVERIFY(f.d.random.queued.empty() || (site == Site::VoidedSpin && !made));
    // The credit pair shows the credit after every booking but a spin's
    // (whose win the roll-up shows later) and a series'.
    if (site <= Site::ZeroCredit || site >= Site::TakeWin)
        QCOMPARE(w.PANELBANK->caption(), creditsForm(after.bank));
}

QTEST_MAIN(TestMoney)
#include "test_money.moc"
