#include "cabinet/menus.h"

#include "cabinet/aboutbrev.h"
#include "cabinet/brevpays.h"
#include "cabinet/frmbrevoptions.h"
#include "cabinet/machine.h"

namespace brev {

namespace {

template <typename Window> Window* openWindow(const QPointer<Window>& window) {
    return window && !window->closing() ? window.data() : nullptr;
}

bool normalState(const QWidget& w) {
    return !(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

} // namespace

Menus::~Menus() {
    // Windows still open when the machine goes: none has a parent that
    // would take it along but the about window, whose parent outlives us.
    delete pays_.data();
    delete about_.data();
    delete options_.data();
}

BrevPays* Menus::brevpays() const {
    return openWindow(pays_);
}
AboutBrev* Menus::aboutbrev() const {
    return openWindow(about_);
}
FrmBrevOptions* Menus::frmbrevoptions() const {
    return openWindow(options_);
}

void Menus::mnuptble_Click() {
    if (m.g.freespins > 0 || anyOpen())
        return;
    m.play(119);
    m.w.pannomoney->hide();
    m.w.setEnabled(false);
    pays_ = new BrevPays();
    QObject::connect(pays_->btnunloadpays, &QAbstractButton::clicked, pays_,
                     [this] { btnunloadpays_Click(); });
    pays_->onQueryUnload = [this] { brevpays_QueryUnload(); };
    // Each window is placed before it is first shown: window managers place
    // a new window themselves and may not honour a move right after showing.
    CenterForm(*pays_);
    pays_->show();
}

void Menus::mnuabout_Click() {
    if (m.g.freespins > 0 || anyOpen())
        return;
    m.play(119);
    m.w.setEnabled(false);
    // Made after the main window is disabled, so it starts enabled.
    about_ = new AboutBrev(m, &m.w);
    QObject::connect(about_->cmdOK, &QAbstractButton::clicked, about_, [this] { cmdOK_Click(); });
    about_->onQueryUnload = [this] { aboutbrev_QueryUnload(); };
    about_->Form_Load();
    about_->lblTitle->show();
    // Only the top part stays in view, down to just below the link. Its
    // frame is not known before it is shown; the main window's is the same
    // window manager's, and resizing a shown window would lose its place.
    const int frame = m.w.frameGeometry().height() - m.w.geometry().height();
    about_->setFixedHeight(px(2190) - frame);
    centreform(*about_);
    about_->show();
}

void Menus::mnuplayer_Click() {
    // Held back while a spin ran: by now the spin may have made an award or
    // opened the gamble, or another window may be open.
    if (m.g.freespins > 0 || shownFlag(m.w.pandouble) || anyOpen())
        return;
    m.play(119);
    m.w.doublebutton->setEnabled(false);
    m.w.setEnabled(false);
    options_ = new FrmBrevOptions(m);
    options_->move(0, 0);
    options_->Form_Load();
}

void Menus::btnunloadpays_Click() {
    m.w.setEnabled(true);
    if (pays_)
        pays_->close();
}

void Menus::brevpays_QueryUnload() {
    m.w.setEnabled(true);
}

void Menus::cmdOK_Click() {
    if (about_)
        about_->close();
    m.w.setEnabled(true);
}

void Menus::aboutbrev_QueryUnload() {
    m.w.setEnabled(true);
}

void Menus::CenterForm(QWidget& frm) {
    if (normalState(frm))
        frm.move(0, 0);
}

void Menus::centreform(QWidget& frm) {
    if (normalState(m.w))
        frm.move(0, 0);
}

} // namespace brev
