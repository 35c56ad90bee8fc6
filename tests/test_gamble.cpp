// The card gamble on the real main window: entry with its stake, the colour
// and suit bets, the history strip, the loss, the collect, the guards against
// clicks inside a bet and the 32-bit limits.

#include "gamble/cardrules.h"
#include "machine_fixture.h"

using namespace brev;
using namespace brev::testing;

namespace {

// Where a control inside the gamble panel stands for a place in twips.
QPoint panelPlace(int left, int top) {
    // Both twip coordinates go through px and gain one pixel each; the banner and history checks
    // compare a widget's position with this exact point, so a control one pixel off fails to
    // match.
    return {px(left) + 1, px(top) + 1};
}

// Inherits every MachineFixture constructor, so a test can still pass a services hook such as a
// HookYield and use these gamble helpers on top.
struct GambleFixture : MachineFixture {
    using MachineFixture::MachineFixture;

    // Opens the gamble as if the last spin had won `spinwin` and Take Win had
    // just paid `takenwin`.
    void open(std::int32_t spinwin, std::int32_t takenwin = 0) {
        // Both wins are set before the click so entry can choose the stake itself: the data rows
        // show a non-zero takenwin is staked over spinwin (750 over 40), and entry leaves takenwin
        // at 0.
        g().spinwin = spinwin;
        g().takenwin = takenwin;
        // Enabled by hand so the panel opens without a winning spin; after entry the test finds
        // the button disabled again.
        w().doublebutton->setEnabled(true);
        click(w().doublebutton);
    }

    // Maps a bet name from the data tables to its button: red and black have their own buttons,
    // and the four suits index suitbet.
    PicButton* bet(const QString& name) {
        if (name == "red")
            return w().betred;
        if (name == "black")
            return w().betblack;
        const QStringList suits{"hearts", "clubs", "diamonds", "spades"};
        // indexOf counts from 0 while suitbet is used from slot 1, hence the +1; a name outside
        // the list gives slot 0.
        return w().suitbet[std::size_t(suits.indexOf(name) + 1)];
    }

    // Every line, bet and coin button has its enabled flag at `on`.
    bool machineButtons(bool on) {
        // The loops run 1 to 6 and 1 to 5 because these button arrays are used from index 1
        // throughout the tests.
        for (int i = 1; i <= 6; ++i)
            if (enabledFlag(w().play[std::size_t(i)]) != on)
                return false;
        for (int i = 1; i <= 5; ++i)
            if (enabledFlag(w().payline[std::size_t(i)]) != on)
                return false;
        // Only line, bet and coin buttons count here; the double-up button is checked separately
        // by each test.
        return enabledFlag(w().COINSIN) == on;
    }

    // The history buttons from left to right by their places.
    QList<int> stripOrder() {
        // Goes through the strip's places from left to right and appends the button that stands
        // exactly at each one. A button at none of the places is left out, so the list can hold
        // fewer than five.
        QList<int> order;
        for (int left : cards::kHistoryLeft)
            for (int b = 1; b <= 5; ++b)
                if (w().historypic[std::size_t(b)]->pos() == panelPlace(left, cards::kHistoryTop))
                    order << b;
        return order;
    }

    // True when the button's face is the image-list picture that suitPicture picks for the card.
    bool stripFace(int button, int card) {
        return samePicture(w().historypic[std::size_t(button)]->face(),
                           w().imagelistcards.picture(cards::suitPicture(card)));
    }
};

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name.
class TestGamble : public QObject {
    Q_OBJECT

