// The game as a process: ended by the system's signals and by a library's
// exit() it saves like the close box; one copy per settings store; a refused
// start touches nothing. Part runs on the real main window with doubles,
// part in child processes: the game itself, or this program as a probe.

#include "machine_fixture.h"
#include "platform/filesettingsstore.h"
#include "platform/moderecordfile.h"
#include "platform/qtsound.h"
#include "platform/storelockfile.h"
#include "platform/storepathcheck.h"
#include "platform/systemend.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brev;
using namespace brev::testing;

namespace {

// The other user of the tests, and that user's group.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// The store file under a configuration folder, where the game keeps it.
QString storeIn(const QString& configHome) {
    return configHome + QStringLiteral("/brev/brev.conf");
}

QString stored(const QString& store, const QString& key) {
    FileSettingsStore settings(store);
    return settings.read(QStringLiteral("player1"), key).value_or(QStringLiteral("(missing)"));
}

void seed(const QString& store, int bank) {
    FileSettingsStore settings(store);
    settings.write(QStringLiteral("player1"), QStringLiteral("bank"), QString::number(bank));
    settings.write(QStringLiteral("player1"), QStringLiteral("reelspeed"), QStringLiteral("1"));
    QVERIFY(settings.flush());
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Everything below `folder`, by its path inside it.
QStringList entriesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size() + 1);
    files.sort();
    return files;
}

// A home of the test's own: the configuration, the runtime folder and the
// platform set as a headless game needs them.
struct Home {
    QTemporaryDir dir;

    Home() {
        QDir(dir.path()).mkdir(QStringLiteral("run"));
        QFile::setPermissions(run(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
    }
    QString run() const { return dir.filePath(QStringLiteral("run")); }
    QString config() const { return dir.filePath(QStringLiteral("config")); }
    QString store() const { return storeIn(config()); }
    QString lock() const { return StoreLockFile::lockFileOf(store()); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("96"));
        return env;
    }
};

// One run of the game itself, which reports its first paint and stays.
struct Copy {
    QProcess process;
    QByteArray output;

    explicit Copy(const Home& home) {
        QProcessEnvironment env = home.environment();
        env.insert(QStringLiteral("BREV_FIRST_PAINT"), QStringLiteral("stay"));
        process.setProcessEnvironment(env);
        process.setProgram(QStringLiteral(BREV_PROGRAM));
        process.start();
    }
    ~Copy() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // Whether the game painted its window within `ms`.
    bool painted(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (!output.contains("first-paint") && clock.elapsed() < ms &&
               process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(50);
            output += process.readAllStandardOutput();
        }
        return output.contains("first-paint");
    }

    void signal(int number) { ::kill(pid_t(process.processId()), number); }

