// Return to player, three ways:
//  1. exact before the payout governor: every one of the 22^5 equally likely
//     stop combinations goes through the game's tally and pays;
//  2. exact with the governor and the free-spin series, from the same counts
//     (rtp_governed.h), checked against a Monte-Carlo of the pure rules;
//  3. simulated through the real machine's settlement path (rtp_machine.h),
//     one machine per process.
//
// Usage: bench_rtp [cycles per lines choice on the machine, default 1000000]
//                  [processes, default one per core] [lines choices, default 20]

#include "rtp_governed.h"
#include "rtp_machine.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace brev::bench;
namespace rules = brev::rules;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void printBeforeGovernor(const AllCounts& all, double took) {
    std::printf("Return to player before the payout governor, over all %lld stop combinations\n",
                static_cast<long long>(kCombinations));
    std::printf("(line bet 1: every pay scales with the line bet, so the figures hold for every "
                "bet)\n\n");
    std::printf("%5s %14s %12s %14s %16s\n", "lines", "won (credits)", "RTP %", "P(3 wilds)",
                "P(win > 1.9 bet)");
    for (const OutcomeCounts& c : all) {
        const std::int64_t won = c.won(), combos = c.combinations();
        std::int64_t awards = 0, big = 0;
        c.forEach([&](std::int32_t win, bool award, std::int64_t n) {
            if (award)
                awards += n;
            // Integer form of "win above 1.9 times the bet" at line bet 1: at 20 lines a win of 38
            // gives 380, which is not above 380, while 39 gives 390 and counts.
            if (10 * win > 19 * c.linesplayed)
                big += n;
        });
        // The total staked over every combination at line bet 1, so RTP is won over combinations
        // times lines; fractional figures come from doubles to avoid integer division.
        const double bet = static_cast<double>(combos) * c.linesplayed;
        std::printf("%5d %14lld %12.6f %14.8f %16.8f\n", c.linesplayed, static_cast<long long>(won),
                    100.0 * static_cast<double>(won) / bet,
                    static_cast<double>(awards) / static_cast<double>(combos),
                    static_cast<double>(big) / static_cast<double>(combos));
        // A combination count other than kCombinations means the enumeration missed or repeated
        // stops, so the line's figures are flagged rather than trusted silently.
        if (combos != kCombinations)
            std::printf("  (counted %lld combinations, expected %lld)\n",
                        static_cast<long long>(combos), static_cast<long long>(kCombinations));
    }
    std::printf("\nenumeration took %.3f s (%u threads, one per reel-1 stop)\n", took,
                static_cast<unsigned>(rules::kStops));
}

void printGoverned(const std::vector<GovernedReturn>& governed) {
    std::printf("\nExact return to player with the payout governor and the free-spin series\n");
    // The "series spins" column adds 1 to spinsAfterTrigger so that the paid spin that triggers
    // the series is counted with it.
    std::printf(
        "(wins in total bets; a cycle is a paid spin with its series, costing one bet)\n\n");
    std::printf("%5s %12s %12s %10s %10s %12s %12s %12s\n", "lines", "settlements", "P(award)",
                "E[win]", "E[w|award]", "series spins", "series win", "RTP %");
    for (const GovernedReturn& g : governed)
        std::printf("%5d %12.6f %12.8f %10.6f %10.5f %12.6f %12.6f %12.6f\n", g.linesplayed,
                    g.settlementsPerSpin, g.award, g.spinWin, g.awardSpinWin,
                    1.0 + g.spinsAfterTrigger, g.seriesWin, 100.0 * g.rtp);
}

// The governor and the series on the pure rules, written from their
// description alone (no machine code beyond the tally and the pays), to check
// the closed form numerically.
class RulesModel {
  public:
    RulesModel(std::uint64_t seed, int lines) : gen_(seed), lines_(lines) {}

    // One cycle's win in credits at line bet 1: a paid spin and its series.
    std::int64_t cycleWin() {
        // A cycle always begins with one paid spin through the governor; only an award (three
        // wilds or more) goes on to a series.
        const Spin paid = settled();
        std::int64_t win = paid.win;
        if (!paid.award)
            return win;
        // Each free spin uses one of the remaining spins, but one that awards adds 15 without
        // using one: a retrigger on the first of 15 gives 31 free spins in all.
        for (int remaining = 15; remaining > 0;) {
            const Spin free = settled();
            win += free.win;
            remaining += free.award ? 15 : -1;
        }
        return win;
    }

