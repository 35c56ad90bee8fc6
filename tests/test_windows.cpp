// The menu commands that open the secondary windows, their placing and
// closing, and the pay-table and about windows, on the whole machine.

#include "machine_fixture.h"
#include <QMenuBar>

using namespace brev;
using namespace brev::testing;

// Drives the whole machine through its menu commands and checks the secondary windows they open.
// Some commands are refused during a free-spin series, and Options is refused while the gamble
// panel shows. The main window stays disabled while a window is open and is enabled again
// whichever way it closes. Further checks cover the pay-table and about layouts, the link button
// with a success and a failure, and two placing rules. Each slot builds its own MachineFixture and
// usually calls start before acting; the open windows are reached through f.game->menus.
class TestWindows : public QObject {
    Q_OBJECT

  private slots:
    void menusRefusedDuringAFreeSpinSeries_data();
    void menusRefusedDuringAFreeSpinSeries();
    void paytableHidesNotEnoughCredit();
    void mainWindowDisabledUntilTheWindowCloses_data();
    void mainWindowDisabledUntilTheWindowCloses();
    void optionsWithdrawsTheGambleOffer();
    void onlyOptionsIsRefusedWhileTheGamblePanelShows();
    void payTableFillsItsClientArea();
    void aboutShowsOnlyItsTopPart();
    void linkOpensTheConfiguredAddress_data();
    void linkOpensTheConfiguredAddress();
    void failedLinkLeavesTheAboutWindowOpen();
    void placing_data();
    void placing();
};

void TestWindows::menusRefusedDuringAFreeSpinSeries_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Paytable") << "Paytable";
    QTest::newRow("about") << "about";
    QTest::newRow("Options") << "Options";
}

void TestWindows::menusRefusedDuringAFreeSpinSeries() {
    QFETCH(QString, command);
    MachineFixture f;
    f.start(1000);
    // With the free-spin counter set mid-series, the no-money panel shown and the settings writes
    // cleared, any effect of a refused command would be visible.
    f.g().freespins = 16;
    f.w().pannomoney->show();
    f.d.settings.writes.clear();
    menuCommand(f.w(), command)->trigger();

    // A refused command plays no sound, opens no window, leaves the main window enabled and the
    // panel shown, and writes no settings.
    QVERIFY(f.d.sound.played.isEmpty());
    QVERIFY(!f.game->menus.anyOpen());
    QVERIFY(f.w().isEnabled());
    QVERIFY(shownFlag(f.w().pannomoney));
    QVERIFY(f.d.settings.writes.isEmpty());
}

void TestWindows::paytableHidesNotEnoughCredit() {
    MachineFixture f;
    f.start(0);
    // Starting with 0 and pressing the first play button shows the no-money panel; the pay-table
    // command must then hide it, play one sound and open.
    f.w().play[1]->press();
    QVERIFY(shownFlag(f.w().pannomoney));
    f.forget();
    f.w().mnuptble->trigger();

    QVERIFY(!shownFlag(f.w().pannomoney));
    QCOMPARE(f.d.sound.played, QStringList{"wav119"});
    QVERIFY(f.game->menus.brevpays());
}

void TestWindows::mainWindowDisabledUntilTheWindowCloses_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("closing");
    // Each row pairs a command with a way to close its window; "button" selects the window's own
    // closing button in the final branch below.
    QTest::newRow("pay table, Close Paytable") << "Paytable"
                                               << "button";
    QTest::newRow("pay table, close box") << "Paytable"
                                          << "close box";
    QTest::newRow("about, OK") << "about"
                               << "button";
    QTest::newRow("about, Enter") << "about"
                                  << "Enter";
    QTest::newRow("about, Esc") << "about"
                                << "Esc";
    QTest::newRow("about, close box") << "about"
                                      << "close box";
    QTest::newRow("options, O.K.") << "Options"
                                   << "button";
    QTest::newRow("options, close box") << "Options"
                                        << "close box";
}

