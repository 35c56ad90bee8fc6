// The game's performance figures against their goals, measured in one run
// under a real X server (a private Xvfb when DISPLAY is unset):
//
//  1. start-up to the first painted main window, brev against a bare Qt window
//     (bench_bare_window) of the same client size with a menu bar: each run as
//     a child process, from just before it is spawned to its first paint
//     having been flushed (both report it through BREV_FIRST_PAINT); medians;
//  2. peak memory of the same runs (max RSS of the child);
//  3. one spin's reel animation against the sum of its pauses, at reel speeds
//     1 and 10: the real machine in this process with the production pause and
//     a real window, scripted losing stops, the whole of SpinEngine::runSpin
//     timed and nothing subtracted;
//  4. the CPU time brev uses in 10 s of sitting idle after start-up;
//  5. the share of a core (all threads, user + system) that the real machine
//     in this process uses over 20 s of its event loop after a scripted bet:
//     one whose spin pays several lines and shows scatters and a wild, so
//     that the winning-line display, the scatter and wild animations and the
//     roll-up run; and one that awards the free spins, so that the series
//     plays itself (reel animations included);
//  6. a save of the profile at rest on the real store (the scratch folder's):
//     the part on the game's thread (the profile handed to the store, its
//     thread woken) and the whole save as the store's thread makes it (the
//     file read, written, synced and renamed), each the median and the worst
//     of 100 saves.
//
//   bench_perf [runs] [startup] [idle] [displays] [animation] [saves]
//
// runs: start-up runs of each program (default 9); naming parts runs only
// those.
//
// The game and the bare window are looked for beside this program's build
// directory (../src/brev and ./bench_bare_window). On a display of your own
// the game switches the screen to 800 x 600 while it runs; leave DISPLAY unset
// to measure on a private Xvfb.

#include "cabinet/game.h"
#include "platform/doubles.h"
#include "platform/filesettingsstore.h"
#include "platform/production.h"
#include "platform/qtsound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace brev;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// --- Child processes ---------------------------------------------------------

struct Child {
    pid_t pid = -1;
    int out = -1; // read end of its standard output
    long long spawnedNs = 0;
};

// Spawns `program` with the variables of `extra` added to this environment.
std::optional<Child> spawn(const std::string& program, const std::vector<std::string>& extra) {
    std::vector<std::string> env = extra;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string key = entry.substr(0, entry.find('=') + 1);
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& x) {
            return x.compare(0, key.size(), key) == 0;
        });
        if (!replaced)
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    Child c;
    c.spawnedNs = nowNs();
    const int rc = posix_spawn(&c.pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    c.out = fds[0];
    return c;
}

// The child's "first-paint <ns>" line; nothing when it ends or stays silent
// for `timeoutMs`.
std::optional<long long> readFirstPaint(const Child& c, int timeoutMs) {
    std::string text;
    const long long deadline = nowNs() + timeoutMs * 1000000LL;
    while (nowNs() < deadline) {
        pollfd p{c.out, POLLIN, 0};
        if (poll(&p, 1, int((deadline - nowNs()) / 1000000) + 1) <= 0)
            continue;
        char buf[256];
        const ssize_t n = read(c.out, buf, sizeof buf);
        if (n <= 0)
            return std::nullopt;
        text.append(buf, std::size_t(n));
        const auto at = text.find("first-paint ");
        if (at != std::string::npos && text.find('\n', at) != std::string::npos)
            return std::stoll(text.substr(at + 12));
    }
    return std::nullopt;
}

// Waits for the child to end; its resource use (max RSS in KiB).
rusage reap(Child& c) {
    rusage use{};
    int status = 0;
    while (wait4(c.pid, &status, 0, &use) < 0 && errno == EINTR) {
    }
    close(c.out);
    c.pid = -1;
    return use;
}