  private slots:
    void entryAfterAWinningSpinAndCollectAtOnce();
    void stakeComesFromTheSeriesWinOrTheSpin_data();
    void stakeComesFromTheSeriesWinOrTheSpin();
    void collectBooksOnlyTheGamblesGain_data();
    void collectBooksOnlyTheGamblesGain();
    void wonBet_data();
    void wonBet();
    void lostBet_data();
    void lostBet();
    void historyRingOverElevenCards();
    void historyLayoutByCount_data();
    void historyLayoutByCount();
    void doubleUpDuringTheRollUp();
    void clickInsideABetIsDropped_data();
    void clickInsideABetIsDropped();
    void doubleClickOnABetPlaysOneBet();
    void gambleEnteredAtTheSpinsYieldKeepsTheMachineLocked();
    void stakePastThe32BitLimit_data();
    void stakePastThe32BitLimit();
};

void TestGamble::entryAfterAWinningSpinAndCollectAtOnce() {
    GambleFixture f;
    f.start(1000);
    // Searches for stops at a line bet of 1 on 20 lines that pay exactly 120 with fewer than three
    // wilds, so the spin is an ordinary win and starts no free-spin series.
    f.script(MachineFixture::findStops(1, 20,
                                       [](const rules::Tally& t, const rules::Pays& p) {
                                           return p.spinwin == 120 && t.wildcount < 3;
                                       }),
             1);
    f.w().play[1]->press();
    QCOMPARE(f.g().spinwin, 120);
    // 1000 minus the 20 bet plus the 120 win gives 1100; total counts only the win.
    QCOMPARE(f.profile().bank, 1100);
    QCOMPARE(f.profile().total, 120);
    QVERIFY(enabledFlag(f.w().doublebutton));
    // Shown by hand so the checks below can confirm that entry hides it.
    f.w().flasher[5]->show();
    // Cleared so that the sound and yield checks below see only what the double-up click did.
    f.forget();
    const int yields = f.d.yield.count;

    MachineFixture::click(f.w().doublebutton);
    auto& w = f.w();
    QCOMPARE(f.d.sound.played, QStringList{"wav119"});
    // Entry yields exactly once.
    QCOMPARE(f.d.yield.count, yields + 1);
    QVERIFY(shownFlag(w.pandouble));
    QVERIFY(!shownFlag(w.gamblewin) && !shownFlag(w.gamblelose));
    QVERIFY(!shownFlag(w.flasher[5]));
    QVERIFY(samePicture(w.piccardholder->picture(), w.imagelistcards.picture(5)));
    for (int i = 1; i <= 4; ++i)
        QVERIFY(samePicture(w.suitbet[std::size_t(i)]->face(), w.imagelistcards.picture(i + 5)));
    // The stake is 120; a colour bet would pay twice that (240) and a suit bet four times (480).
    QCOMPARE(w.risklab->caption(), QStringLiteral("At Risk  120"));
    QCOMPARE(w.lblblackred->caption(), QStringLiteral("Black/Red Win = 240"));
    QCOMPARE(w.lblsuit->caption(), QStringLiteral("Suit Win = 480"));
    QVERIFY(shownFlag(w.lblblackred) && shownFlag(w.lblsuit));
    QCOMPARE(w.LABWIN->caption(), QStringLiteral("120"));
    QCOMPARE(w.lblwin->caption(), QStringLiteral("$ 1.2"));
    // Entry takes the stake out of the credit at once, 1100 − 120 = 980, and shows it in
    // PANELBANK.
    QCOMPARE(f.profile().bank, 980);
    QCOMPARE(w.PANELBANK->caption(), QStringLiteral("980"));
    QCOMPARE(f.g().atrisk, 120);
    QVERIFY(f.machineButtons(false));
    QVERIFY(!enabledFlag(w.doublebutton));
    QVERIFY(enabledFlag(w.betred) && enabledFlag(w.betblack) && enabledFlag(w.cancelbet));
    QVERIFY(!w.keyPreview);
    // Entry stops the spin's display timers and the win roll-up.
    QVERIFY(!w.Timer1->enabled() && !w.Timer2->enabled() && !w.Timer4->enabled());
    QVERIFY(!w.Timerwincounter->enabled());

    f.forget();
    // Collect gives the stake back, 980 + 120 = 1100. Total stays at 120 because the gamble gained
    // nothing.
    MachineFixture::click(w.cancelbet);
    QCOMPARE(f.d.sound.played, QStringList{"wav106"});
    QVERIFY(!shownFlag(w.pandouble));
    QCOMPARE(f.profile().bank, 1100);
    QCOMPARE(w.PANELBANK->caption(), QStringLiteral("1100"));
    QCOMPARE(f.profile().total, 120);
    QCOMPARE(w.LABWIN->caption(), QStringLiteral("120"));
    QCOMPARE(w.lblwin->caption(), QStringLiteral("$ 1.2"));
    QVERIFY(f.machineButtons(true));
    QVERIFY(w.keyPreview);
    // After collect the double-up button stays disabled.
    QVERIFY(!enabledFlag(w.doublebutton));
}

void TestGamble::stakeComesFromTheSeriesWinOrTheSpin_data() {
    QTest::addColumn<int>("spinwin");
    QTest::addColumn<int>("takenwin");
    QTest::addColumn<int>("stake");
    // The rows stake the taken series win when there is one, else the last spin's win, else 0.
    QTest::newRow("series win taken, last spin won 40") << 40 << 750 << 750;
    QTest::newRow("no series win: the last spin's win") << 40 << 0 << 40;
    QTest::newRow("nothing won: a stake of 0") << 0 << 0 << 0;
}

void TestGamble::stakeComesFromTheSeriesWinOrTheSpin() {
    QFETCH(int, spinwin);
    QFETCH(int, takenwin);
    QFETCH(int, stake);
    GambleFixture f;
    f.start(1000);
    f.open(spinwin, takenwin);
    QCOMPARE(f.g().atrisk, stake);
    // Entry clears the taken win once it has become the stake.
    QCOMPARE(f.g().takenwin, 0);
    // For example, 1000 − 750 = 250 in the first row.
    QCOMPARE(f.profile().bank, 1000 - stake);
    QCOMPARE(f.w().risklab->caption(), QStringLiteral("At Risk  %1").arg(stake));
    QCOMPARE(f.w().lblblackred->caption(), QStringLiteral("Black/Red Win = %1").arg(2 * stake));
    QCOMPARE(f.w().lblsuit->caption(), QStringLiteral("Suit Win = %1").arg(4 * stake));
    QCOMPARE(f.w().LABWIN->caption(), QString::number(stake));
}

void TestGamble::collectBooksOnlyTheGamblesGain_data() {
    // Reuses the same three rows.
    stakeComesFromTheSeriesWinOrTheSpin_data();
}

// One won colour bet, then collect: the credit and the total won both rise
// by the stake, whichever win was staked.
void TestGamble::collectBooksOnlyTheGamblesGain() {
    QFETCH(int, spinwin);
    QFETCH(int, takenwin);
    QFETCH(int, stake);
    GambleFixture f;
    f.start(1000);
    // A preset total makes the rise from the gamble alone measurable.
    f.profile().total = 5000;
    f.open(spinwin, takenwin);
    // A heart against a red bet wins, doubling the stake.
    f.d.random.push({cards::kHearts});
    MachineFixture::click(f.w().betred);
    MachineFixture::click(f.w().cancelbet);
    // Entry leaves 1000 − stake and collect pays 2 × stake, so the net is 1000 + stake; for 750
    // that is 250 + 1500 = 1750. Total rises by the gain of 750 only, not by the 1500 paid.
    QCOMPARE(f.profile().bank, 1000 + stake);
    QCOMPARE(f.profile().total, 5000 + stake);
    QCOMPARE(f.w().LABWIN->caption(), QString::number(2 * stake));
}

void TestGamble::wonBet_data() {
    QTest::addColumn<QString>("bet");
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("bannerTop");
    // Colour wins multiply by 2 and put the banner at top 4740, suit wins by 4 and at 5000. In
    // these rows the win sound follows the card's colour.
    QTest::newRow("black on the ace of spades")
        << "black" << cards::kSpades << "wav111" << 2 << 4740;
    QTest::newRow("red on the ace of hearts") << "red" << cards::kHearts << "wav110" << 2 << 4740;
    QTest::newRow("diamonds on the ace of diamonds")
        << "diamonds" << cards::kDiamonds << "wav110" << 4 << 5000;
    QTest::newRow("clubs on the ace of clubs") << "clubs" << cards::kClubs << "wav111" << 4 << 5000;
}

void TestGamble::wonBet() {
    QFETCH(QString, bet);
    QFETCH(int, card);
    QFETCH(QString, sound);
    QFETCH(int, multiplier);
    QFETCH(int, bannerTop);
    GambleFixture f;
    f.start(1000);
    f.open(100);
    f.forget();
    // One card is queued, and exactly one draw is expected.
    f.d.random.push({card});
    MachineFixture::click(f.bet(bet));

    auto& w = f.w();
    QCOMPARE(f.d.random.draws.size(), std::size_t(1));
    QCOMPARE(f.d.random.draws.front().first, 4);
    QCOMPARE(f.d.sound.played, QStringList({"wav119", sound}));
    // For example, a suit win on 100 makes 400.
    const int stake = 100 * multiplier;
    QCOMPARE(f.g().atrisk, stake);
    QCOMPARE(w.risklab->caption(), QStringLiteral("At Risk  %1").arg(stake));
    QCOMPARE(w.lblblackred->caption(), QStringLiteral("Black/Red Win = %1").arg(2 * stake));
    QCOMPARE(w.lblsuit->caption(), QStringLiteral("Suit Win = %1").arg(4 * stake));
    QVERIFY(shownFlag(w.gamblewin));
    QCOMPARE(w.gamblewin->pos(), panelPlace(700, bannerTop));
    QVERIFY(!shownFlag(w.gamblelose));
    QVERIFY(samePicture(w.piccardholder->picture(), w.imagelistcards.picture(card)));
    QVERIFY(shownFlag(w.pandouble));
    QVERIFY(enabledFlag(w.betred) && enabledFlag(w.betblack) && enabledFlag(w.cancelbet));
    // A won bet makes no pause.
    QVERIFY(f.d.pause.pauses.empty());
    // The credit, the win pair and the machine's lock are as entry left them.
    QCOMPARE(f.profile().bank, 900);
    QCOMPARE(w.LABWIN->caption(), QStringLiteral("100"));
    QVERIFY(f.machineButtons(false));
    QVERIFY(!w.keyPreview);

    // The next bet takes the WIN banner away; a loss does not bring it back.
    f.d.random.push({cards::kClubs});
    f.w().betred->press();
    QVERIFY(!shownFlag(w.gamblewin));
}

void TestGamble::lostBet_data() {
    QTest::addColumn<QString>("bet");
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<int>("bannerTop");
    // A suit loss plays wav107 with the banner at 5000, a colour loss plays wav108 at 4740. Hearts
    // on the ace of diamonds loses even though the colours match.
    QTest::newRow("hearts on the ace of diamonds, same colour")
        << "hearts" << cards::kDiamonds << "wav107" << 5000;
    QTest::newRow("spades on the ace of clubs") << "spades" << cards::kClubs << "wav107" << 5000;
    QTest::newRow("red on the ace of clubs") << "red" << cards::kClubs << "wav108" << 4740;
    QTest::newRow("black on the ace of diamonds")
        << "black" << cards::kDiamonds << "wav108" << 4740;
}

void TestGamble::lostBet() {
    QFETCH(QString, bet);
    QFETCH(int, card);
    QFETCH(QString, sound);
    QFETCH(int, bannerTop);
    GambleFixture f;
    f.start(1000);
    // The total is preset to show that a loss leaves it alone.
    f.profile().total = 300;
    f.open(100);
    f.forget();
    const int yields = f.d.yield.count;
    f.d.random.push({card});
    MachineFixture::click(f.bet(bet));

    auto& w = f.w();
    QCOMPARE(f.d.sound.played, QStringList({"wav119", sound}));
    // A loss yields twice and makes a single 3000 pause, where a win makes no pause at all.
    QCOMPARE(f.d.yield.count, yields + 2);
    QCOMPARE(f.d.pause.pauses, std::vector<int>{3000});
    QVERIFY(shownFlag(w.gamblelose));
    QCOMPARE(w.gamblelose->pos(), panelPlace(700, bannerTop));
    QVERIFY(!shownFlag(w.pandouble));
    QCOMPARE(w.risklab->caption(), QStringLiteral("No Win  "));
    QVERIFY(!shownFlag(w.lblblackred) && !shownFlag(w.lblsuit));
    QVERIFY(!enabledFlag(w.betred) && !enabledFlag(w.betblack) && !enabledFlag(w.cancelbet));
    QVERIFY(samePicture(w.piccardholder->picture(), w.imagelistcards.picture(card)));
    QCOMPARE(w.LABWIN->caption(), QStringLiteral("No Win"));
    QCOMPARE(w.lblwin->caption(), QStringLiteral(" "));
    // The stake stays lost: the credit remains at 900 and total at 300.
    QCOMPARE(f.profile().bank, 900);
    QCOMPARE(w.PANELBANK->caption(), QStringLiteral("900"));
    QCOMPARE(f.profile().total, 300);
    // The stake value is kept after the loss rather than reset to 0.
    QCOMPARE(f.g().atrisk, 100);
    // The loss closes the panel and unlocks the machine, but double-up stays disabled.
    QVERIFY(f.machineButtons(true));
    QVERIFY(w.keyPreview);
    QVERIFY(!enabledFlag(w.doublebutton));
}

void TestGamble::historyRingOverElevenCards() {
    GambleFixture f;
    f.start(1000);
    f.open(0);
    auto& w = f.w();
    // Only red cards are queued, so every red bet wins and the panel stays open between draws.
    auto draw = [&f](int card) {
        f.d.random.push({card});
        f.w().betred->press(); // red cards only: every bet wins, the panel stays open
    };

    draw(cards::kHearts);
    QVERIFY(shownFlag(w.historypic[1]));
    QVERIFY(f.stripFace(1, cards::kHearts));
    // The first card shows at the strip's first place, and the other four buttons stay hidden.
    QCOMPARE(w.historypic[1]->pos(), panelPlace(360, 3960));
    for (int b = 2; b <= 5; ++b)
        QVERIFY(!shownFlag(w.historypic[std::size_t(b)]));

    for (int i = 2; i <= 5; ++i)
        draw(cards::kHearts);
    // Five cards fill buttons 1 to 5 from left to right.
    QCOMPARE(f.stripOrder(), QList<int>({1, 2, 3, 4, 5}));
    draw(cards::kDiamonds); // the sixth
    // The sixth card reuses button 1 and moves it to the right end, while the others shift one
    // place left.
    QCOMPARE(f.stripOrder(), QList<int>({2, 3, 4, 5, 1}));
    QVERIFY(f.stripFace(1, cards::kDiamonds));
    QVERIFY(f.stripFace(2, cards::kHearts));

    for (int i = 7; i <= 10; ++i)
        draw(cards::kDiamonds);
    // After ten cards the order is back to 1 to 5, so the layout repeats every five cards.
    QCOMPARE(f.stripOrder(), QList<int>({1, 2, 3, 4, 5}));
    draw(cards::kHearts); // the eleventh
    // After eleven cards the count reads 6, not 11, and the layout matches that of the sixth card.
    QCOMPARE(f.g().historycount, std::int16_t(6));
    QCOMPARE(f.stripOrder(), QList<int>({2, 3, 4, 5, 1}));
    QVERIFY(f.stripFace(1, cards::kHearts));

    // The strip carries over into the next gamble.
    MachineFixture::click(w.cancelbet);
    // Opening a new gamble shows all five buttons in the order the last gamble left.
    f.open(50);
    QCOMPARE(f.stripOrder(), QList<int>({2, 3, 4, 5, 1}));
    for (int b = 1; b <= 5; ++b)
        QVERIFY(shownFlag(w.historypic[std::size_t(b)]));
    QVERIFY(f.stripFace(1, cards::kHearts));
    // Button 5 still holds the tenth card, a diamond.
    QVERIFY(f.stripFace(5, cards::kDiamonds));
}

void TestGamble::historyLayoutByCount_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("order");
    // Counts up to 5 reveal the card in its own button. From the sixth card on, button ((count −
    // 1) mod 5) + 1 takes the card and moves to the right end: the 7th uses button 2 with order 3,
    // 4, 5, 1, 2.
    QTest::newRow("3rd card: revealed in place") << 3 << 3 << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("7th card") << 7 << 2 << QList<int>{3, 4, 5, 1, 2};
    QTest::newRow("8th card") << 8 << 3 << QList<int>{4, 5, 1, 2, 3};
    QTest::newRow("9th card") << 9 << 4 << QList<int>{5, 1, 2, 3, 4};
    QTest::newRow("10th card") << 10 << 5 << QList<int>{1, 2, 3, 4, 5};
}