    // The exit code of a normal end within a minute; -1 otherwise.
    int ended() {
        if (!process.waitForFinished(60000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

constexpr int kStartMs = 60000; // the sanitizer build starts slowly

// Runs this test program again as a probe (see main); its output.
QByteArray runProbe(const QByteArray& probe, const Home& home, int* exitCode) {
    QProcess child;
    QProcessEnvironment env = home.environment();
    env.insert(QStringLiteral("BREV_PROBE"), QString::fromLatin1(probe));
    // The probes that end by exit() leave the machine on the stack on purpose.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan.isEmpty() ? QStringLiteral("detect_leaks=0") : asan + ":detect_leaks=0");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return "probe did not finish";
    }
    *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return child.readAllStandardOutput();
}

// Signals at their default while a test watches them, whatever the test
// runner left them at.
void defaultSignals() {
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        std::signal(s, SIG_DFL);
}

} // namespace

class TestProcess : public QObject {
    Q_OBJECT

  private slots:
    void signalsCloseLikeTheCloseBox_data();
    void signalsCloseLikeTheCloseBox();
    void aSignalInsideASpinWaitsForTheSpinToBeBooked();
    void anAbruptEndSavesTheSettledProfileOnce_data();
    void anAbruptEndSavesTheSettledProfileOnce();
    void anExitUnderTheGameSavesToTheStore_data();
    void anExitUnderTheGameSavesToTheStore();

    void theStoreLockKeepsOneCopyPerStore();
    void aLockLeftBehindIsTakenOverWhoeverLeftIt_data();
    void aLockLeftBehindIsTakenOverWhoeverLeftIt();
    void refusedStartsOpenNoAudioAndWriteNothing_data();
    void refusedStartsOpenNoAudioAndWriteNothing();

    void theGameSavesAndFreesItsStoreWhenTerminated();
    void aSignalEndsTheGameWhileItsStartUpBoxWaits();
    void aSecondCopyLeavesTheFirstAloneAndADeadOneIsTakenOver();

    void rootPlaysOnlyOnAStoreThatIsRootsAlone_data();
    void rootPlaysOnlyOnAStoreThatIsRootsAlone();
    void theGameRunByRootOnAnotherUsersHomeMakesNothing();
};

void TestProcess::signalsCloseLikeTheCloseBox_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestProcess::signalsCloseLikeTheCloseBox() {
    QFETCH(int, signal);
    defaultSignals();
    MachineFixture f;
    f.start(700);
    QCOMPARE(f.d.display.now, (ScreenSize{800, 600}));
    SystemCloseWatch watch([&f] { f.game->closeBySystem(); }, [&f] { f.game->saveForSession(); });
    f.profile().bank = 654;
    std::raise(signal);
    QTRY_COMPARE(f.d.terminator.ended, 1);
    QCOMPARE(f.d.sound.played, QStringList({"silence"}));
    QCOMPARE(f.d.settings.writes.size(), 8);
    QCOMPARE(f.d.settings.values["player1/bank"], QStringLiteral("654"));
    QCOMPARE(f.d.display.now, (ScreenSize{1024, 768}));
}

void TestProcess::aSignalInsideASpinWaitsForTheSpinToBeBooked() {
    defaultSignals();
    HookYield yield;
    MachineFixture f([&yield](Services& s) { s.yield = &yield; });
    f.start(1000);
    SystemCloseWatch watch([&f] { f.game->closeBySystem(); }, [&f] { f.game->saveForSession(); });
    int endedAtYield = -1;
    yield.hook = [&] {
        if (endedAtYield >= 0)
            return;
        std::raise(SIGTERM);
        QCoreApplication::processEvents();
        endedAtYield = f.d.terminator.ended;
    };
    f.script(MachineFixture::findStops(1, 20, quiet));
    f.w().play[1]->press();
    QCOMPARE(endedAtYield, 0);
    QCOMPARE(f.d.terminator.ended, 1);
    QCOMPARE(f.d.settings.writes.size(), 8);
    QCOMPARE(f.d.settings.values["player1/bank"], QStringLiteral("980"));
    QCOMPARE(f.d.settings.values["player1/games"], QStringLiteral("1"));
    QCOMPARE(f.d.display.now, (ScreenSize{1024, 768}));
}

void TestProcess::anAbruptEndSavesTheSettledProfileOnce_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("games");
    QTest::newRow("idle: the credit as it is") << "idle"
                                               << "654"
                                               << "0";
    QTest::newRow("inside a spin: the books before its bet") << "spin"
                                                             << "1000"
                                                             << "0";
    QTest::newRow("after the exit menu: nothing more") << "exit"
                                                       << "1000"
                                                       << "0";
}

void TestProcess::anAbruptEndSavesTheSettledProfileOnce() {
    QFETCH(QString, when);
    QFETCH(QString, bank);
    QFETCH(QString, games);
    HookYield yield;
    MachineFixture f([&yield](Services& s) { s.yield = &yield; });
    f.start(1000);
    if (when == "idle") {
        f.profile().bank = 654;
        f.game->cabinet.saveAtAbruptEnd();
    } else if (when == "spin") {
        // At the first yield after the bet was booked.
        yield.hook = [&] {
            if (f.profile().games > 0)
                f.game->cabinet.saveAtAbruptEnd();
        };
        f.script(MachineFixture::findStops(1, 20, quiet));
        f.w().play[1]->press();
    } else {
        f.w().mnuexit->trigger();
        f.game->cabinet.saveAtAbruptEnd();
    }
    QCOMPARE(f.d.settings.writes.size(), 8);
    QCOMPARE(f.d.settings.values["player1/bank"], bank);
    QCOMPARE(f.d.settings.values["player1/games"], games);
    // Nothing runs after it, and only the exit menu restored the display.
    f.w().close();
    f.w().COINSIN->press();
    QCOMPARE(f.d.settings.writes.size(), 8);
    const ScreenSize restored{1024, 768};
    const ScreenSize playing{800, 600};
    QCOMPARE(f.d.display.now, when == "exit" ? restored : playing);
}

void TestProcess::anExitUnderTheGameSavesToTheStore_data() {
    QTest::addColumn<QByteArray>("probe");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("games");
    QTest::newRow("idle") << QByteArray("exit-idle") << "654"
                          << "0";
    QTest::newRow("inside a spin") << QByteArray("exit-spin") << "1000"
                                   << "0";
}

void TestProcess::anExitUnderTheGameSavesToTheStore() {
    QFETCH(QByteArray, probe);
    QFETCH(QString, bank);
    QFETCH(QString, games);
    Home home;
    seed(home.store(), 1000);
    int code = 0;
    const QByteArray output = runProbe(probe, home, &code);
    QCOMPARE(code, 1);
    QCOMPARE(output, QByteArray("exiting"));
    QCOMPARE(stored(home.store(), QStringLiteral("bank")), bank);
    QCOMPARE(stored(home.store(), QStringLiteral("games")), games);
}

void TestProcess::theStoreLockKeepsOneCopyPerStore() {
    QTemporaryDir dir;
    const QString store = storeIn(dir.filePath(QStringLiteral("config")));
    const QString lockFile = StoreLockFile::lockFileOf(store);
    StoreLockFile first(store);
    StoreLockFile second(store);
    QVERIFY(first.acquire()); // makes the store's folder
    QVERIFY(QFile::exists(lockFile));
    QVERIFY(first.acquire());
    QVERIFY(!second.acquire());
    second.release(); // the end of a refused copy leaves the holder's lock alone
    QVERIFY(QFile::exists(lockFile));
    QVERIFY(!second.acquire());
    first.release();
    QVERIFY(!QFile::exists(lockFile));
    QVERIFY(second.acquire());
    QVERIFY(!first.acquire());
    // However long a copy has run, its lock holds.
    QFile held(lockFile);
    QVERIFY(held.open(QIODevice::ReadWrite));
    QVERIFY(held.setFileTime(QDateTime::currentDateTime().addDays(-2),
                             QFileDevice::FileModificationTime));
    held.close();
    QVERIFY(!first.acquire());
    // Another store is another game.
    StoreLockFile elsewhere(storeIn(dir.filePath(QStringLiteral("other"))));
    QVERIFY(elsewhere.acquire());
}

namespace {

// A pid that no process has: a child's that has ended.
QByteArray deadPid() {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ::waitpid(child, nullptr, 0);
    return QByteArray::number(child);
}

// A lock file as QLockFile writes it: pid, program, host, machine and boot.
QByteArray lockText(const QByteArray& pid, const QByteArray& program, const QByteArray& host,
                    const QByteArray& machine, const QByteArray& boot) {
    return pid + '\n' + program + '\n' + host + '\n' + machine + '\n' + boot + '\n';
}

// Root as the player for a while: an effective user who may write only
// their own files, as a player may.
struct AsPlayer {
    bool dropped = false;
    explicit AsPlayer(uid_t player) {
        if (geteuid() == 0)
            dropped = ::seteuid(player) == 0;
    }
    ~AsPlayer() {
        if (dropped)
            (void)::seteuid(0);
    }
    AsPlayer(const AsPlayer&) = delete;
    AsPlayer& operator=(const AsPlayer&) = delete;
};

} // namespace

// A lock left behind in the player's folder is taken over when no copy that
// runs on this host made it, even when it is another user's and the player
// may not write or even open it; a lock held by a copy that runs (seen by
// its flock, or by the kernel's list of held locks where the player cannot
// open it), or one of another host, refuses the start. Something that is no
// lock file in its place is named, and left. Root plays the player (uid
// 65533) to lose its rights.
void TestProcess::aLockLeftBehindIsTakenOverWhoeverLeftIt_data() {
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    const QByteArray machine = QSysInfo::machineUniqueId();
    const QByteArray boot = QSysInfo::bootUniqueId();
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    const QByteArray program =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    QTest::addColumn<QByteArray>("text"); // what the lock file holds
    QTest::addColumn<QByteArray>(
        "holder"); // "none", "flock", "QLockFile", or "folder" in its place
    QTest::addColumn<bool>("anotherOwners"); // kOtherUser's
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a dead copy's, another user's")
        << lockText(deadPid(), "brev", here, machine, boot) << QByteArray("none") << true << 0644
        << true;
    QTest::newRow("a dead copy's whose pid another program took, another user's")
        << lockText(self, "brev", here, machine, boot) << QByteArray("none") << true << 0644
        << true;
    QTest::newRow("a copy's of an earlier boot, another user's")
        << lockText(self, program, here, machine, "an-earlier-boot") << QByteArray("none") << true
        << 0644 << true;
    QTest::newRow("another user's that the player cannot open, held by no process")
        << lockText(self, program, here, machine, boot) << QByteArray("none") << true << 0600
        << true;
    QTest::newRow("garbage") << QByteArray("\x01 not a lock\n") << QByteArray("none") << false
                             << 0644 << true;
    QTest::newRow("empty") << QByteArray() << QByteArray("none") << false << 0644 << true;
    QTest::newRow("a running copy's")
        << QByteArray() << QByteArray("QLockFile") << false << 0644 << false;
    QTest::newRow("a running copy's, its pid not seen here (another pid namespace)")
        << lockText(deadPid(), "brev", here, machine, boot) << QByteArray("flock") << false << 0644
        << false;
    QTest::newRow("another user's that the player cannot open, held by a process")
        << lockText(deadPid(), "brev", here, machine, boot) << QByteArray("flock") << true << 0600
        << false;
    QTest::newRow("another host's") << lockText(deadPid(), "brev", "elsewhere",
                                                "0123456789abcdef0123456789abcdef", "another-boot")
                                    << QByteArray("none") << false << 0644 << false;
    QTest::newRow("a folder in its place")
        << QByteArray() << QByteArray("folder") << false << 0755 << false;
}

void TestProcess::aLockLeftBehindIsTakenOverWhoeverLeftIt() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, holder);
    QFETCH(bool, anotherOwners);
    QFETCH(int, mode);
    QFETCH(bool, taken);
    const bool root = geteuid() == 0;
    if (anotherOwners && !root)
        QSKIP("only root can give a file to another user");
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("brev.conf"));
    const QString lockFile = StoreLockFile::lockFileOf(store);
    const QByteArray name = QFile::encodeName(lockFile);
    const uid_t player = 65533;
    if (root)
        QCOMPARE(::chown(QFile::encodeName(dir.path()).constData(), player, player), 0);

    QLockFile running(lockFile);
    int held = -1;
    if (holder == "QLockFile") {
        QVERIFY(running.tryLock(0));
    } else if (holder == "folder") {
        QVERIFY(QDir().mkdir(lockFile));
    } else {
        QFile file(lockFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
        file.close();
        if (anotherOwners)
            QCOMPARE(::chown(name.constData(), kOtherUser, kOtherGroup), 0);
        else if (root)
            QCOMPARE(::chown(name.constData(), player, player), 0);
        QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    }
    if (holder == "flock") {
        held = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
    }
    const QByteArray before = contents(lockFile);
    {
        const AsPlayer as(player);
        StoreLockFile lock(store);
        QCOMPARE(lock.acquire(), taken);
        const QByteArray now = contents(lockFile);
        if (taken)
            QVERIFY2(now.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'),
                     now.constData());
        const std::optional<StoreRefusal> obstacle = lock.obstacle();
        QCOMPARE(obstacle ? obstacle->line() : QString(),
                 holder == "folder" ? QStringLiteral("brev: ") + lockFile +
                                          QStringLiteral(" is a folder, not the lock file brev "
                                                         "keeps there. Remove it, then start brev "
                                                         "again.\n")
                                    : QString());
    }
    // Released, a lock taken is gone; one not taken is as it was.
    QCOMPARE(QFileInfo::exists(lockFile), !taken);
    if (!taken)
        QCOMPARE(contents(lockFile), before);
    if (held >= 0)
        ::close(held);
}