// User plus system CPU time of a running process, in milliseconds.
double cpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // fields after the command's closing parenthesis: state is field 3,
    // utime field 14, stime field 15
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// --- The X server ------------------------------------------------------------

// A private Xvfb for as long as the benchmark runs.
class PrivateX {
  public:
    bool start() {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{"Xvfb", "-displayfd",  fd,          "-screen",
                                      "0",    "1024x768x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            pid_ = -1;
            return false;
        }
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        close(fds[0]);
        if (number.empty())
            return false;
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        return true;
    }
    ~PrivateX() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// --- 1, 2 and 4: start-up, memory and idle of child processes ----------------

struct StartupFigures {
    double ms = 0;     // median time to the first paint
    double cpuMs = 0;  // median CPU time of the whole run (user + system)
    double rssMiB = 0; // median max RSS
};

std::vector<std::string> childEnv(const fs::path& scratch, const char* firstPaint) {
    return {"BREV_FIRST_PAINT=" + std::string(firstPaint),
            "XDG_CONFIG_HOME=" + (scratch / "config").string(),
            "XDG_RUNTIME_DIR=" + (scratch / "runtime").string(), "QT_QPA_PLATFORM=xcb",
            "QT_FONT_DPI=96"};
}

struct StartupRun {
    double ms, cpuMs, rssMiB;
};

double cpuMsOf(const rusage& use) {
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 +
           double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}

// One start-up run. A child's max RSS counts the RSS of the process that
// spawned it (Linux keeps the larger across exec), so this process spawns
// its start-up runs before it loads anything big itself.
std::optional<StartupRun> startupRun(const std::string& program, const fs::path& scratch) {
    auto child = spawn(program, childEnv(scratch, "exit"));
    if (!child)
        return std::nullopt;
    const auto painted = readFirstPaint(*child, 30000);
    if (!painted)
        kill(child->pid, SIGKILL);
    const rusage use = reap(*child);
    if (!painted)
        return std::nullopt;
    return StartupRun{double(*painted - child->spawnedNs) / 1e6, cpuMsOf(use),
                      double(use.ru_maxrss) / 1024.0};
}

// Starts each program `runs` times, alternating, after one unmeasured start
// of each (to warm the file cache).
std::pair<StartupFigures, StartupFigures> startups(const std::string& game, const std::string& bare,
                                                   const fs::path& scratch, int runs) {
    std::vector<StartupRun> g, b;
    startupRun(game, scratch);
    startupRun(bare, scratch);
    for (int i = 0; i < runs; ++i) {
        if (auto r = startupRun(game, scratch))
            g.push_back(*r);
        if (auto r = startupRun(bare, scratch))
            b.push_back(*r);
    }
    const auto figures = [](const std::vector<StartupRun>& runs) {
        std::vector<double> ms, cpu, rss;
        for (const auto& r : runs) {
            ms.push_back(r.ms);
            cpu.push_back(r.cpuMs);
            rss.push_back(r.rssMiB);
        }
        return StartupFigures{median(ms), median(cpu), median(rss)};
    };
    return {figures(g), figures(b)};
}

struct IdleFigures {
    double cpuMs = -1; // user + system over the idle span
    double rssMiB = 0; // max RSS of the whole run
};

// Starts the program, lets it settle for a second after its first paint, then
// takes its CPU time over `seconds` of idling.
IdleFigures idleRun(const std::string& program, const fs::path& scratch, int seconds) {
    IdleFigures f;
    auto child = spawn(program, childEnv(scratch, "stay"));
    if (!child)
        return f;
    if (readFirstPaint(*child, 30000)) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double before = cpuMs(child->pid);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        f.cpuMs = cpuMs(child->pid) - before;
    }
    kill(child->pid, SIGTERM);
    f.rssMiB = double(reap(*child).ru_maxrss) / 1024.0;
    return f;
}

// --- 3: the reel animation in this process -----------------------------------