  private:
    struct Spin {
        std::int32_t win;
        bool award;
    };
    // Uniform on 1..n inclusive, matching the one-based stops passed to tallyReel.
    int draw(int n) { return std::uniform_int_distribution<int>(1, n)(gen_); }
    // The governor as a redraw: a spin whose win exceeds 1.9 bets is thrown away when the coin
    // shows 2 and five fresh stops are drawn, so such wins stand half the time and each redraw can
    // be governed again.
    Spin settled() {
        for (;;) {
            rules::Tally t;
            rules::clearTally(t);
            for (int r = 1; r <= rules::kReels; ++r)
                rules::tallyReel(t, r, draw(rules::kStops));
            const Spin s{rules::evaluate(t, 1, lines_).spinwin, t.wildcount >= 3};
            if (10 * s.win > 19 * lines_ && draw(2) == 2)
                continue;
            return s;
        }
    }
    std::mt19937_64 gen_;
    int lines_;
};

void checkByMonteCarlo(const std::vector<GovernedReturn>& governed, std::int64_t cycles) {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::printf("\nMonte-Carlo of the pure rules with governor and series, %lld cycles per lines "
                "choice (%u threads)\n\n",
                static_cast<long long>(cycles), threads);
    std::printf("%5s %12s %12s %12s %8s %12s %12s\n", "lines", "exact RTP %", "MC RTP %",
                "std err %", "z", "sd exact", "sd sample");
    const auto start = Clock::now();
    for (const GovernedReturn& g : governed) {
        // Each thread writes only its own entry, so the sums need no locking and are merged only
        // after every join.
        std::vector<CycleSums> parts(threads);
        std::vector<std::thread> workers;
        for (unsigned i = 0; i < threads; ++i)
            workers.emplace_back([&, i] {
                // Seeds differ per lines choice and per thread, so no two streams repeat while
                // there are fewer than 1000 threads.
                RulesModel model(1000 * std::uint64_t(g.linesplayed) + i, g.linesplayed);
                // Striding by the thread count hands out exactly `cycles` cycles in all, whatever
                // the remainder: with 4 threads and 10 cycles, threads 0 and 1 run 3 and threads 2
                // and 3 run 2.
                for (std::int64_t k = i; k < cycles; k += threads)
                    parts[i].add(double(model.cycleWin()), g.linesplayed);
            });
        for (auto& w : workers)
            w.join();
        CycleSums all;
        for (const CycleSums& p : parts)
            all.merge(p);
        // The standard error from the exact spread; the sample's own is
        // printed beside it as a check of that spread.
        const double se = g.cycleDeviation / std::sqrt(double(cycles));
        std::printf("%5d %12.6f %12.6f %12.6f %8.2f %12.6f %12.6f\n", g.linesplayed, 100.0 * g.rtp,
                    100.0 * all.rtp(), 100.0 * se, (all.rtp() - g.rtp) / se, g.cycleDeviation,
                    all.standardError() * std::sqrt(double(cycles)));
    }
    std::printf("\nMonte-Carlo took %.1f s\n", secondsSince(start));
}

// What one machine process reports back.
struct MachineReport {
    // The report crosses from child to parent as its raw bytes through a pipe; both sides are the
    // same forked program, so the layout matches.
    CycleSums sums;
    std::int64_t spins = 0, settlements = 0, bookingFaults = 0;
    double seconds = 0;
    bool ok = false;
};

// Each child builds its own QApplication with a fixed one-word argv; a thrown exception leaves ok
// false and the figures at zero.
MachineReport runMachine(std::uint64_t seed, int lineButton, std::int64_t cycles) {
    MachineReport r;
    int argc = 1;
    char name[] = "bench_rtp";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    try {
        MachineRun run(seed, lineButton, 1);
        const auto start = Clock::now();
        run.play(cycles);
        r.seconds = secondsSince(start);
        r.sums = run.sums;
        r.spins = run.spins;
        r.settlements = run.settlements();
        r.bookingFaults = run.bookingFaults;
        r.ok = true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "machine run failed: %s\n", e.what());
    }
    return r;
}

