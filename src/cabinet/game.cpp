/*
 * Builds the machine and its five subsystems, links each subsystem back into the shared Machine,
 * loads the window's pictures and connects every button, timer, menu action and key to its
 * handler. Handlers go through two wrappers: `on` drops the call once the machine has ended, and
 * `held` routes it through whenIdle so that it waits for a running spin to finish. start hands
 * control to the cabinet's load handler, and closeBySystem ends the game by the system's road,
 * either at once or after the spin.
 */
#include "cabinet/game.h"

namespace brev {

Game::Game(const Services& services)
    : machine(window, services), cabinet(machine), spin(machine), display(machine), gamble(machine),
      menus(machine) {
    // The machine's pointers to the subsystems are null until they are set here. Subsystems reach
    // each other only through them, so these lines must run before wire or start lets any handler
    // run.
    machine.cabinet = &cabinet;
    machine.spin = &spin;
    machine.display = &display;
    machine.gamble = &gamble;
    machine.menus = &menus;
    window.loadPictures();
    wire();
}

Game::~Game() = default;

void Game::start(std::function<void()> whenStoreHeld) {
    cabinet.whenStoreHeld = std::move(whenStoreHeld);
    cabinet.Form_Load();
}

// Returns when the cabinet has already finished or the system's end is already under way.
void Game::closeBySystem() {
    // A second request changes nothing.
    if (cabinet.finished() || machine.endingBySystem)
        return;
    machine.endingBySystem = true;
    // Nobody may be there to answer a box: those open close, none opens.
    machine.boxes.closeForGood();
    // When no spin runs, whenIdle calls endBySystem at once. Otherwise it is queued after the
    // commands already held, and runs when endSpin drains the queue.
    if (machine.ended) // the player's end, which waited at its box
        cabinet.endBySystem();
    else
        machine.whenIdle([this] { cabinet.endBySystem(); });
}

void Game::saveForSession() {
    machine.saves.saveForSession();
}

void Game::wire() {
    BrevWindow& w = window;
    Machine& m = machine;
    // A handler runs only while the program lives.
    auto on = [&m](auto handler) {
        return [&m, handler]() {
            if (!m.ended)
                handler();
        };
    };
    // Commands that change the credit, switch the profile or end the program
    // wait while a spin runs.
    auto held = [&m](auto handler) { return [&m, handler]() { m.whenIdle(handler); }; };

    // The control arrays count from 1, so index 0 is never connected. Each lambda captures its own
    // i by value, so each button passes its own index.
    for (int i = 1; i <= 5; ++i)
        QObject::connect(w.payline[std::size_t(i)], &QAbstractButton::clicked, &w,
                         on([this, i] { cabinet.payline_Click(i); }));
    for (int i = 1; i <= 6; ++i)
        QObject::connect(w.play[std::size_t(i)], &QAbstractButton::clicked, &w,
                         on([this, i] { cabinet.play_Click(i); }));
    QObject::connect(w.COINSIN, &QAbstractButton::clicked, &w,
                     on([this] { cabinet.COINSIN_Click(); }));
    QObject::connect(w.doublebutton, &QAbstractButton::clicked, &w,
                     on([this] { gamble.doublebutton_Click(); }));
    QObject::connect(w.takewin, &QAbstractButton::clicked, &w,
                     on([this] { display.takewin_Click(); }));
    QObject::connect(w.betred, &QAbstractButton::clicked, &w,
                     on([this] { gamble.betred_Click(); }));
    QObject::connect(w.betblack, &QAbstractButton::clicked, &w,
                     on([this] { gamble.betblack_Click(); }));
    QObject::connect(w.cancelbet, &QAbstractButton::clicked, &w,
                     on([this] { gamble.cancelbet_Click(); }));
    for (int i = 1; i <= 4; ++i)
        QObject::connect(w.suitbet[std::size_t(i)], &QAbstractButton::clicked, &w,
                         on([this, i] { gamble.suitbet_Click(i); }));

    // Timer ticks also pass through on, so a timer that still fires after the end does nothing.
    QObject::connect(w.Timer1, &QTimer::timeout, &w, on([this] { display.Timer1_Timer(); }));
    QObject::connect(w.Timer2, &QTimer::timeout, &w, on([this] { display.Timer2_Timer(); }));
    QObject::connect(w.Timer4, &QTimer::timeout, &w, on([this] { display.Timer4_Timer(); }));
    QObject::connect(w.Timerfreespins, &QTimer::timeout, &w,
                     on([this] { display.Timerfreespins_Timer(); }));
    QObject::connect(w.Timerwincounter, &QTimer::timeout, &w,
                     on([this] { display.Timerwincounter_Timer(); }));
    QObject::connect(w.Timerrespin, &QTimer::timeout, &w,
                     on([this] { display.Timerrespin_Timer(); }));

    // With on(held(...)), ended is checked when the action triggers, whenIdle checks it again, and
    // endSpin stops running held commands once ended is set.
    QObject::connect(w.mnuzerocredit, &QAction::triggered, &w,
                     on(held([this] { cabinet.mnuzerocredit_Click(); })));
    QObject::connect(w.mnuquickcredit, &QAction::triggered, &w,
                     on(held([this] { cabinet.mnuquickcredit_Click(); })));
    // The pay table and the about window may open inside a spin; Options
    // waits for the spin's end, then checks again whether it may open.
    QObject::connect(w.mnuptble, &QAction::triggered, &w, on([this] { menus.mnuptble_Click(); }));
    QObject::connect(w.mnuabout, &QAction::triggered, &w, on([this] { menus.mnuabout_Click(); }));
    QObject::connect(w.mnuplayer, &QAction::triggered, &w,
                     on(held([this] { menus.mnuplayer_Click(); })));
    QObject::connect(w.mnuexit, &QAction::triggered, &w,
                     on(held([this] { cabinet.mnuexit_Click(); })));

    // KeyAscii is passed by reference so the cabinet may change or swallow the key. ended is
    // tested directly here because on only wraps handlers that take no arguments.
    w.onKeyPress = [this](int& keyAscii) {
        if (!machine.ended)
            cabinet.Form_KeyPress(keyAscii);
    };
    // Closing the window during a spin waits until the spin has ended.
    w.onQueryUnload = on(held([this] { cabinet.Form_QueryUnload(); }));
}

} // namespace brev
