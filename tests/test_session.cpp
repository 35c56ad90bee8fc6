// The edges of a session: the profile saved at every rest and never while
// money is pending, every end paying what is pending before it saves, a
// save that fails told where it failed, a session save that lets the game
// go on, and a copy that reads the store only once it holds the store.

#include "cabinet/money.h"
#include "gamble/cardrules.h"
#include "machine_fixture.h"
#include "platform/filesettingsstore.h"
#include "platform/storelockfile.h"
#include "platform/systemend.h"

#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>

using namespace brev;
using namespace brev::testing;

namespace {

bool trigger(const rules::Tally& t, const rules::Pays& p) {
    return t.wildcount == 3 && p.spinwin > 0;
}
bool smallWin(const rules::Tally& t, const rules::Pays& p) {
    return p.spinwin > 0 && p.spinwin <= 40 && t.wildcount < 3;
}

// A red card, so that a bet on red wins, and a black one.
int cardWhere(bool red) {
    for (int card = 1; card <= 4; ++card)
        if (cards::wins(cards::Bet::red(), card) == red)
            return card;
    return 0;
}

// The stored value of profile 1's key as a number.
qint64 storedNumber(MemorySettings& store, const char* key) {
    return store.values.value(QStringLiteral("player1/") + key).toLongLong();
}

using Filter = bool (*)(const rules::Tally&, const rules::Pays&);

// What the player does on scripted draws, at a lines x bet pair, in steps:
// "a quiet spin"; "a gamble": a small win, then the gamble entered ("a
// gamble won twice": then won on red twice); "a series": the trigger, a
// first free spin that wins (in "a series with a retrigger" it shows three
// wilds again), then, the series skipped to its end, a last free spin that
// wins.
struct Play {
    QString what;
    int lines = 20;
    int bet = 1;
    bool series() const { return what.startsWith("a series"); }
    int steps() const { return what == "a quiet spin" ? 1 : what == "a gamble" ? 2 : 3; }
};

// Where in a step of a play an end comes.
enum class Point {
    ReelsTurning, // at the spin's first yield after its bet is booked
    Award,        // at the yield of the spin's award
    WinSound,     // at the yield after a paid spin's win sound, its win not yet credited
    After,        // at the bet handler's yield after the spin, its award show run
    Rest,         // once the step is over
};

// A machine whose profile has won and wagered before, so every spin draws
// the governor's coin (always scripted to let the spin stand). Its books
// balance: amountinvested - wager + total - bank is 0.
struct SessionFixture : MachineFixture {
    using MachineFixture::MachineFixture;

    void startBalanced() {
        d.settings.values["player1/amountinvested"] = QStringLiteral("1000");
        d.settings.values["player1/total"] = QStringLiteral("100");
        d.settings.values["player1/wager"] = QStringLiteral("100");
        start(1000);
    }

    // The first stops whose spin `wanted` takes at the play's lines and bet.
    std::array<int, 5> stopsFor(Filter wanted) const {
        static std::map<std::tuple<int, int, Filter>, std::array<int, 5>> found;
        const auto [it, fresh] = found.try_emplace({lines, bet, wanted});
        if (fresh)
            it->second = findStops(bet, lines, wanted);
        return it->second;
    }

    // The lines and the bet per line of the paid spins to come.
    void choose(int playLines, int playBet) {
        lines = playLines;
        bet = playBet;
        for (int i = 1; i <= 5; ++i)
            if (linesOfButton(i) == lines && lines != g().linesplayed)
                w().payline[std::size_t(i)]->press();
    }

    void spin(Filter wanted) {
        script(stopsFor(wanted), 1);
        w().play[std::size_t(buttonOfBet(bet))]->press();
    }

    // Plays the series' timers until the next free spin, on `wanted`'s
    // stops, has run.
    void nextFreeSpin(Filter wanted = quiet) {
        script(stopsFor(wanted), 1);
        auto& display = game->display;
        for (int ticks = 0; ticks < 10000; ++ticks) {
            if (w().Timerfreespins->enabled())
                display.Timerfreespins_Timer();
            else if (w().Timerwincounter->enabled())
                display.Timerwincounter_Timer();
            else if (w().Timerrespin->enabled())
                return display.Timerrespin_Timer();
            else
                return;
        }
    }

    void playStep(const Play& play, int step) {
        if (play.what == "a quiet spin") {
            spin(quiet);
        } else if (!play.series()) {
            if (step == 0) {
                spin(smallWin);
            } else if (step == 1) {
                click(w().doublebutton);
            } else {
                for (int won = 0; won < 2; ++won) {
                    d.random.push({cardWhere(true)});
                    click(w().betred);
                }
            }
        } else if (step == 0) {
            spin(trigger);
        } else if (step == 1) {
            nextFreeSpin(play.what.contains("retrigger") ? trigger : smallWin);
        } else {
            g().freespinsplayed = std::int16_t(g().freespins - 1);
            nextFreeSpin(smallWin);
        }
    }

