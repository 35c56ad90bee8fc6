// The program's entry: the application, the main window, nothing else.

#include "art/art.h"
#include "cabinet/game.h"
#include "platform/desktoplink.h"
#include "platform/filesettingsstore.h"
#include "platform/firstpaint.h"
#include "platform/moderecordfile.h"
#include "platform/production.h"
#include "platform/qtmessagebox.h"
#include "platform/qtscreendpi.h"
#include "platform/qtsound.h"
#include "platform/storelockfile.h"
#include "platform/storepathcheck.h"
#include "platform/systemend.h"
#include "platform/warmup.h"
#include "platform/xrandrdisplay.h"
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace {

// Without a display the windowing system cannot start: say so plainly
// instead of letting it abort.
bool displayAvailable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.isEmpty())
        return x11 || wayland;
    if (platform.startsWith("xcb"))
        return x11;
    if (platform.startsWith("wayland"))
        return wayland;
    return true; // offscreen, vnc and the like need no display server
}

} // namespace

int main(int argc, char** argv) {
    // The store's path is settled and, with root's rights, checked before
    // anything reads the environment's settings (the fonts, Qt's own): a
    // refused copy then says so with its own settings, never another user's.
    const uid_t euid = ::geteuid();
    const QString store = brev::storePathFor(brev::userStorePath(), euid);
    brev::StorePathCheck access(store, euid);
    const bool hasDisplay = displayAvailable();
    if (const std::optional<brev::StoreRefusal> refusal = access.refusal()) {
        // Without a display the line is all; with one, the box says it too.
        if (!hasDisplay) {
            std::fputs(qPrintable(refusal->line()), stderr);
            return EXIT_FAILURE;
        }
        brev::useOwnSettings(euid);
    }
    if (!hasDisplay) {
        std::fputs("brev: no display found. brev is a desktop game and needs a graphical "
                   "session (set DISPLAY, or run it under Xvfb).\n",
                   stderr);
        return EXIT_FAILURE;
    }
    const std::jthread fonts = brev::warmUpFonts();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brev"));
    const std::jthread bus = brev::warmUpSessionBus();
    // The pictures are painted meanwhile the window is built.
    brev::art::paintPicturesAhead();

    brev::SystemPause pause;
    brev::EventLoopYield yield;
    brev::MtRandom random;
    brev::QtSound sound;
    brev::FileSettingsStore settings(store);
    brev::QtMessageBox messages;
    const auto display = brev::makeDisplayMode();
    brev::DesktopLink link;
    brev::QtScreenDpi dpi;
    brev::StoreLockFile lock(store);
    brev::ExitTerminator terminator;
    brev::ModeRecordFile modeRecord(store);
    const brev::Services services{&pause,    &yield,        &random, &sound, &settings,
                                  &messages, display.get(), &link,   &dpi,   &terminator,
                                  &lock,     &modeRecord,   &access};

    brev::Game game(services);
    // For the start-up benchmark only; inert unless BREV_FIRST_PAINT is set.
    brev::watchFirstPaint(&game.window, [&game] { game.window.close(); });
    // From the moment the store is this copy's, the system's ways of ending
    // the game end it as the close box does, saving what is pending; a
    // process ended under the game saves what it can.
    std::optional<brev::SystemCloseWatch> closing;
    std::optional<brev::SaveAtExit> saving;
    game.start([&] {
        closing.emplace([&game] { game.closeBySystem(); }, [&game] { game.saveForSession(); });
        saving.emplace([&game] { game.cabinet.saveAtAbruptEnd(); });
    });
    return app.exec();
}
