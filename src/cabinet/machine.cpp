#include "cabinet/machine.h"

#include "cabinet/money.h"

namespace brev {

namespace {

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

void Machine::beginSpin() {
    ++spinDepth_;
    // The books are whole at the start of a spin unless an outer one still
    // awaits its settlement.
    if (unsettledDepth_ == 0) {
        unsettledDepth_ = spinDepth_;
        beforeSpin_ = profile;
        seriesWinBeforeSpin_ = g.freespinwin;
        seriesBeforeSpin_ = g.freespins > 0 && g.freespinsplayed < g.freespins;
    }
}

void Machine::spinSettled(std::int32_t winToCredit) {
    if (unsettledDepth_ == spinDepth_)
        unsettledDepth_ = 0;
    winToCredit_ = winToCredit;
}

void Machine::endSpin() {
    if (spinDepth_ > 0) {
        spinSettled();
        --spinDepth_;
    }
    // Commands held back during the spin run now, in the order they came.
    while (spinDepth_ == 0 && !held_.empty() && !ended) {
        auto command = std::move(held_.front());
        held_.erase(held_.begin());
        command();
    }
}

void Machine::whenIdle(std::function<void()> command) {
    if (ended)
        return;
    if (spinRunning())
        held_.push_back(std::move(command));
    else
        command();
}

} // namespace brev