void TestGamble::historyLayoutByCount() {
    QFETCH(int, count);
    QFETCH(int, button);
    QFETCH(QList<int>, order);
    const cards::HistoryStep step = cards::historyStep(count);
    QCOMPARE(step.button, button);
    // Only the first five cards reveal in place.
    QCOMPARE(step.reveals, count <= 5);
    QCOMPARE(QList<int>(step.order.begin(), step.order.end()), order);
}

void TestGamble::doubleUpDuringTheRollUp() {
    GambleFixture f;
    f.start(1000);
    auto& w = f.w();
    // With these values the roll-up counts in small steps, so two ticks leave LABWIN short of 500.
    f.profile().winroll = 1;
    f.g().spinwin = 500;
    f.g().wincountstep = 1;
    w.Timerwincounter->setEnabled(true);
    w.Timer1->setEnabled(true);
    f.game->display.Timerwincounter_Timer();
    f.game->display.Timerwincounter_Timer();
    QVERIFY(w.LABWIN->caption() != QStringLiteral("500"));

    // Entry stops the roll-up and Timer1 and shows the full 500 at once.
    f.open(500);
    QVERIFY(!w.Timerwincounter->enabled());
    QVERIFY(!w.Timer1->enabled());
    QCOMPARE(w.LABWIN->caption(), QStringLiteral("500"));
    QCOMPARE(w.lblwin->caption(), QStringLiteral("$ 5"));
}

