// The lines, the bets and the spin start on the real main window: the credit
// check, the space bar and its guard, the spin reset and the booking.

#include "machine_fixture.h"

using namespace brev;
using namespace brev::testing;

class TestBets : public QObject {
    Q_OBJECT

  private slots:
    void creditCheck_data();
    void creditCheck();
    void refusedBetStillSetsTheBet();
    void spinThatWinsNothingIsBooked();
    void workedExampleThroughTheHandlers();
    void spinResetLeavesNothingOfTheLastSpin();
    void lineButtonsLightTheBadges();
    void spaceBeforeAnyBetStartsNothing();
    void spaceWithShortCreditIsRefused();
    void spaceStartsTheCurrentBet();
    void keysDuringASpaceSpinStartNothing();
    void buttonsAreLockedDuringTheSpin();
};

// Each row gives a bank, a line button, a bet button and whether a spin must follow. Line button 5
// with bet button 6 costs 20 x 20 = 400, so 400 spins and 399 is refused.
void TestBets::creditCheck_data() {
    QTest::addColumn<int>("bank");
    QTest::addColumn<int>("lineButton");
    QTest::addColumn<int>("betButton");
    QTest::addColumn<bool>("spins");
    QTest::newRow("BET 20 on 20 lines with exactly 400") << 400 << 5 << 6 << true;
    QTest::newRow("BET 20 on 20 lines with 399") << 399 << 5 << 6 << false;
    QTest::newRow("BET 1 on 1 line with 1") << 1 << 1 << 1 << true;
    QTest::newRow("BET 1 on 1 line with 0") << 0 << 1 << 1 << false;
    QTest::newRow("negative credit refuses every bet") << -400 << 1 << 1 << false;
}

void TestBets::creditCheck() {
    QFETCH(int, bank);
    QFETCH(int, lineButton);
    QFETCH(int, betButton);
    QFETCH(bool, spins);
    MachineFixture f;
    f.start(bank);
    f.game->cabinet.payline_Click(lineButton);
    // Quiet stops are scripted, so a spin that happens changes the bank only by its stake. forget
    // comes before the press, so the counts below see only that press.
    f.script(MachineFixture::findStops(betOfButton(betButton), linesOfButton(lineButton), quiet));
    f.forget();
    f.w().play[std::size_t(betButton)]->press();

    // A spin takes five draws and a refusal takes none. pannomoney must be shown exactly when the
    // bet is refused.
    QCOMPARE(f.d.random.draws.size(), spins ? std::size_t(5) : std::size_t(0));
    QCOMPARE(shownFlag(f.w().pannomoney), !spins);
    if (spins) {
        // With 400 and BET 20 on 20 lines the bank ends at 0; with 1 and BET 1 on one line, also
        // at 0.
        QCOMPARE(f.profile().bank, bank - betOfButton(betButton) * linesOfButton(lineButton));
        QCOMPARE(f.d.sound.played.first(), QStringLiteral("wav119"));
    } else {
        // A refusal plays these two sounds in this order, leaves the bank untouched and keeps
        // COINSIN enabled.
        QCOMPARE(f.d.sound.played, QStringList({"wav119", "wav107"}));
        QCOMPARE(f.profile().bank, bank);
        QVERIFY(enabledFlag(f.w().COINSIN));
    }
}

void TestBets::refusedBetStillSetsTheBet() {
    MachineFixture f;
    f.start(100);
    f.w().play[1]->press(); // 20 credits: spins
    QCOMPARE(f.w().lbllast->text(), QStringLiteral("$ 0.2"));
    f.g().takenwin = 7;
    f.g().wincounted = 3;
    // After the first spin 80 credits are left, so the 400 stake is refused. The press still
    // stores linebet 20 and clears takenwin and wincounted.
    f.w().play[6]->press(); // 400 needed: refused
    QCOMPARE(f.g().linebet, std::int16_t(20));
    QCOMPARE(f.g().takenwin, 0);
    QCOMPARE(f.g().wincounted, 0);
    QCOMPARE(f.w().lbllast->text(), QStringLiteral("$ 0.2")); // still the last spin's bet

    // The space bar now asks for the refused bet and is refused too.
    f.forget();
    // Form_KeyPress takes the key by reference, so the test passes a variable; later tests check
    // when the key is rewritten.
    int key = ' ';
    f.game->cabinet.Form_KeyPress(key);
    QCOMPARE(f.d.sound.played, QStringList({"wav107"}));
    QCOMPARE(f.d.random.draws.size(), std::size_t(0));
}

