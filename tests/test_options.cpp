// The options window on the whole machine: its opening, the profile
// selection with its statistics, the name box, Delete Details, the settings
// and the closing, driven through its handlers and through real clicks.

#include "cabinet/frmbrevoptions.h"
#include "cabinet/money.h"
#include "machine_fixture.h"
#include <QFontMetrics>
#include <QMenuBar>

using namespace brev;
using namespace brev::testing;

namespace {

// Field order matters for brace initialisation: {"ann", 0, 0, 0, 700, 700} gives bank 700 and
// invested 700, with winroll 0 and reelspeed 1 unless listed.
struct Stored {
    QString name;
    int games = 0, wager = 0, total = 0, bank = 0, invested = 0;
    int winroll = 0, reelspeed = 1;
};

} // namespace

// Lets Stored be a QTest data column.
Q_DECLARE_METATYPE(Stored)

namespace {

struct OptionsFixture : MachineFixture {
    using MachineFixture::MachineFixture;

    // Writes a profile as text under "player<n>/", the same form the machine reads at start.
    void store(int n, const Stored& p) {
        const QString section = QStringLiteral("player%1/").arg(n);
        auto& v = d.settings.values;
        v[section + "winroll"] = QString::number(p.winroll);
        v[section + "reelspeed"] = QString::number(p.reelspeed);
        v[section + "amountinvested"] = QString::number(p.invested);
        v[section + "wager"] = QString::number(p.wager);
        v[section + "total"] = QString::number(p.total);
        v[section + "bank"] = QString::number(p.bank);
        v[section + "games"] = QString::number(p.games);
        v[section + "currentplayer"] = p.name;
    }
    QString stored(int n, const QString& key) const {
        return d.settings.values.value(QStringLiteral("player%1/").arg(n) + key);
    }

    // Opens the window through its menu action; the pointer is null when the window did not open.
    FrmBrevOptions* open() {
        w().mnuplayer->trigger();
        return game->menus.frmbrevoptions();
    }

    // The seven texts of the current player and the statistics, top down.
    static QStringList labels(FrmBrevOptions* o) {
        // The order is the order of the statistics rows, as the data tables list them.
        QStringList texts{o->lblcurrentplayer->text()};
        for (Label* l : {o->lblgames, o->lblwager, o->lbltotalwon, o->lblwinlose, o->lblreturned,
                         o->lblinvested})
            texts << l->text();
        return texts;
    }
};

// Lengths as strings, so a failed compare points at the text whose trailing blanks differ.
QStringList lengths(const QStringList& texts) {
    QStringList out;
    for (const QString& t : texts)
        out << QString::number(t.size());
    return out;
}

} // namespace

class TestOptions : public QObject {
    Q_OBJECT

  private slots:
    void openingListsTheProfiles();
    void titlesOnlyForAProfileWithoutGames_data();
    void titlesOnlyForAProfileWithoutGames();
    void statisticsOfASelectedProfile_data();
    void statisticsOfASelectedProfile();
    void nameShowsUpperCasedButOnTheDeleteButton();
    void vacantProfile();
    void settingsFollowTheSelectedProfile();
    void nameBox_data();
    void nameBox();
    void otherKeysGoIntoTheBox();
    void deleteDetails();
    void speedOptions_data();
    void speedOptions();
    void winCounterOffIsStoredAtClosing();
    void closingStoresTheChosenSpeed_data();
    void closingStoresTheChosenSpeed();
    void selectionDropsAnUnsavedSpeed();
    void screenSize_data();
    void screenSize();
    void blanksLeaveRoomForTheNameBox();
    void framesHoldTheirControlsClearInside();
    void wholeFlowWithClicksAndKeys();
    void optionsInsideASpinWaitsForItsEnd();
    void closedWhileTheOpeningYields();
};