void TestProcess::refusedStartsOpenNoAudioAndWriteNothing_data() {
    QTest::addColumn<QByteArray>("probe");
    QTest::addColumn<QByteArray>("audio");
    QTest::addColumn<QStringList>("files");
    // The probe's own folders are those of the copy that holds the store.
    QTest::newRow("large fonts") << QByteArray("start-fonts") << QByteArray("silent")
                                 << QStringList{"run"};
    QTest::newRow("a second copy") << QByteArray("start-second") << QByteArray("silent")
                                   << QStringList{"config", "config/brev", "run"};
    // The probe does see the audio module once a start has passed its checks.
    QTest::newRow("a start that passes")
        << QByteArray("start") << QByteArray("audio") << QStringList();
}

void TestProcess::refusedStartsOpenNoAudioAndWriteNothing() {
    QFETCH(QByteArray, probe);
    QFETCH(QByteArray, audio);
    QFETCH(QStringList, files);
    Home home;
    int code = -1;
    QCOMPARE(runProbe(probe, home, &code), audio);
    QCOMPARE(code, 0);
    // The audio output's own files (a sound server's cookie and sockets)
    // would show here too.
    if (probe != "start")
        QCOMPARE(entriesBelow(home.dir.path()), files);
}

void TestProcess::theGameSavesAndFreesItsStoreWhenTerminated() {
    Home home;
    seed(home.store(), 1234);
    Copy game(home);
    QVERIFY(game.painted(kStartMs));
    QVERIFY(QFile::exists(home.lock()));
    game.signal(SIGTERM);
    QCOMPARE(game.ended(), 0);
    QCOMPARE(stored(home.store(), QStringLiteral("bank")), QStringLiteral("1234"));
    QCOMPARE(stored(home.store(), QStringLiteral("games")), QStringLiteral("0"));
    QVERIFY(!QFile::exists(home.lock()));
}