    // Plays the first `steps` steps of `play`.
    void playSteps(const Play& play, int steps) {
        choose(play.lines, play.bet);
        for (int step = 0; step < steps; ++step)
            playStep(play, step);
    }

    // Plays `play` up to step `step` and runs `end` at `point` of it, once
    // (the machine's yield must be `yield`). Whether the point was reached.
    bool playTo(const Play& play, int step, Point point, HookYield& yield,
                const std::function<void()>& end) {
        playSteps(play, step);
        if (point == Point::Rest) {
            playStep(play, step);
            end();
            return true;
        }
        const std::int32_t games = profile().games;
        bool reached = false;
        yield.hook = [&] {
            const bool there = point == Point::ReelsTurning ? profile().games != games
                               : point == Point::Award      ? w().Timerfreespins->enabled()
                               : point == Point::WinSound
                                   ? (w().Timer1->enabled() || w().Timer2->enabled()) &&
                                         !w().Timerwincounter->enabled()
                                   : w().Timerwincounter->enabled() || !w().takewin->isHidden();
            if (reached || !there)
                return;
            reached = true;
            if (point == Point::After && w().Timerfreespins->enabled())
                game->display.Timerfreespins_Timer();
            end();
        };
        playStep(play, step);
        yield.hook = nullptr;
        return reached;
    }

    // The machine in one of the pending states: "idle" (after a spin),
    // "series running", "TAKE WIN showing", "gamble open" (no bet yet) and
    // "gamble won twice".
    void bringTo(const QString& state) {
        if (state == "idle")
            playSteps({"a quiet spin"}, 1);
        else if (state == "gamble open")
            playSteps({"a gamble"}, 2);
        else if (state == "gamble won twice")
            playSteps({"a gamble won twice"}, 3);
        else
            playSteps({"a series"}, state == "series running" ? 2 : 3);
    }

    // The profile that the player's own way out books after the first
    // `steps` steps of `play`, on the same draws: Collect pays an open
    // gamble; a series runs out on spins that win nothing and Take Win
    // pays it.
    static Profile settledByThePlayer(const Play& play, int steps) {
        SessionFixture f;
        f.startBalanced();
        f.playSteps(play, steps);
        if (play.series()) {
            if (steps < 3) {
                f.g().freespinsplayed = std::int16_t(f.g().freespins - 1);
                f.nextFreeSpin();
            }
            click(f.w().takewin);
        } else if (f.game->gamble.isOpen()) {
            click(f.w().cancelbet);
        }
        return f.profile();
    }

    int lines = 20;
    int bet = 1;
};

// A save's file calls whose create fails with "no space" while `failing`;
// each create is counted with the thread that made it.
struct FullDisk : StoreFileCalls {
    int create(const char* path) override {
        {
            const std::lock_guard lock(mutex);
            creators.push_back(std::this_thread::get_id());
        }
        if (failing) {
            errno = ENOSPC;
            return -1;
        }
        return StoreFileCalls::create(path);
    }
    std::vector<std::thread::id> creatorsSoFar() {
        const std::lock_guard lock(mutex);
        return creators;
    }
    std::atomic<bool> failing = false;
    std::mutex mutex;
    std::vector<std::thread::id> creators;
};

// A store in memory whose background saves come back only when the test
// says, as a save on the store's thread comes back at whatever moment of
// play the event loop next runs.
struct LateStore : MemorySettings {
    void flushInBackground(std::function<void(const StoreOutcome&)> done) override {
        const StoreOutcome outcome = flush();
        comeBack = [done, outcome] { done(outcome); };
    }
    // Delivers the outcome of the last background save, if one is out.
    void deliver() {
        if (auto back = std::exchange(comeBack, nullptr))
            back();
    }
    std::function<void()> comeBack;
};

// A display whose switches run `hook` (when set) as they are made.
struct HookDisplay : FakeDisplay {
    bool change(ScreenSize size) override {
        if (hook)
            hook();
        return FakeDisplay::change(size);
    }
    std::function<void()> hook;
};

// The three signals the game watches, at their default action while a
// test watches them, whatever the test runner left them at.
void defaultSignals() {
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        std::signal(s, SIG_DFL);
}

// What a system end has left: the exit status asked for once, the display
// put back, its record and the store's lock gone.
void checkSystemEnd(MachineFixture& f, int status) {
    QVERIFY(f.m().ended);
    QCOMPARE(f.d.terminator.ended, 1);
    QCOMPARE(f.d.terminator.status, status);
    QCOMPARE(f.m().s.display->current(), (ScreenSize{1024, 768}));
    QVERIFY(!f.d.modeRecord.kept);
    QVERIFY(!f.d.lock.held);
}

// A second signal after the end changes nothing.
void checkASecondSignalChangesNothing(MachineFixture& f) {
    const int flushes = f.d.settings.flushes;
    std::raise(SIGTERM);
    QTest::qWait(50);
    QCOMPARE(f.d.terminator.ended, 1);
    QCOMPARE(f.d.settings.flushes, flushes);
}

// A machine on the real store in a folder of its own.
struct StoredFixture {
    QTemporaryDir dir;
    FullDisk disk;
    QString path = dir.filePath(QStringLiteral("brev/brev.conf"));
    std::unique_ptr<FileSettingsStore> store;
    std::unique_ptr<MachineFixture> f;

