#pragma once
// The system ending the game from outside its window: the termination
// signals, the session manager, and a library that ends the process itself.

#include <QObject>
#include <array>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace brev {

// While it lives, SIGTERM, SIGHUP and SIGINT, and the session manager's
// request to commit data before the session ends, each run `close` on the
// GUI thread from the event loop. The signal handler only writes a byte to a
// pipe; the pipe's notifier does the rest. A signal that was ignored when
// the watch began (nohup, a background job) stays ignored. One watch at a
// time; the signals' earlier handlers come back when it ends.
class SystemCloseWatch : public QObject {
  public:
    explicit SystemCloseWatch(std::function<void()> close);
    ~SystemCloseWatch() override;
    SystemCloseWatch(const SystemCloseWatch&) = delete;
    SystemCloseWatch& operator=(const SystemCloseWatch&) = delete;

  private:
    void wake();

    std::function<void()> close_;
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