void TestOptions::openingListsTheProfiles() {
    OptionsFixture f;
    f.store(1, {"ann", 0, 0, 0, 700, 700});
    f.start();
    // Changed only in memory; the check below shows that opening the window saves it.
    f.profile().bank = 650; // not yet saved
    FrmBrevOptions* o = f.open();
    QVERIFY(o);

    QCOMPARE(f.d.sound.played, QStringList({"wav119", "silence"}));
    QCOMPARE(f.stored(1, "bank"), QStringLiteral("650"));
    QStringList captions;
    // The profile buttons are indexed from 1 to 6.
    for (int n = 1; n <= 6; ++n)
        captions << o->machine[std::size_t(n)]->text();
    QCOMPARE(captions, QStringList({"ANN", "Vacant", "Vacant", "Vacant", "Vacant", "Vacant"}));
    QVERIFY(o->machine[1]->selected());
    for (int n = 2; n <= 6; ++n)
        QVERIFY(!o->machine[std::size_t(n)]->selected());
    QCOMPARE(f.profile().currentplayer, QStringLiteral("ann"));
    QCOMPARE(o->Btndeletedetails->text(), QStringLiteral("Delete Currentplayer  (ann) Details"));
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Current Player       ANN"));
    QCOMPARE(f.w().PANELBANK->text(), QStringLiteral("650"));
    QCOMPARE(o->pos(), QPoint(0, 0));
    // The stored winroll of 0 selects the OFF counter.
    QVERIFY(o->wincounter[2]->selected());
    QCOMPARE(o->wincounter[2]->text(), QStringLiteral("Wincounter OFF"));
    // Reel speed 1 is the first speed option; the options map 0 to 4 onto speeds 1, 2, 4, 8 and
    // 10.
    QVERIFY(o->setspeed[0]->selected());
    QCOMPARE(o->speedlab->text(), QStringLiteral("Current Speed =   1"));
}

void TestOptions::titlesOnlyForAProfileWithoutGames_data() {
    QTest::addColumn<bool>("reselect");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("titleLengths");
    // The titles are padded with different blanks at opening and at selection, so the two rows
    // expect different texts.
    QTest::newRow("at opening") << false
                                << QStringList{"Current Player    ANN", "Games Played      ",
                                               "Total Wagered     ",    "Total Won      ",
                                               "Winning/Losing     ",   "Returned To Player     ",
                                               "Total Invested      "}
                                << QStringList{"21", "18", "18", "15", "19", "23", "20"};
    QTest::newRow("at selection") << true
                                  << QStringList{"Current Player    ANN",  "Games Played          ",
                                                 "Total Wagered         ", "Total Won          ",
                                                 "Winning/Losing      ",   "Returned To Player ",
                                                 "Total Invested     "}
                                  << QStringList{"21", "22", "22", "19", "20", "19", "19"};
}

void TestOptions::titlesOnlyForAProfileWithoutGames() {
    QFETCH(bool, reselect);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, titleLengths);
    OptionsFixture f;
    f.store(1, {"ann", 0, 0, 0, 500, 500});
    f.start();
    FrmBrevOptions* o = f.open();
    // Clicks the profile that is already selected.
    if (reselect)
        OptionsFixture::click(o->machine[1]);

    // Pins the lengths of the table's own texts, so trailing blanks in the table cannot be lost
    // unnoticed.
    QCOMPARE(lengths(texts), titleLengths);
    QCOMPARE(OptionsFixture::labels(o), texts);
}