    explicit StoredFixture(int bank = 1000) {
        FileSettingsStore seed(path);
        seed.write("player1", "bank", QString::number(bank));
        seed.write("player1", "reelspeed", "1");
        seed.flush();
        open();
    }
    void open() {
        store = std::make_unique<FileSettingsStore>(path, &disk);
        f = std::make_unique<MachineFixture>([this](Services& s) { s.settings = store.get(); });
        f->game->start();
    }
    QString stored(const char* key) const {
        FileSettingsStore reader(path);
        return reader.read("player1", key).value_or("(missing)");
    }
};

} // namespace

Q_DECLARE_METATYPE(Point)

class TestSession : public QObject {
    Q_OBJECT

  private slots:
    void eachRestSavesOnceAndNothingIsSavedWhileMoneyIsPending_data();
    void eachRestSavesOnceAndNothingIsSavedWhileMoneyIsPending();
    void aBurstOfRestsIsOneSaveMadeOffTheGamesThread();
    void aFailedSaveComingBackDuringPlayIsToldAtTheNextRest_data();
    void aFailedSaveComingBackDuringPlayIsToldAtTheNextRest();

    void everyEndPaysWhatIsPendingBeforeItSaves_data();
    void everyEndPaysWhatIsPendingBeforeItSaves();

    void aFailedSaveIsSaidWhereAndWhy_data();
    void aFailedSaveIsSaidWhereAndWhy();
    void aFailedRestSaveIsToldOnceUntilASaveGoesThrough();
    void aStoreThatCannotBeReadIsToldAtStartAndLeftAlone();

    void aSessionSaveStoresThePaidProfileAndPlayGoesOn();
    void aCopyStartedWhileAnotherEndsReadsItsLastSave();

    void theSystemEndsTheGameAtAnyBox_data();
    void theSystemEndsTheGameAtAnyBox();
    void aSignalDuringStartUpEndsTheGameOnceTheStoreIsHeld_data();
    void aSignalDuringStartUpEndsTheGameOnceTheStoreIsHeld();
    void nothingIsSavedBeforeTheStoreIsRead_data();
    void nothingIsSavedBeforeTheStoreIsRead();
};

void TestSession::eachRestSavesOnceAndNothingIsSavedWhileMoneyIsPending_data() {
    QTest::addColumn<QString>("state"); // the pending state the rest ends
    QTest::addColumn<QString>("rest");
    QTest::newRow("COINS") << "idle"
                           << "COINS";
    QTest::newRow("Quick Credit") << "idle"
                                  << "Quick Credit";
    QTest::newRow("Zero Credit") << "idle"
                                 << "Zero Credit";
    QTest::newRow("a paid spin") << "idle"
                                 << "a paid spin";
    QTest::newRow("Take Win") << "TAKE WIN showing"
                              << "Take Win";
    QTest::newRow("a gamble collected") << "gamble won twice"
                                        << "collect";
    QTest::newRow("a gamble lost") << "gamble open"
                                   << "a lost bet";
    QTest::newRow("the last free spin of a series is no rest") << "series running"
                                                               << "last free spin";
}

void TestSession::eachRestSavesOnceAndNothingIsSavedWhileMoneyIsPending() {
    QFETCH(QString, state);
    QFETCH(QString, rest);
    SessionFixture f;
    f.startBalanced();
    f.bringTo(state);
    // The spins and bets on the way there asked for saves; in a pending
    // state none is made.
    f.m().saves.saveDueRest();
    const int before = f.d.settings.flushes;
    if (state != "idle")
        QCOMPARE(before, 0);

    if (rest == "COINS")
        f.w().COINSIN->press();
    else if (rest == "Quick Credit")
        f.w().mnuquickcredit->trigger();
    else if (rest == "Zero Credit")
        f.w().mnuzerocredit->trigger();
    else if (rest == "a paid spin")
        f.spin(quiet);
    else if (rest == "Take Win")
        MachineFixture::click(f.w().takewin);
    else if (rest == "collect")
        MachineFixture::click(f.w().cancelbet);
    else if (rest == "a lost bet") {
        f.d.random.push({cardWhere(false)});
        MachineFixture::click(f.w().betred);
    } else {
        f.g().freespinsplayed = std::int16_t(f.g().freespins - 1);
        f.nextFreeSpin();
    }
    QVERIFY(f.w().takewin->isVisible() == (rest == "last free spin"));
    // Nothing is written until the rest's timer runs.
    QCOMPARE(f.d.settings.flushes, before);
    f.m().saves.saveDueRest();
    QCOMPARE(f.d.settings.flushes, before + (rest == "last free spin" ? 0 : 1));
    if (rest != "last free spin") {
        QCOMPARE(storedNumber(f.d.settings, "bank"), f.profile().bank);
        QCOMPARE(storedNumber(f.d.settings, "total"), f.profile().total);
        QCOMPARE(storedNumber(f.d.settings, "amountinvested"), f.profile().amountinvested);
    }
}

