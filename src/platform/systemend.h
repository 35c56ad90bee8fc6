#pragma once
// How the game's process ends: by its own word, and by the system from
// outside its window (the termination signals, the session manager, a
// library that ends the process itself).

#include "platform/services.h"

#include <QObject>
#include <array>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace brev {

// Ends the process at once with the status given: no event, destructor or
// exit handler of the program runs afterwards, and the standard streams are
// flushed. Callers save what must be kept and free the store first.
class ExitTerminator : public Terminator {
  public:
    [[noreturn]] void endProgram(int status) override;
};

// While it lives, SIGTERM, SIGHUP and SIGINT each run `close` on the GUI
// thread from the event loop (a message box's own included), and so does the
// session's end, which reaches the application as its quit; the session
// manager's request to commit data runs `save`: a session may be saved
// without ending. The signal handler only writes a byte to a pipe; the pipe's
// notifier does the rest. A signal that was ignored when the watch began
// (nohup, a background job) stays ignored. One watch at a time; the signals'
// earlier handlers come back when it ends.
class SystemCloseWatch : public QObject {
  public:
    SystemCloseWatch(std::function<void()> close, std::function<void()> save);
    ~SystemCloseWatch() override;
    SystemCloseWatch(const SystemCloseWatch&) = delete;
    SystemCloseWatch& operator=(const SystemCloseWatch&) = delete;

    // The session manager's request to commit data.
    void commitData() { save_(); }

  protected:
    // Takes the application's quit (the session's end) for `close`.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void wake();

    std::function<void()> close_;
    std::function<void()> save_;
    std::array<int, 2> pipe_{-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, 3> before_{};
    std::array<bool, 3> caught_{};
};

// While it lives, an exit() of the process runs `save` first, on the GUI
// thread only: the X11 plugin ends the process by exit(1) when the
// connection to the display breaks. The game's own end (std::_Exit) skips it.
// Make it once the state `save` touches is in place.
class SaveAtExit {
  public:
    explicit SaveAtExit(std::function<void()> save);
    ~SaveAtExit();
    SaveAtExit(const SaveAtExit&) = delete;
    SaveAtExit& operator=(const SaveAtExit&) = delete;
};

} // namespace brev