// The game whose store cannot be read waits at its start-up box, which tells
// so; a signal then closes the box and ends the game as any system end: the
// store left as it is, the failure on standard error, the lock gone.
void TestProcess::aSignalEndsTheGameWhileItsStartUpBoxWaits() {
    Home home;
    QVERIFY(QDir().mkpath(QFileInfo(home.store()).path()));
    QCOMPARE(::mkfifo(QFile::encodeName(home.store()).constData(), 0600), 0);
    Copy game(home);
    QVERIFY(game.painted(kStartMs));
    QVERIFY(QFile::exists(home.lock()));
    game.signal(SIGTERM);
    QCOMPARE(game.ended(), 1);
    const QByteArray error = game.process.readAllStandardError();
    QVERIFY2(error.contains("brev: the profile could not be saved to " +
                            QFile::encodeName(home.store()) + ": it is not a regular file\n"),
             error.constData());
    QVERIFY(!QFile::exists(home.lock()));
    QCOMPARE(entriesBelow(home.config()), (QStringList{"brev", "brev/brev.conf"}));
    QVERIFY(!QFileInfo(home.store()).isFile());
}

void TestProcess::aSecondCopyLeavesTheFirstAloneAndADeadOneIsTakenOver() {
    Home home;
    seed(home.store(), 1234);
    Copy first(home);
    QVERIFY(first.painted(kStartMs));
    const QByteArray store = contents(home.store());
    const QByteArray lock = contents(home.lock());
    {
        // The second copy waits at its message box without a window of the
        // game (its box is seen in the start-up tests).
        Copy second(home);
        QVERIFY(!second.painted(3000));
        QCOMPARE(second.process.state(), QProcess::Running);
    }
    QCOMPARE(contents(home.store()), store);
    QCOMPARE(contents(home.lock()), lock);

    // A copy that dies leaves its lock behind; the next one takes it over.
    first.signal(SIGKILL);
    first.process.waitForFinished();
    QVERIFY(QFile::exists(home.lock()));
    Copy next(home);
    QVERIFY(next.painted(kStartMs));
    QVERIFY(contents(home.lock()) != lock);
    next.signal(SIGTERM);
    QCOMPARE(next.ended(), 0);
    QVERIFY(!QFile::exists(home.lock()));
}