void TestSession::aBurstOfRestsIsOneSaveMadeOffTheGamesThread() {
    StoredFixture s;
    for (int coin = 0; coin < 3; ++coin)
        s.f->w().COINSIN->press();
    // Nothing is written while the game handles the clicks.
    QVERIFY(s.disk.creatorsSoFar().empty());
    QTRY_COMPARE(s.stored("bank"), QStringLiteral("1045"));
    QCOMPARE(s.stored("amountinvested"), QStringLiteral("45"));
    // Long enough for a second save of the burst, had one been asked for.
    QTest::qWait(3 * ProfileSaves::kRestSaveDelayMs);
    const std::vector<std::thread::id> creators = s.disk.creatorsSoFar();
    QCOMPARE(int(creators.size()), 1);
    QVERIFY(creators[0] != std::this_thread::get_id());
    QCOMPARE(s.f->profile().bank, 1045);
}

void TestSession::aFailedSaveComingBackDuringPlayIsToldAtTheNextRest_data() {
    QTest::addColumn<QString>("state"); // where the outcome comes back
    QTest::newRow("inside a spin, told at its end") << "inside a spin";
    QTest::newRow("in a series, told at Take Win") << "series running";
    QTest::newRow("in a gamble, told at Collect") << "gamble open";
}

void TestSession::aFailedSaveComingBackDuringPlayIsToldAtTheNextRest() {
    QFETCH(QString, state);
    HookYield yield;
    LateStore store;
    SessionFixture f([&](Services& s) {
        s.yield = &yield;
        s.settings = &store;
    });
    store.values["player1/bank"] = QStringLiteral("1000");
    store.values["player1/reelspeed"] = QStringLiteral("1");
    f.game->start();
    store.writable = false;
    f.w().COINSIN->press();
    f.m().saves.saveDueRest();
    QVERIFY(store.comeBack);

    const auto& shown = f.d.messages.shown;
    if (state == "inside a spin") {
        std::size_t boxesInSpin = 99;
        yield.hook = [&] {
            store.deliver();
            if (boxesInSpin == 99)
                boxesInSpin = shown.size();
        };
        f.spin(quiet);
        QCOMPARE(boxesInSpin, std::size_t(0));
    } else {
        f.bringTo(state);
        store.deliver();
        QVERIFY(shown.empty());
        if (state == "series running") {
            f.g().freespinsplayed = std::int16_t(f.g().freespins - 1);
            f.nextFreeSpin();
            QVERIFY(f.w().takewin->isVisible());
            QVERIFY(shown.empty());
            MachineFixture::click(f.w().takewin);
        } else {
            MachineFixture::click(f.w().cancelbet);
        }
    }
    QCOMPARE(int(shown.size()), 1);
    QVERIFY2(shown[0].text.contains(store.where) && shown[0].text.contains("No space left"),
             qPrintable(shown[0].text));
    QVERIFY(!shown[0].retryQuit);
}

// Every end, at rest and at moments inside the spins of a series, stores
// what the player's own way out books on the same draws (Take Win, Collect).
// An end that acts at once (the display lost, a session save) while a
// spin's reels still turn stores the books from before that spin; one that
// waits for the spin's end, and every end once the spin is settled (its
// award and award show included), books the spin.
void TestSession::everyEndPaysWhatIsPendingBeforeItSaves_data() {
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("play");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("bet");
    QTest::addColumn<int>("step");
    QTest::addColumn<Point>("point");
    struct Moment {
        int step;
        Point point;
        const char* name;
    };
    const std::vector<Moment> inASeries{
        {0, Point::Award, "at the award"},
        {0, Point::After, "at the award show"},
        {1, Point::ReelsTurning, "as the first free spin's reels turn"},
        {1, Point::Award, "at the retrigger's award"},
        {1, Point::After, "after the first free spin"},
        {1, Point::Rest, "series running"},
        {2, Point::ReelsTurning, "as the last free spin's reels turn"},
        {2, Point::After, "after the last free spin"},
        {2, Point::Rest, "TAKE WIN showing"},
    };
    const struct {
        Play play;
        std::vector<Moment> moments;
    } plays[] = {
        {{"a quiet spin"}, {{0, Point::Rest, "idle"}}},
        {{"a gamble"},
         {{0, Point::WinSound, "at the win sound of a winning spin"},
          {1, Point::Rest, "gamble open"}}},
        {{"a gamble won twice"}, {{2, Point::Rest, "gamble won twice"}}},
        {{"a series", 20, 1}, inASeries},
        {{"a series with a retrigger", 5, 3}, inASeries},
    };
    for (const char* end : {"close box", "exit menu", "SIGTERM", "X death", "session save"})
        for (const auto& [play, moments] : plays)
            for (const Moment& moment : moments) {
                if (moment.point == Point::Award && moment.step == 1 &&
                    !play.what.contains("retrigger"))
                    continue;
                QTest::addRow("%s, %s, %d lines x %d, %s", end, qPrintable(play.what), play.lines,
                              play.bet, moment.name)
                    << QString(end) << play.what << play.lines << play.bet << moment.step
                    << moment.point;
            }
}