// The production pause, adding up what it is asked to sleep.
class SummingPause : public Pause {
  public:
    void sleep(int ms) override {
        total += ms;
        pause.sleep(ms);
    }
    SystemPause pause;
    long long total = 0;
};

struct AnimationFigures {
    double wallMs = 0;     // median wall time of one spin
    double pauseMs = 0;    // its pauses
    double ratio = 0;      // median of wall / pauses over the spins
    double firstRatio = 0; // the first spin's, which brings in the whole strips
};

rules::Tally tallyOf(const std::array<int, 5>& stops) {
    rules::Tally t;
    rules::clearTally(t);
    for (int r = 1; r <= 5; ++r)
        rules::tallyReel(t, r, stops[std::size_t(r - 1)]);
    return t;
}

// Stops (drawn from a seeded generator) whose spin at 20 lines and a bet of 1
// per line satisfies `wanted`.
template <typename Wanted> std::array<int, 5> stopsWhere(unsigned seed, Wanted wanted) {
    ScriptedRandom draw(seed);
    for (;;) {
        std::array<int, 5> stops{};
        for (int& stop : stops)
            stop = draw.uniform(rules::kStops);
        const rules::Tally t = tallyOf(stops);
        if (wanted(t, rules::evaluate(t, 1, 20)))
            return stops;
    }
}

// Stops that pay nothing and start no animation, so the spin is the reel
// animation and little else.
std::array<int, 5> losingStops(unsigned seed) {
    return stopsWhere(seed, [](const rules::Tally& t, const rules::Pays& p) {
        return p.spinwin == 0 && t.wildcount == 0 && t.scattercount == 0;
    });
}

void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The real machine in this process on `pause` and the production yield and
// sound, its window shown on the X server and exposed; profile 1 holds a
// large credit and the reel speed `speed`.
// The profile is saved, at its rests, to the real store in the scratch
// folder.
struct LiveGame {
    LiveGame(Pause& pause, int speed) {
        Services s = d.services();
        s.pause = &pause;
        s.yield = &yield;
        s.sound = &sound;
        s.settings = &store;
        store.write("player1", "bank", QStringLiteral("1000000"));
        store.write("player1", "reelspeed", QString::number(speed));
        store.write("player1", "winroll", QStringLiteral("1"));
        store.flush();
        game = std::make_unique<Game>(s);
        game->start();
        QElapsedTimer wait;
        wait.start();
        while (!(game->window.windowHandle() && game->window.windowHandle()->isExposed()) &&
               wait.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        settle(500);
    }
    // The next spin stops at `stops`.
    void script(const std::array<int, 5>& stops) {
        d.random.push({stops[0], stops[1], stops[2], stops[3], stops[4]});
    }

    Doubles d;
    EventLoopYield yield;
    QtSound sound;
    FileSettingsStore store{userStorePath()};
    std::unique_ptr<Game> game;
};

AnimationFigures animation(int speed, int spins) {
    SummingPause pause;
    LiveGame live(pause, speed);
    std::vector<double> wall, pauses, ratios;
    live.game->machine.g.linebet = 1;
    for (int i = 0; i < spins; ++i) {
        live.script(losingStops(unsigned(i + 1)));
        pause.total = 0;
        QElapsedTimer clock;
        clock.start();
        live.game->spin.runSpin();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        wall.push_back(ms);
        pauses.push_back(double(pause.total));
        ratios.push_back(ms / double(pause.total));
        settle(200);
    }
    return {median(wall), median(pauses), median(ratios), ratios.front()};
}

// --- 5: the win displays and a free-spin series in this process ---------------

double processCpuMs() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return cpuMsOf(use);
}

// Stops whose spin pays several lines, shows two scatters or more and a wild
// or two (no award): every win display runs.
std::array<int, 5> everyDisplayStops() {
    return stopsWhere(1, [](const rules::Tally& t, const rules::Pays& p) {
        int lines = 0;
        for (int k = 1; k <= 20; ++k)
            lines += p.winline[std::size_t(k)] > 0;
        return lines >= 3 && t.scattercount >= 2 && t.wildcount >= 1 && t.wildcount <= 2;
    });
}

