#include "cabinet/displaymode.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <limits>

namespace brev {

namespace {

// Nearest whole pixel count, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4); nothing for a value no screen can have.
std::optional<int> wholePixels(float value) {
    const double v = value;
    if (!std::isfinite(v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return std::nullopt;
    double whole = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5)
        whole = 2.0 * std::round(v / 2.0);
    return static_cast<int>(whole);
}

bool offers(DisplayMode& display, ScreenSize size) {
    const std::vector<ScreenSize> modes = display.modes();
    return std::find(modes.begin(), modes.end(), size) != modes.end();
}

} // namespace

DesktopControl::DesktopControl(DisplayMode& display, WebLink& link, MessageBox& messages,
                               ModeRecord* record)
    : display_(display), link_(link), messages_(messages), record_(record) {}

DesktopControl::DesktopControl(const Services& services)
    : DesktopControl(*services.display, *services.link, *services.messages, services.modeRecord) {}

// A record whose switch the screen still shows was left by a copy that ended
// without going back; one the screen no longer shows (the user has changed
// the mode since) or that cannot be read is of no use.
ScreenSize DesktopControl::sizeToGoBackTo(ScreenSize now) {
    const std::optional<ModeSwitch> left = record_ ? record_->read() : std::nullopt;
    return left && left->set == now ? left->restore : now;
}

void DesktopControl::keep(const ModeSwitch& modes) {
    if (record_)
        (void)record_->write(modes);
}

void DesktopControl::forget() {
    if (record_)
        record_->remove();
}

void DesktopControl::ChangeRes(float w, float h) {
    const std::optional<int> width = wholePixels(w);
    const std::optional<int> height = wholePixels(h);
    if (!width || !height)
        return;
    const ScreenSize wanted{*width, *height};
    // The list is asked for on every call: the display may have changed.
    if (!offers(display_, wanted))
        return;
    const ScreenSize restore = before_ ? *before_ : sizeToGoBackTo(display_.current());
    // Written first, so that a copy that dies during or right after the switch
    // still leaves the way back. The switch goes ahead when it cannot be kept.
    keep({restore, wanted});
    if (display_.change(wanted)) {
        if (!before_)
            before_ = restore;
    } else if (before_) {
        keep({*before_, display_.current()}); // still the way back from here
    } else {
        forget();
    }
}

void DesktopControl::RestoreRes() {
    if (before_) {
        const ScreenSize wanted = *before_;
        before_.reset();
        if (display_.current() != wanted && offers(display_, wanted))
            display_.change(wanted);
    }
    forget();
}

void DesktopControl::ExecuteLink(const QString& link) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    int error = 0;
    const bool opened = link_.open(link, &error);
    QGuiApplication::restoreOverrideCursor();
    if (!opened)
        messages_.show(QStringLiteral("ExecuteLink"),
                       QStringLiteral("error Opening Link to ") + link +
                           QStringLiteral("\r\n\r\n") + QString::number(error),
                       MessageBox::Icon::None);
}

} // namespace brev