void TestSession::everyEndPaysWhatIsPendingBeforeItSaves() {
    QFETCH(QString, end);
    QFETCH(QString, play);
    QFETCH(int, lines);
    QFETCH(int, bet);
    QFETCH(int, step);
    QFETCH(Point, point);
    std::signal(SIGTERM, SIG_DFL);
    const Play played{play, lines, bet};
    const bool atOnce = end == "X death" || end == "session save";
    const int booked = step + (point == Point::ReelsTurning && atOnce ? 0 : 1);
    const Profile expected = SessionFixture::settledByThePlayer(played, booked);

    HookYield yield;
    SessionFixture f([&yield](Services& s) { s.yield = &yield; });
    f.startBalanced();
    SystemCloseWatch watch([&f] { f.game->closeBySystem(); }, [&f] { f.game->saveForSession(); });
    QVERIFY(f.playTo(played, step, point, yield, [&] {
        if (end == "close box")
            f.w().close();
        else if (end == "exit menu")
            f.w().mnuexit->trigger();
        else if (end == "SIGTERM")
            std::raise(SIGTERM);
        else if (end == "X death")
            f.game->cabinet.saveAtAbruptEnd();
        else
            watch.commitData();
    }));
    const bool ends = end != "session save";
    if (end != "X death")
        QTRY_COMPARE(f.d.terminator.ended, ends ? 1 : 0);
    QCOMPARE(f.m().ended, ends);

    MemorySettings& stored = f.d.settings;
    QCOMPARE(storedNumber(stored, "bank"), expected.bank);
    QCOMPARE(storedNumber(stored, "total"), expected.total);
    QCOMPARE(storedNumber(stored, "wager"), expected.wager);
    QCOMPARE(storedNumber(stored, "games"), expected.games);
    QCOMPARE(storedNumber(stored, "amountinvested"), 1000);
    // No stake was lost in a gamble: the books balance.
    QCOMPARE(storedNumber(stored, "amountinvested") - storedNumber(stored, "wager") +
                 storedNumber(stored, "total") - storedNumber(stored, "bank"),
             0);
    if (!ends)
        return;
    if (end != "X death")
        QCOMPARE(f.d.terminator.status, 0);
    // Nothing of the series or the gamble runs afterwards.
    f.nextFreeSpin();
    MachineFixture::click(f.w().cancelbet);
    QCOMPARE(f.d.settings.flushes, 1);
}

void TestSession::aFailedSaveIsSaidWhereAndWhy_data() {
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<bool>>("answers"); // Retry (true) or Quit, in turn
    QTest::addColumn<bool>("saved");
    QTest::newRow("close box, Quit") << "close box" << QList<bool>{} << false;
    QTest::newRow("exit menu, Retry twice then Quit")
        << "exit menu" << QList<bool>{true, true} << false;
    QTest::newRow("close box, Retry once the disk has room")
        << "close box" << QList<bool>{true} << true;
    QTest::newRow("SIGTERM") << "SIGTERM" << QList<bool>{} << false;
    QTest::newRow("X death") << "X death" << QList<bool>{} << false;
}

