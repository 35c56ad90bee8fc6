// The settlement after the booking: the payout governor, the reel animation
// with its stop sounds, the free-spin award and bookkeeping, the display
// start, the win sounds and the normal end.

#include "machine_fixture.h"

using namespace brev;
using namespace brev::testing;

namespace {

// The pauses of one spin's reel animation (the last spin's only).
std::vector<int> animationPauses(const std::vector<int>& pauses) {
    // Keeps only pauses under 100 ms, so the 1000 ms and 2000 ms award pauses seen in triggerSpin
    // drop out and only reel-frame pauses remain.
    std::vector<int> out;
    for (int p : pauses)
        if (p < 100)
            out.push_back(p);
    return out;
}

} // namespace

// Each slot builds its own MachineFixture, presses a play button once and then checks the recorded
// pauses, sounds, random draws, books and widgets; no state is shared between slots.
class TestSettlement : public QObject {
    Q_OBJECT

  private slots:
    void framesPerReelSpeed_data();
    void framesPerReelSpeed();
    void reelOneAtStop22HasNoFirstSweep();
    void oddReelSpeedsStillComeToRest_data();
    void oddReelSpeedsStillComeToRest();
    void creditShownBeforeTheReelsMove();

    void stopSounds_data();
    void stopSounds();
    void freeSpinsAreSilent();

    void voidRestoresTheBooksAndRedraws();
    void governorThreshold_data();
    void governorThreshold();
    void noCoinWhileNothingWasWon();

    void winSoundLadder_data();
    void winSoundLadder();
    void winningSpinOffersTheGamble();

    void triggerSpin();
    void lastSpinOfTheSeries();
    void retriggerOnTheLastSpin();
    void displayTimersStartAsTheResultsCallFor();
};

// Frames per sweep for each reel speed; framesPerReelSpeed expects this many frames in each of the
// four middle sweeps.
void TestSettlement::framesPerReelSpeed_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("framesPerSweep");
    QTest::newRow("speed 1") << 1 << 10;
    QTest::newRow("speed 2") << 2 << 12;
    QTest::newRow("speed 4") << 4 << 16;
    QTest::newRow("speed 8") << 8 << 24;
    QTest::newRow("speed 10") << 10 << 46;
}

// Rebuilds the expected pause sequence frame by frame and needs an exact match, so any change to
// sweep length or frame timing shows up here.
void TestSettlement::framesPerReelSpeed() {
    QFETCH(int, speed);
    QFETCH(int, framesPerSweep);
    MachineFixture f;
    f.start(1000);
    f.profile().reelspeed = std::int16_t(speed);
    const auto stops = MachineFixture::findStops(1, 20, quiet);
    f.script(stops);
    f.w().play[1]->press();
    const std::vector<int> pauses = animationPauses(f.d.pause.pauses);

    const int step = SpinEngine::reelStep(speed);
    // Reel 1's resting position is 1500 units per stop, negative upwards: stop 4 gives -6000.
    const int top1 = -1500 * stops[0];
    // The first sweep only covers the part above -32400, at one frame per reelStep. Stop 0 gives 1
    // + 32400 / step frames, and any stop past 21 (for example 22, at -33000) gives none.
    const int sweep1 = top1 < -32400 ? 0 : 1 + (top1 + 32400) / step;
    std::vector<int> expected(std::size_t(sweep1), 13 + speed);
    // Four further sweeps whose per-frame pause rises with the sweep (15, 17, 18, 19 plus the
    // speed). At speed 1 that is ten frames each of 16, 18, 19 and 20.
    for (int base : {15, 17, 18, 19})
        expected.insert(expected.end(), std::size_t(framesPerSweep), base + speed);
    // Thirteen closing frames at 9 plus the speed, for example 10 ms each at speed 1.
    expected.insert(expected.end(), 13, 9 + speed);
    QVERIFY(pauses == expected);
    // Each reel must come to rest exactly at -1500 times its own stop.
    for (int r = 1; r <= 5; ++r)
        QCOMPARE(f.w().reel[std::size_t(r)]->y(), px(-1500 * stops[std::size_t(r - 1)]));
}

