// The secondary windows by keyboard: each takes the focus when it opens, Tab
// walks its controls in order, the control with the focus shows it, 3-D
// buttons are pressed by Space and Enter, option buttons are chosen by Space
// and by the arrow keys within their frame. The main window's buttons take
// no keys. Every key goes to the window as the platform sends it, so it
// reaches the control with the focus.

#include "machine_fixture.h"
#include <QApplication>
#include <QMenuBar>

using namespace brev;
using namespace brev::testing;

namespace {

// A key stroke as the platform delivers it to the window.
void stroke(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// Opens a secondary window by a click on its menu command and waits until
// it is the active window.
QWidget* openByMenu(MachineFixture& f, const QString& command) {
    QMenuBar* bar = f.w().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(menuCommand(f.w(), command)).center());
    QWidget* window = openWindow(f.game->menus, command);
    if (window && !QTest::qWaitForWindowActive(window))
        return nullptr;
    return window;
}

// Tabs from the control focused at the opening until `name` has the focus.
bool tabTo(QWidget* window, const QString& name) {
    for (int i = 0; i < 20 && focusName() != name; ++i)
        stroke(window, Qt::Key_Tab);
    return focusName() == name;
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

  private slots:
    void tabOrder_data();
    void tabOrder();
    void focusIsShown_data();
    void focusIsShown();
    void keysPressTheFocusedControl_data();
    void keysPressTheFocusedControl();
    void arrowsChooseWithinTheFrame_data();
    void arrowsChooseWithinTheFrame();
    void mainWindowButtonsTakeNoKeys_data();
    void mainWindowButtonsTakeNoKeys();
};

const QStringList kOptionsOrder{"player1",     "Btndeletedetails", "btnokplayer", "wincounter1",
                                "wincounter2", "SSOption1",        "SSOption2",   "setspeed0",
                                "setspeed1",   "setspeed2",        "setspeed3",   "setspeed4"};

void TestKeyboard::tabOrder_data() {
    QTest::addColumn<QString>("command");
    // From the control that has the focus when the window opens, once round.
    QTest::addColumn<QStringList>("order");
    QTest::newRow("pay table") << "Paytable" << QStringList{"btnunloadpays", "btnunloadpays"};
    QTest::newRow("about") << "about" << QStringList{"cmdOK", "cmdmoravel", "cmdOK"};
    QTest::newRow("options") << "Options" << kOptionsOrder + QStringList{"player1"};
}

void TestKeyboard::tabOrder() {
    QFETCH(QString, command);
    QFETCH(QStringList, order);
    MachineFixture f;
    f.start(1000);
    QWidget* window = openByMenu(f, command);
    QVERIFY(window);
    QCOMPARE(QApplication::activeWindow(), window);

    QStringList seen{focusName()};
    for (int i = 1; i < order.size(); ++i) {
        stroke(window, Qt::Key_Tab);
        seen << focusName();
    }
    QCOMPARE(seen, order);
    // Shift+Tab walks back.
    stroke(window, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(), order[order.size() - 2]);
}

void TestKeyboard::focusIsShown_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("pay table") << "Paytable";
    QTest::newRow("about") << "about";
    QTest::newRow("options") << "Options";
}

// Every control in the Tab order looks different while it has the focus.
void TestKeyboard::focusIsShown() {
    QFETCH(QString, command);
    MachineFixture f;
    f.start(1000);
    QWidget* window = openByMenu(f, command);
    QVERIFY(window);
    const QString first = focusName();
    do {
        QWidget* control = QApplication::focusWidget();
        QVERIFY(control);
        const QImage focused = control->grab().toImage();
        stroke(window, Qt::Key_Tab);
        if (QApplication::focusWidget() == control)
            control->clearFocus(); // the window's only control
        QVERIFY2(control->grab().toImage() != focused, qPrintable(control->objectName()));
        if (!QApplication::focusWidget())
            break;
    } while (focusName() != first);
}

void TestKeyboard::keysPressTheFocusedControl_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("control"); // the control given the focus by Tab
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("effect");
    QTest::newRow("Close Paytable by Space") << "Paytable"
                                             << "btnunloadpays" << Qt::Key_Space << "closed";
    QTest::newRow("Close Paytable by Enter") << "Paytable"
                                             << "btnunloadpays" << Qt::Key_Return << "closed";
    QTest::newRow("about OK by Enter") << "about"
                                       << "cmdOK" << Qt::Key_Return << "closed";
    QTest::newRow("about OK by Space") << "about"
                                       << "cmdOK" << Qt::Key_Space << "closed";
    QTest::newRow("about OK by Esc") << "about"
                                     << "cmdOK" << Qt::Key_Escape << "closed";
    QTest::newRow("about, Esc on the link is OK") << "about"
                                                  << "cmdmoravel" << Qt::Key_Escape << "closed";
    QTest::newRow("about link by Enter") << "about"
                                         << "cmdmoravel" << Qt::Key_Return << "link";
    QTest::newRow("about link by Space") << "about"
                                         << "cmdmoravel" << Qt::Key_Space << "link";
    QTest::newRow("options O.K. by Enter") << "Options"
                                           << "btnokplayer" << Qt::Key_Return << "closed";
    QTest::newRow("options Delete Details by Space")
        << "Options"
        << "Btndeletedetails" << Qt::Key_Space << "deleted";
    QTest::newRow("options win counter by Space")
        << "Options"
        << "wincounter1" << Qt::Key_Space << "win counter on";
    QTest::newRow("options screen size by Space") << "Options"
                                                  << "SSOption2" << Qt::Key_Space << "640 x 480";
    QTest::newRow("options, Enter on an option does nothing")
        << "Options"
        << "setspeed3" << Qt::Key_Return << "nothing";
}

