#pragma once
// A whole machine on test doubles: the real main window and handlers, with
// pauses recorded, sounds recorded, draws scripted and a store in memory.

#include "cabinet/aboutbrev.h"
#include "cabinet/brevpays.h"
#include "cabinet/frmbrevoptions.h"
#include "cabinet/game.h"
#include "platform/doubles.h"
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace brev::testing {

// Spin filters for MachineFixture::findStops. A quiet spin pays nothing and
// shows no wild and no scatter, so nothing is animated after the reels.
inline bool quiet(const rules::Tally& t, const rules::Pays& p) {
    return p.spinwin == 0 && t.wildcount == 0 && t.scattercount == 0;
}
// Three wilds award the free spins; no line pays.
inline bool triggerWithoutWin(const rules::Tally& t, const rules::Pays& p) {
    return t.wildcount == 3 && p.spinwin == 0;
}

// Whether a control shows the very picture `b` (the same pixmap, not merely
// one that looks alike).
inline bool samePicture(const QPixmap& a, const QPixmap& b) {
    return !a.isNull() && a.cacheKey() == b.cacheKey();
}

// The window as it stands on screen (what has been painted and flushed).
inline QImage onScreen(QWidget& window) {
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Runs `run` with the standard error going to a file; what it wrote.
inline QByteArray standardErrorOf(const std::function<void()>& run) {
    std::fflush(stderr);
    char name[] = "/tmp/brev-stderr-XXXXXX";
    const int file = ::mkstemp(name);
    const int saved = ::dup(2);
    ::dup2(file, 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    QFile written(QString::fromLocal8Bit(name));
    written.open(QIODevice::ReadOnly);
    const QByteArray text = written.readAll();
    ::close(file);
    ::unlink(name);
    return text;
}

// Doubles with hooks: a yield and a pause that record and then run a test's
// own check, so the state at every yield point and every pause can be seen.
class HookYield : public Yield {
  public:
    void processEvents() override {
        ++count;
        if (hook)
            hook();
    }
    std::function<void()> hook;
    int count = 0;
};

class HookPause : public Pause {
  public:
    void sleep(int ms) override {
        pauses.push_back(ms);
        if (hook)
            hook(ms);
    }
    std::function<void(int)> hook;
    std::vector<int> pauses;
};

// The menu command that opens a secondary window: "Paytable", "about" or
// "Options".
inline QAction* menuCommand(BrevWindow& w, const QString& name) {
    if (name == "Paytable")
        return w.mnuptble;
    if (name == "about")
        return w.mnuabout;
    return w.mnuplayer;
}

// The secondary window that menu command opened, or null.
inline QWidget* openWindow(Menus& menus, const QString& name) {
    if (name == "Paytable")
        return menus.brevpays();
    if (name == "about")
        return menus.aboutbrev();
    return menus.frmbrevoptions();
}

struct MachineFixture {
    Doubles d;
    std::unique_ptr<Game> game;

    MachineFixture() { game = std::make_unique<Game>(d.services()); }
    // Builds the machine on the doubles with some services replaced.
    explicit MachineFixture(const std::function<void(Services&)>& adjust) {
        Services s = d.services();
        adjust(s);
        game = std::make_unique<Game>(s);
    }

    Machine& m() { return game->machine; }
    BrevWindow& w() { return game->window; }
    GameState& g() { return game->machine.g; }
    Profile& profile() { return game->machine.profile; }

    // Start-up with profile 1 holding `bank` credits; sounds and pauses of
    // the start-up are forgotten.
    void start(std::int32_t bank = 0) {
        if (bank != 0) {
            d.settings.values["player1/bank"] = QString::number(bank);
            d.settings.values["player1/reelspeed"] = QStringLiteral("1");
        }
        game->start();
        forget();
    }

    void forget() {
        d.sound.played.clear();
        d.pause.pauses.clear();
        d.random.draws.clear();
    }

    // Queues the five stops of the next spin, and a governor coin of 1 (the
    // spin stands) when `coin` is given.
    void script(std::initializer_list<int> stops, int coin = 0) {
        d.random.push(stops);
        if (coin)
            d.random.push({coin});
    }

    // What the five reels show at `stops`.
    static rules::Tally tally(const std::array<int, 5>& stops) {
        rules::Tally t;
        rules::clearTally(t);
        for (int r = 1; r <= 5; ++r)
            rules::tallyReel(t, r, stops[std::size_t(r - 1)]);
        return t;
    }

    // The first stops (in counting order) whose spin satisfies `wanted` for
    // the given bet and lines.
    static std::array<int, 5>
    findStops(int linebet, int lines,
              const std::function<bool(const rules::Tally&, const rules::Pays&)>& wanted) {
        for (int a = 1; a <= 22; ++a)
            for (int b = 1; b <= 22; ++b)
                for (int c = 1; c <= 22; ++c)
                    for (int e = 1; e <= 22; ++e)
                        for (int f = 1; f <= 22; ++f) {
                            const std::array<int, 5> stops{a, b, c, e, f};
                            const rules::Tally t = tally(stops);
                            if (wanted(t, rules::evaluate(t, linebet, lines)))
                                return stops;
                        }
        return {0, 0, 0, 0, 0};
    }

    void script(const std::array<int, 5>& stops, int coin = 0) {
        for (int s : stops)
            d.random.push({s});
        if (coin)
            d.random.push({coin});
    }

    // Clicks a control with the left mouse button, as the player would.
    static void click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
};

} // namespace brev::testing