void TestGamble::clickInsideABetIsDropped_data() {
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("stake");
    QTest::addColumn<bool>("open");
    // A won heart doubles 100 to 200 and keeps the panel open; a lost club keeps the stake at 100
    // and closes it.
    QTest::newRow("won bet") << cards::kHearts << 200 << true;
    QTest::newRow("lost bet") << cards::kClubs << 100 << false;
}

// Bet and collect clicks at the bet's yields do nothing: one card, one
// outcome, no collect.
void TestGamble::clickInsideABetIsDropped() {
    QFETCH(int, card);
    QFETCH(int, stake);
    QFETCH(bool, open);
    HookYield hook;
    GambleFixture f([&hook](Services& s) { s.yield = &hook; });
    f.start(1000);
    f.open(100);
    f.forget();
    // The hook acts only while the first bet is running, so the collect below runs at plain
    // yields.
    bool betting = true;
    // At each yield of the bet it presses a colour, a suit and collect; the test expects all of
    // these presses to be dropped.
    hook.hook = [&f, &betting] {
        if (!betting)
            return;
        f.w().betred->press();
        f.w().suitbet[2]->press();
        f.w().cancelbet->press();
    };
    f.d.random.push({card});
    MachineFixture::click(f.w().betred);
    betting = false;

    // One card, one history entry and no wav106, the sound collect played in the entry test.
    QCOMPARE(f.d.random.draws.size(), std::size_t(1));
    QCOMPARE(f.g().historycount, std::int16_t(1));
    QCOMPARE(f.g().atrisk, stake);
    QCOMPARE(f.profile().bank, 900);
    QCOMPARE(shownFlag(f.w().pandouble), open);
    QVERIFY(!f.d.sound.played.contains("wav106"));
    // Only a loss makes the pause.
    QCOMPARE(f.d.pause.pauses.size(), std::size_t(open ? 0 : 1));

    // Once the bet is over the buttons act again.
    if (open) {
        MachineFixture::click(f.w().cancelbet);
        // Collect works once the bet is over: 900 + 200.
        QCOMPARE(f.profile().bank, 900 + stake);
    }
}