void TestBets::spinThatWinsNothingIsBooked() {
    MachineFixture f;
    f.start(1000);
    f.script(MachineFixture::findStops(3, 20, quiet));
    f.w().play[3]->press();
    // BET 3 on 20 lines stakes 60, so the bank falls from 1000 to 940, wager is 60 and one game is
    // counted. lbllast shows 60 credits as $ 0.6, just as 20 showed as $ 0.2 above.
    QCOMPARE(f.profile().bank, 1000 - 60);
    QCOMPARE(f.profile().wager, 60);
    QCOMPARE(f.profile().games, 1);
    QCOMPARE(f.profile().total, 0);
    QCOMPARE(f.g().spinwin, 0);
    QCOMPARE(f.w().LABLAST->text(), QStringLiteral("60"));
    QCOMPARE(f.w().lbllast->text(), QStringLiteral("$ 0.6"));
    QCOMPARE(f.w().LABWIN->text(), QStringLiteral("No Win"));
    // A spin that wins nothing leaves doublebutton disabled.
    QVERIFY(!enabledFlag(f.w().doublebutton));
    // The machine is idle again.
    for (int i = 1; i <= 6; ++i)
        QVERIFY(enabledFlag(f.w().play[std::size_t(i)]));
    QVERIFY(!f.m().spinRunning());
}

void TestBets::workedExampleThroughTheHandlers() {
    MachineFixture f;
    f.start(1000);
    // Only one line is played, and the stops are given by hand rather than found, so every tallied
    // value can be checked exactly.
    f.game->cabinet.payline_Click(1); // one line: the middle row
    f.script({2, 1, 10, 10, 3}, 1);
    f.w().play[1]->press();
    const auto& t = f.g().tally;
    QCOMPARE(f.g().reelstop, (std::array<std::int16_t, 6>{0, 2, 1, 10, 10, 3}));
    // Each reeltop is -1500 times its stop: stop 2 gives -3000 and stop 10 gives -15000. Index 0
    // of both arrays stays 0, because reels are numbered from 1.
    QCOMPARE(f.g().reeltop, (std::array<std::int32_t, 6>{0, -3000, -1500, -15000, -15000, -4500}));
    QCOMPARE(t.linesym[2][1], std::int16_t(31));
    QCOMPARE(t.linesym[6][1], std::int16_t(43));
    QCOMPARE(t.linewild[1], std::int16_t(10));
    QCOMPARE(t.linesym[2][17], std::int16_t(21));
    // The wilds stand in cells 5, 8 and 11, one on each of reels 2 to 4, so wildcount is 3.
    QCOMPARE(t.wildcell[2], std::int16_t(5));
    QCOMPARE(t.wildcell[3], std::int16_t(8));
    QCOMPARE(t.wildcell[4], std::int16_t(11));
    QCOMPARE(t.wildcount, std::int16_t(3));
    // Four kings on the played line, doubled once by the wild: 2 x 25.
    QCOMPARE(f.g().linematch[1], std::int16_t(4));
    QCOMPARE(f.g().spinwin, 50);
    QCOMPARE(f.profile().total, 50);
    // The strips came to rest at their stops.
    for (int r = 1; r <= 5; ++r)
        QCOMPARE(f.w().reel[std::size_t(r)]->y(), px(f.g().reeltop[std::size_t(r)]));
}