void TestSession::aFailedSaveIsSaidWhereAndWhy() {
    QFETCH(QString, end);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, saved);
    std::signal(SIGTERM, SIG_DFL);
    StoredFixture s;
    MachineFixture& f = *s.f;
    f.w().COINSIN->press();
    s.disk.failing = true;
    f.d.messages.retries.assign(answers.begin(), answers.end());
    int endedWhileAsked = -1;
    f.d.messages.onRetry = [&](bool retry) {
        endedWhileAsked = std::max(endedWhileAsked, f.d.terminator.ended);
        if (saved && retry)
            s.disk.failing = false;
    };

    SystemCloseWatch watch([&f] { f.game->closeBySystem(); }, [] {});
    const QByteArray error = standardErrorOf([&] {
        if (end == "close box")
            f.w().close();
        else if (end == "exit menu")
            f.w().mnuexit->trigger();
        else if (end == "SIGTERM")
            QTRY_VERIFY((std::raise(SIGTERM), f.d.terminator.ended > 0));
        else
            f.game->cabinet.saveAtAbruptEnd();
    });

    const bool asks = end == "close box" || end == "exit menu";
    const auto& shown = f.d.messages.shown;
    QCOMPARE(int(shown.size()), asks ? int(answers.size()) + (saved ? 0 : 1) : 0);
    for (const auto& box : shown) {
        QCOMPARE(box.title, QStringLiteral("Slot_Brev"));
        QVERIFY(box.retryQuit);
        QVERIFY2(box.text.contains(s.path) && box.text.contains("No space left on device"),
                 qPrintable(box.text));
    }
    if (asks) {
        QVERIFY(error.isEmpty());
        QCOMPARE(endedWhileAsked, answers.isEmpty() ? -1 : 0);
    } else {
        QCOMPARE(error, "brev: the profile could not be saved to " + s.path.toLocal8Bit() +
                            ": No space left on device\n");
    }
    if (end != "X death") {
        QCOMPARE(f.d.terminator.ended, 1);
        QCOMPARE(f.d.terminator.status, saved ? 0 : 1);
    }
    QCOMPARE(s.stored("bank"), saved ? QStringLiteral("1015") : QStringLiteral("1000"));
    QVERIFY(!f.d.lock.held);
}

void TestSession::aFailedRestSaveIsToldOnceUntilASaveGoesThrough() {
    {
        // Through the real store: the box names the file and the reason.
        StoredFixture s;
        s.disk.failing = true;
        s.f->w().COINSIN->press();
        QTRY_COMPARE(int(s.f->d.messages.shown.size()), 1);
        const auto& box = s.f->d.messages.shown.front();
        QCOMPARE(box.title, QStringLiteral("Slot_Brev"));
        QVERIFY(!box.retryQuit);
        QVERIFY(box.text.contains(s.path) && box.text.contains("No space left on device"));
        QCOMPARE(s.stored("bank"), QStringLiteral("1000"));
    }
    SessionFixture f;
    f.startBalanced();
    auto coin = [&f] {
        f.w().COINSIN->press();
        f.m().saves.saveDueRest();
        return int(f.d.messages.shown.size());
    };
    f.d.settings.writable = false;
    QCOMPARE(coin(), 1);
    QCOMPARE(coin(), 1); // retried silently
    QCOMPARE(f.d.settings.flushes, 2);
    f.d.settings.writable = true;
    QCOMPARE(coin(), 1);
    QCOMPARE(storedNumber(f.d.settings, "bank"), 1045);
    f.d.settings.writable = false;
    QCOMPARE(coin(), 2); // a failure after a success is told again
    QVERIFY(!f.m().ended);
    QCOMPARE(f.profile().bank, 1060);
}

void TestSession::aStoreThatCannotBeReadIsToldAtStartAndLeftAlone() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brev.conf"));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    FileSettingsStore store(path);
    MachineFixture f([&store](Services& s) { s.settings = &store; });
    f.start();
    QCOMPARE(int(f.d.messages.shown.size()), 1);
    QVERIFY(f.d.messages.shown[0].text.contains(path));
    QVERIFY(f.d.messages.shown[0].text.contains("not a regular file"));
    QCOMPARE(f.profile().bank, 0);

    f.w().COINSIN->press();
    f.m().saves.saveDueRest();
    const QByteArray error = standardErrorOf([&] { f.w().mnuexit->trigger(); });
    QCOMPARE(int(f.d.messages.shown.size()), 1);
    QVERIFY(error.isEmpty());
    QCOMPARE(f.d.terminator.status, 1);
    QFileInfo info(path);
    QVERIFY(!info.isFile() && info.exists());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
             QStringList{"brev.conf"});
}

void TestSession::aSessionSaveStoresThePaidProfileAndPlayGoesOn() {
    SessionFixture f;
    f.startBalanced();
    f.bringTo("gamble won twice");
    const std::int32_t atrisk = f.g().atrisk;
    const std::int32_t bank = f.profile().bank;
    SystemCloseWatch watch([&f] { f.game->closeBySystem(); }, [&f] { f.game->saveForSession(); });
    watch.commitData();
    // Stored as an end would store it; the gamble stays open.
    QCOMPARE(storedNumber(f.d.settings, "bank"), bank + atrisk);
    QCOMPARE(f.d.terminator.ended, 0);
    QVERIFY(!f.m().ended);
    QVERIFY(f.w().pandouble->isVisible());
    QCOMPARE(f.profile().bank, bank);
    MachineFixture::click(f.w().cancelbet);
    QCOMPARE(f.profile().bank, bank + atrisk);
}