void TestOptions::statisticsOfASelectedProfile_data() {
    QTest::addColumn<Stored>("profile");
    QTest::addColumn<QStringList>("texts");
    // Winning/Losing is bank minus invested (1500 - 1000 = 500), and Returned To Player is won
    // over wagered as a whole percent (180 of 240 is 75).
    QTest::newRow("12 games, 240 wagered, 180 won")
        << Stored{"", 12, 240, 180, 1500, 1000}
        << QStringList{"Current Player   ",
                       "Games Played            12",
                       "Total Wagered           240",
                       "Total Won                   180",
                       "Winning/Losing           500",
                       "Returned To Player     % 75",
                       "Total Invested             1000"};
    // 750 - 1000 = -250, and 10 of 60 is 16.7, shown as 16.
    QTest::newRow("losing") << Stored{"", 3, 60, 10, 750, 1000}
                            << QStringList{"Current Player   ",
                                           "Games Played            3",
                                           "Total Wagered           60",
                                           "Total Won                   10",
                                           "Winning/Losing           -250",
                                           "Returned To Player     % 16",
                                           "Total Invested             1000"};
    // 29 of 100 is exactly 29, yet the shown figure is 28, and the row holds it there.
    QTest::newRow("29 of 100 returned shows 28")
        << Stored{"", 5, 100, 29, 0, 0}
        << QStringList{"Current Player   ",           "Games Played            5",
                       "Total Wagered           100", "Total Won                   29",
                       "Winning/Losing           0",  "Returned To Player     % 28",
                       "Total Invested             0"};
    // 1234 of 2000 is 61.7, shown as 61.
    QTest::newRow("1234 of 2000 returned shows 61")
        << Stored{"", 100, 2000, 1234, 0, 0}
        << QStringList{"Current Player   ",
                       "Games Played            100",
                       "Total Wagered           2000",
                       "Total Won                   1234",
                       "Winning/Losing           0",
                       "Returned To Player     % 61",
                       "Total Invested             0"};
    // With nothing wagered the percentage shows 0, and Winning/Losing is 40 - 0 = 40.
    QTest::newRow("games but nothing wagered shows 0")
        << Stored{"", 2, 0, 40, 40, 0}
        << QStringList{"Current Player   ",           "Games Played            2",
                       "Total Wagered           0",   "Total Won                   40",
                       "Winning/Losing           40", "Returned To Player     % 0",
                       "Total Invested             0"};
}

void TestOptions::statisticsOfASelectedProfile() {
    QFETCH(Stored, profile);
    QFETCH(QStringList, texts);
    OptionsFixture f;
    // Speed 4 is the third option, which the check on setspeed[2] below relies on.
    profile.reelspeed = 4;
    f.store(2, profile);
    f.start();
    FrmBrevOptions* o = f.open();
    OptionsFixture::click(o->machine[2]);

    QCOMPARE(OptionsFixture::labels(o), texts);
    QCOMPARE(f.profile().playernumber, QStringLiteral("2"));
    QCOMPARE(f.w().PANELBANK->text(), QString::number(profile.bank));
    QCOMPARE(f.w().Lblcredit->text(), dollarsForm(profile.bank));
    // A failed division would have made the reel speed 1.
    QCOMPARE(f.profile().reelspeed, std::int16_t(4));
    QVERIFY(o->setspeed[2]->selected());
    // 1500 credits show as whole dollars, with no decimal mark.
    if (profile.bank == 1500)
        QCOMPARE(f.w().Lblcredit->text(), QStringLiteral("$ 15"));
}

void TestOptions::nameShowsUpperCasedButOnTheDeleteButton() {
    OptionsFixture f;
    f.store(3, {"ann", 4, 80, 20, 40, 100});
    f.start();
    FrmBrevOptions* o = f.open();
    OptionsFixture::click(o->machine[3]);

    // The button, the label and the title show the name in upper case, while the delete button
    // keeps the stored case.
    QCOMPARE(o->machine[3]->text(), QStringLiteral("ANN"));
    QCOMPARE(o->lblcurrentplayer->text(), QStringLiteral("Current Player   ANN"));
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Current Player       ANN"));
    QCOMPARE(o->Btndeletedetails->text(), QStringLiteral("Delete Currentplayer  (ann) Details"));
}

