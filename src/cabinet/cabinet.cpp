#include "cabinet/cabinet.h"

#include "cabinet/machine.h"
#include "cabinet/money.h"
#include "spin/spinengine.h"
#include <QGuiApplication>
#include <cstdio>

namespace brev {

namespace {
constexpr std::array<int, 7> kBets{0, 1, 2, 3, 5, 10, 20};
constexpr std::array<int, 6> kLines{0, 1, 5, 10, 15, 20};
} // namespace

int betOfButton(int index) {
    return index >= 1 && index <= 6 ? kBets[std::size_t(index)] : 0;
}

int buttonOfBet(int bet) {
    for (int i = 1; i <= 6; ++i)
        if (kBets[std::size_t(i)] == bet)
            return i;
    return 0;
}

int linesOfButton(int index) {
    return index >= 1 && index <= 5 ? kLines[std::size_t(index)] : 0;
}

// --- Start-up and shut-down ------------------------------------------------

bool Cabinet::IsScreenFontSmall() {
    screendpi = m.s.dpi->dotsPerInch();
    return screendpi == 96;
}

void Cabinet::Form_Load() {
    IsScreenFontSmall();
    if (screendpi != 96) {
        const QStringList lines{
            QStringLiteral("You are still using Large Fonts!!,This Game Will Not Run Correctly."),
            QStringLiteral("There is no facility in this software to change them."),
            QStringLiteral("To Change Manually :-"),
            QStringLiteral("Right Click On DeskTop"),
            QStringLiteral("Select Properties"),
            QStringLiteral("Select Settings"),
            QStringLiteral("Click Advanced Button"),
            QStringLiteral("Select SMALL Fonts (or 96 DPI)"),
            QStringLiteral("A Re-Boot Is Then Required"),
            QString(),
            QStringLiteral("To Change Back After Do The Reverse :-")};
        QString text;
        for (const QString& line : lines)
            text += line + QChar(13);
        m.s.messages->show(QStringLiteral("               LARGE FONTS BEING USED !!!"), text,
                           MessageBox::Icon::Information);
        finish(0);
        return;
    }
    // Before anything is made, read or switched: a copy with root's rights
    // stays out of a store that another user has a say in.
    if (const std::optional<StoreRefusal> refusal = m.s.access->refusal())
        return refuseStart(*refusal);
    // A second copy on the same store would overwrite the credit the first
    // one saves, or bring back credit it spent.
    if (!m.s.lock->acquire()) {
        if (const std::optional<StoreRefusal> obstacle = m.s.lock->obstacle())
            return refuseStart(*obstacle);
        m.s.messages->show(QStringLiteral("Slot_Brev"),
                           QStringLiteral("Sorry... Slot_Brev is already running, ") + QChar(13) +
                               QStringLiteral("Please play on in the game already open") +
                               QChar(13) + QStringLiteral("(One machine per player is plenty !!!)"),
                           MessageBox::Icon::Information);
        finish(0);
        return;
    }
    // From here on an end has something to put back: the display mode, the
    // store's lock.
    if (whenStoreHeld)
        whenStoreHeld();
    // Only a start that passed its checks opens the audio output.
    m.s.sound->warmUp();
    m.desktop().ChangeRes(800, 600);
    moveToTopLeft(m.w);
    m.w.show();
    m.sounds.load();
    // Read only now that the store is this copy's: a copy that ended just
    // before has saved its last.
    m.saves.loadAtStart();
    // The system may have ended the game while the store's box waited.
    if (m.ended)
        return;
    m.profile.playernumber = QStringLiteral("1");
    LoadProfile(m.profile, 1, LoadVariant::StartUp, *m.s.settings);
    if (m.profile.reelspeed < 1)
        m.profile.reelspeed = 1;
    m.w.setWindowTitle(QStringLiteral("Current Player       ") + m.profile.currentplayer);
    m.showCredit();
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    m.g.linesplayed = 20;
    m.play(110);
    m.w.play[1]->setFocus();
}

void Cabinet::refuseStart(const StoreRefusal& refusal) {
    std::fputs(qPrintable(refusal.line()), stderr);
    std::fflush(stderr);
    m.s.messages->show(QStringLiteral("Slot_Brev"),
                       QStringLiteral("Sorry... ") + refusal.problem + QChar(13) + refusal.advice,
                       MessageBox::Icon::Warning);
    finish(1);
}

void Cabinet::mnuexit_Click() {
    m.play(119);
    endByPlayer();
}

void Cabinet::Form_QueryUnload() {
    m.sounds.silence();
    endByPlayer();
}

void Cabinet::endByPlayer() {
    // The system asked first (both waited for a spin's end).
    if (m.endingBySystem)
        return endBySystem();
    const int status = m.saves.saveAtPlayersEnd();
    // The system ended the game while the Retry or Quit box waited.
    if (finished_)
        return;
    m.desktop().RestoreRes();
    finish(status);
}

void Cabinet::endBySystem() {
    if (finished_)
        return;
    m.sounds.silence();
    const int status = m.saves.saveAtSystemEnd();
    m.desktop().RestoreRes();
    finish(status);
}

void Cabinet::saveAtAbruptEnd() {
    if (finished_)
        return;
    m.saves.saveAtSystemEnd();
    // The process is ending already, with the library's status.
    finish(std::nullopt);
}

void Cabinet::finish(std::optional<int> status) {
    finished_ = true;
    m.ended = true;
    m.s.lock->release();
    if (status)
        m.s.terminator->endProgram(*status);
}

// --- Credit meter ------------------------------------------------------------

void Cabinet::COINSIN_Click() {
    // A coin that the credit or the invested sum cannot take is not taken.
    if (!bookAll({{m.profile.bank, 15}, {m.profile.amountinvested, 15}}))
        return;
    m.w.pannomoney->hide();
    m.showCredit();
    m.w.repaint();
    m.w.keyPreview = true;
    m.saves.atRest();
}

void Cabinet::mnuquickcredit_Click() {
    if (m.g.freespins > 0)
        return;
    m.play(119);
    if (std::int64_t(m.profile.bank) + 5000 > 50000) {
        m.s.messages->show(QStringLiteral("Slot_Brev"),
                           QStringLiteral("Sorry... You've reached the limit, ") + QChar(13) +
                               QStringLiteral("Please lose some more first") + QChar(13) +
                               QStringLiteral("(Shouldn't take long !!!)"),
                           MessageBox::Icon::Information);
        return;
    }
    if (!bookAll({{m.profile.bank, 5000}, {m.profile.amountinvested, 5000}}))
        return;
    m.w.pannomoney->hide();
    m.showCredit();
    m.w.keyPreview = true;
    m.saves.atRest();
}

void Cabinet::mnuzerocredit_Click() {
    m.play(119);
    const std::int64_t bank = m.profile.bank;
    if (!bookAll({{m.profile.amountinvested, -bank}, {m.profile.bank, -bank}}))
        return;
    m.showCredit();
    m.saves.atRest();
}

// --- Lines, bets and the spin start -----------------------------------------

void Cabinet::payline_Click(int index) {
    auto& w = m.w;
    m.play(119);
    m.g.linesplayed = std::int16_t(linesOfButton(index));
    for (int k = 1; k <= 20; ++k)
        w.l[std::size_t(k)]->setPicture(w.linepics.picture(k));
    for (int k = m.g.linesplayed + 1; k <= 20; ++k)
        w.l[std::size_t(k)]->setPicture(w.linepics.picture(k + 20));
    w.hideCellBoxes();
    // The badge and cell-box loops leave the blink phase at 16, which makes
    // the next tick of a running line display an off tick.
    m.g.flashphase = 16;
}

void Cabinet::play_Click(int index) {
    // A gamble entered and collected at the spin's last yield (or Take Win
    // clicked there) gives the buttons back before the spin has ended: a
    // press then starts no spin inside it.
    if (m.spinRunning())
        return;
    auto& g = m.g;
    auto& w = m.w;
    const bool paid = g.freespins < 1;
    if (paid) {
        m.play(119);
        g.takenwin = 0;
        g.atrisk = 0;
        g.freespinwin = 0;
        g.wincounted = 0;
        g.linebet = std::int16_t(betOfButton(index));
        if (m.totalBet() > m.profile.bank) {
            m.play(107);
            w.pannomoney->show();
            w.COINSIN->setEnabled(true);
            return;
        }
    }

    m.beginSpin();
    w.setMachineButtonsEnabled(false);
    for (int i = 1; i <= 5; ++i) {
        g.tally.scattercell[std::size_t(i)] = 0;
        g.tally.wildcell[std::size_t(i)] = 0;
        g.tally.wildcell2[std::size_t(i)] = 0;
    }
    w.Timer1->setEnabled(false);
    w.Timer2->setEnabled(false);
    w.Timer4->setEnabled(false);
    if (paid) {
        w.doublebutton->show();
        w.LABWIN->setCaption(QStringLiteral("Good Luck"));
        w.lblwin->setCaption(QStringLiteral(" "));
        w.lbllast->setCaption(dollarsForm(m.totalBet()));
        w.Timerwincounter->setEnabled(false);
    }
    for (int k = 1; k <= 20; ++k)
        g.linematch[std::size_t(k)] = 0;
    g.scatterframe = 1;

    m.spin->runSpin();

    g.keycount = 0;
    m.s.yield->processEvents();
    if (m.ended)
        return;
    // A gamble entered at the yield keeps the machine's buttons locked until
    // it is collected or lost.
    if (w.pandouble->isHidden())
        w.setMachineButtonsEnabled(true);
    m.endSpin();
    m.saves.atRest();
}

void Cabinet::Form_KeyPress(int& keyAscii) {
    auto& g = m.g;
    if (m.totalBet() > m.profile.bank) {
        m.play(107);
        m.w.pannomoney->show();
        m.w.repaint();
        return;
    }
    ++g.keycount;
    if (g.keycount > 1)
        return;
    if (keyAscii == 32) {
        const int button = buttonOfBet(g.linebet);
        if (button > 0)
            m.w.play[std::size_t(button)]->press();
        g.keycount = 0;
    } else {
        keyAscii = 32;
        g.keycount = 0;
    }
}

} // namespace brev