// Two copies on one store, through the real lock and store: the second is
// built while the first still plays (its store made, its window built), and
// starts once the first has ended.
void TestSession::aCopyStartedWhileAnotherEndsReadsItsLastSave() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brev/brev.conf"));
    {
        FileSettingsStore seed(path);
        seed.write("player1", "bank", "1000");
        QVERIFY(seed.flush());
    }
    struct Copy {
        FileSettingsStore store;
        StoreLockFile lock;
        MachineFixture f;
        explicit Copy(const QString& path)
            : store(path), lock(path), f([this](Services& s) {
                  s.settings = &store;
                  s.lock = &lock;
              }) {}
    };
    Copy first(path);
    first.f.game->start();
    first.f.w().COINSIN->press();
    Copy second(path);
    Copy refused(path);
    refused.f.game->start(); // the first holds the store
    QCOMPARE(refused.f.d.terminator.ended, 1);
    QCOMPARE(refused.f.profile().bank, 0);

    first.f.game->closeBySystem();
    QCOMPARE(first.f.d.terminator.ended, 1);
    second.f.game->start();
    QCOMPARE(second.f.d.terminator.ended, 0);
    QCOMPARE(second.f.profile().bank, 1015);
    QCOMPARE(second.f.profile().amountinvested, 15);
}

// A box of the game waits for an answer nobody gives (a logout), and the
// system ends the game: by a signal through the real watch, or as the
// session's end reaches it (the application's quit). The box closes and the
// game ends as a system end: what is pending paid, and paid once when the
// player's end paid it before its box; one more save and none after it, not
// even for a Retry given as the box closed; a line on standard error when
// it fails, the display, its record and the lock put back, and the status
// of a system end.
void TestSession::theSystemEndsTheGameAtAnyBox_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("room");    // the store takes the end's save
    QTest::addColumn<QString>("play"); // played before, its money pending
    QTest::addColumn<bool>("retry");   // Retry is given as the box closes
    const struct {
        const char* box;
        const char* end;
        bool room;
        const char* play = "";
        bool retry = false;
    } rows[] = {
        {"Retry or Quit", "SIGTERM", false},
        {"Retry or Quit", "SIGHUP", true},
        {"Retry or Quit", "session", false},
        {"Retry or Quit", "SIGTERM", true, "a gamble won twice"},
        {"Retry or Quit", "session", true, "a series"},
        {"Retry or Quit", "SIGHUP", true, "", true},
        {"failed at rest", "SIGINT", false},
        {"failed at rest", "session", true},
        {"Quick Credit", "SIGTERM", true},
        {"name refused", "SIGHUP", true},
        {"link failed", "session", true},
    };
    for (const auto& row : rows)
        QTest::addRow("%s, %s%s%s%s", row.box, row.end, row.room ? "" : ", the save fails again",
                      *row.play ? qPrintable(QStringLiteral(", after ") + row.play) : "",
                      row.retry ? ", Retry given as it closes" : "")
            << QString(row.box) << QString(row.end) << row.room << QString(row.play) << row.retry;
}

void TestSession::theSystemEndsTheGameAtAnyBox() {
    QFETCH(QString, box);
    QFETCH(QString, end);
    QFETCH(bool, room);
    QFETCH(QString, play);
    QFETCH(bool, retry);
    defaultSignals();
    SessionFixture f;
    f.startBalanced();
    const Play played{play};
    std::optional<Profile> expected;
    if (!play.isEmpty()) {
        f.playSteps(played, played.steps());
        expected = SessionFixture::settledByThePlayer(played, played.steps());
    }
    if (retry) {
        f.d.messages.retries = {true};
        f.d.messages.lateAnswer = true;
    }
    SystemCloseWatch watch([&f] { f.game->closeBySystem(); }, [&f] { f.game->saveForSession(); });
    const bool saveFails = box == "Retry or Quit" || box == "failed at rest";
    f.d.settings.writable = !saveFails;
    f.d.messages.waits = true;
    int flushesAtTheBox = -1;
    f.d.messages.onOpen = [&] {
        flushesAtTheBox = f.d.settings.flushes;
        f.d.settings.writable = room;
        if (end == "session") // as the session manager's "die" comes in
            QTimer::singleShot(0, [] {
                QEvent quit(QEvent::Quit);
                QCoreApplication::sendEvent(qApp, &quit);
            });
        else
            std::raise(end == "SIGTERM" ? SIGTERM : end == "SIGHUP" ? SIGHUP : SIGINT);
    };

    const QByteArray error = standardErrorOf([&] {
        if (box == "Retry or Quit") {
            f.w().mnuexit->trigger();
        } else if (box == "failed at rest") {
            f.w().COINSIN->press();
            f.m().saves.saveDueRest();
        } else if (box == "Quick Credit") {
            f.profile().bank = 49000;
            f.w().mnuquickcredit->trigger();
        } else if (box == "name refused") {
            f.w().mnuplayer->trigger();
            QTest::keyClick(f.game->menus.frmbrevoptions()->player1, Qt::Key_Return);
        } else {
            f.d.link.succeed = false;
            f.w().mnuabout->trigger();
            MachineFixture::click(f.game->menus.aboutbrev()->cmdmoravel);
        }
    });

    // The one box was closed, not answered, and no other opened.
    const auto& shown = f.d.messages.shown;
    QCOMPARE(int(shown.size()), 1);
    QVERIFY(shown[0].closedWaiting);
    QCOMPARE(f.d.messages.waiting, 0);
    checkSystemEnd(f, room ? 0 : 1);
    QCOMPARE(f.d.settings.flushes, flushesAtTheBox + 1);
    if (room) {
        QVERIFY(error.isEmpty());
        QCOMPARE(storedNumber(f.d.settings, "bank"), f.profile().bank);
        if (expected) {
            QCOMPARE(storedNumber(f.d.settings, "bank"), expected->bank);
            QCOMPARE(storedNumber(f.d.settings, "total"), expected->total);
            QCOMPARE(storedNumber(f.d.settings, "wager"), expected->wager);
        }
    } else {
        QCOMPARE(error, "brev: the profile could not be saved to /memory/brev.conf: "
                        "No space left on device\n");
        QCOMPARE(storedNumber(f.d.settings, "bank"), 1000);
    }
    checkASecondSignalChangesNothing(f);
}