void TestOptions::vacantProfile() {
    OptionsFixture f;
    // winroll 1 and reelspeed 8, which a vacant selection must not carry over.
    f.store(1, {"ann", 0, 0, 0, 900, 900, 1, 8});
    f.start();
    FrmBrevOptions* o = f.open();
    OptionsFixture::click(o->machine[4]);

    QCOMPARE(o->machine[4]->text(), QStringLiteral("Vacant"));
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Current Player       "));
    QCOMPARE(f.w().PANELBANK->text(), QStringLiteral("0"));
    QCOMPARE(f.w().Lblcredit->text(), QStringLiteral("$ 0"));
    QCOMPARE(o->Btndeletedetails->text(), QStringLiteral("Delete Currentplayer  () Details"));
    QCOMPARE(f.profile().winroll, std::int16_t(0));
    QCOMPARE(f.profile().reelspeed, std::int16_t(1));
    // Nothing is written by a selection.
    QVERIFY(!f.d.settings.values.contains("player4/games"));
}

// A profile without games still brings its own settings into the options,
// so what the window shows is what the next save writes.
void TestOptions::settingsFollowTheSelectedProfile() {
    OptionsFixture f;
    // winroll 1 and reelspeed 8 should select Wincounter ON and the fourth speed option.
    f.store(2, {"bob", 0, 0, 0, 0, 0, 1, 8});
    f.start();
    FrmBrevOptions* o = f.open();
    QVERIFY(o->wincounter[2]->selected());
    OptionsFixture::click(o->machine[2]);

    QVERIFY(o->wincounter[1]->selected());
    QVERIFY(!o->wincounter[2]->selected());
    QCOMPARE(o->wincounter[1]->text(), QStringLiteral("Wincounter ON"));
    // Only the selected counter option shows a caption.
    QCOMPARE(o->wincounter[2]->text(), QString());
    QVERIFY(o->setspeed[3]->selected());
    QCOMPARE(o->speedlab->text(), QStringLiteral("Current Speed =   4"));
    QCOMPARE(f.profile().winroll, std::int16_t(1));
    QCOMPARE(f.profile().reelspeed, std::int16_t(8));
}

void TestOptions::nameBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    // The title is "Current Player" with two blanks before the upper-cased name.
    QTest::newRow("nothing") << ""
                             << "Nothing Entered"
                             << "ann"
                             << "Current Player  ANN";
    // 22 characters is refused, while the 21 of the next row is taken, so 21 is the longest name
    // allowed.
    QTest::newRow("22 characters") << "abcdefghijklmnopqrstuv"
                                   << "Name Too Long"
                                   << "ann"
                                   << "Current Player  ANN";
    QTest::newRow("21 characters") << "Abcdefghijklmnopqrstu"
                                   << ""
                                   << "Abcdefghijklmnopqrstu"
                                   << "Current Player  ABCDEFGHIJKLMNOPQRSTU";
    // Blanks alone count as a name; the label shows the two blanks of the title followed by the
    // three of the name.
    QTest::newRow("three blanks") << "   "
                                  << ""
                                  << "   "
                                  << "Current Player     ";
}

void TestOptions::nameBox() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, name);
    QFETCH(QString, label);
    OptionsFixture f;
    f.store(2, {"ann", 3, 60, 10, 750, 1000});
    f.start();
    FrmBrevOptions* o = f.open();
    OptionsFixture::click(o->machine[2]);
    // Cleared so that the check for refused names only sees writes made by Enter.
    f.d.settings.writes.clear();
    QTest::keyClicks(o->player1, typed);
    QTest::keyClick(o->player1, Qt::Key_Return);

    // The box is emptied whether the name was taken or refused.
    QCOMPARE(o->player1->text(), QString());
    QCOMPARE(o->lblcurrentplayer->text(), label);
    QCOMPARE(f.profile().currentplayer, name);
    if (message.isEmpty()) {
        QVERIFY(f.d.messages.shown.empty());
        QCOMPARE(f.stored(2, "currentplayer"), name);
        QCOMPARE(o->machine[2]->text(), name.toUpper());
        QCOMPARE(f.w().windowTitle(), QStringLiteral("Current Player       ") + name.toUpper());
        QCOMPARE(o->Btndeletedetails->text(),
                 QStringLiteral("Delete Currentplayer  (") + name + QStringLiteral(") Details"));
        QCOMPARE(f.w().PANELBANK->text(), QStringLiteral("750"));
    } else {
        QCOMPARE(f.d.messages.shown.size(), std::size_t(1));
        QCOMPARE(f.d.messages.shown[0].text, message);
        QCOMPARE(f.d.messages.shown[0].title, QStringLiteral("Slot_Brev"));
        QCOMPARE(f.d.messages.shown[0].icon, MessageBox::Icon::Information);
        QVERIFY(f.d.settings.writes.isEmpty());
        QCOMPARE(o->machine[2]->text(), QStringLiteral("ANN"));
    }
}