// --- Root on another user's files ---------------------------------------------

namespace {

QString nameOfUser(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("user %1").arg(uid);
}

QString nameOfGroup(gid_t gid) {
    const group* entry = ::getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

// Everything below `folder` as it stands: each entry's owner, group and
// permissions, a file's bytes and a link's target.
QStringList stateBelow(const QString& folder) {
    QStringList state;
    for (const QString& entry : entriesBelow(folder)) {
        const QString path = folder + u'/' + entry;
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
            state << entry + QStringLiteral(" (gone)");
            continue;
        }
        QString line = entry + QStringLiteral(" %1:%2 %3")
                                   .arg(status.st_uid)
                                   .arg(status.st_gid)
                                   .arg(status.st_mode, 0, 8);
        if (S_ISREG(status.st_mode))
            line += u' ' + QString::fromLatin1(contents(path).toBase64());
        if (S_ISLNK(status.st_mode))
            line += QStringLiteral(" -> ") + QFileInfo(path).symLinkTarget();
        state << line;
    }
    return state;
}

// The path check for the user running the tests: root's own check when that
// is root, the same rule for any other user.
class PlayerPathCheck : public StoreAccess {
  public:
    explicit PlayerPathCheck(const QString& store) : store_(store) {}
    std::optional<StoreRefusal> refusal() override {
        if (::geteuid() == 0)
            return StorePathCheck(store_, 0).refusal();
        return foreignPartOf(store_, ::geteuid());
    }

  private:
    QString store_;
};

void makeFolder(const QString& path, mode_t mode, uid_t owner = ::geteuid(),
                gid_t group = ::getegid()) {
    QVERIFY(QDir().mkpath(path));
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::chown(name.constData(), owner, group), 0);
    QCOMPARE(::chmod(name.constData(), mode), 0);
}

void makeFile(const QString& path, const QByteArray& bytes, uid_t owner = ::geteuid()) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::chown(name.constData(), owner, ::getegid()), 0);
    QCOMPARE(::chmod(name.constData(), 0600), 0);
}

void makeLink(const QString& path, const QString& target, uid_t owner = ::geteuid()) {
    QVERIFY(QFile::link(target, path));
    QCOMPARE(::lchown(QFile::encodeName(path).constData(), owner, ::getegid()), 0);
}

const QByteArray kSeeded = "[player1]\nbank=1234\nreelspeed=1\n";