void TestBets::spinResetLeavesNothingOfTheLastSpin() {
    MachineFixture f;
    f.start(5000);
    // A spin with scatters and wilds in view...
    f.script(MachineFixture::findStops(1, 20,
                                       [](const rules::Tally& t, const rules::Pays& p) {
                                           // The first spin needs at least two scatters, exactly
                                           // two wilds and a win, so that there is something for
                                           // the reset to clear.
                                           return t.scattercount >= 2 && t.wildcount == 2 &&
                                                  p.spinwin > 0;
                                       }),
             1);
    f.w().play[1]->press();
    QVERIFY(f.g().tally.scattercount >= 2);
    // These marks are also set by hand, to check that the next spin undoes them as well.
    f.w().flasher[5]->show();
    f.w().Lineflash[3].visible = true;
    f.w().l[4]->hide();
    // ...then one that shows nothing special.
    const auto stops = MachineFixture::findStops(1, 20, quiet);
    f.script(stops);
    f.w().play[1]->press();
    const auto& t = f.g().tally;
    QCOMPARE(t.scattercount, std::int16_t(0));
    QCOMPARE(t.wildcount, std::int16_t(0));
    for (int r = 1; r <= 5; ++r) {
        QCOMPARE(t.wildcell[std::size_t(r)], std::int16_t(0));
        QCOMPARE(t.scattercell[std::size_t(r)], std::int16_t(0));
    }
    for (int k = 1; k <= 20; ++k) {
        QCOMPARE(t.linewild[std::size_t(k)], std::int16_t(0));
        QCOMPARE(f.g().winline[std::size_t(k)], std::int16_t(0));
        QVERIFY(shownFlag(f.w().l[std::size_t(k)]));
    }
    for (int i = 1; i <= 15; ++i)
        QVERIFY(!shownFlag(f.w().flasher[std::size_t(i)]));
    for (int i = 1; i <= 6; ++i)
        QVERIFY(!f.w().Lineflash[std::size_t(i)].visible);
    // After the reset, flashphase must be 21.
    QCOMPARE(f.g().flashphase, 21);
    // stops is indexed from 0 and reelstop from 1, so reel 1's stop is stops[0].
    QCOMPARE(f.g().reelstop[1], std::int16_t(stops[0]));
}

void TestBets::lineButtonsLightTheBadges() {
    MachineFixture f;
    f.start(100);
    f.w().flasher[7]->show();
    // Button 3 plays 10 lines. It also hides flasher 7, sets flashphase to 16 and plays one sound.
    f.game->cabinet.payline_Click(3); // 10 lines
    QCOMPARE(f.g().linesplayed, std::int16_t(10));
    for (int k = 1; k <= 20; ++k) {
        const int picture = k <= 10 ? k : k + 20;
        QVERIFY(f.w().l[std::size_t(k)]->picture().toImage() ==
                f.w().linepics.picture(picture).toImage());
    }
    QVERIFY(!shownFlag(f.w().flasher[7]));
    QCOMPARE(f.g().flashphase, 16);
    QCOMPARE(f.d.sound.played, QStringList({"wav119"}));
}

void TestBets::spaceBeforeAnyBetStartsNothing() {
    MachineFixture f;
    f.start(100);
    // Before any bet, a space neither spins nor plays a sound. A following 'x' is rewritten to a
    // space, and keycount stays 0.
    int key = ' ';
    f.game->cabinet.Form_KeyPress(key);
    QCOMPARE(f.g().keycount, 0);
    QCOMPARE(f.d.random.draws.size(), std::size_t(0));
    QVERIFY(f.d.sound.played.isEmpty());
    // The keyboard keeps working: another key becomes a space.
    key = 'x';
    f.game->cabinet.Form_KeyPress(key);
    QCOMPARE(key, int(' '));
    QCOMPARE(f.g().keycount, 0);
}

void TestBets::spaceWithShortCreditIsRefused() {
    // A negative credit refuses every key, even before the first bet.
    MachineFixture f;
    // A bank of -1 refuses every key. Each key is handed back unchanged with one refusal sound,
    // and pannomoney is shown.
    f.start(-1);
    for (int key : {int(' '), int('a'), 13}) {
        int k = key;
        f.game->cabinet.Form_KeyPress(k);
        QCOMPARE(k, key); // passed on unchanged
    }
    QCOMPARE(f.d.sound.played, QStringList({"wav107", "wav107", "wav107"}));
    QVERIFY(shownFlag(f.w().pannomoney));
    QCOMPARE(f.g().keycount, 0);
    QCOMPARE(f.d.random.draws.size(), std::size_t(0));
}

void TestBets::spaceStartsTheCurrentBet() {
    MachineFixture f;
    f.start(1000);
    f.script(MachineFixture::findStops(5, 20, quiet));
    // BET 5 on 20 lines costs 100. The space bar, sent as a real key event, repeats it for 100
    // more, so the bank ends at 800. Each spin is scripted its own stops.
    f.w().play[4]->press(); // BET 5
    f.script(MachineFixture::findStops(5, 20, quiet));
    f.forget();
    QTest::keyClick(&f.w(), Qt::Key_Space);
    QCOMPARE(f.d.random.draws.size(), std::size_t(5));
    QCOMPARE(f.profile().bank, 1000 - 200);
    QCOMPARE(f.g().keycount, 0);
}

