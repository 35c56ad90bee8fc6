#include "display/windisplay.h"

#include "cabinet/cabinet.h"
#include "cabinet/machine.h"
#include "cabinet/money.h"
#include "display/linecycle.h"
#include "display/paylinedrawing.h"
#include "display/rollup.h"
#include <algorithm>

namespace brev {

namespace {

constexpr int kScatterFrames = 32;
constexpr int kWildFrames = 4;
constexpr int kAwardFrames = 8;
constexpr int kAwardPasses = 2;
constexpr int kLinePauseMs = 150;
constexpr int kAwardFramePauseMs = 200;

} // namespace

// --- Winning-line display ----------------------------------------------------

void WinDisplay::Timer1_Timer() {
    auto& g = m.g;
    auto& w = m.w;
    const int lines = std::clamp<int>(g.linesplayed, 0, rules::kLines);

    if (countWinningLines(g.winline, lines) == 0) {
        w.Timer1->setEnabled(false);
        return;
    }

    const int k = advanceLineDisplay(g.flashphase, g.lineticks, g.showpos, g.winline, lines);
    const bool on = g.flashphase == 1;
    const PaylineDrawing& drawing = paylineDrawing(k);

    // The six segments serve every line: move all of them onto line k first,
    // then colour them and show or hide them with the phase.
    for (int i = 1; i <= 6; ++i) {
        LineSegment& seg = w.Lineflash[std::size_t(i)];
        const Segment& to = drawing.segments[std::size_t(i - 1)];
        seg.x1 = to.x1;
        seg.x2 = to.x2;
        seg.y1 = to.y1;
        seg.y2 = to.y2;
    }
    for (int i = 1; i <= 6; ++i) {
        LineSegment& seg = w.Lineflash[std::size_t(i)];
        seg.colour = drawing.colour();
        seg.visible = on;
    }
    w.updateSegments();

    // The badge shows while the line is off.
    w.l[std::size_t(k)]->setVisible(!on);

    // The paid cells blink with the line; a wild among them stays shown.
    const int run = g.linematch[std::size_t(k)];
    if (run >= 2 && run <= 5) {
        for (int reel = 1; reel <= run; ++reel) {
            const int cell = drawing.cells[std::size_t(reel - 1)];
            const bool wild = reel >= 2 && reel <= 4 && cell == g.tally.wildcell[std::size_t(reel)];
            w.flasher[std::size_t(cell)]->setVisible(wild || on);
        }
    }

    m.s.yield->processEvents();
    m.s.pause->sleep(kLinePauseMs);
}

// --- Scatter, wild and award animations --------------------------------------

namespace {

// One step of a cycling frame number 1..frames.
template <typename T> void advanceFrame(T& frame, int frames) {
    ++frame;
    if (frame > frames)
        frame = 1;
}

enum class ShowBox { Keep, BeforePicture, AfterPicture };

// Puts `frame` into the box of the cell that each reel first..last names in
// `cells`; a value that is not one of the reel's own cells names no box.
void paintCells(BrevWindow& w, const std::array<std::int16_t, 6>& cells, int first, int last,
                const QPixmap& frame, ShowBox show) {
    for (int reel = first; reel <= last; ++reel) {
        const int cell = cells[std::size_t(reel)];
        if (!isCellOfReel(reel, cell))
            continue;
        Picture* box = w.flasher[std::size_t(cell)];
        if (show == ShowBox::BeforePicture)
            box->show();
        box->setPicture(frame);
        if (show == ShowBox::AfterPicture)
            box->show();
    }
}

} // namespace

void WinDisplay::Timer2_Timer() {
    advanceFrame(m.g.scatterframe, kScatterFrames);
    paintCells(m.w, m.g.tally.scattercell, 1, 5, m.w.listscatter.picture(m.g.scatterframe),
               ShowBox::AfterPicture);
}

void WinDisplay::Timer4_Timer() {
    // A wild's box is seen only where another display has shown it.
    advanceFrame(m.g.wildframe, kWildFrames);
    paintCells(m.w, m.g.tally.wildcell, 2, 4, m.w.listwild.picture(m.g.wildframe), ShowBox::Keep);
}

void WinDisplay::Timerfreespins_Timer() {
    auto& g = m.g;
    // The award frames, twice over, in the three wild boxes; each frame stays
    // on screen for its pause.
    for (g.fspass = 1; g.fspass <= kAwardPasses; ++g.fspass) {
        while (g.fsframe < kAwardFrames) {
            ++g.fsframe;
            paintCells(m.w, g.tally.wildcell2, 2, 4, m.w.ImageList3.picture(g.fsframe),
                       ShowBox::BeforePicture);
            m.s.pause->sleep(kAwardFramePauseMs);
        }
        g.fsframe = 0;
    }
    m.w.Timerfreespins->setEnabled(false);
}

// --- Win roll-up -------------------------------------------------------------

void WinDisplay::Timerwincounter_Timer() {
    auto& g = m.g;
    auto& w = m.w;
    const bool series = g.freespins > 0;

    if (m.profile.winroll == 0)
        g.wincounted = g.spinwin;
    addChecked(g.wincounted, g.wincountstep);
    g.wincountstep = rollupStep(g.wincounted, series ? RollupMode::Series : RollupMode::Normal);

    if (!series) {
        if (g.wincounted < g.spinwin) {
            Machine::showAmount(w.LABWIN, w.lblwin, g.wincounted);
            return;
        }
        Machine::showAmount(w.LABWIN, w.lblwin, g.spinwin);
        m.showCredit();
        w.Timerwincounter->setEnabled(false);
        g.wincounted = 0;
        return;
    }

    // In a series the win display climbs from the total before this spin to
    // the new total; lblcurrentwin counts this spin's win alone.
    if (g.wincounted < g.spinwin) {
        Machine::showAmount(w.LABWIN, w.lblwin,
                            std::int64_t(g.freespinwin) - g.spinwin + g.wincounted);
        w.lblcurrentwin->setCaption(creditsForm(g.wincounted));
        return;
    }
    Machine::showAmount(w.LABWIN, w.lblwin, g.freespinwin);
    w.lblcurrentwin->setCaption(creditsForm(g.spinwin));
    w.Timerwincounter->setEnabled(false);
    g.wincounted = 0;
    g.wincountstep = 0;
    w.takewin->setEnabled(false);
    m.s.yield->processEvents();
    w.Timerrespin->setEnabled(true);
}

// --- Free-spin series and Take Win -------------------------------------------

void WinDisplay::Timerrespin_Timer() {
    auto& w = m.w;
    m.s.yield->processEvents();
    const int n = buttonOfBet(m.g.linebet);
    w.lblcurrentwin->setCaption(QString());
    // The whole next free spin runs inside this press.
    if (n > 0)
        w.play[std::size_t(n)]->press();
    w.keyPreview = false;
}

void WinDisplay::takewin_Click() {
    auto& g = m.g;
    auto& w = m.w;
    // A series win that the credit cannot take stays where it is, and so
    // does the button.
    if (!bookAll({{m.profile.bank, g.freespinwin}}))
        return;
    m.play(119);
    g.keycount = 0;
    g.freespinsplayed = 0;
    g.freespins = 0;
    g.wincounted = 0;
    g.wincountstep = 0;
    Machine::showAmount(w.LABWIN, w.lblwin, g.freespinwin);
    m.showCredit();
    g.takenwin = g.freespinwin;
    g.freespinwin = 0;
    w.spinsleft->hide();
    for (int i = 1; i <= 6; ++i) {
        w.play[std::size_t(i)]->setEnabled(true);
        w.play[std::size_t(i)]->show();
    }
    for (int i = 1; i <= 5; ++i) {
        w.payline[std::size_t(i)]->setEnabled(true);
        w.payline[std::size_t(i)]->show();
    }
    w.COINSIN->show();
    w.doublebutton->show();
    w.doublebutton->setEnabled(true);
    w.thiswin->hide();
    w.lblcurrentwin->hide();
    w.LABLAST->show();
    w.lbllast->show();
    w.takewin->hide();
    w.keyPreview = true;
    g.focusbutton = std::int16_t(buttonOfBet(g.linebet));
    if (g.focusbutton > 0)
        w.play[std::size_t(g.focusbutton)]->setFocus();
    m.saves.atRest();
}

} // namespace brev
