#include "spin/spinengine.h"

#include "cabinet/machine.h"
#include "cabinet/money.h"
#include "cabinet/reelframes.h"
#include <algorithm>

namespace brev {

void SpinEngine::runSpin() {
    do {
        voided_ = false;
        SpinReel1();
    } while (voided_ && !m.ended);
}

// --- The reel procedures -----------------------------------------------------

void SpinEngine::SpinReel1() {
    auto& w = m.w;
    auto& g = m.g;
    // The spin reset.
    w.doublebutton->setEnabled(false);
    w.pannomoney->hide();
    w.Timer1->setEnabled(false);
    w.Timer2->setEnabled(false);
    w.Timer4->setEnabled(false);
    rules::clearTally(g.tally);
    g.wildframe = 0;
    w.Timerrespin->setEnabled(false);
    for (int k = 1; k <= 20; ++k)
        w.l[std::size_t(k)]->show();
    // The reset walks the badges with the blink phase as its counter and
    // leaves it at 21: the next line-display tick is an off tick.
    g.flashphase = 21;
    for (int i = 1; i <= 6; ++i)
        w.Lineflash[std::size_t(i)].visible = false;
    w.updateSegments();
    m.s.yield->processEvents();
    const QPixmap blank = w.listscatter.picture(33);
    for (int i = 1; i <= 15; ++i) {
        w.flasher[std::size_t(i)]->hide();
        w.flasher[std::size_t(i)]->setPicture(blank);
    }
    m.s.yield->processEvents();
    m.s.yield->processEvents();

    drawReel(1);
    SpinReel2();
}

void SpinEngine::SpinReel2() {
    drawReel(2);
    SpinReel3();
}

void SpinEngine::SpinReel3() {
    drawReel(3);
    SpinReel4();
}

void SpinEngine::SpinReel4() {
    drawReel(4);
    SpinReel5();
}

void SpinEngine::SpinReel5() {
    drawReel(5);
    SettleSpin();
}

void SpinEngine::drawReel(int reel) {
    const int stop = m.s.random->uniform(rules::kStops);
    m.g.reelstop[std::size_t(reel)] = std::int16_t(stop);
    rules::tallyReel(m.g.tally, reel, stop);
    m.g.reeltop[std::size_t(reel)] = -1500 * stop;
}

// --- The settlement ----------------------------------------------------------

void SpinEngine::SettleSpin() {
    auto& g = m.g;
    auto& p = m.profile;

    // Prologue.
    if (p.reelspeed == 0)
        p.reelspeed = 1;
    if (g.freespins < 1)
        g.freespinwin = 0;
    g.spinwin = 0;
    g.atrisk = 0;
    g.winline.fill(0);
    g.linematch.fill(0);

    // Scatter pay, line pays, wild doubling, and the booking. A spin whose
    // money cannot be booked whole pays nothing and costs nothing.
    const rules::Pays pays = rules::evaluate(g.tally, g.linebet, g.linesplayed);
    g.spinwin = pays.spinwin;
    booked_ = book();
    if (booked_) {
        g.winline = pays.winline;
        g.linematch = pays.linematch;
    } else {
        g.spinwin = 0;
    }
    if (g.spinwin > 0)
        g.wincountstep = 1;
    m.w.LABLAST->setCaption(creditsForm(m.totalBet()));

    if (governor()) {
        voided_ = true;
        return;
    }
    animateReels();
    settlementEnd();
}

// Books the spin's bet and win. The win reaches the credit, or the series
// win, only at the end of the settlement; it is booked only when it will fit
// there too, so that the spin's money moves whole or not at all.
bool SpinEngine::book() {
    auto& g = m.g;
    auto& p = m.profile;
    const std::int16_t bet = m.totalBet();
    const bool toSeries = g.freespinsplayed < std::int16_t(g.freespins + award(g.tally.wildcount));
    const bool winFits = toSeries ? fitsAll({{g.freespinwin, g.spinwin}})
                                  : fitsAll({{p.bank, -bet}, {p.bank, g.spinwin}});
    return winFits && bookAll({{p.total, g.spinwin}, {p.wager, bet}, {p.games, 1}, {p.bank, -bet}});
}

bool SpinEngine::governor() {
    auto& g = m.g;
    auto& p = m.profile;
    if (p.total == 0 || p.wager == 0)
        return false;
    const int coin = m.s.random->uniform(2);
    if (coin == 1)
        return false;
    const std::int16_t bet = m.totalBet();
    if (10LL * g.spinwin <= 19LL * bet)
        return false;
    // The void takes back exactly what the booking made.
    if (!booked_ ||
        !bookAll(
            {{p.wager, -bet}, {p.total, -std::int64_t(g.spinwin)}, {p.bank, bet}, {p.games, -1}}))
        return false;
    g.spinwin = 0;
    g.tally.scattercount = 0;
    return true;
}

// --- The reel animation ------------------------------------------------------

int SpinEngine::reelStep(int reelspeed) {
    // The listed speeds have their own steps; any other value (only a damaged
    // store holds one) takes the step of the nearest listed speed below it,
    // so the animation always ends.
    if (reelspeed >= 10)
        return 200;
    if (reelspeed >= 8)
        return 400;
    if (reelspeed >= 4)
        return 600;
    if (reelspeed >= 2)
        return 800;
    return 1000;
}

void SpinEngine::moveStrip(int reel, int top) {
    m.w.reelwindow[std::size_t(reel)]->moveStrip(px(top));
}

void SpinEngine::stopSound(int reel) {
    if (m.g.freespins >= 1)
        return;
    const auto& t = m.g.tally;
    switch (reel) {
    case 2:
        m.play(t.wildcell2[2] > 0 ? 120 : 113);
        break;
    case 3:
        m.play(t.wildcell2[2] > 0 && t.wildcell2[3] > 0 ? 121 : 113);
        break;
    case 4:
        m.play(t.wildcell2[4] > 0 && t.wildcount >= 3 ? 122 : 113);
        break;
    case 5:
        if (t.wildcount < 3)
            m.play(113);
        break;
    default:
        m.play(113);
        break;
    }
}

void SpinEngine::animateReels() {
    auto& g = m.g;
    if (g.freespins < 1)
        m.showCredit();
    m.s.yield->processEvents();

    // The pauses add the reel speed to a base; a speed outside 1..10 (a
    // damaged store) is held within it so every pause stays short.
    const int speed = std::clamp<int>(m.profile.reelspeed, 1, 10);
    const int step = reelStep(m.profile.reelspeed);
    Pause& pause = *m.s.pause;
    ReelFrames frames(m.w.reelwindow, m.w.directFrames());
    // A frame is on screen once its pause begins.
    const auto endFrame = [&](int ms) {
        frames.show();
        pause.sleep(ms);
    };

    // Sweep 1: all reels spin, reel 1 arrives.
    int settleOffset = 0;
    const int top1 = g.reeltop[1];
    for (int p = -32400; p <= top1; p += step) {
        moveStrip(1, p + 600);
        for (int r = 2; r <= 5; ++r)
            moveStrip(r, p);
        endFrame(13 + speed);
    }
    int settleBase = top1 + 600;
    stopSound(1);

    // Sweeps 2..5: reel N arrives while reel N-1 settles back.
    constexpr std::array<int, 6> kSweepPause{0, 0, 15, 17, 18, 19};
    for (int n = 2; n <= 5; ++n) {
        const int target = g.reeltop[std::size_t(n)];
        for (int pass = 0; pass < 2; ++pass) {
            for (int p = target - 4500; p <= target; p += step) {
                if (settleOffset < 600) {
                    settleOffset += 60;
                    moveStrip(n - 1, settleBase - settleOffset);
                }
                moveStrip(n, p + 600);
                for (int r = n + 1; r <= 5; ++r)
                    moveStrip(r, p);
                endFrame(kSweepPause[std::size_t(n)] + speed);
            }
        }
        settleBase = target + 600;
        settleOffset = 0;
        stopSound(n);
    }

    // Reel 5 settles.
    for (int offset = 0; offset <= 600; offset += 50) {
        moveStrip(5, g.reeltop[5] + 600 - offset);
        endFrame(9 + speed);
    }
}

// --- The settlement end ------------------------------------------------------

int SpinEngine::winSound(std::int32_t win) {
    if (win <= 5)
        return 109;
    if (win <= 10)
        return 106;
    if (win <= 15)
        return 103;
    if (win <= 30)
        return 111;
    if (win <= 40)
        return 106;
    if (win <= 50)
        return 103;
    if (win <= 120)
        return 110;
    if (win <= 150)
        return 111;
    if (win <= 300)
        return 101;
    if (win <= 600)
        return 112;
    return 105;
}

void SpinEngine::settlementEnd() {
    auto& g = m.g;
    auto& w = m.w;
    auto& p = m.profile;

    const int spins = award(g.tally.wildcount);
    g.freespins = std::int16_t(g.freespins + spins);
    // A spin of a free-spin series (the one that awards it included) books
    // its part of the series before anything of it shows, so that an end at
    // its award books the series with this spin in it.
    const bool series = g.freespinsplayed < g.freespins;
    if (series) {
        ++g.freespinsplayed;
        bookAll({{g.freespinwin, g.spinwin}});
        // The bet back, if the spin's booking took it, but for the last spin.
        const std::int16_t bet = m.totalBet();
        if (booked_ && g.freespinsplayed < g.freespins)
            bookAll({{p.wager, -bet}, {p.games, -1}, {p.bank, bet}});
    }
    // The reels show the outcome: an end from here on books it. The win of a
    // spin outside a series reaches the credit only after its win sound;
    // until then it is on its way.
    m.outcomeShown(series ? 0 : g.spinwin);

    if (spins > 0) {
        w.Timerfreespins->setEnabled(true);
        w.thiswin->show();
        w.lblcurrentwin->show();
        w.LABLAST->hide();
        w.lbllast->hide();
        w.keyPreview = false;
        for (int i = 1; i <= 6; ++i)
            w.play[std::size_t(i)]->hide();
        for (int i = 1; i <= 5; ++i)
            w.payline[std::size_t(i)]->hide();
        w.COINSIN->hide();
        w.doublebutton->hide();
        m.s.yield->processEvents();
        m.s.pause->sleep(1000);
        m.play(102);
        m.s.pause->sleep(2000);
        m.sounds.playLooping(104);
    }

    for (int line = 1; line <= 20; ++line) {
        if (g.tally.linewild[std::size_t(line)] > 0)
            w.Timer4->setEnabled(true);
        if (g.linematch[std::size_t(line)] >= 2)
            w.Timer1->setEnabled(true);
    }
    if (g.tally.scattercount > 1)
        w.Timer2->setEnabled(true);

    if (g.freespins <= 0) {
        if (g.spinwin > 0)
            m.play(winSound(g.spinwin));
        else
            g.wincountstep = 0;
        m.s.yield->processEvents();
    }

    if (series) {
        w.spinsleft->show();
        w.spinsleft->setCaption(QStringLiteral("     Freespins Remaining  ") +
                                creditsForm(g.freespins - g.freespinsplayed));
        if (g.freespinsplayed == g.freespins) {
            m.play(110);
            w.spinsleft->setCaption(QStringLiteral("Freespins Completed          "));
            w.takewin->setEnabled(true);
            w.takewin->show();
            return;
        }
        w.Timerwincounter->setEnabled(true);
        return;
    }

    m.creditWin();
    if (g.spinwin < 1)
        w.LABWIN->setCaption(QStringLiteral("No Win"));
    else
        w.Timerwincounter->setEnabled(true);
    if (g.spinwin > 0 && g.freespins < 1)
        w.doublebutton->setEnabled(true);
}

} // namespace brev