// Stops that award the free spins.
std::array<int, 5> awardStops() {
    return stopsWhere(1,
                      [](const rules::Tally& t, const rules::Pays&) { return t.wildcount == 3; });
}

struct DisplayCpu {
    double percent = 0; // of one core, all threads of the process
    double cpuMs = 0;
    double wallMs = 0;
};

// The CPU this whole process uses over `seconds` of the event loop after a bet
// of 1 per line on `stops`, with the production pause and a real window: the
// win displays of that spin, or the free-spin series that it starts.
DisplayCpu displayCpu(const std::array<int, 5>& stops, int seconds) {
    SystemPause pause;
    LiveGame live(pause, 1);
    live.script(stops);
    // A fresh profile has won nothing before: the governor draws its coin
    // (1: the spin stands) only when this spin wins.
    if (rules::evaluate(tallyOf(stops), 1, 20).spinwin > 0)
        live.d.random.push({1});
    live.game->window.play[1]->press();

    const double cpuBefore = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    DisplayCpu f;
    f.cpuMs = processCpuMs() - cpuBefore;
    f.wallMs = double(clock.nsecsElapsed()) / 1e6;
    f.percent = 100.0 * f.cpuMs / f.wallMs;
    return f;
}

// --- 6: a save at rest --------------------------------------------------------

struct SaveFigures {
    double gameMedianMs = 0, gameWorstMs = 0;   // on the game's thread
    double wholeMedianMs = 0, wholeWorstMs = 0; // the store's thread's work
};

SaveFigures savesAtRest(int saves) {
    SystemPause pause;
    LiveGame live(pause, 1);
    Machine& m = live.game->machine;
    std::vector<double> game, whole;
    for (int i = 0; i < saves; ++i) {
        live.game->window.COINSIN->press();
        QElapsedTimer clock;
        clock.start();
        m.saves.saveDueRest();
        game.push_back(double(clock.nsecsElapsed()) / 1e6);
        settle(20);
    }
    for (int i = 0; i < saves; ++i) {
        live.game->window.COINSIN->press();
        WriteProfile(m.profile, live.store);
        QElapsedTimer clock;
        clock.start();
        live.store.flush();
        whole.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return {median(game), *std::max_element(game.begin(), game.end()), median(whole),
            *std::max_element(whole.begin(), whole.end())};
}

// --- Report ------------------------------------------------------------------

std::string fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// One line of the table; a ratio that is not a number shows as "-".
void row(const char* what, const std::string& game, const std::string& against, double ratio,
         const char* goal) {
    const std::string r = std::isnan(ratio) ? "-" : fmt("%.3f", ratio);
    std::printf("%-34s %12s %12s %8s   %s\n", what, game.c_str(), against.c_str(), r.c_str(), goal);
}

} // namespace

