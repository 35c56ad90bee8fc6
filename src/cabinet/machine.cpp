/*
 * Keeps the shared state and the spin's life cycle. beginSpin records the books as they stood,
 * outcomeShown records the win still owed to the credit, creditWin books that win, and endSpin
 * clears the spin and runs the commands that whenIdle queued meanwhile.
 */
#include "cabinet/machine.h"

#include "cabinet/money.h"

#include <utility>

namespace brev {

namespace {

// The services are taken by value and messages is pointed at the GameBoxes, so every box shown
// through s passes through boxes. boxes is declared before s, so it is built first.
Services showingBoxesThrough(Services services, MessageBox& boxes) {
    services.messages = &boxes;
    return services;
}

} // namespace

Machine::Machine(BrevWindow& window, const Services& services)
    : w(window), boxes(*services.messages), s(showingBoxesThrough(services, boxes)),
      sounds(*services.sound), desktopControl(s) {}

void Machine::showAmount(Label* credits, Label* dollars, std::int64_t amount) {
    credits->setCaption(creditsForm(amount));
    dollars->setCaption(dollarsForm(amount));
}

void Machine::showCredit() {
    showAmount(w.PANELBANK, w.Lblcredit, profile.bank);
}

SettledBooks Machine::settledBooks() const {
    // With freespins 5 and freespinsplayed 3, the bet is still owed and seriesWin is freespinwin.
    // With freespins 0, no bet is owed and seriesWin is 0.
    const bool series = g.freespins > 0;
    return {profile, series && g.freespinsplayed < g.freespins, series ? g.freespinwin : 0};
}

void Machine::beginSpin() {
    Q_ASSERT(!spinRunning());
    running_ = {RunningSpin::Phase::BeforeOutcome, settledBooks(), 0};
}

void Machine::outcomeShown(std::int32_t winToCredit) {
    running_.phase = RunningSpin::Phase::OutcomeShown;
    running_.winToCredit = winToCredit;
}

void Machine::creditWin() {
    // std::exchange reads winToCredit and zeroes it in one step, so a second creditWin books 0.
    bookAll({{profile.bank, std::exchange(running_.winToCredit, 0)}});
}

void Machine::endSpin() {
    running_ = {};
    // Commands held back during the spin run now, in the order they came.
    while (!spinRunning() && !held_.empty() && !ended) {
        auto command = std::move(held_.front());
        held_.erase(held_.begin());
        command();
    }
}

void Machine::whenIdle(std::function<void()> command) {
    // Once the program has ended, commands are dropped rather than queued.
    if (ended)
        return;
    if (spinRunning())
        held_.push_back(std::move(command));
    else
        command();
}

} // namespace brev