// Lays out the files of `layout` below `base`; the store's path. The home is
// base/home, the store base/home/.config/brev/brev.conf.
QString layOut(const QString& layout, const QString& base) {
    const QString home = base + QStringLiteral("/home");
    const QString folder = home + QStringLiteral("/.config/brev");
    const QString store = folder + QStringLiteral("/brev.conf");
    const uid_t me = ::geteuid();
    if (layout == "home of another") {
        makeFolder(home, 0755, kOtherUser, kOtherGroup);
        return store;
    }
    // The path as the environment may give it: cleaned, it is the other
    // user's; walked as it stands, the kernel would stop where it fails.
    if (layout == "dot-dot after a folder not there") {
        makeFolder(home, 0755, kOtherUser, kOtherGroup);
        return base + QStringLiteral("/missing/../home/.config/brev/brev.conf");
    }
    if (layout == "dot-dot after a file") {
        makeFolder(home, 0755, kOtherUser, kOtherGroup);
        makeFile(base + QStringLiteral("/file"), "a file\n");
        return base + QStringLiteral("/file/x/../../home/.config/brev/brev.conf");
    }
    if (layout == "sticky, folder not there") {
        makeFolder(base + QStringLiteral("/tmp"), 01777);
        return base + QStringLiteral("/tmp/brev/brev.conf");
    }
    makeFolder(home, 0700);
    makeFolder(home + QStringLiteral("/.config"), 0755);
    if (layout == "folder of another" || layout == "folder and store of another") {
        makeFolder(folder, 0755, kOtherUser, kOtherGroup);
        if (layout == "folder and store of another")
            makeFile(store, kSeeded, kOtherUser);
        return store;
    }
    if (layout == "others write") {
        makeFolder(home + QStringLiteral("/.config"), 0777);
        return store;
    }
    if (layout == "group writes") {
        makeFolder(home + QStringLiteral("/.config"), 0775, me, kOtherGroup);
        return store;
    }
    if (layout == "sticky") {
        makeFolder(base + QStringLiteral("/tmp"), 01777);
        makeFolder(base + QStringLiteral("/tmp/brev"), 0755);
        makeFile(base + QStringLiteral("/tmp/brev/brev.conf"), kSeeded);
        return base + QStringLiteral("/tmp/brev/brev.conf");
    }
    if (layout == "link in a link") {
        // The store's folder is a link to base/d, where the store is a
        // relative link: from base/d it leads to base/other (the kernel's
        // way), from the folder's path to .config/other (another user's).
        makeFolder(home + QStringLiteral("/.config/other"), 0755, me == 0 ? kOtherUser : me,
                   me == 0 ? kOtherGroup : ::getegid());
        makeFolder(base + QStringLiteral("/other"), 0755);
        makeFile(base + QStringLiteral("/other/brev.conf"), kSeeded);
        makeFolder(base + QStringLiteral("/d"), 0755);
        makeLink(folder, base + QStringLiteral("/d"));
        makeLink(base + QStringLiteral("/d/brev.conf"), QStringLiteral("../other/brev.conf"));
        return store;
    }
    makeFolder(folder, 0755);
    if (layout == "default ACL") {
        const QString entry = QStringLiteral("u:%1:rwx").arg(kOtherUser);
        if (QProcess::execute(QStringLiteral("setfacl"),
                              {QStringLiteral("-d"), QStringLiteral("-m"), entry,
                               home + QStringLiteral("/.config")}) != 0)
            return QString();
    }
    if (layout == "link of another") {
        makeFile(base + QStringLiteral("/secret"), "root's own\n");
        makeLink(store, base + QStringLiteral("/secret"), kOtherUser);
    } else if (layout == "link into another") {
        makeFolder(base + QStringLiteral("/other"), 0755, kOtherUser, kOtherGroup);
        makeFile(base + QStringLiteral("/other/brev.conf"), kSeeded, kOtherUser);
        makeLink(store, QStringLiteral("../../../other/brev.conf"));
    } else if (layout == "own link") {
        makeFolder(base + QStringLiteral("/dotfiles"), 0700);
        makeFile(base + QStringLiteral("/dotfiles/brev.conf"), kSeeded);
        makeLink(store, base + QStringLiteral("/dotfiles/brev.conf"));
    } else {
        makeFile(store, kSeeded);
    }
    return store;
}

} // namespace

void TestProcess::rootPlaysOnlyOnAStoreThatIsRootsAlone_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("needsRoot"); // gives files to another user
    // The refusal, "@" standing for the folder of the layout, "%user" and
    // "%group" for the other user and group, "%mine" for the tests' group;
    // empty when the game plays.
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("startAs");

    const QString owner = QStringLiteral("%user");
    const QString anyone = QStringLiteral("the user whose files these are");
    QTest::newRow("another user's home without ~/.config")
        << "home of another" << true << "@/home belongs to %user." << owner;
    QTest::newRow("another user's store folder without a store")
        << "folder of another" << true << "@/home/.config/brev belongs to %user." << owner;
    QTest::newRow("another user's store folder with a store")
        << "folder and store of another" << true << "@/home/.config/brev belongs to %user."
        << owner;
    QTest::newRow("the store a link of another user's to a root file")
        << "link of another" << true << "@/home/.config/brev/brev.conf belongs to %user." << owner;
    QTest::newRow("the store a root link into another user's folder")
        << "link into another" << true << "@/other belongs to %user." << owner;
    QTest::newRow("a root folder that every user may write")
        << "others write" << false
        << "@/home/.config may be written by the group %mine and by every user." << anyone;
    QTest::newRow("a root folder that its group may write")
        << "group writes" << true << "@/home/.config may be written by the group %group." << anyone;
    QTest::newRow("another user's home after .. below a folder not there")
        << "dot-dot after a folder not there" << true << "@/home belongs to %user." << owner;
    QTest::newRow("another user's home after .. below a file")
        << "dot-dot after a file" << true << "@/home belongs to %user." << owner;
    QTest::newRow("a folder to be made right inside a sticky folder")
        << "sticky, folder not there" << false
        << "@/tmp may be written by other users, and brev would make @/tmp/brev in it."
        << QString();
    QTest::newRow("a root folder whose default ACL lets another user write")
        << "default ACL" << false
        << "@/home/.config lets %user write what is made in it (its default ACL)." << anyone;
    QTest::newRow("a root folder that exists under a sticky folder")
        << "sticky" << false << QString() << QString();
    QTest::newRow("a relative link inside a link, followed as the kernel does")
        << "link in a link" << false << QString() << QString();
    QTest::newRow("root's own home") << "own" << false << QString() << QString();
    QTest::newRow("root's own link to its store") << "own link" << false << QString() << QString();
}

