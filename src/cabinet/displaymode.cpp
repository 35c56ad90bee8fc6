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

DesktopControl::DesktopControl(DisplayMode& display, WebLink& link, MessageBox& messages)
    : display_(display), link_(link), messages_(messages) {}

DesktopControl::DesktopControl(const Services& services)
    : DesktopControl(*services.display, *services.link, *services.messages) {}

void DesktopControl::ChangeRes(float w, float h) {
    const std::optional<int> width = wholePixels(w);
    const std::optional<int> height = wholePixels(h);
    if (!width || !height)
        return;
    const ScreenSize wanted{*width, *height};
    // The list is asked for on every call: the display may have changed.
    if (!offers(display_, wanted))
        return;
    const ScreenSize now = display_.current();
    if (display_.change(wanted) && !before_)
        before_ = now;
}

void DesktopControl::RestoreRes() {
    if (!before_)
        return;
    const ScreenSize wanted = *before_;
    before_.reset();
    if (display_.current() != wanted && offers(display_, wanted))
        display_.change(wanted);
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