void TestOptions::otherKeysGoIntoTheBox() {
    OptionsFixture f;
    f.store(1, {"ann"});
    f.start();
    FrmBrevOptions* o = f.open();
    // Blanked so that the check below shows the key's handling wrote the button text again.
    o->Btndeletedetails->setText(QString());
    QTest::keyClick(o->player1, Qt::Key_B);

    QCOMPARE(o->player1->text(), QStringLiteral("b"));
    QCOMPARE(o->Btndeletedetails->text(), QStringLiteral("Delete Currentplayer  (ann) Details"));
    QCOMPARE(f.profile().currentplayer, QStringLiteral("ann"));
}

void TestOptions::deleteDetails() {
    OptionsFixture f;
    f.store(1, {"ann", 12, 240, 180, 2500, 1000, 1, 4});
    f.start();
    FrmBrevOptions* o = f.open();
    OptionsFixture::click(o->Btndeletedetails);

    // The money and game counts are zeroed, while the name and the two settings stay.
    for (const char* key : {"amountinvested", "wager", "total", "bank", "games"})
        QCOMPARE(f.stored(1, key), QStringLiteral("0"));
    QCOMPARE(f.stored(1, "currentplayer"), QStringLiteral("ann"));
    QCOMPARE(f.stored(1, "winroll"), QStringLiteral("1"));
    QCOMPARE(f.stored(1, "reelspeed"), QStringLiteral("4"));
    // The credit panels are left blank, not at 0.
    QCOMPARE(f.w().PANELBANK->text(), QString());
    QCOMPARE(f.w().Lblcredit->text(), QString());
    QCOMPARE(OptionsFixture::labels(o),
             QStringList({"Current Player   ANN", "Games Played            0",
                          "Total Wagered           0", "Total Won                   0",
                          "Winning/Losing           0", "Returned To Player     % ",
                          "Total Invested             0"}));
    QCOMPARE(o->Btndeletedetails->text(), QStringLiteral("Delete Currentplayer  (ann) Details"));
    QVERIFY(f.d.sound.played.endsWith("silence"));
}

void TestOptions::speedOptions_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("reelspeed");
    QTest::addColumn<QString>("label");
    QTest::newRow("1") << 0 << 1 << "Current Speed =   1";
    QTest::newRow("2") << 1 << 2 << "Current Speed =   2";
    QTest::newRow("3") << 2 << 4 << "Current Speed =   3";
    QTest::newRow("4") << 3 << 8 << "Current Speed =   4";
    QTest::newRow("5") << 4 << 10 << "Current Speed =   5";
}

void TestOptions::speedOptions() {
    QFETCH(int, option);
    QFETCH(int, reelspeed);
    QFETCH(QString, label);
    OptionsFixture f;
    // Starts at speed 10 when testing option 0, so every click changes the speed.
    f.store(1, {"ann", 0, 0, 0, 0, 0, 0, option == 0 ? 10 : 1});
    f.start();
    FrmBrevOptions* o = f.open();
    f.d.settings.writes.clear();
    OptionsFixture::click(o->setspeed[std::size_t(option)]);

    QCOMPARE(f.profile().reelspeed, std::int16_t(reelspeed));
    QCOMPARE(o->speedlab->text(), label);
    // All five labels have the same length of 19.
    QCOMPARE(label.size(), 19);
    // A speed choice is only held in the profile; nothing is written until the window closes.
    QVERIFY(f.d.settings.writes.isEmpty());
    for (int k = 0; k <= 4; ++k)
        QCOMPARE(o->setspeed[std::size_t(k)]->selected(), k == option);
}

