// Start-up, shut-down and the credit meter on the real main window, and the
// menu commands that wait while a spin runs.

#include "machine_fixture.h"

using namespace brev;
using namespace brev::testing;

// Registers the icon enum with Qt's meta-type system so that QTest::addColumn and QFETCH can carry
// it in the data rows of aStoreHeldElsewhereRefusesTheStart.
Q_DECLARE_METATYPE(brev::MessageBox::Icon)

namespace {

// Used by findStops to choose stops whose spin pays between 1 and 20 inclusive and shows no wild,
// so the spin in zeroCreditInsideASpinWaitsForItsEnd ends with a small, nonzero win.
bool smallWin(const rules::Tally& t, const rules::Pays& p) {
    return p.spinwin > 0 && p.spinwin <= 20 && t.wildcount == 0;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

  private slots:
    void largeFontsRefuseToStart();
    void aStoreHeldElsewhereRefusesTheStart_data();
    void aStoreHeldElsewhereRefusesTheStart();
    void firstStartWithNothingStored();
    void startUpReadsProfileOne_data();
    void startUpReadsProfileOne();
    void exitSavesOnceAndRestoresTheDisplay();
    void closingSilencesSavesAndEnds();
    void nothingRunsAfterTheEnd();

    void coinsIn();
    void quickCredit_data();
    void quickCredit();
    void quickCreditDoesNothingInAFreeSpinSeries();
    void zeroCredit();

    void zeroCreditInsideASpinWaitsForItsEnd();
    void exitInsideASpinEndsOnceTheSpinIsOver();
};

// A reported 120 dpi makes start show one information box and end the program before the lock,
// store, display or sound are used.
void TestStartup::largeFontsRefuseToStart() {
    MachineFixture f;
    f.d.dpi.dpi = 120;
    f.game->start();
    QCOMPARE(f.d.messages.shown.size(), std::size_t(1));
    const auto& box = f.d.messages.shown.front();
    QCOMPARE(box.title, QStringLiteral("               LARGE FONTS BEING USED !!!"));
    QCOMPARE(box.icon, MessageBox::Icon::Information);
    const QStringList lines = box.text.split(QChar(13));
    QCOMPARE(lines.size(), 12); // eleven lines, each ended by a carriage return
    QCOMPARE(lines[0],
             QStringLiteral("You are still using Large Fonts!!,This Game Will Not Run Correctly."));
    QCOMPARE(lines[9], QString());
    QCOMPARE(lines[10], QStringLiteral("To Change Back After Do The Reverse :-"));
    QCOMPARE(f.d.terminator.ended, 1);
    QVERIFY(f.d.settings.writes.isEmpty());
    QVERIFY(f.d.display.requests.empty());
    QVERIFY(f.d.sound.played.isEmpty());
    QCOMPARE(f.d.sound.warmUps, 0);
    QCOMPARE(f.d.lock.asked, 0); // the store is not even looked at
}

// Another running copy's lock, or something that is no lock in its place,
// keeps the store from this copy: one box says which, and nothing is touched.
void TestStartup::aStoreHeldElsewhereRefusesTheStart_data() {
    QTest::addColumn<bool>("blocked"); // a folder stands where the lock goes
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageBox::Icon>("icon");
    // The exit status the terminator receives: 0 when another copy holds the lock, 1 when a folder
    // sits in the lock's place.
    QTest::addColumn<int>("status");
    QTest::newRow("a second copy")
        << false
        << QStringLiteral("Sorry... Slot_Brev is already running, \rPlease play on in the game "
                          "already open\r(One machine per player is plenty !!!)")
        << MessageBox::Icon::Information << 0;
    QTest::newRow("a folder in the lock's place")
        << true << QStringLiteral("Sorry... /x/brev.conf.running is a folder.\rRemove it.")
        << MessageBox::Icon::Warning << 1;
}

void TestStartup::aStoreHeldElsewhereRefusesTheStart() {
    QFETCH(bool, blocked);
    QFETCH(QString, text);
    QFETCH(MessageBox::Icon, icon);
    QFETCH(int, status);
    MachineFixture f;
    // With the lock not free, start refuses; a StoreRefusal in blocked supplies the reason and the
    // remedy that appear both in the box and on standard error.
    f.d.lock.free = false;
    if (blocked)
        f.d.lock.blocked = StoreRefusal{QStringLiteral("/x/brev.conf.running is a folder."),
                                        QStringLiteral("Remove it.")};
    // A stored bank means any save would show up as writes, and none may follow.
    f.d.settings.values["player1/bank"] = "500";
    // Only the blocked row prints anything, as "brev: " followed by the refusal's two parts joined
    // by a space.
    const QByteArray error = standardErrorOf([&] { f.game->start(); });
    QCOMPARE(f.d.messages.shown.size(), std::size_t(1));
    const auto& box = f.d.messages.shown.front();
    QCOMPARE(box.title, QStringLiteral("Slot_Brev"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, icon);
    QCOMPARE(QString::fromLocal8Bit(error),
             blocked ? QStringLiteral("brev: /x/brev.conf.running is a folder. Remove it.\n")
                     : QString());
    QCOMPARE(f.d.terminator.ended, 1);
    QCOMPARE(f.d.terminator.status, status);
    QVERIFY(f.d.settings.writes.isEmpty());
    QVERIFY(f.d.display.requests.empty());
    QVERIFY(f.d.sound.played.isEmpty());
    QCOMPARE(f.d.sound.warmUps, 0);
    QVERIFY(f.w().isHidden());
    // Nothing of the machine answers afterwards.
    f.w().close();
    f.w().mnuexit->trigger();
    QVERIFY(f.d.settings.writes.isEmpty());
}

// With an empty store, start uses defaults: reel speed 1, win roll 0, player "1", 20 lines at a
// bet of 0. It plays wav110 once, asks for the lock and warms the sound once each, and requests an
// 800x600 display.
void TestStartup::firstStartWithNothingStored() {
    MachineFixture f;
    f.game->start();
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Current Player       "));
    QCOMPARE(f.w().PANELBANK->text(), QStringLiteral("0"));
    QCOMPARE(f.w().Lblcredit->text(), QStringLiteral("$ 0"));
    QCOMPARE(f.profile().reelspeed, std::int16_t(1));
    QCOMPARE(f.profile().winroll, std::int16_t(0));
    QCOMPARE(f.profile().playernumber, QStringLiteral("1"));
    QCOMPARE(f.g().linesplayed, std::int16_t(20));
    QCOMPARE(f.g().linebet, std::int16_t(0));
    QCOMPARE(f.d.sound.played, QStringList({"wav110"}));
    QCOMPARE(f.d.sound.warmUps, 1);
    QCOMPARE(f.d.lock.asked, 1);
    QCOMPARE(f.w().focusWidget(), f.w().play[1]);
    QCOMPARE(f.w().pos(), QPoint(0, 0));
    QVERIFY(f.d.display.requests == std::vector<ScreenSize>({{800, 600}}));
    // Idle: nothing running, no gamble offer.
    QVERIFY(!enabledFlag(f.w().doublebutton));
    // None of the six timers runs until a spin or feature starts one.
    for (auto* t : {f.w().Timer1, f.w().Timer2, f.w().Timer4, f.w().Timerfreespins,
                    f.w().Timerwincounter, f.w().Timerrespin})
        QVERIFY(!t->enabled());
    QVERIFY(f.d.settings.writes.isEmpty());
}

void TestStartup::startUpReadsProfileOne_data() {
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expectedSpeed");
    // Speeds of zero or below are raised to 1, and a positive speed is kept as stored.
    QTest::newRow("speed 0 is raised to 1") << "0"
                                            << "ann" << 1;
    QTest::newRow("a negative speed is raised to 1") << "-3"
                                                     << "Bob" << 1;
    QTest::newRow("speed 8 stays") << "8"
                                   << "zoe smith" << 8;
}

void TestStartup::startUpReadsProfileOne() {
    QFETCH(QString, speed);
    QFETCH(QString, name);
    QFETCH(int, expectedSpeed);
    MachineFixture f;
    f.d.settings.values["player1/reelspeed"] = speed;
    f.d.settings.values["player1/currentplayer"] = name;
    f.d.settings.values["player1/bank"] = "-150";
    f.d.settings.values["player2/bank"] = "999"; // never read at start-up
    f.game->start();
    QCOMPARE(int(f.profile().reelspeed), expectedSpeed);
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Current Player       ") + name);
    QCOMPARE(f.w().PANELBANK->text(), QStringLiteral("-150"));
    // The panel shows the bank as stored, while the credit label shows it divided by 100 with
    // trailing zeros dropped: -150 gives "$ -1.5", 15 gives "$ 0.15" and 0 gives "$ 0".
    QCOMPARE(f.w().Lblcredit->text(), QStringLiteral("$ -1.5"));
}

// Exit plays wav119, makes eight store writes that include the changed bank, returns the display
// to 1024x768 and ends the program once.
void TestStartup::exitSavesOnceAndRestoresTheDisplay() {
    MachineFixture f;
    f.start(700);
    f.profile().bank = 654;
    f.w().mnuexit->trigger();
    QCOMPARE(f.d.sound.played, QStringList({"wav119"}));
    QCOMPARE(f.d.settings.writes.size(), 8);
    QCOMPARE(f.d.settings.values["player1/bank"], QStringLiteral("654"));
    QCOMPARE(f.d.display.now, (ScreenSize{1024, 768}));
    QCOMPARE(f.d.terminator.ended, 1);
}

// Closing the window saves like exit but plays "silence" instead of wav119.
void TestStartup::closingSilencesSavesAndEnds() {
    MachineFixture f;
    f.start(700);
    f.w().close();
    QCOMPARE(f.d.sound.played, QStringList({"silence"}));
    QCOMPARE(f.d.settings.writes.size(), 8);
    QCOMPARE(f.d.display.now, (ScreenSize{1024, 768}));
    QCOMPARE(f.d.terminator.ended, 1);
}

// After exit the write count stays at eight and the bank at 700, so no later close, coin or menu
// command acts.
void TestStartup::nothingRunsAfterTheEnd() {
    MachineFixture f;
    f.start(700);
    f.w().mnuexit->trigger();
    // The close handler does not save a second time; no click acts.
    f.w().close();
    f.w().COINSIN->press();
    f.w().mnuzerocredit->trigger();
    QCOMPARE(f.d.settings.writes.size(), 8);
    QCOMPARE(f.d.terminator.ended, 1);
    QCOMPARE(f.profile().bank, 700);
}

void TestStartup::coinsIn() {
    MachineFixture f;
    f.start(0);
    f.w().pannomoney->show();
    // Cleared first so the test can see the coin click switch key preview back on.
    f.w().keyPreview = false;
    MachineFixture::click(f.w().COINSIN);
    // One coin adds 15 to both the bank and the amount invested, so bank less invested is
    // unchanged.
    QCOMPARE(f.profile().bank, 15);
    QCOMPARE(f.profile().amountinvested, 15);
    QCOMPARE(f.w().PANELBANK->text(), QStringLiteral("15"));
    QCOMPARE(f.w().Lblcredit->text(), QStringLiteral("$ 0.15"));
    QVERIFY(!shownFlag(f.w().pannomoney));
    QVERIFY(f.w().keyPreview);
    QVERIFY(f.d.sound.played.isEmpty());
}

// Quick credit adds 5000 only while the bank is at most 45000, so the bank never passes 50000:
// 45000 becomes 50000, but 45001 is refused and keeps the no-money panel shown.
void TestStartup::quickCredit_data() {
    QTest::addColumn<int>("bank");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("45000 reaches the ceiling") << 45000 << true;
    QTest::newRow("45001 is refused") << 45001 << false;
    QTest::newRow("from nothing") << 0 << true;
}

void TestStartup::quickCredit() {
    QFETCH(int, bank);
    QFETCH(bool, accepted);
    MachineFixture f;
    f.start(bank);
    f.w().pannomoney->show();
    f.w().keyPreview = false;
    f.w().mnuquickcredit->trigger();
    // wav119 plays whether the credit is granted or refused.
    QCOMPARE(f.d.sound.played, QStringList({"wav119"}));
    if (accepted) {
        QCOMPARE(f.profile().bank, bank + 5000);
        QCOMPARE(f.profile().amountinvested, 5000);
        QCOMPARE(f.w().PANELBANK->text(), QString::number(bank + 5000));
        QVERIFY(!shownFlag(f.w().pannomoney));
        QVERIFY(f.w().keyPreview);
        QVERIFY(f.d.messages.shown.empty());
    } else {
        QCOMPARE(f.d.messages.shown.size(), std::size_t(1));
        QCOMPARE(f.d.messages.shown[0].title, QStringLiteral("Slot_Brev"));
        QCOMPARE(f.d.messages.shown[0].text,
                 QStringLiteral("Sorry... You've reached the limit, \rPlease lose some more "
                                "first\r(Shouldn't take long !!!)"));
        QCOMPARE(f.profile().bank, bank);
        QCOMPARE(f.profile().amountinvested, 0);
        QVERIFY(shownFlag(f.w().pannomoney));
        QVERIFY(!f.w().keyPreview);
    }
}

// While 16 free spins remain, quick credit does nothing, not even play a sound.
void TestStartup::quickCreditDoesNothingInAFreeSpinSeries() {
    MachineFixture f;
    f.start(100);
    f.g().freespins = 16;
    f.w().mnuquickcredit->trigger();
    QVERIFY(f.d.sound.played.isEmpty());
    QCOMPARE(f.profile().bank, 100);
}

// Zeroing the credit keeps bank less invested unchanged: before, 1234 - 5000 = -3766; after, the
// bank is 0 and invested drops by 1234 to 3766, still giving -3766.
void TestStartup::zeroCredit() {
    MachineFixture f;
    f.start(1234);
    f.profile().amountinvested = 5000;
    f.w().mnuzerocredit->trigger();
    QCOMPARE(f.profile().bank, 0);
    QCOMPARE(f.profile().amountinvested, 3766);
    QCOMPARE(f.profile().bank - f.profile().amountinvested, -3766);
    QCOMPARE(f.w().PANELBANK->text(), QStringLiteral("0"));
    QCOMPARE(f.w().Lblcredit->text(), QStringLiteral("$ 0"));
    QCOMPARE(f.d.sound.played, QStringList({"wav119"}));
}

void TestStartup::zeroCreditInsideASpinWaitsForItsEnd() {
    // Installed as the services' yield, its hook is called while the spin is running; the guard on
    // bankAtYield makes the hook act only on its first call.
    HookYield yield;
    MachineFixture f([&yield](Services& s) { s.yield = &yield; });
    f.start(1000);
    std::int32_t bankAtYield = -1;
    yield.hook = [&] {
        if (bankAtYield >= 0)
            return;
        f.w().mnuzerocredit->trigger();
        bankAtYield = f.profile().bank;
    };
    const auto stops = MachineFixture::findStops(1, 20, smallWin);
    // findStops returns stops for one line out of 20 that satisfy smallWin, and script queues them
    // so the press below lands on them.
    f.script(stops, 1);
    f.w().play[1]->press();
    // At the yield the command did nothing; once the spin was over it ran.
    QCOMPARE(bankAtYield, 1000);
    QCOMPARE(f.profile().bank, 0);
    QVERIFY(f.profile().total > 0);
    // The zeroing moved the bank held after the spin out of invested, which started at 0. That
    // bank is 1000, less the 20 the spin cost, plus the win in total; a win of 5, for example,
    // leaves invested at -985.
    QCOMPARE(f.profile().amountinvested, -(1000 - 20 + f.profile().total));
}

void TestStartup::exitInsideASpinEndsOnceTheSpinIsOver() {
    HookYield yield;
    MachineFixture f([&yield](Services& s) { s.yield = &yield; });
    f.start(1000);
    int endedAtYield = -1;
    // Exit and close are both issued during the spin; the program must not have ended yet at the
    // yield (0) and must end exactly once after it.
    yield.hook = [&] {
        if (endedAtYield >= 0)
            return;
        f.w().mnuexit->trigger();
        f.w().close();
        endedAtYield = f.d.terminator.ended;
    };
    f.script(MachineFixture::findStops(1, 20, quiet));
    f.w().play[1]->press();
    QCOMPARE(endedAtYield, 0);
    QCOMPARE(f.d.terminator.ended, 1);
    // The saved profile holds the whole spin, booked once.
    QCOMPARE(f.d.settings.values["player1/bank"], QStringLiteral("980"));
    QCOMPARE(f.d.settings.values["player1/games"], QStringLiteral("1"));
    QCOMPARE(f.d.settings.writes.size(), 8);
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