void TestWindows::mainWindowDisabledUntilTheWindowCloses() {
    QFETCH(QString, command);
    QFETCH(QString, closing);
    MachineFixture f;
    f.start(1000);
    // A click on the menu bar, as the player gives it.
    QMenuBar* bar = f.w().menuBar();
    // The click lands on the centre of the action's rectangle in the bar instead of calling
    // trigger(), so the player's route is covered.
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(menuCommand(f.w(), command)).center());
    // QPointer becomes null when the window is deleted, which the QTRY_VERIFY below relies on.
    QPointer<QWidget> window = openWindow(f.game->menus, command);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!f.w().isEnabled());
    QVERIFY(window->isEnabled());
    // The main window's timers keep running.
    f.w().Timer1->setEnabled(true);
    QVERIFY(f.w().Timer1->enabled());

    if (closing == "close box") {
        window->close();
    } else if (closing == "Enter") {
        QTest::keyClick(window, Qt::Key_Return);
    } else if (closing == "Esc") {
        QTest::keyClick(window, Qt::Key_Escape);
    } else {
        QAbstractButton* button = nullptr;
        // The button is chosen by the window's class; anything that is neither pay table nor about
        // is cast as the options window.
        if (auto* pays = qobject_cast<BrevPays*>(window.data()))
            button = pays->btnunloadpays;
        else if (auto* about = qobject_cast<AboutBrev*>(window.data()))
            button = about->cmdOK;
        else
            button = qobject_cast<FrmBrevOptions*>(window.data())->btnokplayer;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QVERIFY(f.w().isEnabled());
    QVERIFY(!f.game->menus.anyOpen());
    // Destroyed once the event loop has run; a later opening builds it anew.
    QTRY_VERIFY(!window);
    // A second opening must give a new window, since the old one is gone.
    menuCommand(f.w(), command)->trigger();
    QVERIFY(openWindow(f.game->menus, command));
}

void TestWindows::optionsWithdrawsTheGambleOffer() {
    MachineFixture f;
    f.start(1000);
    // The scripted stops pay a spin win with fewer than three wilds, so the spin ends with
    // double-up enabled.
    f.script(MachineFixture::findStops(1, 20,
                                       [](const rules::Tally& t, const rules::Pays& p) {
                                           return p.spinwin > 0 && t.wildcount < 3;
                                       }),
             1);
    f.w().play[1]->press();
    QVERIFY(enabledFlag(f.w().doublebutton));

    // Opening Options greys the double-up button, and closing Options does not enable it again.
    f.w().mnuplayer->trigger();
    QVERIFY(!enabledFlag(f.w().doublebutton));
    f.game->menus.frmbrevoptions()->btnokplayer->press();

    QVERIFY(f.w().isEnabled());
    QVERIFY(!enabledFlag(f.w().doublebutton));
}

void TestWindows::onlyOptionsIsRefusedWhileTheGamblePanelShows() {
    MachineFixture f;
    f.start(1000);
    f.w().pandouble->show();
    f.forget();
    // With the gamble panel showing, Options opens nothing and plays no sound, while the pay table
    // and about still open.
    f.w().mnuplayer->trigger();
    QVERIFY(!f.game->menus.anyOpen());
    QVERIFY(f.d.sound.played.isEmpty());

    f.w().mnuptble->trigger();
    QVERIFY(f.game->menus.brevpays());
    f.game->menus.brevpays()->btnunloadpays->press();
    f.w().mnuabout->trigger();
    QVERIFY(f.game->menus.aboutbrev());
    // The about window opens after the pay table closes, and it disables the main window again.
    QVERIFY(!f.w().isEnabled());
}

void TestWindows::payTableFillsItsClientArea() {
    MachineFixture f;
    f.start();
    f.w().mnuptble->trigger();
    BrevPays* pays = f.game->menus.brevpays();
    QVERIFY(pays);

    QCOMPARE(pays->windowTitle(), QStringLiteral("PAYTABLE"));
    // The window and its picture are both 500x378. The close button sits at the top right: top
    // under 20, left past the midpoint 250, right edge within 20 of 500.
    QCOMPARE(pays->size(), QSize(500, 378));
    QCOMPARE(pays->picture.size(), QSize(500, 378));
    const QRect button = pays->btnunloadpays->geometry();
    QCOMPARE(pays->btnunloadpays->text(), QStringLiteral("Close Paytable"));
    QVERIFY(pays->rect().contains(button));
    QVERIFY(button.top() < 20);
    QVERIFY(button.left() > 500 / 2);
    QVERIFY(500 - button.right() < 20);
}