// Stop 22 puts reel 1 at -33000, past the -32400 limit, so the first-sweep formula yields zero
// frames.
void TestSettlement::reelOneAtStop22HasNoFirstSweep() {
    MachineFixture f;
    f.start(1000);
    const auto stops = MachineFixture::findStops(
        1, 20, [](const rules::Tally&, const rules::Pays&) { return true; });
    std::array<int, 5> s = stops;
    s[0] = 22;
    f.script(s, 1);
    f.w().play[1]->press();
    const std::vector<int> pauses = animationPauses(f.d.pause.pauses);
    QVERIFY(!pauses.empty());
    // 15 + 1 assumes the reel speed left in place by start(), which is 1.
    QCOMPARE(pauses.front(), 15 + 1); // straight into sweep 2
    // Index 0 is the bet click, so reel 1's stop sound is the second sound played.
    QCOMPARE(f.d.sound.played.at(1), QStringLiteral("wav113"));
    QCOMPARE(f.w().reel[1]->y(), px(-33000));
}

// Out-of-range speeds: only 0 is written back, as 1; 3, 99 and -40 stay stored as set.
void TestSettlement::oddReelSpeedsStillComeToRest_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("afterSettlement");
    QTest::newRow("0 becomes 1") << 0 << 1;
    QTest::newRow("3") << 3 << 3;
    QTest::newRow("99") << 99 << 99;
    QTest::newRow("-40") << -40 << -40;
}

void TestSettlement::oddReelSpeedsStillComeToRest() {
    QFETCH(int, speed);
    QFETCH(int, afterSettlement);
    MachineFixture f;
    f.start(1000);
    f.profile().reelspeed = std::int16_t(speed);
    const auto stops = MachineFixture::findStops(1, 20, quiet);
    f.script(stops);
    f.w().play[1]->press();
    QCOMPARE(int(f.profile().reelspeed), afterSettlement);
    const auto pauses = animationPauses(f.d.pause.pauses);
    // The 400-frame ceiling catches an animation that never reaches its stop.
    QVERIFY(pauses.size() < 400);
    // The 10 to 29 range is 9 + 1 up to 19 + 10, so even with 99 or -40 stored, the timing behaves
    // as if the speed were between 1 and 10.
    for (int p : pauses)
        QVERIFY(p >= 10 && p <= 29);
    for (int r = 1; r <= 5; ++r)
        QCOMPARE(f.w().reel[std::size_t(r)]->y(), px(-1500 * stops[std::size_t(r - 1)]));
}

void TestSettlement::creditShownBeforeTheReelsMove() {
    MachineFixture f;
    f.start(1000);
    // Two credits on 20 lines is a 40-credit bet, which is why the panel should read 1000 - 40 =
    // 960.
    f.script(MachineFixture::findStops(2, 20,
                                       [](const rules::Tally& t, const rules::Pays& p) {
                                           return p.spinwin > 0 && p.spinwin <= 40 &&
                                                  t.wildcount == 0;
                                       }),
             1);
    f.w().play[2]->press();
    // The credit shows the bet taken; the win reaches it only when the
    // roll-up ends.
    QCOMPARE(f.w().PANELBANK->text(), QStringLiteral("960"));
    // The profile bank already holds the win while the panel still shows only the deducted bet.
    QCOMPARE(f.profile().bank, 960 + f.g().spinwin);
}

void TestSettlement::stopSounds_data() {
    // Bit r stands for reel r, so 0b100 is reel 2 and 0b11100 is reels 2 to 4.
    QTest::addColumn<int>("wilds"); // which of reels 2, 3, 4 show the wild (bits 2, 3, 4)
    QTest::addColumn<QStringList>("sounds");
    const QString c = QStringLiteral("wav113");
    QTest::newRow("no wild") << 0 << QStringList{c, c, c, c, c};
    QTest::newRow("wild on reel 2") << 0b100 << QStringList{c, "wav120", c, c, c};
    QTest::newRow("wilds on reels 2 and 3") << 0b1100 << QStringList{c, "wav120", "wav121", c, c};
    // A wild on reel 3 without one on reel 2 gives plain stop sounds only, like wilds on 3 and 4:
    // the special sounds follow a run of wilds that starts at reel 2.
    QTest::newRow("wild on reel 3 alone") << 0b1000 << QStringList{c, c, c, c, c};
    QTest::newRow("wilds on reels 3 and 4") << 0b11000 << QStringList{c, c, c, c, c};
    // Only four sounds are listed, because in the trigger spin reel 5's stop sound is not followed
    // by the plain one.
    QTest::newRow("three wilds: the trigger spin")
        << 0b11100 << QStringList{c, "wav120", "wav121", "wav122"};
}

