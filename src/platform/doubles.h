#pragma once
// Test doubles of the platform services: they record what the machine asked
// for and answer at once, so every path runs headless and fast.

#include "platform/services.h"
#include <QEventLoop>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <deque>
#include <stdexcept>

namespace brev {

class RecordingPause : public Pause {
  public:
    void sleep(int ms) override { pauses.push_back(ms); }
    std::vector<int> pauses;
};

// Counts the yields; runs the waiting events too when `process` is set (tests
// that need clicks or ticks delivered at a yield point).
class CountingYield : public Yield {
  public:
    explicit CountingYield(bool process = false) : process(process) {}
    void processEvents() override;
    bool process;
    int count = 0;
};

// Scripted draws: queued values are returned first (each must lie in 1..n);
// when the queue is empty a seeded generator answers.
class ScriptedRandom : public RandomDraw {
  public:
    explicit ScriptedRandom(unsigned long long seed = 1) : state_(seed ? seed : 1) {}
    int uniform(int n) override;
    void push(std::initializer_list<int> values) { queued.insert(queued.end(), values); }
    std::deque<int> queued;
    std::vector<QPair<int, int>> draws; // (n, value) of every draw

  private:
    unsigned long long state_;
};

class RecordingSound : public Sound {
  public:
    void play(const QString& name, const QByteArray&) override { played << name; }
    void playLooping(const QString& name, const QByteArray&) override { played << name + " loop"; }
    void silence() override { played << "silence"; }
    void warmUp() override { ++warmUps; }
    QStringList played;
    int warmUps = 0;
};

// A store in memory. Writes wait in `pending` until a flush, which fails
// while `writable` is false, keeping them pending; reads see what was
// flushed.
class MemorySettings : public SettingsStore {
  public:
    std::optional<QString> read(const QString& section, const QString& key) override {
        auto it = values.find(section + "/" + key);
        if (it == values.end())
            return std::nullopt;
        return *it;
    }
    void write(const QString& section, const QString& key, const QString& value) override {
        pending[section + "/" + key] = value;
        writes << section + "/" + key;
    }
    StoreOutcome flush() override {
        ++flushes;
        if (!writable)
            return {false, where, QStringLiteral("No space left on device")};
        values.insert(pending);
        pending.clear();
        return {};
    }
    QMap<QString, QString> values;  // "section/key" -> text, as flushed
    QMap<QString, QString> pending; // written, not yet flushed
    QStringList writes;
    int flushes = 0;
    bool writable = true;
    QString where = QStringLiteral("/memory/brev.conf");
};

class RecordingMessages : public MessageBox {
  public:
    struct Shown {
        QString title, text;
        Icon icon;
        bool retryQuit = false;
        bool closedWaiting = false; // closed by closeWaiting, not answered
    };
    void show(const QString& title, const QString& text, Icon icon) override {
        shown.push_back({title, text, icon});
        wait(shown.size() - 1);
    }
    // Answers from `retries` in turn (true for Retry), then Quit; a box
    // closed while it waits answers Quit.
    bool askRetry(const QString& title, const QString& text) override {
        shown.push_back({title, text, Icon::Warning, true});
        if (wait(shown.size() - 1) && !lateAnswer)
            return false;
        if (retries.empty())
            return false;
        const bool retry = retries.front();
        retries.erase(retries.begin());
        if (onRetry)
            onRetry(retry);
        return retry;
    }
    void closeWaiting() override;

    std::vector<Shown> shown;
    std::vector<bool> retries;
    std::function<void(bool)> onRetry; // runs with each answer given
    // A box closed while it waits still answers from `retries`, as a click
    // that came in the same moment as the close.
    bool lateAnswer = false;
    // With `waits` set, each box runs the event loop until it is closed by
    // closeWaiting (or, in case a test goes wrong, for ten seconds), after
    // running `onOpen`; else it is answered at once.
    bool waits = false;
    std::function<void()> onOpen;
    int waiting = 0; // boxes open now

  private:
    // Whether box `index` of `shown` was closed while it waited.
    bool wait(std::size_t index);
    std::vector<QEventLoop*> loops_;
};

class FakeDisplay : public DisplayMode {
  public:
    std::vector<ScreenSize> modes() override { return offered; }
    ScreenSize current() override { return now; }
    bool change(ScreenSize size) override {
        requests.push_back(size);
        for (const auto& m : offered)
            if (m == size) {
                now = size;
                return true;
            }
        return false;
    }
    std::vector<ScreenSize> offered{{1024, 768}, {800, 600}, {640, 480}};
    ScreenSize now{1024, 768};
    std::vector<ScreenSize> requests;
};

// A mode record in memory.
class MemoryModeRecord : public ModeRecord {
  public:
    std::optional<ModeSwitch> read() override { return kept; }
    bool write(const ModeSwitch& modes) override {
        kept = modes;
        return true;
    }
    void remove() override { kept.reset(); }
    std::optional<ModeSwitch> kept;
};

class ScriptedLink : public WebLink {
  public:
    bool open(const QString& url, int* error) override {
        opened << url;
        if (!succeed && error)
            *error = errorCode;
        return succeed;
    }
    QStringList opened;
    bool succeed = true;
    int errorCode = 2;
};

class FixedDpi : public ScreenDpi {
  public:
    explicit FixedDpi(int dpi = 96) : dpi(dpi) {}
    int dotsPerInch() override { return dpi; }
    int dpi;
};

class RecordingTerminator : public Terminator {
  public:
    void endProgram(int status) override {
        ++ended;
        this->status = status;
    }
    int ended = 0;
    int status = -1;
};

// A store lock that is free unless a test says another copy holds it.
class FakeStoreLock : public StoreLock {
  public:
    bool acquire() override {
        ++asked;
        held = free;
        return free;
    }
    void release() override { held = false; }
    std::optional<StoreRefusal> obstacle() const override { return blocked; }
    bool free = true;
    std::optional<StoreRefusal> blocked; // with free false: what stands in the lock's place
    bool held = false;
    int asked = 0;
};

// A store that every copy may take, unless a test says otherwise.
class FakeStoreAccess : public StoreAccess {
  public:
    std::optional<StoreRefusal> refusal() override { return refused; }
    std::optional<StoreRefusal> refused;
};

// Doubles that keep nothing, for long runs (benchmarks, the soak) that make
// far too many pauses and sounds to record.
class QuietPause : public Pause {
  public:
    void sleep(int) override {}
};

class IdleYield : public Yield {
  public:
    void processEvents() override {}
};

class QuietSound : public Sound {
  public:
    void play(const QString&, const QByteArray&) override {}
    void playLooping(const QString&, const QByteArray&) override {}
    void silence() override {}
    void warmUp() override {}
};

// One of each double, wired into a Services set.
struct Doubles {
    RecordingPause pause;
    CountingYield yield;
    ScriptedRandom random;
    RecordingSound sound;
    MemorySettings settings;
    RecordingMessages messages;
    FakeDisplay display;
    ScriptedLink link;
    FixedDpi dpi;
    RecordingTerminator terminator;
    FakeStoreLock lock;
    MemoryModeRecord modeRecord;
    FakeStoreAccess access;
    Services services() {
        return {&pause, &yield, &random,     &sound, &settings,   &messages, &display,
                &link,  &dpi,   &terminator, &lock,  &modeRecord, &access};
    }
};

} // namespace brev
