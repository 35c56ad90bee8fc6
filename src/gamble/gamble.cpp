#include "gamble/gamble.h"

#include "cabinet/machine.h"
#include "cabinet/money.h"
#include <QEvent>

namespace brev {

namespace {

// The gamble panel draws a one-pixel border; its controls sit inside it.
constexpr int kPanelBorder = 1;

QPoint inPanel(int left, int top) {
    return QPoint(px(left) + kPanelBorder, px(top) + kPanelBorder);
}

} // namespace

bool SingleClickFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    return QObject::eventFilter(watched, event);
}

Gamble::Gamble(Machine& m) : m(m) {
    auto& w = m.w;
    for (PicButton* button : {w.betred, w.betblack, w.cancelbet})
        button->installEventFilter(&singleClick_);
    for (int i = 1; i <= 4; ++i)
        w.suitbet[std::size_t(i)]->installEventFilter(&singleClick_);
}

// --- Entry and collect -------------------------------------------------------

void Gamble::doublebutton_Click() {
    auto& g = m.g;
    auto& w = m.w;
    // The stake, a series win just taken in place of the last spin's win,
    // leaves the credit; a stake the credit cannot give opens no gamble.
    const std::int32_t stake = g.takenwin > 0 ? g.takenwin : g.spinwin;
    if (!bookAll({{m.profile.bank, -std::int64_t(stake)}}))
        return;
    m.play(119);
    w.piccardholder->setPicture(w.imagelistcards.picture(cards::kJokerPicture));
    for (int i = 1; i <= 4; ++i)
        w.suitbet[std::size_t(i)]->setFace(w.imagelistcards.picture(cards::suitPicture(i)));
    w.hideCellBoxes();
    w.Timer1->setEnabled(false);
    w.Timer2->setEnabled(false);
    w.Timer4->setEnabled(false);
    w.Timerwincounter->setEnabled(false);
    w.doublebutton->setEnabled(false);
    setBetButtons(true);
    w.pandouble->show();
    w.gamblewin->hide();
    w.gamblelose->hide();
    w.setMachineButtonsEnabled(false);

    g.atrisk = stake;
    g.takenwin = 0;
    stake_ = stake;
    open_ = true;

    Machine::showAmount(w.LABWIN, w.lblwin, g.atrisk);
    w.lblblackred->show();
    w.lblsuit->show();
    writeStakeCaptions();
    m.showCredit();
    w.keyPreview = false;
    m.s.yield->processEvents();
}

void Gamble::cancelbet_Click() {
    if (busy_)
        return;
    auto& g = m.g;
    auto& w = m.w;
    // The stake back into the credit. The settlement (or the series'
    // settlements) already booked the staked win as won: only what the
    // gamble added to it is booked. A collect that cannot be booked whole
    // keeps the gamble open.
    if (!bookAll({{m.profile.bank, g.atrisk}, {m.profile.total, std::int64_t(g.atrisk) - stake_}}))
        return;
    open_ = false;
    w.pandouble->hide();
    w.doublebutton->setEnabled(false);
    m.play(106);
    m.showCredit();
    Machine::showAmount(w.LABWIN, w.lblwin, g.atrisk);
    giveMachineBack();
    m.saves.atRest();
}

void Gamble::collectInto(Profile& p) const {
    if (!open_)
        return;
    std::int64_t owed = m.g.atrisk;
    if (drawn_) {
        const auto& [bet, card] = *drawn_;
        if (!cards::wins(bet, card))
            return;
        if (const auto product = cards::timesChecked(m.g.atrisk, cards::multiplier(bet)))
            owed = *product;
    }
    bookAll({{p.bank, owed}, {p.total, owed - stake_}});
}

// --- Bets ----------------------------------------------------------------------

void Gamble::betred_Click() {
    playBet(cards::Bet::red());
}

void Gamble::betblack_Click() {
    playBet(cards::Bet::black());
}

void Gamble::suitbet_Click(int index) {
    playBet(cards::Bet::onSuit(index));
}

