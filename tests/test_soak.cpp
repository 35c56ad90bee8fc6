// The money soak: the real main window, headless, driven through tens of
// thousands of random player actions (coins, the credit menus, lines, bets,
// the space bar, whole free-spin series, gambles, the options window, exits
// and restarts, and menu commands chosen from inside running spins). After
// every action a ledger that the test keeps per profile, from the draws the
// machine made and the pure rules, must agree with the machine's credit, its
// books and the settings store.
//
// BREV_SOAK_SEED and BREV_SOAK_ACTIONS replace the seed and the number of
// actions; the seed is printed so that a failing run can be replayed.

#include "cabinet/aboutbrev.h"
#include "cabinet/brevpays.h"
#include "cabinet/frmbrevoptions.h"
#include "cabinet/money.h"
#include "gamble/cardrules.h"
#include "ledger.h"
#include "machine_fixture.h"

#include <QElapsedTimer>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <random>

using namespace brev;
using namespace brev::testing;

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define BREV_SOAK_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BREV_SOAK_SANITIZED
#endif
#endif
// Under the sanitizers every action costs several times as much.
#ifdef BREV_SOAK_SANITIZED
constexpr int kDefaultActions = 10'000;
#else
constexpr int kDefaultActions = 30'000;
#endif
constexpr std::uint64_t kDefaultSeed = 20240611;
// The lines of the last actions that a failure report shows.
constexpr std::size_t kHistoryLines = 16;

// Seeded, independent draws, each one logged for the ledger to read back.
class LoggedDraw : public RandomDraw {
  public:
    struct Draw {
        int n, value;
    };
    explicit LoggedDraw(std::uint64_t seed) : gen_(seed) {}
    int uniform(int n) override {
        const int value = std::uniform_int_distribution<int>(1, n)(gen_);
        log.push_back({n, value});
        return value;
    }
    std::vector<Draw> log;

  private:
    std::mt19937_64 gen_;
};

// The eight values of a profile as the store should hold them.
struct Stored {
    Money winroll = 0, reelspeed = 0, invested = 0, wager = 0, total = 0, bank = 0, games = 0;
    QString name;
};

struct Player {
    Ledger books;
    Money winroll = 0, reelspeed = 1;
    QString name;
};

enum class Window { None, Pays, About, Options };

// The machine's state as the test expects it.
struct Table {
    int linebet = 0, lines = 20;
    Money spinwin = 0, takenwin = 0, atrisk = 0;
    int freespins = 0, played = 0;
    bool offer = false, gamble = false, keys = true, ended = false;
    bool creditBlank = false; // Delete Details emptied the credit pair
    Window window = Window::None;
};

enum class Act {
    Coins,
    QuickCredit,
    ZeroCredit,
    Lines,
    Bet,
    Space,
    OtherKey,
    ClickDisabled,
    Tick,
    Advance,
    DoubleUp,
    Red,
    Black,
    Suit,
    Collect,
    TakeWin,
    Options,
    Paytable,
    About,
    CloseWindow,
    Exit,
    CloseBox,
    Select,
    Name,
    BadName,
    Delete,
    Speed,
    Counter,
    ScreenSize,
    OptionsOk,
    OptionsCloseBox,
};

const char* nameOf(Act a) {
    static const std::map<Act, const char*> names{
        {Act::Coins, "COINS"},
        {Act::QuickCredit, "Quick Credit"},
        {Act::ZeroCredit, "Zero Credit"},
        {Act::Lines, "line button"},
        {Act::Bet, "bet button"},
        {Act::Space, "space bar"},
        {Act::OtherKey, "other key"},
        {Act::ClickDisabled, "click on a disabled button"},
        {Act::Tick, "timer tick"},
        {Act::Advance, "series to its next free spin"},
        {Act::DoubleUp, "DOUBLE UP"},
        {Act::Red, "red"},
        {Act::Black, "black"},
        {Act::Suit, "suit"},
        {Act::Collect, "gamble TAKE WIN"},
        {Act::TakeWin, "Take Win"},
        {Act::Options, "Options menu"},
        {Act::Paytable, "Paytable menu"},
        {Act::About, "about menu"},
        {Act::CloseWindow, "close pay table / about"},
        {Act::Exit, "exit menu"},
        {Act::CloseBox, "main window close box"},
        {Act::Select, "select profile"},
        {Act::Name, "name entered"},
        {Act::BadName, "name refused"},
        {Act::Delete, "Delete Details"},
        {Act::Speed, "reel speed"},
        {Act::Counter, "win counter"},
        {Act::ScreenSize, "screen size"},
        {Act::OptionsOk, "options O.K."},
        {Act::OptionsCloseBox, "options close box"},
    };
    return names.at(a);
}