void TestSettlement::stopSounds() {
    QFETCH(int, wilds);
    QFETCH(QStringList, sounds);
    MachineFixture f;
    f.start(5000);
    const auto stops =
        MachineFixture::findStops(1, 20, [wilds](const rules::Tally& t, const rules::Pays&) {
            // Accepts a result only when each of reels 2 to 4 shows a wild exactly where the bit
            // says.
            for (int r = 2; r <= 4; ++r)
                if ((t.wildcell[std::size_t(r)] > 0) != bool(wilds & (1 << r)))
                    return false;
            return true;
        });
    f.script(stops, 1);
    f.d.random.push({1, 1}); // spare coins
    f.w().play[1]->press();
    QStringList played = f.d.sound.played;
    played.removeFirst(); // the bet's click
    // Only the first sounds.size() entries are compared; on failure the message lists everything
    // played.
    QVERIFY2(played.mid(0, sounds.size()) == sounds, qPrintable(played.join(' ')));
    // In the trigger spin the sound right after reel 4 must be the award jingle, wav102.
    if (wilds == 0b11100) // nothing at reel 5: the award pauses come next
        QCOMPARE(played.at(sounds.size()), QStringLiteral("wav102"));
}

// A free spin in progress (3 of 16 played) plays no sound at all, not even the bet click, and
// counts one more spin played.
void TestSettlement::freeSpinsAreSilent() {
    MachineFixture f;
    f.start(5000);
    f.g().linebet = 1;
    f.g().freespins = 16;
    f.g().freespinsplayed = 3;
    f.script(MachineFixture::findStops(1, 20,
                                       [](const rules::Tally& t, const rules::Pays& p) {
                                           return t.wildcount == 2 && p.spinwin > 0 &&
                                                  p.spinwin < 30;
                                       }),
             1);
    f.w().play[1]->press();
    QVERIFY2(f.d.sound.played.isEmpty(), qPrintable(f.d.sound.played.join(' ')));
    QCOMPARE(f.g().freespinsplayed, std::int16_t(4));
}

// The books are preset so the check shows that the voided spin adds nothing: total stays 500,
// while wager (+20), games (+1) and bank (-20) change once, for the replacement only.
void TestSettlement::voidRestoresTheBooksAndRedraws() {
    MachineFixture f;
    f.start(1000);
    f.profile().total = 500;
    f.profile().wager = 700;
    f.profile().games = 9;
    const auto big =
        MachineFixture::findStops(1, 20, [](const rules::Tally& t, const rules::Pays& p) {
            return p.spinwin > 38 && t.wildcount < 3;
        });
    const auto none = MachineFixture::findStops(1, 20, quiet);
    f.script(big, 2);  // voided
    f.script(none, 1); // the replacement stands
    f.w().play[1]->press();
    // Twelve draws cover both scripted spins together with their extra values.
    QCOMPARE(f.d.random.draws.size(), std::size_t(12));
    QCOMPARE(f.profile().bank, 1000 - 20);
    QCOMPARE(f.profile().total, 500);
    QCOMPARE(f.profile().wager, 720);
    QCOMPARE(f.profile().games, 10);
    QCOMPARE(f.g().spinwin, 0);
    // The displayed reel stops are the replacement's, not the voided spin's.
    QCOMPARE(f.g().reelstop[1], std::int16_t(none[0]));
    // Only the replacement was shown: one set of stop sounds.
    QCOMPARE(f.d.sound.played.count(QStringLiteral("wav113")), 5);
}

// With a total bet of 10, a win of 15 stands and a win of 20 is voided.
void TestSettlement::governorThreshold_data() {
    QTest::addColumn<int>("win");
    QTest::addColumn<bool>("governed");
    QTest::newRow("1.5 times the bet stands") << 15 << false;
    QTest::newRow("2 times the bet is governed") << 20 << true;
}

