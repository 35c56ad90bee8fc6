#include "cabinet/reelframes.h"

#include "platform/directframes.h"

#include <QWindow>

namespace brev {

namespace {

// Whether `w` is shown whole in its window with nothing drawn over it: no
// shown child of its own, no shown widget stacked above it (or above one of
// its ancestors) that overlaps it, and every ancestor holding all of it.
bool shownWhole(const QWidget* w) {
    const QWidget* top = w->window();
    if (top == w || !w->isVisible() || !w->updatesEnabled() || w->internalWinId() ||
        w->nativeParentWidget() != top || !top->windowHandle() || !top->windowHandle()->isExposed())
        return false;
    for (const QObject* o : w->children())
        if (const auto* child = qobject_cast<const QWidget*>(o); child && child->isVisible())
            return false;
    const QRect area(w->mapTo(top, QPoint()), w->size());
    for (const QWidget* child = w; child != top; child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        if (!QRect(parent->mapTo(top, QPoint()), parent->size()).contains(area))
            return false;
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(child) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings[i]);
            if (above && !above->isWindow() && above->isVisible() &&
                QRect(above->mapTo(top, QPoint()), above->size()).intersects(area))
                return false;
        }
    }
    return true;
}

} // namespace

ReelFrames::ReelFrames(const std::array<ReelWindow*, 6>& windows, DirectFrames* direct)
    : windows_(windows), direct_(direct) {
    if (!direct_)
        return;
    for (std::size_t r = 0; r < windows_.size(); ++r)
        if (ReelWindow* w = windows_[r]; w && shownWhole(w)) {
            w->direct_ = direct_;
            w->slot_ = int(r);
        }
}

ReelFrames::~ReelFrames() {
    if (direct_)
        direct_->flush();
    for (ReelWindow* w : windows_)
        paintAsUsual(w);
}

void ReelFrames::show() {
    if (!direct_)
        return;
    // A window whose picture the server turned down is painted as usual.
    for (int slot : direct_->flush())
        paintAsUsual(windows_[std::size_t(slot)]);
}

void ReelFrames::paintAsUsual(ReelWindow* w) {
    if (w && w->direct_) {
        w->direct_ = nullptr;
        w->update();
    }
}

} // namespace brev