bool fits32(Money v) {
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

// Profile n as the store should hold it: what the program's own save writes
// of these values.
void putProfile(SettingsStore& into, int n, const Stored& s) {
    Profile p;
    p.winroll = std::int16_t(s.winroll);
    p.reelspeed = std::int16_t(s.reelspeed);
    p.amountinvested = std::int32_t(s.invested);
    p.wager = std::int32_t(s.wager);
    p.total = std::int32_t(s.total);
    p.bank = std::int32_t(s.bank);
    p.games = std::int32_t(s.games);
    p.currentplayer = s.name;
    p.playernumber = QString::number(n);
    SaveProfile(p, into);
}

// A player action chosen from inside a spin or a gamble bet, with whether
// the machine held it back for the spin's end.
struct Inside {
    Act act;
    bool held;
};

class Soak {
  public:
    Soak(std::uint64_t seed, int actions) : draws_(seed), pick_(seed ^ 0x5eed50a4u), n_(actions) {
        Services s = d_.services();
        s.pause = &pause_;
        s.yield = &yield_;
        s.random = &draws_;
        s.sound = &sound_;
        services_ = s;
        yield_.hook = [this] { onYield(); };
        // Profile 2 has played before; the others are vacant.
        const Stored ann{1, 4, 20000, 5000, 4000, 19000, 300, QStringLiteral("Ann")};
        putProfile(d_.settings, 2, ann);
        store_[2] = ann;
        boot();
    }

    // Runs the soak; the text of the first disagreement, or nothing.
    QString run();
    QStringList coverage() const;
    QString summary() const;

  private:
    Machine& m() { return game_->machine; }
    BrevWindow& w() { return game_->window; }
    Ledger& books() { return players_[std::size_t(current_)].books; }
    Player& player() { return players_[std::size_t(current_)]; }

    bool chance(double p) { return std::bernoulli_distribution(p)(pick_); }
    int upTo(int n) { return std::uniform_int_distribution<int>(1, n)(pick_); }
    template <typename T> T choose(const std::vector<std::pair<T, double>>& menu);

    static bool usable(const QWidget* control) {
        return enabledFlag(control) && shownFlag(control);
    }
    // Nothing runs the event loop (the test plays its timers itself), so the
    // events Qt posts (repaints, layouts, closed windows to delete) and those
    // of the window system (a window shown or hidden is exposed or not) are
    // delivered now and then lest they pile up. The timers are left out; no
    // machine handler is among the rest.
    static void deliverPosted() {
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void boot();
    Act nextAction();
    void perform(Act act);
    void onYield();
    void insideSpin();
    void insideGamble();
    void menuCommand(Act act);
    bool advanceSeries();
    bool tickOne(bool withRespin);

    // The ledger's side.
    bool takeDraw(int n, int& value);
    void fail(const QString& why) {
        if (fault_.isEmpty())
            fault_ = why;
    }
    void expectSpin();
    void expectPaidSpin(int linebet);
    void expectSpace();
    void expectMenu(Act act);
    void expectBet(cards::Bet bet);
    void expectEntry();
    void expectCollect();
    void closeGamble();
    void expectInside();
    void expectExit();
    void save();
    void load(int n, bool startUp);
    QString verify();
    QString verifyStore();

    Doubles d_;
    QuietPause pause_;
    HookYield yield_;
    LoggedDraw draws_;
    QuietSound sound_;
    Services services_;
    std::unique_ptr<Game> game_;
    std::mt19937_64 pick_;
    int n_;

    std::array<Player, 7> players_{};
    std::array<std::optional<Stored>, 7> store_{};
    int current_ = 1;
    Table t_;

    // Per action.
    std::size_t cursor_ = 0;
    QString fault_;
    std::vector<Inside> inside_;
    bool busySpin_ = false, busyGamble_ = false, inHook_ = false;
    bool spun_ = false;
    std::array<int, 5> lastStops_{};
    int messages_ = 0;
    int exits_ = 0;
    std::deque<QString> history_;

    // What the run went through.
    std::map<QString, int> seen_;
    void note(const QString& what) { ++seen_[what]; }
};

template <typename T> T Soak::choose(const std::vector<std::pair<T, double>>& menu) {
    double sum = 0;
    for (const auto& [item, weight] : menu)
        sum += weight;
    double x = std::uniform_real_distribution<double>(0, sum)(pick_);
    for (const auto& [item, weight] : menu) {
        if (x < weight)
            return item;
        x -= weight;
    }
    return menu.back().first;
}

// Start-up, first or after an exit: a new machine on the same store, which
// comes up on profile 1 exactly as saved.
void Soak::boot() {
    game_.reset();
    deliverPosted();
    game_ = std::make_unique<Game>(services_);
    game_->start();
    t_ = Table{};
    current_ = 1;
    load(1, true);
}

// --- The ledger ----------------------------------------------------------------

bool Soak::takeDraw(int n, int& value) {
    if (cursor_ >= draws_.log.size()) {
        fail(QStringLiteral("expected a draw of 1..%1, the machine made none").arg(n));
        return false;
    }
    const auto drawn = draws_.log[cursor_++];
    if (drawn.n != n) {
        fail(
            QStringLiteral("expected a draw of 1..%1, the machine drew 1..%2").arg(n).arg(drawn.n));
        return false;
    }
    value = drawn.value;
    return true;
}

// One spin at the expected bet: the stops it drew, the pure rules' win, the
// governor's coin and voids, then the booking a player would expect.
void Soak::expectSpin() {
    Ledger& b = books();
    const Money bet = Money(t_.linebet) * t_.lines;
    t_.offer = false;
    rules::Tally tally;
    std::array<int, 5> stops{};
    Money win = 0;
    for (;;) {
        rules::clearTally(tally);
        for (int r = 1; r <= 5; ++r) {
            int stop = 0;
            if (!takeDraw(rules::kStops, stop))
                return;
            stops[std::size_t(r - 1)] = stop;
            rules::tallyReel(tally, r, stop);
        }
        win = rules::evaluate(tally, t_.linebet, t_.lines).spinwin;
        // The coin is drawn once both totals are nonzero after this spin's
        // booking; it voids a win above 1.9 times the bet on a 2.
        if (b.total() + win != 0 && b.wager() + bet != 0) {
            int coin = 0;
            if (!takeDraw(2, coin))
                return;
            if (coin == 2 && 10 * win > 19 * bet) {
                note(QStringLiteral("voided spin"));
                continue;
            }
        }
        break;
    }
    spun_ = true;
    lastStops_ = stops;
    if (t_.freespins < 1)
        t_.creditBlank = false;
    note(t_.freespins > 0 ? QStringLiteral("free spin") : QStringLiteral("paid spin"));
    t_.spinwin = win;
    b.wins += win;
    if (tally.wildcount >= 3) {
        note(t_.freespins > 0 ? QStringLiteral("retrigger") : QStringLiteral("series award"));
        t_.freespins += 16;
        t_.keys = false;
    }
    if (t_.played < t_.freespins) {
        ++t_.played;
        b.series += win;
        if (t_.played == t_.freespins) {
            b.bets += bet;
            ++b.charged;
        }
        return;
    }
    b.bets += bet;
    ++b.charged;
    b.credited += win;
    if (win > 0)
        t_.offer = true;
}

void Soak::expectPaidSpin(int linebet) {
    t_.takenwin = 0;
    t_.atrisk = 0;
    t_.linebet = linebet;
    if (Money(t_.linebet) * t_.lines > books().bank()) {
        note(QStringLiteral("bet refused"));
        return;
    }
    expectSpin();
}

void Soak::expectSpace() {
    if (!t_.keys)
        return;
    if (Money(t_.linebet) * t_.lines > books().bank())
        return; // the refusal buzz
    // The space presses the bet button of the current bet, if there is one
    // and it is enabled.
    if (buttonOfBet(t_.linebet) == 0 || t_.gamble || t_.freespins > 0)
        return;
    expectPaidSpin(t_.linebet);
}

void Soak::expectBet(cards::Bet bet) {
    int card = 0;
    if (!takeDraw(4, card))
        return;
    if (cards::wins(bet, card)) {
        note(QStringLiteral("gamble won"));
        if (const auto product =
                cards::timesChecked(std::int32_t(t_.atrisk), cards::multiplier(bet)))
            t_.atrisk = *product;
        return;
    }
    note(QStringLiteral("gamble lost"));
    books().lost += books().openStake;
    closeGamble();
}

// The stake is a series win just taken, else the last spin's win; it leaves
// the credit.
void Soak::expectEntry() {
    t_.atrisk = t_.takenwin > 0 ? t_.takenwin : t_.spinwin;
    t_.takenwin = 0;
    t_.offer = false;
    t_.gamble = true;
    t_.keys = false;
    t_.creditBlank = false;
    books().openStake = t_.atrisk;
}

// The stake comes back with what the gamble made of it.
void Soak::expectCollect() {
    note(QStringLiteral("gamble collected"));
    books().gains += t_.atrisk - books().openStake;
    closeGamble();
}

// Lost or collected, the gamble gives the machine and the space bar back
// and shows the credit.
void Soak::closeGamble() {
    books().openStake = 0;
    t_.gamble = false;
    t_.keys = true;
    t_.creditBlank = false;
}

void Soak::save() {
    const Player& p = player();
    store_[std::size_t(current_)] =
        Stored{p.winroll,       p.reelspeed,    p.books.invested(), p.books.wager(),
               p.books.total(), p.books.bank(), p.books.games(),    p.name};
}

// Loads profile n from the expected store: at start-up a reel speed below 1
// becomes 1; a selection makes a vacant profile's speed 1 and the window's
// counter option leaves the win counter at 1 or 0.
void Soak::load(int n, bool startUp) {
    Stored s = store_[std::size_t(n)].value_or(Stored{});
    if (startUp && s.reelspeed < 1)
        s.reelspeed = 1;
    if (!startUp) {
        if (!store_[std::size_t(n)])
            s.reelspeed = 1;
        s.winroll = s.winroll == 1 ? 1 : 0;
    }
    Player p;
    p.books.bank0 = s.bank;
    p.books.invested0 = s.invested;
    p.books.wager0 = s.wager;
    p.books.total0 = s.total;
    p.books.games0 = s.games;
    p.winroll = s.winroll;
    p.reelspeed = s.reelspeed;
    p.name = s.name;
    players_[std::size_t(n)] = p;
}

// An exit: the stake of an open gamble comes back as a collect brings it,
// an untaken series win as Take Win pays it (the series' one bet charged
// when its last spin has not booked it yet), and the profile is saved.
void Soak::expectExit() {
    Ledger& b = books();
    if (t_.gamble)
        note(QStringLiteral("exit in a gamble"));
    if (t_.freespins > 0)
        note(QStringLiteral("exit in a series"));
    if (current_ != 1)
        note(QStringLiteral("exit from another profile"));
    if (t_.gamble) {
        b.gains += t_.atrisk - b.openStake;
        b.openStake = 0;
    }
    if (t_.played < t_.freespins) {
        b.bets += Money(t_.linebet) * t_.lines;
        ++b.charged;
    }
    b.credited += b.series;
    b.series = 0;
    save();
    t_.ended = true;
}

// The menu commands, as they act when they run.
void Soak::expectMenu(Act act) {
    if (t_.ended)
        return;
    switch (act) {
    case Act::QuickCredit:
        if (t_.freespins > 0)
            return;
        if (books().bank() + 5000 > 50000) {
            ++messages_;
            return;
        }
        books().putIn += 5000;
        t_.keys = true;
        t_.creditBlank = false;
        return;
    case Act::ZeroCredit:
        books().putIn -= books().bank();
        t_.creditBlank = false;
        return;
    case Act::Options:
        if (t_.freespins > 0 || t_.gamble || t_.window != Window::None)
            return;
        note(QStringLiteral("options opened"));
        t_.offer = false;
        t_.creditBlank = false;
        save();
        t_.window = Window::Options;
        load(current_, false);
        return;
    case Act::Paytable:
    case Act::About:
        if (t_.freespins > 0 || t_.window != Window::None)
            return;
        t_.window = act == Act::Paytable ? Window::Pays : Window::About;
        return;
    case Act::Exit:
    case Act::CloseBox:
        expectExit();
        return;
    default:
        return;
    }
}

// What was done from inside the action: first whatever acted at once, then
// the commands held back for the spin's end, in order, none after an exit.
void Soak::expectInside() {
    for (const Inside& in : inside_) {
        if (in.held || t_.ended)
            continue;
        switch (in.act) {
        case Act::DoubleUp:
            note(QStringLiteral("gamble entered inside a spin"));
            expectEntry();
            break;
        case Act::Red:
            expectBet(cards::Bet::red());
            break;
        case Act::Black:
            expectBet(cards::Bet::black());
            break;
        case Act::Collect:
            expectCollect();
            break;
        default:
            expectMenu(in.act);
            break;
        }
    }
    for (const Inside& in : inside_)
        if (in.held) {
            note(QStringLiteral("command held back"));
            expectMenu(in.act);
        }
}

// --- The player ------------------------------------------------------------------

// Plays one timer's tick among those running; the respin timer only when
// asked. Returns whether a free spin ran.
bool Soak::tickOne(bool withRespin) {
    WinDisplay& display = *m().display;
    std::vector<std::pair<int, double>> due;
    if (w().Timer1->enabled())
        due.push_back({1, 1});
    if (w().Timer2->enabled())
        due.push_back({2, 1});
    if (w().Timer4->enabled())
        due.push_back({4, 1});
    if (w().Timerfreespins->enabled())
        due.push_back({5, 2});
    if (w().Timerwincounter->enabled())
        due.push_back({6, 3});
    if (withRespin && w().Timerrespin->enabled())
        due.push_back({7, 1});
    if (due.empty())
        return false;
    switch (choose(due)) {
    case 1:
        display.Timer1_Timer();
        break;
    case 2:
        display.Timer2_Timer();
        break;
    case 4:
        display.Timer4_Timer();
        break;
    case 5:
        display.Timerfreespins_Timer();
        break;
    case 6:
        display.Timerwincounter_Timer();
        // The end of a roll-up shows the credit.
        if (!w().Timerwincounter->enabled() && t_.freespins == 0)
            t_.creditBlank = false;
        break;
    default:
        display.Timerrespin_Timer();
        return true;
    }
    return false;
}

// The series' own timers in their real order: the award show, the roll-up
// to its end, then the respin tick, which plays the next free spin; the
// animations tick now and then in between. Returns whether a spin ran.
bool Soak::advanceSeries() {
    WinDisplay& display = *m().display;
    for (int ticks = 0; ticks < 100'000 && !m().ended; ++ticks) {
        if (chance(0.15))
            tickOne(false);
        if (w().Timerfreespins->enabled()) {
            display.Timerfreespins_Timer();
        } else if (w().Timerwincounter->enabled()) {
            display.Timerwincounter_Timer();
        } else if (w().Timerrespin->enabled()) {
            display.Timerrespin_Timer();
            return true;
        } else {
            return false;
        }
    }
    fail(QStringLiteral("the roll-up never ended"));
    return false;
}

// The main window's menu commands as the player chooses them.
void Soak::menuCommand(Act act) {
    if (act == Act::CloseBox) {
        w().close();
        return;
    }
    const std::map<Act, QAction*> items{{Act::QuickCredit, w().mnuquickcredit},
                                        {Act::ZeroCredit, w().mnuzerocredit},
                                        {Act::Options, w().mnuplayer},
                                        {Act::Paytable, w().mnuptble},
                                        {Act::About, w().mnuabout},
                                        {Act::Exit, w().mnuexit}};
    items.at(act)->trigger();
}

// At a yield point: inside a spin chosen to be busy, or inside a gamble bet,
// the player acts now and then.
void Soak::onYield() {
    if (inHook_ || !game_ || m().ended || !w().isEnabled())
        return;
    if (m().spinRunning() && busySpin_ && chance(0.25)) {
        inHook_ = true;
        insideSpin();
        inHook_ = false;
    } else if (!m().spinRunning() && busyGamble_ && shownFlag(w().pandouble) && chance(0.3)) {
        inHook_ = true;
        insideGamble();
        inHook_ = false;
    }
}

void Soak::insideSpin() {
    // The yield after the spin, with a win offered: the gamble may be
    // entered, and a bet played or collected at once.
    if (usable(w().doublebutton) && !shownFlag(w().pandouble)) {
        if (!chance(0.6))
            return;
        MachineFixture::click(w().doublebutton);
        inside_.push_back({Act::DoubleUp, false});
        if (!shownFlag(w().pandouble) || !chance(0.5))
            return;
        const Act act = choose<Act>({{Act::Red, 1}, {Act::Black, 1}, {Act::Collect, 1}});
        MachineFixture::click(act == Act::Red     ? w().betred
                              : act == Act::Black ? w().betblack
                                                  : w().cancelbet);
        inside_.push_back({act, false});
        return;
    }
    const Act act = choose<Act>({{Act::ZeroCredit, 3},
                                 {Act::QuickCredit, 3},
                                 {Act::Options, 2},
                                 {Act::Exit, 0.3},
                                 {Act::CloseBox, 0.2},
                                 {Act::Space, 2},
                                 {Act::OtherKey, 0.5},
                                 {Act::ClickDisabled, 2}});
    switch (act) {
    case Act::Space:
        QTest::keyClick(&w(), Qt::Key_Space);
        break;
    case Act::OtherKey:
        QTest::keyClick(&w(), Qt::Key_G);
        break;
    case Act::ClickDisabled: {
        QWidget* target = choose<QWidget*>({{w().play[std::size_t(upTo(6))], 2},
                                            {w().payline[std::size_t(upTo(5))], 1},
                                            {w().COINSIN, 1}});
        if (shownFlag(target))
            MachineFixture::click(target);
        break;
    }
    default:
        menuCommand(act);
        inside_.push_back({act, true});
        return;
    }
    inside_.push_back({act, false});
}

// A menu command at a gamble bet's yield acts at once.
void Soak::insideGamble() {
    const Act act = choose<Act>(
        {{Act::ZeroCredit, 2}, {Act::QuickCredit, 2}, {Act::Exit, 0.3}, {Act::CloseBox, 0.2}});
    menuCommand(act);
    inside_.push_back({act, false});
    note(QStringLiteral("menu inside a gamble bet"));
}

Act Soak::nextAction() {
    auto& menus = game_->menus;
    if (menus.frmbrevoptions())
        return choose<Act>({{Act::Select, 4},
                            {Act::Name, 1.5},
                            {Act::BadName, 0.4},
                            {Act::Delete, 0.5},
                            {Act::Speed, 2},
                            {Act::Counter, 1.5},
                            {Act::ScreenSize, 0.3},
                            {Act::OptionsOk, 2},
                            {Act::OptionsCloseBox, 1.5}});
    if (menus.anyOpen())
        return Act::CloseWindow;

    const bool lowCredit = m().profile.bank < 400;
    std::vector<std::pair<Act, double>> menu{
        {Act::QuickCredit, lowCredit ? 6 : 1.2},
        {Act::ZeroCredit, 0.4},
        {Act::Options, 1.2},
        {Act::Paytable, 0.15},
        {Act::About, 0.1},
        {Act::Exit, 0.2},
        {Act::CloseBox, 0.12},
        {Act::OtherKey, 0.4},
    };
    const bool gamble = shownFlag(w().pandouble);
    // A series runs while the bet buttons are hidden and Take Win is not yet shown.
    const bool series = !shownFlag(w().play[1]) && !shownFlag(w().takewin);
    menu.push_back({Act::Space, gamble || series ? 1 : 6});
    bool anyPlay = false, anyLine = false;
    for (int i = 1; i <= 6; ++i)
        anyPlay = anyPlay || usable(w().play[std::size_t(i)]);
    for (int i = 1; i <= 5; ++i)
        anyLine = anyLine || usable(w().payline[std::size_t(i)]);
    if (anyPlay)
        menu.push_back({Act::Bet, 25});
    if (anyLine)
        menu.push_back({Act::Lines, 4});
    if (usable(w().COINSIN))
        menu.push_back({Act::Coins, lowCredit ? 4 : 1.5});
    if (usable(w().doublebutton))
        menu.push_back({Act::DoubleUp, 10});
    if (usable(w().takewin))
        menu.push_back({Act::TakeWin, 20});
    if (gamble) {
        // A player who has won past 64 million credits takes them.
        const bool rich = m().g.atrisk > (1 << 26);
        if (usable(w().betred) && !rich) {
            menu.push_back({Act::Red, 8});
            menu.push_back({Act::Black, 8});
            menu.push_back({Act::Suit, 5});
        }
        if (usable(w().cancelbet))
            menu.push_back({Act::Collect, 8});
    }
    if (series)
        menu.push_back({Act::Advance, 40});
    for (Timer* timer : {w().Timer1, w().Timer2, w().Timer4, w().Timerfreespins,
                         w().Timerwincounter, w().Timerrespin})
        if (timer->enabled()) {
            menu.push_back({Act::Tick, 3});
            break;
        }
    return choose(menu);
}

// Does one action on the machine, then books in the ledger what it should
// have done.
void Soak::perform(Act act) {
    FrmBrevOptions* o = game_->menus.frmbrevoptions();
    switch (act) {
    case Act::Coins:
        MachineFixture::click(w().COINSIN);
        books().putIn += 15;
        t_.keys = true;
        t_.creditBlank = false;
        return;
    case Act::Lines: {
        const int i = upTo(5);
        if (!usable(w().payline[std::size_t(i)]))
            return;
        MachineFixture::click(w().payline[std::size_t(i)]);
        t_.lines = linesOfButton(i);
        return;
    }
    case Act::Bet: {
        const int i = choose<int>({{1, 8}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 1}});
        if (!usable(w().play[std::size_t(i)]))
            return;
        busySpin_ = chance(0.3);
        MachineFixture::click(w().play[std::size_t(i)]);
        expectPaidSpin(betOfButton(i));
        expectInside();
        return;
    }
    case Act::Space:
        busySpin_ = chance(0.3);
        QTest::keyClick(&w(), Qt::Key_Space);
        expectSpace();
        expectInside();
        return;
    case Act::OtherKey:
        QTest::keyClick(&w(), Qt::Key_Q);
        return;
    case Act::Tick:
    case Act::Advance: {
        busySpin_ = chance(0.3);
        const bool respun = act == Act::Advance ? advanceSeries() : tickOne(true);
        if (!respun) {
            if (act == Act::Advance && !m().ended && t_.played < t_.freespins)
                fail(QStringLiteral("the series stalled: no timer plays its next free spin"));
            return;
        }
        if (buttonOfBet(t_.linebet) > 0)
            expectSpin();
        expectInside();
        if (!t_.ended)
            t_.keys = false;
        return;
    }
    case Act::DoubleUp:
        busyGamble_ = chance(0.2);
        MachineFixture::click(w().doublebutton);
        note(QStringLiteral("gamble entered"));
        expectEntry();
        expectInside();
        return;
    case Act::Red:
    case Act::Black:
    case Act::Suit: {
        busyGamble_ = chance(0.2);
        const int suit = upTo(4);
        MachineFixture::click(act == Act::Red     ? w().betred
                              : act == Act::Black ? w().betblack
                                                  : w().suitbet[std::size_t(suit)]);
        expectBet(act == Act::Red     ? cards::Bet::red()
                  : act == Act::Black ? cards::Bet::black()
                                      : cards::Bet::onSuit(suit));
        expectInside();
        return;
    }
    case Act::Collect:
        MachineFixture::click(w().cancelbet);
        expectCollect();
        return;
    case Act::TakeWin:
        MachineFixture::click(w().takewin);
        note(QStringLiteral("series taken"));
        books().credited += books().series;
        t_.takenwin = books().series;
        books().series = 0;
        t_.freespins = t_.played = 0;
        t_.offer = true;
        t_.keys = true;
        t_.creditBlank = false;
        return;
    case Act::QuickCredit:
    case Act::ZeroCredit:
    case Act::Options:
    case Act::Paytable:
    case Act::About:
    case Act::Exit:
    case Act::CloseBox:
        menuCommand(act);
        expectMenu(act);
        return;
    case Act::CloseWindow:
        if (BrevPays* pays = game_->menus.brevpays()) {
            if (chance(0.5))
                MachineFixture::click(pays->btnunloadpays);
            else
                pays->close();
        } else if (AboutBrev* about = game_->menus.aboutbrev()) {
            if (chance(0.5))
                MachineFixture::click(about->cmdOK);
            else
                about->close();
        }
        deliverPosted();
        t_.window = Window::None;
        return;
    case Act::ClickDisabled:
        return;
    case Act::Select: {
        const int n = upTo(6);
        MachineFixture::click(o->machine[std::size_t(n)]);
        if (n != current_)
            note(QStringLiteral("profile switched"));
        current_ = n;
        load(n, false);
        t_.creditBlank = false;
        return;
    }
    case Act::Name:
    case Act::BadName: {
        static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz ABCXYZ0189");
        int length = upTo(21);
        if (act == Act::BadName)
            length = chance(0.5) ? 0 : 21 + upTo(4);
        QString name;
        for (int i = 0; i < length; ++i)
            name += letters.at(upTo(int(letters.size())) - 1);
        QTest::keyClicks(o->player1, name);
        QTest::keyClick(o->player1, Qt::Key_Return);
        if (act == Act::BadName) {
            ++messages_;
            return;
        }
        player().name = name;
        t_.creditBlank = false;
        save();
        return;
    }
    case Act::Delete:
        MachineFixture::click(o->Btndeletedetails);
        note(QStringLiteral("details deleted"));
        player().books = Ledger{};
        t_.creditBlank = true;
        save();
        return;
    case Act::Speed: {
        const int k = upTo(5) - 1;
        MachineFixture::click(o->setspeed[std::size_t(k)]);
        player().reelspeed = FrmBrevOptions::speedOfOption(k);
        return;
    }
    case Act::Counter: {
        const int i = upTo(2);
        MachineFixture::click(o->wincounter[std::size_t(i)]);
        player().winroll = i == 1 ? 1 : 0;
        return;
    }
    case Act::ScreenSize:
        MachineFixture::click(chance(0.5) ? o->SSOption1 : o->SSOption2);
        return;
    case Act::OptionsOk:
    case Act::OptionsCloseBox:
        if (act == Act::OptionsOk)
            MachineFixture::click(o->btnokplayer);
        else
            o->close();
        deliverPosted();
        save();
        t_.offer = false;
        t_.window = Window::None;
        return;
    }
}

// --- Checks ---------------------------------------------------------------------

QString Soak::verifyStore() {
    MemorySettings store;
    for (int n = 1; n <= 6; ++n)
        if (const auto& s = store_[std::size_t(n)])
            putProfile(store, n, *s);
    const QMap<QString, QString>& expected = store.values;
    const auto& actual = d_.settings.values;
    if (actual == expected)
        return {};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (actual.value(it.key(), QStringLiteral("(missing)")) != it.value())
            return QStringLiteral("store %1 holds \"%2\", expected \"%3\"")
                .arg(it.key(), actual.value(it.key(), QStringLiteral("(missing)")), it.value());
    for (auto it = actual.begin(); it != actual.end(); ++it)
        if (!expected.contains(it.key()))
            return QStringLiteral("store %1 written unexpectedly").arg(it.key());
    return QStringLiteral("store differs");
}

QString Soak::verify() {
    if (!fault_.isEmpty())
        return fault_;
    QStringList wrong;
    auto same = [&wrong](Money actual, Money expected, const char* what) {
        if (actual != expected)
            wrong << QStringLiteral("%1 is %2, expected %3").arg(what).arg(actual).arg(expected);
    };
    auto truth = [&wrong](bool actual, bool expected, const char* what) {
        if (actual != expected)
            wrong << QStringLiteral("%1 is %2, expected %3")
                         .arg(what, actual ? "true" : "false", expected ? "true" : "false");
    };

    if (cursor_ != draws_.log.size())
        wrong << QStringLiteral("%1 draws the ledger did not expect")
                     .arg(draws_.log.size() - cursor_);
    same(d_.terminator.ended, exits_ + (t_.ended ? 1 : 0), "program ends");
    same(int(d_.messages.shown.size()), messages_, "message boxes");
    if (QString store = verifyStore(); !store.isEmpty())
        wrong << store;

    const Profile& p = m().profile;
    const Ledger& b = books();
    const Player& pl = player();
    same(p.playernumber.toInt(), current_, "current profile");
    same(p.bank, b.bank(), "credit");
    same(p.amountinvested, b.invested(), "amount invested");
    same(p.wager, b.wager(), "wager");
    same(p.games, b.games(), "games");
    same(p.total, b.total(), "total won");
    same(Money(p.bank) - p.amountinvested, b.bank0 - b.invested0 + b.net(), "net result");
    same(p.winroll, pl.winroll, "win counter");
    same(p.reelspeed, pl.reelspeed, "reel speed");
    if (p.currentplayer != pl.name)
        wrong << QStringLiteral("name is \"%1\", expected \"%2\"").arg(p.currentplayer, pl.name);
    // Every charged spin cost between 1 and 400 credits.
    if (p.games < 0 || p.wager < p.games || Money(p.wager) > 400 * Money(p.games))
        wrong << QStringLiteral("%1 wagered over %2 games").arg(p.wager).arg(p.games);
    // Every settled win is in the credit, waits in a series or was lost with one.
    if (b.wins != b.credited + b.series + b.forfeited)
        wrong << QStringLiteral("ledger: wins %1 != credited %2 + series %3 + forfeited %4")
                     .arg(b.wins)
                     .arg(b.credited)
                     .arg(b.series)
                     .arg(b.forfeited);
    for (Money v : {b.bank(), b.invested(), b.wager(), b.total(), b.games(), b.series, t_.atrisk})
        if (!fits32(v))
            wrong << QStringLiteral("%1 leaves 32 bits").arg(v);

    if (!t_.ended) {
        const GameState& g = m().g;
        same(g.freespinwin, b.series, "series win");
        same(g.freespins, t_.freespins, "free spins awarded");
        same(g.freespinsplayed, t_.played, "free spins played");
        same(g.linebet, t_.linebet, "bet per line");
        same(g.linesplayed, t_.lines, "lines");
        truth(shownFlag(w().pandouble), t_.gamble, "gamble open");
        if (t_.gamble)
            same(g.atrisk, t_.atrisk, "stake");
        truth(enabledFlag(w().doublebutton), t_.offer, "gamble offered");
        truth(w().keyPreview, t_.keys, "space bar on");
        truth(shownFlag(w().takewin), t_.freespins > 0 && t_.played == t_.freespins,
              "Take Win shown");
        if (w().Timerrespin->enabled() && !(t_.played < t_.freespins))
            wrong << QStringLiteral("the respin timer runs outside a series");
        truth(game_->menus.frmbrevoptions() != nullptr, t_.window == Window::Options,
              "options open");
        truth(game_->menus.brevpays() != nullptr, t_.window == Window::Pays, "pay table open");
        truth(game_->menus.aboutbrev() != nullptr, t_.window == Window::About, "about open");
        truth(w().isEnabled(), t_.window == Window::None, "main window enabled");
        truth(m().hasHeldCommands(), false, "commands still held");
        // The machine's buttons follow the state it is in.
        std::vector<QWidget*> machineButtons{w().COINSIN};
        for (int i = 1; i <= 6; ++i)
            machineButtons.push_back(w().play[std::size_t(i)]);
        for (int i = 1; i <= 5; ++i)
            machineButtons.push_back(w().payline[std::size_t(i)]);
        for (QWidget* button : machineButtons) {
            if (t_.freespins > 0)
                truth(shownFlag(button), false, "a machine button shown in a series");
            else
                truth(enabledFlag(button), !t_.gamble, "a machine button enabled");
        }
        if (t_.freespins > 0)
            truth(shownFlag(w().doublebutton), false, "DOUBLE UP shown in a series");
        truth(m().spinRunning(), false, "a spin still running");
        // The credit pair shows the credit once nothing is counting up, but
        // during a series (which writes it only at Take Win) and after Delete
        // Details emptied it.
        if (t_.freespins == 0 && !w().Timerwincounter->enabled()) {
            const QString credits = t_.creditBlank ? QString() : creditsForm(b.bank());
            const QString dollars = t_.creditBlank ? QString() : dollarsForm(b.bank());
            if (w().PANELBANK->caption() != credits || w().Lblcredit->caption() != dollars)
                wrong << QStringLiteral("the credit shows %1 / %2, expected %3 / %4")
                             .arg(w().PANELBANK->caption(), w().Lblcredit->caption(), credits,
                                  dollars);
        }
        if (spun_)
            for (int r = 1; r <= 5; ++r)
                same(g.reelstop[std::size_t(r)], lastStops_[std::size_t(r - 1)], "reel stop");
    }
    return wrong.join(QStringLiteral("; "));
}

QString Soak::run() {
    for (int i = 0; i < n_; ++i) {
        const Act act = nextAction();
        history_.push_back(QStringLiteral("%1: %2").arg(i).arg(nameOf(act)));
        note(QStringLiteral("action: ") + nameOf(act));

        draws_.log.clear();
        cursor_ = 0;
        inside_.clear();
        fault_.clear();
        spun_ = false;
        busySpin_ = busyGamble_ = false;
        d_.messages.shown.clear();
        messages_ = 0;
        d_.settings.writes.clear();

        perform(act);
        if (i % 250 == 0)
            deliverPosted();
        // A rest's save, made now rather than when its timer would have run:
        // at rest with no money pending the store holds the profile in play.
        m().saves.saveDueRest();
        if (!t_.ended && !t_.gamble && t_.freespins == 0 && t_.window != Window::Options)
            save();
        for (const Inside& in : inside_)
            history_.push_back(
                QStringLiteral("   inside: %1%2").arg(nameOf(in.act), in.held ? " (held)" : ""));
        while (history_.size() > kHistoryLines)
            history_.pop_front();

        QString wrong = verify();
        if (wrong.isEmpty() && t_.ended && !m().ended)
            wrong = QStringLiteral("the program did not end");
        if (wrong.isEmpty() && t_.ended) {
            ++exits_;
            note(QStringLiteral("restart"));
            boot();
            d_.messages.shown.clear();
            messages_ = 0;
            draws_.log.clear();
            cursor_ = 0;
            spun_ = false;
            wrong = verify();
            if (!wrong.isEmpty())
                wrong = QStringLiteral("after the restart: ") + wrong;
        }
        if (!wrong.isEmpty()) {
            QStringList last(history_.begin(), history_.end());
            return QStringLiteral("action %1 (%2): %3\nlast actions:\n  %4\n"
                                  "(BREV_SOAK_ACTIONS=%5 stops the replay right after it)")
                .arg(i)
                .arg(nameOf(act))
                .arg(wrong, last.join(QStringLiteral("\n  ")))
                .arg(i + 1);
        }
    }
    return {};
}

QString Soak::summary() const {
    QStringList lines;
    for (const auto& [what, count] : seen_)
        lines << QStringLiteral("%1: %2").arg(what).arg(count);
    return lines.join(QStringLiteral(", "));
}

// What a default run must have gone through for its checks to mean much.
QStringList Soak::coverage() const {
    QStringList missing;
    for (const char* what : {"paid spin",
                             "free spin",
                             "voided spin",
                             "series award",
                             "series taken",
                             "bet refused",
                             "gamble entered",
                             "gamble won",
                             "gamble lost",
                             "gamble collected",
                             "gamble entered inside a spin",
                             "menu inside a gamble bet",
                             "command held back",
                             "options opened",
                             "profile switched",
                             "details deleted",
                             "exit in a gamble",
                             "exit in a series",
                             "exit from another profile",
                             "restart"})
        if (!seen_.count(QString::fromLatin1(what)))
            missing << QString::fromLatin1(what);
    return missing;
}

// Two warnings come by the thousand and would bury the soak's own report:
// the offscreen platform cannot raise a window (every closing of the options
// window asks it to), and Qt Test remarks on every key that the window does
// not take (the space bar while it is off).
QtMessageHandler passOn = nullptr;
void quietRoutine(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.contains(QLatin1String("does not support raise()")) &&
        !text.contains(QLatin1String("Keyboard event not accepted")))
        passOn(type, context, text);
}

