/*
 * Multiplies the primary screen's logical horizontal dpi by its pixel ratio and rounds: 96 at 1.5
 * gives 144.
 */
#include "platform/qtscreendpi.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace brev {

int QtScreenDpi::dotsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    return static_cast<int>(
        std::lround(screen->logicalDotsPerInchX() * screen->devicePixelRatio()));
}

} // namespace brev