void TestSettlement::governorThreshold() {
    QFETCH(int, win);
    QFETCH(bool, governed);
    // Total bet 10: one credit on ten lines.
    MachineFixture f;
    f.start(1000);
    // Selects the ten-line setting, so one credit makes a total bet of 10.
    f.game->cabinet.payline_Click(3);
    f.forget();
    const auto stops =
        MachineFixture::findStops(1, 10, [win](const rules::Tally& t, const rules::Pays& p) {
            return p.spinwin == win && t.wildcount < 3;
        });
    // Makes sure findStops found a result with exactly this win before the spin relies on it.
    QVERIFY(stops[0] != 0);
    const auto none = MachineFixture::findStops(1, 10, quiet);
    f.script(stops, 2); // the coin that voids a governed spin
    f.script(none);
    f.w().play[1]->press();
    // A governed spin leaves total at 0 and the bank at 990; otherwise both gain the win. Either
    // way exactly one game is counted.
    QCOMPARE(f.profile().total, governed ? 0 : win);
    QCOMPARE(f.profile().games, 1);
    QCOMPARE(f.profile().bank, 1000 - 10 + (governed ? 0 : win));
}

void TestSettlement::noCoinWhileNothingWasWon() {
    MachineFixture f;
    f.start(1000);
    f.script(MachineFixture::findStops(1, 20, quiet));
    f.w().play[1]->press();
    // Only the five reel-stop draws are taken when nothing was won.
    QCOMPARE(f.d.random.draws.size(), std::size_t(5)); // total still 0: no coin
}

void TestSettlement::winSoundLadder_data() {
    QTest::addColumn<int>("win");
    QTest::addColumn<int>("sound");
    // Each pair marks the low and high end of a band: 1 to 5 gives 109, 6 to 10 gives 106, and so
    // on, up to 601 and above giving 105, which 1001 confirms. Sounds 106, 103 and 111 each appear
    // in two separate bands, so the ladder does not rise evenly.
    const std::vector<std::pair<int, int>> rows{
        {1, 109},   {5, 109},   {6, 106},   {10, 106},   {11, 103},  {15, 103},
        {16, 111},  {30, 111},  {31, 106},  {40, 106},   {41, 103},  {50, 103},
        {51, 110},  {120, 110}, {121, 111}, {150, 111},  {151, 101}, {300, 101},
        {301, 112}, {600, 112}, {601, 105}, {1000, 105}, {1001, 105}};
    for (auto [win, sound] : rows)
        QTest::addRow("%d credits", win) << win << sound;
}

void TestSettlement::winSoundLadder() {
    QFETCH(int, win);
    QFETCH(int, sound);
    QCOMPARE(SpinEngine::winSound(win), sound);
}

// A 10-credit win on a 20-credit bet: the bank reads 1000 - 20 + 10 = 990, and the roll-up starts
// at step 1 with the gamble button enabled.
void TestSettlement::winningSpinOffersTheGamble() {
    MachineFixture f;
    f.start(1000);
    f.script(MachineFixture::findStops(1, 20,
                                       [](const rules::Tally& t, const rules::Pays& p) {
                                           return p.spinwin == 10 && t.wildcount == 0;
                                       }),
             1);
    f.w().play[1]->press();
    QCOMPARE(f.d.sound.played.last(), QStringLiteral("wav106"));
    QVERIFY(enabledFlag(f.w().doublebutton));
    QVERIFY(f.w().Timerwincounter->enabled());
    QCOMPARE(f.profile().bank, 990);
    QCOMPARE(f.g().wincountstep, std::int16_t(1));
}

// The triggering spin itself is refunded (bank back to 1000, wager and games 0). It counts as spin
// 1 of 16, so 15 remain shown.
void TestSettlement::triggerSpin() {
    MachineFixture f;
    f.start(1000);
    f.script(MachineFixture::findStops(1, 20, triggerWithoutWin));
    f.w().play[1]->press();
    QCOMPARE(f.g().freespins, std::int16_t(16));
    QCOMPARE(f.g().freespinsplayed, std::int16_t(1));
    QCOMPARE(f.w().spinsleft->text(), QStringLiteral("     Freespins Remaining  15"));
    QCOMPARE(f.g().freespinwin, 0);
    QCOMPARE(f.profile().bank, 1000); // the bet is given back
    QCOMPARE(f.profile().wager, 0);
    QCOMPARE(f.profile().games, 0);
    QVERIFY(f.w().Timerfreespins->enabled());
    QVERIFY(f.w().Timerwincounter->enabled());
    QVERIFY(!f.w().keyPreview);
    QVERIFY(shownFlag(f.w().thiswin) && shownFlag(f.w().lblcurrentwin));
    QVERIFY(!shownFlag(f.w().LABLAST) && !shownFlag(f.w().lbllast));
    // All six play buttons are hidden while the free-spin series runs.
    for (int i = 1; i <= 6; ++i)
        QVERIFY(!shownFlag(f.w().play[std::size_t(i)]));
    QVERIFY(!shownFlag(f.w().COINSIN) && !shownFlag(f.w().doublebutton));
    // After the reels: 1 s, the jingle, 2 s, the looping music; no win sound.
    const auto& pauses = f.d.pause.pauses;
    QVERIFY(pauses.size() >= 2);
    // The last two pauses are the award pauses that animationPauses would have dropped.
    QCOMPARE(pauses[pauses.size() - 2], 1000);
    QCOMPARE(pauses.back(), 2000);
    QCOMPARE(f.d.sound.played.mid(f.d.sound.played.size() - 2),
             QStringList({"wav102", "wav104 loop"}));
}