// The signals are watched from the moment the store is this copy's, before
// the display is switched; one that comes before the store is read ends the
// game once the start is done, one that comes while the start-up box waits
// (the store cannot be read) closes it and ends the game there.
void TestSession::aSignalDuringStartUpEndsTheGameOnceTheStoreIsHeld_data() {
    QTest::addColumn<QString>("when");
    QTest::newRow("before the store is read") << "before the read";
    QTest::newRow("at the box that the store cannot be read") << "at the box";
}

void TestSession::aSignalDuringStartUpEndsTheGameOnceTheStoreIsHeld() {
    QFETCH(QString, when);
    defaultSignals();
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("brev.conf"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    FileSettingsStore unreadable(fifo);
    HookDisplay display;
    const bool atBox = when == "at the box";
    MachineFixture f([&](Services& s) {
        s.display = &display;
        if (atBox)
            s.settings = &unreadable;
    });
    f.d.settings.values["player1/bank"] = QStringLiteral("1000");
    f.d.messages.waits = true;
    if (atBox)
        f.d.messages.onOpen = [] { std::raise(SIGTERM); };
    else
        display.hook = [] { std::raise(SIGHUP); }; // at the switch, and as it is put back

    std::optional<SystemCloseWatch> watch;
    const QByteArray error = standardErrorOf([&] {
        f.game->start([&] {
            QVERIFY(f.d.lock.held);
            QVERIFY(display.requests.empty());
            watch.emplace([&f] { f.game->closeBySystem(); }, [&f] { f.game->saveForSession(); });
        });
        // Before the read the start goes on to its end first.
        QCOMPARE(f.d.terminator.ended, atBox ? 1 : 0);
        QCOMPARE(f.d.sound.played.contains("wav110"), !atBox);
        QTRY_COMPARE(f.d.terminator.ended, 1);
    });

    // Never saved over a store that cannot be read: the status says so.
    checkSystemEnd(f, atBox ? 1 : 0);
    QCOMPARE(display.requests, (std::vector<ScreenSize>{{800, 600}, {1024, 768}}));
    if (atBox) {
        QVERIFY(f.d.messages.shown[0].closedWaiting);
        QVERIFY2(error.contains("it is not a regular file"), error.constData());
        QVERIFY(!QFileInfo(fifo).isFile() && QFileInfo::exists(fifo));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                 QStringList{"brev.conf"});
    } else {
        QVERIFY(error.isEmpty());
        QCOMPARE(storedNumber(f.d.settings, "bank"), 1000);
        checkASecondSignalChangesNothing(f);
    }
}

// The display is lost (the X11 library ends the process) or the session is
// saved while the game starts, once it holds the store but before it has
// read it: the profile in play is not the player's yet, and the store is
// left byte for byte.
void TestSession::nothingIsSavedBeforeTheStoreIsRead_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("the display lost") << "X death";
    QTest::newRow("a session save") << "session save";
}

void TestSession::nothingIsSavedBeforeTheStoreIsRead() {
    QFETCH(QString, end);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brev/brev.conf"));
    {
        FileSettingsStore seed(path);
        seed.write("player1", "bank", "1000");
        seed.write("player1", "currentplayer", "ann");
        QVERIFY(seed.flush());
    }
    auto bytes = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    QVERIFY(!before.isEmpty());
    FileSettingsStore store(path);
    HookDisplay display;
    MachineFixture f([&](Services& s) {
        s.settings = &store;
        s.display = &display;
    });
    int switches = 0;
    display.hook = [&] {
        if (++switches > 1)
            return;
        QVERIFY(f.d.lock.held);
        if (end == "X death")
            f.game->cabinet.saveAtAbruptEnd();
        else
            f.game->saveForSession();
    };
    f.game->start();
    QVERIFY(switches > 0);
    QCOMPARE(f.m().ended, end == "X death");
    QCOMPARE(bytes(), before);
}

QTEST_MAIN(TestSession)
#include "test_session.moc"