int main(int argc, char** argv) {
    int runs = 9;
    std::vector<std::string> parts;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!a.empty() && std::isdigit(static_cast<unsigned char>(a[0])))
            runs = std::max(1, std::atoi(a.c_str()));
        else
            parts.push_back(a);
    }
    const auto wanted = [&](const char* part) {
        return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
    };
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const std::string game = (here.parent_path() / "src" / "brev").string();
    const std::string bare = (here / "bench_bare_window").string();
    for (const auto& p : {game, bare})
        if (!fs::exists(p)) {
            std::fprintf(stderr, "bench_perf: %s not found; build it first\n", p.c_str());
            return EXIT_FAILURE;
        }

    PrivateX x;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && !x.start()) {
        std::fprintf(stderr, "bench_perf: no DISPLAY and Xvfb would not start\n");
        return EXIT_FAILURE;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("QT_FONT_DPI", "96", 1);

    // A scratch home for the children's settings, kept apart from the user's.
    char tmpl[] = "/tmp/bench_perf.XXXXXX";
    const fs::path scratch = mkdtemp(tmpl);
    fs::create_directories(scratch / "config");
    fs::create_directories(scratch / "runtime");
    fs::permissions(scratch / "runtime", fs::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);

    std::printf("display %s\n\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "?");
    std::printf("%-34s %12s %12s %8s   %s\n", "", "brev", "against", "ratio", "goal");

    if (wanted("startup")) {
        const auto [g, b] = startups(game, bare, scratch, runs);
        const std::string what = "start-up to first paint, median/" + std::to_string(runs);
        row(what.c_str(), fmt("%.1f ms", g.ms), fmt("%.1f ms", b.ms), g.ms / b.ms,
            "<= 1.30 x bare window");
        row("  CPU of those runs", fmt("%.1f ms", g.cpuMs), fmt("%.1f ms", b.cpuMs),
            g.cpuMs / b.cpuMs, "(all threads)");
        row("peak memory at first paint", fmt("%.1f MiB", g.rssMiB), fmt("%.1f MiB", b.rssMiB),
            g.rssMiB / b.rssMiB, "<= 1.50 x bare window");
        std::fflush(stdout);
    }

    // Still before this process makes a window of its own (see startupRun).
    if (wanted("idle")) {
        constexpr int kIdleSeconds = 10;
        const IdleFigures gi = idleRun(game, scratch, kIdleSeconds);
        const IdleFigures bi = idleRun(bare, scratch, kIdleSeconds);
        row("CPU in 10 s idle (user + sys)", fmt("%.0f ms", gi.cpuMs), fmt("%.0f ms", bi.cpuMs),
            std::nan(""), "near zero");
        row("peak memory, start-up + idle", fmt("%.1f MiB", gi.rssMiB), fmt("%.1f MiB", bi.rssMiB),
            gi.rssMiB / bi.rssMiB, "");
        std::fflush(stdout);
    }

    std::optional<QApplication> app;
    if (wanted("displays") || wanted("animation") || wanted("saves"))
        app.emplace(argc, argv);

    if (wanted("displays")) {
        constexpr int kSeconds = 20;
        const auto report = [](const char* what, const DisplayCpu& f) {
            row(what, fmt("%.2f %%", f.percent), "", std::nan(""), "<= 1 % of a core");
            row("  its CPU time (user + sys)", fmt("%.0f ms", f.cpuMs), "", std::nan(""),
                "(all threads)");
        };
        report("CPU in 20 s of win displays", displayCpu(everyDisplayStops(), kSeconds));
        report("CPU in 20 s of a free-spin series", displayCpu(awardStops(), kSeconds));
        std::fflush(stdout);
    }

    if (wanted("animation")) {
        for (int speed : {1, 10}) {
            const AnimationFigures a = animation(speed, 5);
            const std::string what = "reel animation, reel speed " + std::to_string(speed);
            row(what.c_str(), fmt("%.1f ms", a.wallMs), fmt("%.1f ms", a.pauseMs), a.ratio,
                "<= 1.05 x its pauses");
            if (speed == 1)
                row("  the first spin after start-up", "", "", a.firstRatio,
                    "(draws the whole strips)");
            std::fflush(stdout);
        }
    }

    if (wanted("saves")) {
        const SaveFigures f = savesAtRest(100);
        row("a save at rest, game's thread", fmt("%.3f ms", f.gameMedianMs),
            fmt("%.3f ms", f.gameWorstMs), std::nan(""), "median, worst of 100");
        row("  the whole save, store's thread", fmt("%.2f ms", f.wholeMedianMs),
            fmt("%.2f ms", f.wholeWorstMs), std::nan(""), "median, worst of 100");
        std::fflush(stdout);
    }

    fs::remove_all(scratch);
    return 0;
}