void TestBets::keysDuringASpaceSpinStartNothing() {
    // HookYield lets the test run code at each yield inside the spin.
    HookYield yield;
    MachineFixture f([&yield](Services& s) { s.yield = &yield; });
    f.start(1000);
    f.script(MachineFixture::findStops(1, 20, quiet));
    f.w().play[1]->press();
    f.forget();

    // Every yield inside the next spin takes a space and another key.
    std::vector<int> keycounts;
    // At every yield a space and a 'q' are pressed, and keycount is recorded after them.
    yield.hook = [&] {
        for (int key : {int(' '), int('q')}) {
            int k = key;
            f.game->cabinet.Form_KeyPress(k);
        }
        keycounts.push_back(f.g().keycount);
    };
    f.script(MachineFixture::findStops(1, 20, quiet));
    int space = ' ';
    f.game->cabinet.Form_KeyPress(space);
    yield.hook = nullptr;

    // Only five draws were made, so none of the keys pressed during the spin started another one.
    QCOMPARE(f.d.random.draws.size(), std::size_t(5)); // one spin only
    QVERIFY(!keycounts.empty());
    // The guard climbs while the spin runs and is back at 0 after it.
    QVERIFY(keycounts.front() > 1);
    QCOMPARE(f.g().keycount, 0);
    // After the spin the next space starts a new one.
    f.script(MachineFixture::findStops(1, 20, quiet));
    space = ' ';
    f.game->cabinet.Form_KeyPress(space);
    // Ten draws mean that exactly two spins have run.
    QCOMPARE(f.d.random.draws.size(), std::size_t(10));
}

void TestBets::buttonsAreLockedDuringTheSpin() {
    HookYield yield;
    MachineFixture f([&yield](Services& s) { s.yield = &yield; });
    f.start(1000);
    bool checked = false;
    // Only the first yield is checked.
    yield.hook = [&] {
        if (checked)
            return;
        checked = true;
        QVERIFY(f.m().spinRunning());
        for (int i = 1; i <= 6; ++i)
            QVERIFY(!enabledFlag(f.w().play[std::size_t(i)]));
        for (int i = 1; i <= 5; ++i)
            QVERIFY(!enabledFlag(f.w().payline[std::size_t(i)]));
        QVERIFY(!enabledFlag(f.w().COINSIN));
        // A click on a locked button does nothing.
        f.w().play[2]->press();
        // Pressing the disabled play[2] makes no draw.
        QCOMPARE(f.d.random.draws.size(), std::size_t(0));
    };
    f.script(MachineFixture::findStops(1, 20, quiet));
    f.w().play[1]->press();
    QVERIFY(checked);
    QCOMPARE(f.d.random.draws.size(), std::size_t(5));

    // A gamble entered and collected at the spin's last yield gives the
    // buttons back before the spin has ended: a press then starts no spin
    // inside it.
    bool collected = false;
    yield.hook = [&] {
        // The hook waits for the first yield at which doublebutton is enabled, and acts only once.
        if (collected || !enabledFlag(f.w().doublebutton))
            return;
        collected = true;
        // Clicking doublebutton and then cancelbet enters and collects the gamble while the spin
        // is still running. play[2] is then enabled, and pressing it must start nothing inside the
        // spin.
        MachineFixture::click(f.w().doublebutton);
        MachineFixture::click(f.w().cancelbet);
        QVERIFY(f.m().spinRunning());
        QVERIFY(enabledFlag(f.w().play[2]));
        f.w().play[2]->press();
    };
    f.script(MachineFixture::findStops(1, 20,
                                       [](const rules::Tally& t, const rules::Pays& p) {
                                           // The spin must win, with fewer than three wilds; three
                                           // wilds start the award show.
                                           return p.spinwin > 0 && t.wildcount < 3;
                                       }),
             1);
    f.w().play[1]->press();
    QVERIFY(collected);
    QVERIFY(!f.m().spinRunning());
    QCOMPARE(f.d.random.draws.size(), std::size_t(5 + 6)); // its stops and the governor's coin
}

// QTEST_MAIN creates the application and runs each private slot in turn.
QTEST_MAIN(TestBets)
#include "test_bets.moc"