std::optional<std::uint64_t> fromEnvironment(const char* name) {
    bool ok = false;
    const std::uint64_t value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT

  private slots:
    void everyCreditIsAccountedForThroughRandomPlay();
};

void TestSoak::everyCreditIsAccountedForThroughRandomPlay() {
    const auto seed = fromEnvironment("BREV_SOAK_SEED");
    const auto actions = fromEnvironment("BREV_SOAK_ACTIONS");
    const std::uint64_t s = seed.value_or(kDefaultSeed);
    const int n = int(actions.value_or(kDefaultActions));
    qInfo("soak: seed %llu, %d actions (BREV_SOAK_SEED, BREV_SOAK_ACTIONS)",
          static_cast<unsigned long long>(s), n);

    QElapsedTimer clock;
    clock.start();
    passOn = qInstallMessageHandler(quietRoutine);
    Soak soak(s, n);
    const QString failure = soak.run();
    qInstallMessageHandler(passOn);
    qInfo("soak: %lld ms; %s", static_cast<long long>(clock.elapsed()), qPrintable(soak.summary()));
    QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("seed %1: ").arg(s) + failure));
    // The default run is fixed: it must reach every path it is there to check.
    if (!seed && !actions) {
        const QStringList missing = soak.coverage();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("never reached: ") +
                                               missing.join(QStringLiteral(", "))));
    }
}

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