// With root's rights the game plays only on a store whose path no other user
// has a say in; refused, it says where and why, makes nothing, switches
// nothing and ends with status 1. Any other user's table runs the same rule
// for that user (the rows that give files away need root).
void TestProcess::rootPlaysOnlyOnAStoreThatIsRootsAlone() {
    QFETCH(QString, layout);
    QFETCH(bool, needsRoot);
    QFETCH(QString, problem);
    QFETCH(QString, startAs);
    if (needsRoot && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    QTemporaryDir dir;
    // The path as a copy with root's rights takes it from the environment.
    const QString laid = layOut(layout, dir.path());
    if (QTest::currentTestFailed())
        return;
    if (laid.isEmpty())
        QSKIP("no setfacl, or no ACLs here");
    const QString store = storePathFor(laid, 0);
    const auto fill = [&](QString text) {
        return text.replace(u'@', dir.path())
            .replace(QStringLiteral("%user"), nameOfUser(kOtherUser))
            .replace(QStringLiteral("%group"), nameOfGroup(kOtherGroup))
            .replace(QStringLiteral("%mine"), nameOfGroup(::getegid()));
    };

    FileSettingsStore settings(store);
    StoreLockFile lock(store);
    ModeRecordFile record(store);
    PlayerPathCheck access(store);
    Doubles d;
    Services s = d.services();
    s.settings = &settings;
    s.lock = &lock;
    s.modeRecord = &record;
    s.access = &access;
    Game game(s);
    const QStringList before = stateBelow(dir.path());
    const QStringList entriesBefore = entriesBelow(dir.path());
    const QByteArray error = standardErrorOf([&] { game.start(); });

    if (problem.isEmpty()) {
        QCOMPARE(d.terminator.ended, 0);
        QVERIFY2(!error.contains("brev:"), error.constData());
        QVERIFY(d.messages.shown.empty());
        QCOMPARE(game.machine.profile.bank, 1234);
        QVERIFY(d.display.requests == std::vector<ScreenSize>({{800, 600}}));
        game.machine.profile.bank = 4321;
        game.window.mnuexit->trigger();
        QCOMPARE(d.terminator.status, 0);
        QCOMPARE(stored(store, QStringLiteral("bank")), QStringLiteral("4321"));
        // The save went where the store was read, and nothing is left beside.
        QCOMPARE(entriesBelow(dir.path()), entriesBefore);
        return;
    }
    // No one to start as: the folder to be made.
    const QString advice =
        startAs.isEmpty()
            ? QStringLiteral("Make it first, as root, or start brev as root with root's own home "
                             "(sudo -H or su -).")
            : QStringLiteral("Start brev as ") + fill(startAs) +
                  QStringLiteral(" (without sudo), or as root with root's own home (sudo -H or su "
                                 "-).");
    QCOMPARE(QString::fromLocal8Bit(error),
             QStringLiteral("brev: ") + fill(problem) + QStringLiteral(" ") + advice + u'\n');
    QCOMPARE(d.messages.shown.size(), std::size_t(1));
    QCOMPARE(d.messages.shown.front().title, QStringLiteral("Slot_Brev"));
    QCOMPARE(d.messages.shown.front().text,
             QStringLiteral("Sorry... ") + fill(problem) + QChar(13) + advice);
    QCOMPARE(d.terminator.ended, 1);
    QCOMPARE(d.terminator.status, 1);
    QCOMPARE(stateBelow(dir.path()), before);
    QVERIFY(d.display.requests.empty());
    QVERIFY(!d.modeRecord.kept);
    QVERIFY(game.window.isHidden());
}

// The game itself, run by root with another user's home, on a display whose
// cookie is in that home: it says so on standard error while its box waits
// on that display, with root's own settings. Nothing is made in the home,
// nor where the home's font settings keep their caches.
void TestProcess::theGameRunByRootOnAnotherUsersHomeMakesNothing() {
    if (::geteuid() != 0)
        QSKIP("the game checks its store's path only with root's rights");
    const QString font =
        QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() ||
        !QFile::exists(font))
        QSKIP("needs xvfb-run and the Liberation fonts");
    Home home;
    const QString user = home.dir.filePath(QStringLiteral("ann"));
    const QString cache = home.dir.filePath(QStringLiteral("cache"));
    makeFolder(user, 0755, kOtherUser, kOtherGroup);
    for (const char* folder : {"/fonts", "/.config", "/.config/fontconfig"})
        makeFolder(user + folder, 0755, kOtherUser, kOtherGroup);
    QVERIFY(QFile::copy(font, user + QStringLiteral("/fonts/sans.ttf")));
    makeFile(user + QStringLiteral("/.config/fontconfig/fonts.conf"),
             "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
             "<fontconfig><dir>" +
                 QFile::encodeName(user) + "/fonts</dir><cachedir>" + QFile::encodeName(cache) +
                 "</cachedir></fontconfig>\n",
             kOtherUser);
    QProcessEnvironment env = home.environment();
    env.insert(QStringLiteral("HOME"), user);
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    const QByteArray line = "brev: " + QFile::encodeName(user) + " belongs to " +
                            nameOfUser(kOtherUser).toLocal8Bit() + ". Start brev as " +
                            nameOfUser(kOtherUser).toLocal8Bit() +
                            " (without sudo), or as root with root's own home (sudo -H or su "
                            "-).\n";
    // Without a display the line is all.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess bare;
    bare.setProcessEnvironment(env);
    bare.start(QStringLiteral(BREV_PROGRAM), {});
    QVERIFY(bare.waitForFinished(kStartMs));
    QCOMPARE(bare.exitCode(), 1);
    QCOMPARE(bare.readAllStandardError(), line);
    QCOMPARE(entriesBelow(user),
             QStringList({".config", ".config/fontconfig", ".config/fontconfig/fonts.conf", "fonts",
                          "fonts/sans.ttf"}));

    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess game;
    game.setProcessEnvironment(env);
    // A group of its own, so that the display, its runner and the game end
    // together.
    game.setChildProcessModifier([] { ::setsid(); });
    // The cookie goes to the home's .Xauthority; the game is started without
    // XAUTHORITY, as Xlib then looks in the home.
    game.start(QStringLiteral("xvfb-run"),
               {QStringLiteral("-a"), QStringLiteral("-f"), user + QStringLiteral("/.Xauthority"),
                QStringLiteral("-s"), QStringLiteral("-nolisten tcp"), QStringLiteral("env"),
                QStringLiteral("-u"), QStringLiteral("XAUTHORITY"), QStringLiteral(BREV_PROGRAM)});
    QByteArray error;
    QElapsedTimer clock;
    clock.start();
    while (!error.contains(line) && clock.elapsed() < kStartMs &&
           game.state() != QProcess::NotRunning) {
        game.waitForReadyRead(50);
        error += game.readAllStandardError();
    }
    const bool waiting = game.state() == QProcess::Running;
    if (game.processId() > 0)
        ::kill(-pid_t(game.processId()), SIGTERM);
    game.waitForFinished();
    QVERIFY2(error.contains(line), error.constData());
    QVERIFY(waiting); // its box shows on the display
    QCOMPARE(entriesBelow(user),
             (QStringList{".Xauthority", ".config", ".config/fontconfig",
                          ".config/fontconfig/fonts.conf", "fonts", "fonts/sans.ttf"}));
    QVERIFY(!QFileInfo::exists(cache));
}

