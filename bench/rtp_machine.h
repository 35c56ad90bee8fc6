#pragma once
// The return to player measured on the real machine: the whole game on quiet
// doubles plays paid spins and their free-spin series through the bet
// buttons and Take Win, and the profile's own statistics say what each
// cycle won and cost. Needs a QApplication.

#include "cabinet/cabinet.h"
#include "cabinet/game.h"
#include "platform/doubles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>

namespace brev::bench {

// Independent uniform draws from one seeded generator; counts the reel draws
// so that every settlement, a voided one included, is known.
class SeededDraw : public RandomDraw {
  public:
    explicit SeededDraw(std::uint64_t seed) : gen_(seed) {}
    int uniform(int n) override {
        if (n == rules::kStops)
            ++reelDraws;
        return std::uniform_int_distribution<int>(1, n)(gen_);
    }
    std::int64_t settlements() const { return reelDraws / rules::kReels; }
    std::int64_t reelDraws = 0;

  private:
    std::mt19937_64 gen_;
};

// Sums over independent, alike cycles (a paid spin with its series) for the
// ratio estimate of the return: total win over total bet.
struct CycleSums {
    std::int64_t cycles = 0;
    long double win = 0, win2 = 0, bet = 0, bet2 = 0, winBet = 0;

    void add(double w, double b) {
        ++cycles;
        win += w;
        win2 += (long double)w * w;
        bet += b;
        bet2 += (long double)b * b;
        winBet += (long double)w * b;
    }
    void merge(const CycleSums& o) {
        cycles += o.cycles;
        win += o.win;
        win2 += o.win2;
        bet += o.bet;
        bet2 += o.bet2;
        winBet += o.winBet;
    }
    double rtp() const { return double(win / bet); }
    // Standard error of rtp() by the delta method: the variance of
    // win - rtp x bet per cycle, over the cycles, scaled by the mean bet.
    double standardError() const {
        const long double n = cycles;
        const long double r = win / bet;
        const long double mw = win / n, mb = bet / n;
        const long double varW = (win2 - n * mw * mw) / (n - 1);
        const long double varB = (bet2 - n * mb * mb) / (n - 1);
        const long double cov = (winBet - n * mw * mb) / (n - 1);
        const long double var = varW - 2 * r * cov + r * r * varB;
        return double(std::sqrt(std::max<long double>(var, 0) / n) / mb);
    }
};

// One machine playing cycles at a fixed lines choice and bet per line.
class MachineRun {
  public:
    // lineButton 1..5 (1, 5, 10, 15, 20 lines), betButton 1..6.
    MachineRun(std::uint64_t seed, int lineButton, int betButton)
        : random_(seed), betButton_(betButton) {
        Services s = fixed_.services();
        s.pause = &pause_;
        s.yield = &yield_;
        s.random = &random_;
        s.sound = &sound_;
        game_ = std::make_unique<Game>(s);
        game_->start();
        // The window stays off screen: strip moves of a hidden window cost
        // next to nothing.
        game_->window.hide();
        Profile& p = game_->machine.profile;
        p.bank = 1'000'000'000;
        p.reelspeed = 1;
        game_->window.payline[std::size_t(lineButton)]->press();
    }

    Machine& machine() { return game_->machine; }

    // One paid spin and, when it awards free spins, its whole series up to
    // Take Win; what the statistics booked for it is added to the sums.
    void playCycle() {
        Machine& m = game_->machine;
        Profile& p = m.profile;
        const std::int32_t total0 = p.total, wager0 = p.wager, bank0 = p.bank;
        press(betButton_);
        while (m.g.freespins > 0 && !shownFlag(m.w.takewin))
            press(buttonOfBet(m.g.linebet));
        if (m.g.freespins > 0)
            takeWin();
        const std::int64_t win = std::int64_t(p.total) - total0;
        const std::int64_t bet = std::int64_t(p.wager) - wager0;
        if (bet != m.totalBet() || std::int64_t(p.bank) - bank0 != win - bet)
            ++bookingFaults;
        sums.add(double(win), double(bet));
    }

    void play(std::int64_t cycles) {
        for (std::int64_t i = 0; i < cycles; ++i)
            playCycle();
    }

    CycleSums sums;
    std::int64_t spins = 0;         // spins shown: paid and free
    std::int64_t bookingFaults = 0; // cycles not costing one bet or not paying their win
    std::int64_t settlements() const { return random_.settlements(); }

  private:
    void press(int button) {
        const std::int64_t before = random_.settlements();
        game_->window.play[std::size_t(button)]->press();
        if (random_.settlements() == before)
            throw std::runtime_error("a press of the bet button settled no spin");
        ++spins;
    }

    // The series ends with the player's Take Win, which pays its win in.
    void takeWin() {
        game_->machine.display->takewin_Click();
        if (game_->machine.g.freespins != 0)
            throw std::runtime_error("Take Win left the free-spin series open");
    }

    Doubles fixed_; // the services the run leaves as tests have them
    QuietPause pause_;
    IdleYield yield_;
    SeededDraw random_;
    QuietSound sound_;
    int betButton_;
    std::unique_ptr<Game> game_;
};

} // namespace brev::bench