void TestOptions::winCounterOffIsStoredAtClosing() {
    OptionsFixture f;
    f.store(1, {"ann", 0, 0, 0, 0, 0, 1, 1});
    f.start();
    FrmBrevOptions* o = f.open();
    QCOMPARE(o->wincounter[1]->text(), QStringLiteral("Wincounter ON"));
    OptionsFixture::click(o->wincounter[2]);

    QCOMPARE(f.profile().winroll, std::int16_t(0));
    QCOMPARE(o->wincounter[2]->text(), QStringLiteral("Wincounter OFF"));
    QCOMPARE(o->wincounter[1]->text(), QString());
    // The change is still unsaved while the window is open.
    QCOMPARE(f.stored(1, "winroll"), QStringLiteral("1"));
    o->close();
    QCOMPARE(f.stored(1, "winroll"), QStringLiteral("0"));
}

void TestOptions::closingStoresTheChosenSpeed_data() {
    QTest::addColumn<bool>("okButton");
    QTest::newRow("close box") << false;
    QTest::newRow("O.K.") << true;
}

void TestOptions::closingStoresTheChosenSpeed() {
    QFETCH(bool, okButton);
    OptionsFixture f;
    f.store(1, {"ann"});
    f.start(1000);
    FrmBrevOptions* o = f.open();
    OptionsFixture::click(o->setspeed[3]);
    // Set before closing, so the checks below show that the closing hides the flasher and disables
    // doubling.
    f.w().flasher[5]->show();
    f.w().doublebutton->setEnabled(true);
    f.forget();
    if (okButton)
        OptionsFixture::click(o->btnokplayer);
    else
        o->close();

    // The fourth option is speed 8, stored by either way of closing.
    QCOMPARE(f.stored(1, "reelspeed"), QStringLiteral("8"));
    QVERIFY(f.w().isEnabled());
    QVERIFY(!shownFlag(f.w().flasher[5]));
    QVERIFY(!enabledFlag(f.w().doublebutton));
    QVERIFY(f.d.sound.played.contains("silence"));
    // The closed window is gone from the menus.
    QVERIFY(!f.game->menus.frmbrevoptions());
}

void TestOptions::selectionDropsAnUnsavedSpeed() {
    OptionsFixture f;
    f.store(1, {"ann", 0, 0, 0, 0, 0, 0, 2});
    f.store(2, {"bob"});
    f.start();
    FrmBrevOptions* o = f.open();
    OptionsFixture::click(o->setspeed[3]);
    // Selecting another profile and then the first one again reloads the first from the store,
    // dropping the unsaved speed.
    OptionsFixture::click(o->machine[2]);
    OptionsFixture::click(o->machine[1]);

    QCOMPARE(f.profile().reelspeed, std::int16_t(2));
    QCOMPARE(f.stored(1, "reelspeed"), QStringLiteral("2"));
    // Stored speed 2 is the second option.
    QVERIFY(o->setspeed[1]->selected());
}

void TestOptions::screenSize_data() {
    QTest::addColumn<bool>("large");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("800 X 600 Small") << false << 800 << 600;
    // The "Large" option asks for the smaller screen of 640 by 480.
    QTest::newRow("640 X 480  Large") << true << 640 << 480;
}