void TestGamble::doubleClickOnABetPlaysOneBet() {
    GambleFixture f;
    f.start(1000);
    f.open(100);
    f.forget();
    // Two cards are queued so a second bet would find one, yet only one is drawn and the stake
    // doubles once, 100 to 200.
    f.d.random.push({cards::kSpades, cards::kSpades});
    // What a widget receives of a double-click: press, release, double-click
    // (the second press), release.
    QTest::mouseClick(f.w().betblack, Qt::LeftButton);
    // mouseDClick delivers the second press as a double-click, and the release that follows
    // completes the gesture.
    QTest::mouseDClick(f.w().betblack, Qt::LeftButton);
    QTest::mouseRelease(f.w().betblack, Qt::LeftButton);
    QCOMPARE(f.d.random.draws.size(), std::size_t(1));
    QCOMPARE(f.g().atrisk, 200);
}

// DOUBLE UP pressed at the bet handler's yield, right after a winning spin:
// the machine's buttons stay locked while the panel shows.
void TestGamble::gambleEnteredAtTheSpinsYieldKeepsTheMachineLocked() {
    HookYield hook;
    GambleFixture f([&hook](Services& s) { s.yield = &hook; });
    f.start(1000);
    // Presses double-up at the first yield where it is enabled and the panel is not yet shown. The
    // condition keeps the hook from pressing again once the gamble is open.
    hook.hook = [&f] {
        if (enabledFlag(f.w().doublebutton) && !shownFlag(f.w().pandouble))
            f.w().doublebutton->press();
    };
    f.script(MachineFixture::findStops(1, 20,
                                       [](const rules::Tally& t, const rules::Pays& p) {
                                           return p.spinwin > 0 && t.wildcount < 3;
                                       }),
             1);
    f.w().play[1]->press();
    // Cleared so later yields do nothing extra.
    hook.hook = nullptr;

    QVERIFY(shownFlag(f.w().pandouble));
    QVERIFY(f.g().atrisk > 0);
    QVERIFY(f.machineButtons(false));
    QVERIFY(!f.w().keyPreview);
    // The spin has finished, yet the machine stays locked and keyPreview stays off while the panel
    // shows.
    QVERIFY(!f.m().spinRunning());

    // A club against red loses, and the loss must unlock the machine.
    f.d.random.push({cards::kClubs});
    MachineFixture::click(f.w().betred);
    QVERIFY(!shownFlag(f.w().pandouble));
    QVERIFY(f.machineButtons(true));
    QVERIFY(f.w().keyPreview);
}