// --- Probes ------------------------------------------------------------------

namespace {

bool audioModuleLoaded() {
    void* module = dlopen(QFile::encodeName(audioModulePath()).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (module)
        dlclose(module);
    return module != nullptr;
}

// A start-up with the real sound and store lock: "start", "start-fonts" (at
// 120 dots per inch) or "start-second" (another copy holds the store).
// Prints whether the audio module was loaded.
int startProbe(const QByteArray& which) {
    const QString store = storeIn(qEnvironmentVariable("XDG_CONFIG_HOME"));
    Doubles d;
    QtSound sound;
    StoreLockFile lock(store);
    StoreLockFile other(store);
    if (which == "start-second" && !other.acquire())
        return 2;
    if (which == "start-fonts")
        d.dpi.dpi = 120;
    Services s = d.services();
    s.sound = &sound;
    s.lock = &lock;
    Game game(s);
    game.start();
    // The sound thread loads the module when asked to; give it the time.
    QElapsedTimer clock;
    clock.start();
    const int wait = which == "start" ? 60000 : 500;
    while (!audioModuleLoaded() && clock.elapsed() < wait)
        QTest::qWait(10);
    std::printf("%s", audioModuleLoaded() ? "audio" : "silent");
    return 0;
}

// The game on the real store ends by exit() from inside the event loop, as
// the X11 plugin ends it when the display goes: "exit-idle" with the credit
// changed, "exit-spin" at the first yield after a spin booked its bet.
int exitProbe(const QByteArray& which) {
    FileSettingsStore settings(storeIn(qEnvironmentVariable("XDG_CONFIG_HOME")));
    Doubles d;
    HookYield yield;
    Services s = d.services();
    s.settings = &settings;
    s.yield = &yield;
    Game game(s);
    game.start();
    const SaveAtExit saving([&game] { game.cabinet.saveAtAbruptEnd(); });
    const auto end = [] {
        std::printf("exiting");
        std::fflush(stdout);
        std::exit(1);
    };
    if (which == "exit-idle") {
        game.machine.profile.bank = 654;
        QTimer::singleShot(0, end);
    } else {
        yield.hook = [&game, end] {
            if (game.machine.profile.games > 0)
                end();
        };
        for (int stop : MachineFixture::findStops(1, 20, quiet))
            d.random.queued.push_back(stop);
        QTimer::singleShot(0, [&game] { game.window.play[1]->press(); });
    }
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    const QByteArray which = qgetenv("BREV_PROBE");
    QApplication app(argc, argv);
    if (which.startsWith("start"))
        return startProbe(which);
    if (which.startsWith("exit"))
        return exitProbe(which);
    TestProcess test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_process.moc"