// Runs `cycles` on `processes` machines, each in its own forked process (Qt
// widgets live on one thread), and adds up their reports.
MachineReport simulate(int lineButton, std::int64_t cycles, int processes) {
    std::vector<std::pair<pid_t, int>> children;
    for (int i = 0; i < processes; ++i) {
        // The first `cycles % processes` children take one extra cycle, so the shares add up to
        // `cycles`; 10 on 4 processes gives 3, 3, 2, 2.
        const std::int64_t share = cycles / processes + (i < cycles % processes ? 1 : 0);
        int fds[2];
        // If a pipe or a fork fails, spawning stops there and only the children already started
        // are collected.
        if (pipe(fds) != 0)
            break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // The seed differs for every lines button and process index.
            const MachineReport r =
                runMachine(std::uint64_t(lineButton) * 7919 + i, lineButton, share);
            const ssize_t written = write(fds[1], &r, sizeof r);
            // _exit leaves the child without running the exit handlers and destructors it shares
            // with the parent.
            _exit(written == ssize_t(sizeof r) ? 0 : 1);
        }
        // Closing the parent's copy of the write end lets a child that dies without writing give a
        // short read instead of a read that blocks.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        children.emplace_back(pid, fds[0]);
    }
    MachineReport all;
    // No child at all, or any child whose report arrives short or failed, makes the combined
    // report fail.
    all.ok = !children.empty();
    for (auto [pid, fd] : children) {
        MachineReport r;
        if (read(fd, &r, sizeof r) != ssize_t(sizeof r))
            r.ok = false;
        close(fd);
        waitpid(pid, nullptr, 0);
        all.ok = all.ok && r.ok;
        all.sums.merge(r.sums);
        all.spins += r.spins;
        all.settlements += r.settlements;
        all.bookingFaults += r.bookingFaults;
        // Seconds add up across processes, so spins over seconds is a per-process rate, while the
        // caller divides by its own wall time for the overall rate.
        all.seconds += r.seconds;
    }
    return all;
}

void printMachine(const std::vector<GovernedReturn>& governed, const std::vector<int>& lines,
                  std::int64_t cycles, int processes) {
    std::printf("\nSimulated on the real machine (line bet 1, reel speed 1, window hidden), %lld "
                "paid spins per lines choice on %d processes\n\n",
                static_cast<long long>(cycles), processes);
    std::printf("%5s %12s %12s %22s %8s %10s %12s %10s\n", "lines", "exact RTP %", "sim RTP %",
                "95% interval", "z", "spins", "settlements", "spins/s");
    for (int l : lines) {
        // The button is found by the lines it plays; a lines choice with no button or no exact
        // figure is skipped without a line of output.
        int button = 0;
        for (int b = 1; b <= 5; ++b)
            if (brev::linesOfButton(b) == l)
                button = b;
        const GovernedReturn* exact = nullptr;
        for (const GovernedReturn& g : governed)
            if (g.linesplayed == l)
                exact = &g;
        if (button == 0 || exact == nullptr)
            continue;
        const auto start = Clock::now();
        const MachineReport r = simulate(button, cycles, processes);
        const double wall = secondsSince(start);
        if (!r.ok) {
            std::printf("%5d  machine run failed\n", l);
            continue;
        }
        // The 95% interval is 1.96 standard errors either side, and z measures the simulation's
        // distance from the exact RTP in those errors.
        const double rtp = r.sums.rtp(), se = r.sums.standardError();
        std::printf("%5d %12.6f %12.6f  [%9.4f, %9.4f] %8.2f %10lld %12lld %10.0f\n", l,
                    100.0 * exact->rtp, 100.0 * rtp, 100.0 * (rtp - 1.96 * se),
                    100.0 * (rtp + 1.96 * se), (rtp - exact->rtp) / se,
                    static_cast<long long>(r.spins), static_cast<long long>(r.settlements),
                    double(r.spins) / wall);
        std::printf("      %.1f s wall, %.0f spins/s per process; %lld cycles booked other than "
                    "one bet and their win\n",
                    wall, double(r.spins) / r.seconds, static_cast<long long>(r.bookingFaults));
    }
}

} // namespace

int main(int argc, char** argv) {
    // A cycles or processes argument that is not a number parses as 0, which skips the machine
    // simulation.
    const std::int64_t cycles = argc > 1 ? std::atoll(argv[1]) : 1'000'000;
    const int processes =
        argc > 2 ? std::atoi(argv[2]) : int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> machineLines;
    for (int i = 3; i < argc; ++i)
        machineLines.push_back(std::atoi(argv[i]));
    if (machineLines.empty())
        machineLines.push_back(20);
    // The last argument 0 keeps any platform already set; forked children build their QApplication
    // under this value.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    const auto start = Clock::now();
    // The time passed to printBeforeGovernor covers only this enumeration.
    const AllCounts all = countAllOutcomes(kLineChoices);
    printBeforeGovernor(all, secondsSince(start));

    std::vector<GovernedReturn> governed;
    for (const OutcomeCounts& c : all)
        governed.push_back(governedReturn(c));
    printGoverned(governed);
    // The Monte-Carlo check always runs 4,000,000 cycles per lines choice, whatever the cycles
    // argument.
    checkByMonteCarlo(governed, 4'000'000);

    if (cycles > 0 && processes > 0)
        printMachine(governed, machineLines, cycles, processes);
    return 0;
}