void TestOptions::screenSize() {
    QFETCH(bool, large);
    QFETCH(int, width);
    QFETCH(int, height);
    OptionsFixture f;
    f.start();
    FrmBrevOptions* o = f.open();
    // Moved away from the corner, so the move back to 0, 0 can be seen.
    f.w().move(50, 60);
    f.d.display.requests.clear();
    OptionsFixture::click(large ? o->SSOption2 : o->SSOption1);

    QCOMPARE(f.d.display.requests.size(), std::size_t(1));
    QCOMPARE(f.d.display.requests[0], (ScreenSize{width, height}));
    QCOMPARE(f.w().pos(), QPoint(0, 0));
    // The other frames keep their choices.
    QVERIFY(o->wincounter[2]->selected());
    QVERIFY(o->setspeed[0]->selected());
    QVERIFY(o->machine[1]->selected());
}

// The name box hides the blanks between the two halves of its label, and
// the speed label's two ends both fit, in the faces we draw them with.
void TestOptions::blanksLeaveRoomForTheNameBox() {
    OptionsFixture f;
    f.start();
    FrmBrevOptions* o = f.open();
    const QString prompt = o->lblplayername->text();
    QVERIFY(prompt.startsWith("Input Player Name "));
    QVERIFY(prompt.endsWith(" Then Enter"));
    const QFontMetrics fm(o->lblplayername->font());
    const int left = o->lblplayername->x();
    // The left half of the prompt must end left of the name box.
    const int beforeBlanks = left + fm.horizontalAdvance("Input Player Name");
    const int afterBlanks =
        left + fm.horizontalAdvance(prompt.chopped(QString("Then Enter").size()));
    QVERIFY(beforeBlanks < o->player1->x());
    QVERIFY(afterBlanks > o->player1->geometry().right());
    QVERIFY(fm.horizontalAdvance(prompt) <= o->lblplayername->width());

    const QString ends = o->fastslow->text();
    QVERIFY(ends.startsWith("<<<Faster ") && ends.endsWith(" Slower>>>"));
    QVERIFY(QFontMetrics(o->fastslow->font()).horizontalAdvance(ends) <= o->fastslow->width());
}

// Each frame's border runs through the middle of its caption, broken by the
// caption, and every control of the frame lies inside the border, at its
// design place.
void TestOptions::framesHoldTheirControlsClearInside() {
    OptionsFixture f;
    f.start();
    FrmBrevOptions* o = f.open();
    // The design place of the first screen option, in twips.
    QCOMPARE(o->SSOption1->geometry(), twipsRect(120, 260, 1650, 300));
    for (CaptionedFrame* frame : {o->Framemain, o->Framecounter, o->Frame1, o->Framespeed}) {
        const QString name = frame->title();
        const QRect caption = frame->captionRect();
        const int top = frame->borderTop();
        // The border line must run within one pixel of the caption's middle.
        QVERIFY(std::abs(top - caption.center().y()) <= 1);
        // Inside both lines of the etched groove.
        const QRect inside = frame->rect().adjusted(2, top + 2, -2, -2);
        for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(inside.contains(control->geometry()),
                     qPrintable(name + ": " + control->objectName()));

        const QImage picture = frame->grab().toImage();
        const QColor grey(128, 128, 128);
        // The border is drawn grey right of the caption and down the frame's left edge.
        QCOMPARE(picture.pixelColor(caption.right() + 10, top), grey);
        QCOMPARE(picture.pixelColor(0, top + 10), grey);
        // Under the caption the border is broken, and the pixel just above the border is not grey.
        QVERIFY(picture.pixelColor(caption.left() + 1, top) != grey);
        QVERIFY(picture.pixelColor(caption.right() + 10, top - 1) != grey);
    }
}

