#include "platform/systemend.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace brev {

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

// The pipe's write end while a watch lives.
volatile std::sig_atomic_t wakeFd = -1;

void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing else may happen here.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd, &byte, 1);
    errno = saved;
}

// Made before main, so it outlives the exit handler that reads it.
std::function<void()> saveAtExit;

void runSaveAtExit() {
    std::function<void()> save = std::move(saveAtExit);
    saveAtExit = nullptr;
    // On another thread the game's state may be in the middle of a change.
    const QCoreApplication* app = QCoreApplication::instance();
    if (save && app && QThread::currentThread() == app->thread())
        save();
}

} // namespace

void ExitTerminator::endProgram(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

SystemCloseWatch::SystemCloseWatch(std::function<void()> close, std::function<void()> save)
    : close_(std::move(close)), save_(std::move(save)) {
    // Without the pipe the signals keep their default action.
    if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    wakeFd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { wake(); });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (sigaction(kSignals[i], nullptr, &before_[i]) != 0 || before_[i].sa_handler == SIG_IGN)
            continue;
        caught_[i] = sigaction(kSignals[i], &action, nullptr) == 0;
    }

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { commitData(); });
        app->installEventFilter(this);
    }
}

bool SystemCloseWatch::eventFilter(QObject* watched, QEvent* event) {
    // Nothing of the game quits the application: its quit is the session's
    // end (the session manager's "die"), which would otherwise close the
    // windows one by one, the main window like its close box.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        close_();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

SystemCloseWatch::~SystemCloseWatch() {
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (caught_[i])
            sigaction(kSignals[i], &before_[i], nullptr);
    wakeFd = -1;
    delete notifier_;
    for (const int fd : pipe_)
        if (fd >= 0)
            ::close(fd);
}

void SystemCloseWatch::wake() {
    char bytes[64];
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    close_();
}

SaveAtExit::SaveAtExit(std::function<void()> save) {
    static const bool registered = std::atexit(runSaveAtExit) == 0;
    if (registered)
        saveAtExit = std::move(save);
}

SaveAtExit::~SaveAtExit() {
    saveAtExit = nullptr;
}

} // namespace brev