void TestGamble::stakePastThe32BitLimit_data() {
    QTest::addColumn<int>("stake");
    QTest::addColumn<QString>("bet");
    QTest::addColumn<int>("stakeAfter");
    QTest::addColumn<QString>("blackred");
    QTest::addColumn<QString>("suit");
    // 2 × 1.5e9 is too large, so the stake stays and the colour caption keeps 200 from the earlier
    // gamble of 100. 4 × 6e8 is too large, so the suit caption keeps 400. 2 × 6e8 = 1.2e9 fits,
    // but the new captions 2.4e9 and 4.8e9 do not.
    QTest::newRow("colour win of 1,500,000,000")
        << 1500000000 << "red" << 1500000000 << "Black/Red Win = 200"
        << "Suit Win = 400";
    QTest::newRow("suit win of 600,000,000")
        << 600000000 << "hearts" << 600000000 << "Black/Red Win = 1200000000"
        << "Suit Win = 400";
    QTest::newRow("colour win of 600,000,000 still fits")
        << 600000000 << "red" << 1200000000 << "Black/Red Win = 1200000000"
        << "Suit Win = 400";
}

// A product past 2,147,483,647 is skipped: the stake keeps its value and a
// caption keeps the text an earlier gamble left.
void TestGamble::stakePastThe32BitLimit() {
    QFETCH(int, stake);
    QFETCH(QString, bet);
    QFETCH(int, stakeAfter);
    QFETCH(QString, blackred);
    QFETCH(QString, suit);
    GambleFixture f;
    f.start(1000);
    f.open(100);
    // An earlier gamble of 100 is opened and collected so the captions hold 200 and 400 before the
    // large stake.
    MachineFixture::click(f.w().cancelbet);

    f.open(stake);
    // The stake can take the credit far below 0, for example 1000 − 1,500,000,000.
    QCOMPARE(f.profile().bank, 1000 - stake);
    f.d.random.push({cards::kHearts});
    MachineFixture::click(f.bet(bet));
    QCOMPARE(f.g().atrisk, stakeAfter);
    QCOMPARE(f.w().risklab->caption(), QStringLiteral("At Risk  %1").arg(stakeAfter));
    QCOMPARE(f.w().lblblackred->caption(), blackred);
    QCOMPARE(f.w().lblsuit->caption(), suit);
}

// QTEST_MAIN provides main for this test class, and the moc include supplies the meta-object code
// for the Q_OBJECT class declared in this file.
QTEST_MAIN(TestGamble)
#include "test_gamble.moc"
