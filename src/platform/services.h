#pragma once
// The platform services the machine relies on, each behind a small interface
// so that every path of the game runs headless and fast under test doubles
// (platform/doubles.h) and for real in the game (platform/production.h).

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace brev {

// The blocking pauses of the animations. Production first paints what has
// changed on screen (no other event is processed), then sleeps.
class Pause {
  public:
    virtual ~Pause() = default;
    virtual void sleep(int ms) = 0;
};

// The yield points: let the waiting events run once.
class Yield {
  public:
    virtual ~Yield() = default;
    virtual void processEvents() = 0;
};

// Every random draw of the machine: a uniform whole number from 1 to n, each
// draw independent of every other.
class RandomDraw {
  public:
    virtual ~RandomDraw() = default;
    virtual int uniform(int n) = 0;
};

// One sound at a time: play cuts whatever plays. `name` ("wav110") only
// identifies the sound for doubles and diagnostics; `wave` is the whole RIFF
// WAVE image. An empty or unplayable image, or no audio device, is silence.
class Sound {
  public:
    virtual ~Sound() = default;
    virtual void play(const QString& name, const QByteArray& wave) = 0;
    virtual void playLooping(const QString& name, const QByteArray& wave) = 0;
    virtual void silence() = 0;
    // Gets the audio output ready ahead of the first sound, without a sound.
    virtual void warmUp() = 0;
};

// How reading or saving the store went: well, or where it failed and the
// system's reason.
struct StoreOutcome {
    bool ok = true;
    QString where;  // the store's file
    QString reason; // the system's own words
    explicit operator bool() const { return ok; }
};

// The per-user settings store of application `brev`: text values by section
// and key. read gives nothing for a missing key.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // Reads what is stored, once the store is the game's own (its lock is
    // held); a store read before that reads it then. A store that exists but
    // cannot be read reads as empty and is never saved over.
    virtual StoreOutcome load() { return {}; }
    virtual std::optional<QString> read(const QString& section, const QString& key) = 0;
    // Kept in memory until the next flush.
    virtual void write(const QString& section, const QString& key, const QString& value) = 0;
    // Makes the writes so far durable. On failure they stay pending.
    virtual StoreOutcome flush() = 0;
    // Makes the writes so far durable off this thread where the store can;
    // `done` gets the outcome later, from this thread's event loop (or at
    // once, where the store saves in place). Flushes asked for while one
    // runs are joined into one, and only the latest `done` is called.
    virtual void flushInBackground(std::function<void(const StoreOutcome&)> done) { done(flush()); }
    // The outcomes of background flushes still running are no longer wanted.
    virtual void forgetBackgroundOutcomes() {}
};

// Message boxes; each returns once it is closed.
class MessageBox {
  public:
    enum class Icon { None, Information, Warning };
    virtual ~MessageBox() = default;
    // A box with an OK button.
    virtual void show(const QString& title, const QString& text, Icon icon) = 0;
    // A warning with Retry and Quit buttons; true for Retry.
    virtual bool askRetry(const QString& title, const QString& text) = 0;
    // Closes every box that waits for an answer: each returns, once the
    // event loop runs again, as if closed without a choice (no Retry).
    virtual void closeWaiting() = 0;
};

// The screen's display modes.
struct ScreenSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

class DisplayMode {
  public:
    virtual ~DisplayMode() = default;
    // The modes the current display offers, in the display's own order.
    virtual std::vector<ScreenSize> modes() = 0;
    // The mode in use now.
    virtual ScreenSize current() = 0;
    // Switches to a size; a size the display does not offer leaves it as it
    // is and returns false.
    virtual bool change(ScreenSize size) = 0;
};

// The display modes of a switch still to be undone: the mode to go back to
// and the mode the game switched to. Kept beside the settings store until the
// screen is put back, so that a copy of the game that died without putting it
// back leaves it to the next one.
struct ModeSwitch {
    ScreenSize restore;
    ScreenSize set;
    friend bool operator==(const ModeSwitch&, const ModeSwitch&) = default;
};

class ModeRecord {
  public:
    virtual ~ModeRecord() = default;
    // The switch kept; nothing when none is kept or it cannot be read.
    virtual std::optional<ModeSwitch> read() = 0;
    // Replaces what is kept, whole or not at all; false when it could not.
    virtual bool write(const ModeSwitch& modes) = 0;
    virtual void remove() = 0;
};

// Opening a web page through the desktop.
class WebLink {
  public:
    virtual ~WebLink() = default;
    // True when the page was handed to the desktop; otherwise false with a
    // system error code in *error.
    virtual bool open(const QString& url, int* error) = 0;
};

// The desktop's horizontal dots per inch, as the user set them.
class ScreenDpi {
  public:
    virtual ~ScreenDpi() = default;
    virtual int dotsPerInch() = 0;
};

// Why a copy may not play on its settings store at all: what of the store's
// path another user has a say in, and how to start the game instead.
struct StoreRefusal {
    QString problem; // "/home/ann/.config belongs to ann."
    QString advice;  // "Start the game as ann (without sudo), or ..."
    // As the game says it on standard error.
    QString line() const { return QStringLiteral("brev: ") + problem + u' ' + advice + u'\n'; }
};

// A copy with root's rights plays only on a store whose path no other user
// has a say in: a file it made, followed or replaced there would be root's,
// or would be another user's file changed.
class StoreAccess {
  public:
    virtual ~StoreAccess() = default;
    // Nothing when the copy may take the store.
    virtual std::optional<StoreRefusal> refusal() = 0;
};

// One copy of the game per settings store: the first copy takes the store
// and holds it until the program ends.
class StoreLock {
  public:
    virtual ~StoreLock() = default;
    // False while another running copy holds the store, or something else
    // stands where the lock goes (obstacle() then says what).
    virtual bool acquire() = 0;
    // What keeps the lock from being taken that is no copy of the game: a
    // folder in the lock file's place, and what to remove.
    virtual std::optional<StoreRefusal> obstacle() const = 0;
    // Gives the store to the next copy; nothing when this copy does not hold
    // it.
    virtual void release() = 0;
};

// Ending the program at once: nothing of the program runs after it. The
// status is the process's exit status: 0, or 1 when something the player
// had could not be saved.
class Terminator {
  public:
    virtual ~Terminator() = default;
    virtual void endProgram(int status) = 0;
};

// The set of services one machine uses; not owned.
struct Services {
    Pause* pause = nullptr;
    Yield* yield = nullptr;
    RandomDraw* random = nullptr;
    Sound* sound = nullptr;
    SettingsStore* settings = nullptr;
    MessageBox* messages = nullptr;
    DisplayMode* display = nullptr;
    WebLink* link = nullptr;
    ScreenDpi* dpi = nullptr;
    Terminator* terminator = nullptr;
    StoreLock* lock = nullptr;
    ModeRecord* modeRecord = nullptr;
    StoreAccess* access = nullptr;
};

} // namespace brev