void TestKeyboard::keysPressTheFocusedControl() {
    QFETCH(QString, command);
    QFETCH(QString, control);
    QFETCH(Qt::Key, key);
    QFETCH(QString, effect);
    MachineFixture f;
    f.d.settings.values["player1/games"] = QStringLiteral("3");
    f.d.settings.values["player1/wager"] = QStringLiteral("60");
    f.start(1000);
    QPointer<QWidget> window = openByMenu(f, command);
    QVERIFY(window);
    QVERIFY(tabTo(window, control));
    f.d.display.requests.clear();
    stroke(window, key);

    const bool closed = !f.game->menus.anyOpen();
    QCOMPARE(closed, effect == "closed");
    QCOMPARE(f.w().isEnabled(), closed);
    QCOMPARE(f.d.link.opened.size(), qsizetype(effect == "link" ? 1 : 0));
    QCOMPARE(f.profile().bank, effect == "deleted" ? 0 : 1000);
    QCOMPARE(f.profile().winroll, std::int16_t(effect == "win counter on" ? 1 : 0));
    QCOMPARE(f.d.display.requests.size(), std::size_t(effect == "640 x 480" ? 1 : 0));
    if (effect == "640 x 480")
        QCOMPARE(f.d.display.requests[0], (ScreenSize{640, 480}));
    if (!closed)
        QCOMPARE(focusName(), control);
}

void TestKeyboard::arrowsChooseWithinTheFrame_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("reelspeed"); // after the key
    QTest::addColumn<int>("winroll");
    QTest::newRow("speed right") << "setspeed0" << Qt::Key_Right << "setspeed1" << 2 << 0;
    QTest::newRow("speed down") << "setspeed2" << Qt::Key_Down << "setspeed3" << 8 << 0;
    QTest::newRow("speed left round to the last")
        << "setspeed0" << Qt::Key_Left << "setspeed4" << 10 << 0;
    QTest::newRow("speed right round to the first")
        << "setspeed4" << Qt::Key_Right << "setspeed0" << 1 << 0;
    QTest::newRow("speed up") << "setspeed1" << Qt::Key_Up << "setspeed0" << 1 << 0;
    QTest::newRow("win counter up") << "wincounter2" << Qt::Key_Up << "wincounter1" << 4 << 1;
    QTest::newRow("win counter down round")
        << "wincounter2" << Qt::Key_Down << "wincounter1" << 4 << 1;
    QTest::newRow("screen size down") << "SSOption1" << Qt::Key_Down << "SSOption2" << 4 << 0;
}

// An arrow key moves the focus to the next or previous option of the same
// frame and selects it; the other frames keep their choice.
void TestKeyboard::arrowsChooseWithinTheFrame() {
    QFETCH(QString, from);
    QFETCH(Qt::Key, key);
    QFETCH(QString, to);
    QFETCH(int, reelspeed);
    QFETCH(int, winroll);
    MachineFixture f;
    f.d.settings.values["player1/bank"] = QStringLiteral("1000");
    f.d.settings.values["player1/reelspeed"] = QStringLiteral("4");
    f.start();
    QWidget* window = openByMenu(f, "Options");
    QVERIFY(window);
    auto* o = static_cast<FrmBrevOptions*>(window);
    QVERIFY(tabTo(window, from));
    stroke(window, key);

    QCOMPARE(focusName(), to);
    auto* chosen = window->findChild<OptionButton*>(to);
    QVERIFY(chosen->selected());
    for (auto* other : chosen->parentWidget()->findChildren<OptionButton*>())
        QCOMPARE(other->selected(), other == chosen);
    QCOMPARE(f.profile().reelspeed, std::int16_t(reelspeed));
    QCOMPARE(f.profile().winroll, std::int16_t(winroll));
    QVERIFY(o->machine[1]->selected());
    QVERIFY(o->wincounter[1]->selected() || o->wincounter[2]->selected());
    QVERIFY(std::any_of(o->setspeed.begin(), o->setspeed.end(),
                        [](OptionButton* s) { return s->selected(); }));
}

void TestKeyboard::mainWindowButtonsTakeNoKeys_data() {
    QTest::addColumn<bool>("keyPreview");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("spent"); // by the key
    // The space bar belongs to the bet handler: it bets the current bet,
    // not that of the button with the focus.
    QTest::newRow("Space with key preview") << true << Qt::Key_Space << 20;
    QTest::newRow("Enter with key preview") << true << Qt::Key_Return << 0;
    QTest::newRow("Space without key preview") << false << Qt::Key_Space << 0;
    QTest::newRow("Enter without key preview") << false << Qt::Key_Return << 0;
}

void TestKeyboard::mainWindowButtonsTakeNoKeys() {
    QFETCH(bool, keyPreview);
    QFETCH(Qt::Key, key);
    QFETCH(int, spent);
    // A spin that pays nothing, searched for once.
    static const std::array<int, 5> stops = MachineFixture::findStops(1, 20, quiet);
    MachineFixture f;
    f.start(1000);
    f.script(stops);
    f.w().play[1]->press();
    QCOMPARE(f.profile().bank, 980);
    f.w().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.w()));
    f.w().play[6]->setFocus();
    QVERIFY(f.w().play[6]->hasFocus());
    f.w().keyPreview = keyPreview;
    f.script(stops);
    f.forget();
    stroke(&f.w(), key);

    QCOMPARE(f.profile().bank, 980 - spent);
    QCOMPARE(f.g().linebet, std::int16_t(1));
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