void TestOptions::wholeFlowWithClicksAndKeys() {
    OptionsFixture f;
    f.store(1, {"ann", 1, 20, 0, 980, 1000});
    // A profile with games but a blank name, which the test names "Bob" by typing.
    f.store(2, {"", 12, 240, 180, 1500, 1000, 1, 1});
    f.start();
    QMenuBar* bar = f.w().menuBar();
    // Opens the window with a real click on the menu bar rather than by triggering the action.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(f.w().mnuplayer).center());
    FrmBrevOptions* o = f.game->menus.frmbrevoptions();
    QVERIFY(o);
    // The main window is disabled while the options are open.
    QVERIFY(!f.w().isEnabled());

    QTest::mouseClick(o->machine[2], Qt::LeftButton);
    QTest::keyClicks(o->player1, "Bob");
    QTest::keyClick(o->player1, Qt::Key_Return);
    QTest::mouseClick(o->setspeed[2], Qt::LeftButton);
    QTest::mouseClick(o->wincounter[2], Qt::LeftButton);
    QTest::mouseClick(o->btnokplayer, Qt::LeftButton);

    QVERIFY(!f.game->menus.frmbrevoptions());
    QVERIFY(f.w().isEnabled());
    QCOMPARE(f.stored(2, "currentplayer"), QStringLiteral("Bob"));
    // The third option is speed 4, and Wincounter OFF stores 0.
    QCOMPARE(f.stored(2, "reelspeed"), QStringLiteral("4"));
    QCOMPARE(f.stored(2, "winroll"), QStringLiteral("0"));
    QCOMPARE(f.stored(2, "bank"), QStringLiteral("1500"));
    QCOMPARE(f.stored(1, "currentplayer"), QStringLiteral("ann"));
    QCOMPARE(f.profile().playernumber, QStringLiteral("2"));
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Current Player       BOB"));
    QCOMPARE(f.w().PANELBANK->text(), QStringLiteral("1500"));
    QCOMPARE(f.w().Lblcredit->text(), QStringLiteral("$ 15"));
}

void TestOptions::optionsInsideASpinWaitsForItsEnd() {
    HookYield yield;
    OptionsFixture f([&yield](Services& s) { s.yield = &yield; });
    f.start(1000);
    bool openedInside = false;
    // Tries to open the options at each yield during the spin.
    yield.hook = [&f, &openedInside] {
        if (f.m().spinRunning()) {
            f.w().mnuplayer->trigger();
            // Records whether any menu window opened while the spin was still running.
            openedInside = openedInside || f.game->menus.anyOpen();
        }
    };
    f.script(MachineFixture::findStops(1, 20, quiet));
    f.w().play[1]->press();
    // Cleared so that later yields do not open the window again.
    yield.hook = nullptr;

    QVERIFY(!openedInside);
    FrmBrevOptions* o = f.game->menus.frmbrevoptions();
    QVERIFY(o);
    // The store got the profile as the settled spin left it.
    QCOMPARE(f.stored(1, "bank"), QStringLiteral("980"));
    // One spin at linebet 1 on 20 lines: one game and a wager of 20.
    QCOMPARE(f.stored(1, "games"), QStringLiteral("1"));
    QCOMPARE(f.stored(1, "wager"), QStringLiteral("20"));
}

// The player closes the window at the yield of the opening's selection: the
// rest of the opening leaves the gone window alone, and the main window shows
// the profile that the closing saved.
void TestOptions::closedWhileTheOpeningYields() {
    HookYield yield;
    OptionsFixture f([&yield](Services& s) { s.yield = &yield; });
    f.store(1, {"ann", 0, 0, 0, 300, 300});
    f.start();
    // Closes the window at the first yield that finds it open.
    yield.hook = [&f] {
        if (FrmBrevOptions* o = f.game->menus.frmbrevoptions()) {
            o->close();
            // The worst case: the closed window is destroyed at once.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    f.w().mnuplayer->trigger();
    yield.hook = nullptr;
    // Lets the events left queued by the closing run before the checks.
    QTest::qWait(1);

    QVERIFY(!f.game->menus.frmbrevoptions());
    QVERIFY(f.w().isEnabled());
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Current Player       ANN"));
    QCOMPARE(f.w().PANELBANK->text(), QStringLiteral("300"));
    QCOMPARE(f.stored(1, "currentplayer"), QStringLiteral("ann"));
}

QTEST_MAIN(TestOptions)
#include "test_options.moc"