// The fifteenth of 16 spins finishes the series: the 40-credit bet stays taken, the spin's win is
// added to freespinwin and the take-win button appears in place of the roll-up.
void TestSettlement::lastSpinOfTheSeries() {
    MachineFixture f;
    f.start(1000);
    f.g().linebet = 2;
    f.g().freespins = 16;
    f.g().freespinsplayed = 15;
    f.g().freespinwin = 300;
    f.script(MachineFixture::findStops(2, 20,
                                       [](const rules::Tally& t, const rules::Pays& p) {
                                           return p.spinwin > 0 && p.spinwin <= 76 &&
                                                  t.wildcount < 3;
                                       }),
             1);
    f.w().play[2]->press();
    QCOMPARE(f.w().spinsleft->text(), QStringLiteral("Freespins Completed          "));
    QVERIFY(enabledFlag(f.w().takewin) && shownFlag(f.w().takewin));
    QCOMPARE(f.profile().bank, 1000 - 40); // the last bet stays taken
    QCOMPARE(f.profile().games, 1);
    QCOMPARE(f.g().freespinwin, 300 + f.g().spinwin);
    QVERIFY(!f.w().Timerwincounter->enabled());
    // The lone sound stays wav110 whatever small win findStops picks; there are no stop sounds
    // because this is a free spin.
    QCOMPARE(f.d.sound.played, QStringList({"wav110"}));
}

// A trigger on the last spin adds 16 to the 16 awarded, so 16 of 32 are played and 16 remain; no
// take-win button appears and no bet is taken.
void TestSettlement::retriggerOnTheLastSpin() {
    MachineFixture f;
    f.start(1000);
    f.g().linebet = 1;
    f.g().freespins = 16;
    f.g().freespinsplayed = 15;
    f.script(MachineFixture::findStops(1, 20, triggerWithoutWin));
    f.w().play[1]->press();
    QCOMPARE(f.g().freespins, std::int16_t(32));
    QCOMPARE(f.g().freespinsplayed, std::int16_t(16));
    QCOMPARE(f.w().spinsleft->text(), QStringLiteral("     Freespins Remaining  16"));
    QCOMPARE(f.profile().bank, 1000);
    QVERIFY(f.w().Timerwincounter->enabled());
    QVERIFY(!shownFlag(f.w().takewin));
    QCOMPARE(f.d.sound.played, QStringList({"wav102", "wav104 loop"}));
}

void TestSettlement::displayTimersStartAsTheResultsCallFor() {
    // One line played: a wild anywhere starts the wild animation, only a paid
    // played line the line display, two scatters the scatter animation.
    MachineFixture f;
    f.start(5000);
    // Selects the single-line setting that the findStops(1, 1, ...) search below assumes.
    f.game->cabinet.payline_Click(1);
    const auto stops =
        MachineFixture::findStops(1, 1, [](const rules::Tally& t, const rules::Pays& p) {
            // the wild off the middle row, nothing paid on it, two scatters
            return t.wildcount == 1 && t.scattercount == 2 && p.spinwin == 1 &&
                   t.linewild[1] == 0 && p.linematch[1] == 0;
        });
    QVERIFY(stops[0] != 0);
    f.script(stops, 1);
    f.w().play[1]->press();
    // With no paid line, the wild and scatter timers run while the third stays off.
    QVERIFY(f.w().Timer4->enabled());
    QVERIFY(f.w().Timer2->enabled());
    QVERIFY(!f.w().Timer1->enabled());
}

QTEST_MAIN(TestSettlement)
#include "test_settlement.moc"