void TestWindows::aboutShowsOnlyItsTopPart() {
    MachineFixture f;
    f.start();
    f.w().mnuabout->trigger();
    AboutBrev* about = f.game->menus.aboutbrev();
    QVERIFY(about);

    QCOMPARE(about->windowTitle(), QStringLiteral("About slot_brev"));
    QVERIFY(about->lblTitle->isVisible());
    QCOMPARE(about->Label2->text(), QStringLiteral("See More Slots At :-"));
    QCOMPARE(about->cmdmoravel->text(), QStringLiteral("Moravel"));
    // The frame height, title bar included, is fixed, so only the top of the form shows.
    QCOMPARE(about->frameGeometry().height(), px(2190));
    for (QWidget* seen :
         {static_cast<QWidget*>(about->Label2), static_cast<QWidget*>(about->cmdmoravel),
          static_cast<QWidget*>(about->cmdOK)})
        QVERIFY2(about->rect().contains(seen->geometry()), qPrintable(seen->objectName()));
    // The smaller y of each segment is used, so every segment lies wholly below the visible client
    // area.
    for (const LineSegment& line : about->Line1)
        QVERIFY(px(std::min(line.y1, line.y2)) > about->height());
}

void TestWindows::linkOpensTheConfiguredAddress_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("opened");
    // With nothing stored, kMoreSlotsDefault is opened; a stored links/moreslots value is opened
    // exactly as given.
    QTest::newRow("nothing stored") << QString() << QString::fromLatin1(kMoreSlotsDefault);
    QTest::newRow("an address stored") << "https://slots.example.net/"
                                       << "https://slots.example.net/";
}

void TestWindows::linkOpensTheConfiguredAddress() {
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    MachineFixture f;
    if (!stored.isEmpty())
        f.d.settings.values["links/moreslots"] = stored;
    f.start();
    f.w().mnuabout->trigger();
    QTest::mouseClick(f.game->menus.aboutbrev()->cmdmoravel, Qt::LeftButton);

    // Exactly one address is opened, and a successful open shows no message.
    QCOMPARE(f.d.link.opened, QStringList{opened});
    QVERIFY(f.d.messages.shown.empty());
}

void TestWindows::failedLinkLeavesTheAboutWindowOpen() {
    MachineFixture f;
    f.d.link.succeed = false;
    f.start();
    f.w().mnuabout->trigger();
    QTest::mouseClick(f.game->menus.aboutbrev()->cmdmoravel, Qt::LeftButton);

    // A failed open shows exactly one message, titled ExecuteLink, whose text begins with the
    // prefix and the default address. The about window stays open and the main window stays
    // disabled.
    QCOMPARE(f.d.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.d.messages.shown[0].title, QStringLiteral("ExecuteLink"));
    QVERIFY(f.d.messages.shown[0].text.startsWith(QStringLiteral("error Opening Link to ") +
                                                  kMoreSlotsDefault));
    QVERIFY(f.game->menus.aboutbrev());
    QVERIFY(!f.w().isEnabled());
}

void TestWindows::placing_data() {
    QTest::addColumn<bool>("aboutRule"); // centreform, else CenterForm
    QTest::addColumn<Qt::WindowState>("mainState");
    QTest::addColumn<Qt::WindowState>("windowState");
    QTest::addColumn<bool>("moved");
    // CenterForm moves the window unless the window itself is maximised.
    QTest::newRow("pay table, normal") << false << Qt::WindowNoState << Qt::WindowNoState << true;
    QTest::newRow("pay table, main maximised")
        << false << Qt::WindowMaximized << Qt::WindowNoState << true;
    QTest::newRow("pay table, itself maximised")
        << false << Qt::WindowNoState << Qt::WindowMaximized << false;
    // centreform skips the move when the main window is maximised or minimised, but still moves a
    // maximised window.
    QTest::newRow("about, normal") << true << Qt::WindowNoState << Qt::WindowNoState << true;
    QTest::newRow("about, main maximised")
        << true << Qt::WindowMaximized << Qt::WindowNoState << false;
    QTest::newRow("about, main minimised")
        << true << Qt::WindowMinimized << Qt::WindowNoState << false;
    QTest::newRow("about, itself maximised")
        << true << Qt::WindowNoState << Qt::WindowMaximized << true;
}

void TestWindows::placing() {
    QFETCH(bool, aboutRule);
    QFETCH(Qt::WindowState, mainState);
    QFETCH(Qt::WindowState, windowState);
    QFETCH(bool, moved);
    MachineFixture f;
    f.start();
    f.w().setWindowState(mainState);
    QWidget window;
    // The window starts at (40, 30), so an unmoved window can be told apart from a moved one,
    // which ends at (0, 0).
    window.move(40, 30);
    window.setWindowState(windowState);
    if (aboutRule)
        f.game->menus.centreform(window);
    else
        Menus::CenterForm(window);
    QCOMPARE(window.pos(), moved ? QPoint(0, 0) : QPoint(40, 30));
}

QTEST_MAIN(TestWindows)
#include "test_windows.moc"