void Gamble::playBet(cards::Bet bet) {
    if (busy_)
        return;
    busy_ = true;
    resolve(bet);
    busy_ = false;
}

void Gamble::resolve(cards::Bet bet) {
    auto& g = m.g;
    auto& w = m.w;
    m.play(119);
    w.gamblewin->hide();
    g.historycount = std::int16_t(cards::nextHistoryCount(g.historycount));
    const int card = m.s.random->uniform(4);
    recordCard(card);
    w.piccardholder->setPicture(w.imagelistcards.picture(cards::acePicture(card)));
    drawn_.emplace(bet, card);
    m.s.yield->processEvents();
    if (m.ended)
        return;
    drawn_.reset();
    if (cards::wins(bet, card))
        winSteps(bet);
    else
        lossSteps(bet);
}

void Gamble::recordCard(int card) {
    auto& w = m.w;
    const cards::HistoryStep step = cards::historyStep(m.g.historycount);
    if (!step.reveals) {
        for (std::size_t place = 0; place < step.order.size(); ++place)
            w.historypic[std::size_t(step.order[place])]->move(
                inPanel(cards::kHistoryLeft[place], cards::kHistoryTop));
    }
    PicButton* button = w.historypic[std::size_t(step.button)];
    button->setFace(w.imagelistcards.picture(cards::suitPicture(card)));
    if (step.reveals)
        button->show();
}

void Gamble::winSteps(cards::Bet bet) {
    auto& g = m.g;
    m.play(cards::winSound(bet));
    if (const auto product = cards::timesChecked(g.atrisk, cards::multiplier(bet)))
        g.atrisk = *product;
    setBetButtons(true);
    writeStakeCaptions();
    slideBanner(m.w.gamblewin, cards::bannerLastTop(bet));
}

void Gamble::lossSteps(cards::Bet bet) {
    auto& w = m.w;
    open_ = false;
    w.doublebutton->setEnabled(false);
    m.play(cards::lossSound(bet));
    slideBanner(w.gamblelose, cards::bannerLastTop(bet));
    w.lblblackred->hide();
    w.lblsuit->hide();
    w.risklab->setCaption(QStringLiteral("No Win  "));
    setBetButtons(false);
    m.s.yield->processEvents();
    if (m.ended)
        return;
    m.s.pause->sleep(3000);
    w.pandouble->hide();
    m.showCredit();
    w.LABWIN->setCaption(QStringLiteral("No Win"));
    w.lblwin->setCaption(QStringLiteral(" "));
    giveMachineBack();
    m.saves.atRest();
}

// --- Shared steps --------------------------------------------------------------

// The stake and what a won colour or suit bet would make of it; a product
// past the 32-bit range leaves its caption as it was.
void Gamble::writeStakeCaptions() {
    auto& w = m.w;
    const std::int32_t stake = m.g.atrisk;
    w.risklab->setCaption(QStringLiteral("At Risk  ") + creditsForm(stake));
    if (const auto two = cards::timesChecked(stake, 2))
        w.lblblackred->setCaption(QStringLiteral("Black/Red Win = ") + creditsForm(*two));
    if (const auto four = cards::timesChecked(stake, 4))
        w.lblsuit->setCaption(QStringLiteral("Suit Win = ") + creditsForm(*four));
}

// Moves the banner down one twip at a time to its resting place; nothing is
// painted in between, so it simply appears there.
void Gamble::slideBanner(Picture* banner, int lastTop) {
    for (int t = cards::kBannerFirstTop; t <= lastTop; ++t) {
        banner->show();
        banner->move(inPanel(cards::kBannerLeft, t));
    }
}

void Gamble::setBetButtons(bool on) {
    m.w.betred->setEnabled(on);
    m.w.betblack->setEnabled(on);
    m.w.cancelbet->setEnabled(on);
}

// The machine's line, bet and coin buttons and the space bar work again.
void Gamble::giveMachineBack() {
    auto& w = m.w;
    w.setMachineButtonsEnabled(true);
    w.repaint();
    w.keyPreview = true;
}

} // namespace brev
