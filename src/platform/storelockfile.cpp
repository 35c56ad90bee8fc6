#include "platform/storelockfile.h"

#include "platform/wholefile.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace brev {

namespace {

// What a lock file says of the copy that made it.
enum class Maker { Running, Gone, Unknown };

// QLockFile makes its file, locks it with flock() and then writes it: a lock
// found empty may be that moment of a copy that starts.
constexpr std::chrono::milliseconds kWriteTime{200};
// How long a copy waits for its turn at the store's folder, and how often it
// looks.
constexpr std::chrono::milliseconds kTurnWait{2000};
constexpr std::chrono::milliseconds kTurnStep{10};
// Far more than a lock file holds.
constexpr qsizetype kMaxLockBytes = 4096;

// The name of the program that runs as `pid`; empty when it cannot be seen
// (another user's process).
QByteArray programOf(qint64 pid) {
    char target[4096];
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t n = ::readlink(link.constData(), target, sizeof target);
    if (n <= 0)
        return {};
    QByteArray path(target, qsizetype(n));
    // A program replaced on disk while it runs.
    const QByteArray deleted = " (deleted)";
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path.mid(path.lastIndexOf('/') + 1);
}

// QLockFile writes one line each: the holder's pid, its program, the host's
// name, the machine's id and the boot's id.
Maker makerOf(const QByteArray& text) {
    if (text.size() > kMaxLockBytes)
        return Maker::Unknown;
    const QByteArrayList lines = text.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return Maker::Unknown;
    const QByteArray host = lines.value(2);
    const QByteArray machine = lines.value(3);
    const bool here = machine.isEmpty()
                          ? host.isEmpty() || host == QSysInfo::machineHostName().toUtf8()
                          : machine == QSysInfo::machineUniqueId();
    // A copy on another host cannot be seen from here: it may run.
    if (!here)
        return Maker::Running;
    const QByteArray boot = lines.value(4);
    if (!boot.isEmpty() && boot != QSysInfo::bootUniqueId())
        return Maker::Gone;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return Maker::Gone;
    // The pid may have gone to another program since.
    const QByteArray program = programOf(pid);
    return program.isEmpty() || program == lines.value(1) ? Maker::Running : Maker::Gone;
}

// The open file's first bytes, one more than a lock file may hold; nothing
// when it cannot be read.
std::optional<QByteArray> readLock(int fd) {
    QByteArray text(kMaxLockBytes + 1, '\0');
    qsizetype size = 0;
    while (size < text.size()) {
        const ssize_t n = ::pread(fd, text.data() + size, std::size_t(text.size() - size), size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        size += n;
    }
    text.truncate(size);
    return text;
}

// Whether a process holds a lock on the file `seen`, as the kernel lists the
// locks held; true when that cannot be read, so that a lock is never taken
// from a copy that may run.
bool heldByAProcess(const struct stat& seen) {
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF": the file system's
    // device numbers, then the inode; a waiter's line has "->" after the
    // number. Only the inode is compared: some file systems (btrfs) show
    // another device there than stat() gives, and a lock on another file of
    // the same inode number only keeps a stale lock a while longer.
    const QByteArray inode = ':' + QByteArray::number(quint64(seen.st_ino));
    for (QByteArray line = locks.readLine(); !line.isEmpty(); line = locks.readLine()) {
        const QByteArrayList words = line.simplified().split(' ');
        const QByteArray file = words.value(words.value(1) == "->" ? 6 : 5);
        if (file.endsWith(inode) && file.count(':') == 2)
            return true;
    }
    return false;
}

// Removes the file at `path` if it is still the one `seen`.
void removeIfStill(const QByteArray& path, const struct stat& seen) {
    struct stat now {};
    if (::lstat(path.constData(), &now) == 0 && now.st_dev == seen.st_dev &&
        now.st_ino == seen.st_ino)
        ::unlink(path.constData());
}

// Removes the lock file at `path` when no copy that runs on this host made
// it, whoever owns it: it only has to be removable, not writable. The file is
// held by flock() from the moment it is read until it is gone, as a running
// QLockFile holds its own, so a copy that runs keeps its lock and no two
// copies remove the same one. A file that holds nothing a lock holds is no
// copy's lock; one that cannot be opened is judged by whether a process
// holds a lock on it.
void removeIfStale(const QByteArray& path) {
    for (int look = 1;; ++look) {
        struct stat seen {};
        if (::lstat(path.constData(), &seen) != 0)
            return;
        const int fd =
            ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            // Another user's that this one may not open: stale when no
            // process holds it, looked at twice like a lock found empty.
            if (errno != EACCES || heldByAProcess(seen))
                return;
            if (look == 1) {
                std::this_thread::sleep_for(kWriteTime);
                continue;
            }
            removeIfStill(path, seen);
            return;
        }
        Maker maker = Maker::Gone;
        if (::fstat(fd, &seen) != 0 ||
            (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK))
            maker = Maker::Running;
        else if (S_ISREG(seen.st_mode))
            if (const std::optional<QByteArray> text = readLock(fd))
                maker = makerOf(*text);
        if (maker == Maker::Unknown && look == 1) {
            ::close(fd);
            std::this_thread::sleep_for(kWriteTime);
            continue;
        }
        if (maker != Maker::Running)
            removeIfStill(path, seen);
        ::close(fd);
        return;
    }
}

// What stands in the place of the lock file at `path` that is not a file: a
// folder, a link and the like; nothing when it is a file or nothing is there.
std::optional<StoreRefusal> obstacleAt(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return std::nullopt;
    const char* what = S_ISDIR(status.st_mode)    ? "a folder"
                       : S_ISLNK(status.st_mode)  ? "a link"
                       : S_ISFIFO(status.st_mode) ? "a named pipe"
                       : S_ISSOCK(status.st_mode) ? "a socket"
                                                  : "a device";
    return StoreRefusal{path + QStringLiteral(" is ") + QLatin1String(what) +
                            QStringLiteral(", not the lock file brev keeps there."),
                        QStringLiteral("Remove it, then start brev again.")};
}

} // namespace

QString StoreLockFile::lockFileOf(const QString& storeFile) {
    // Not the store's name with ".lock": the store's own writer may take
    // that one for the moment of a save.
    return storeFile + QStringLiteral(".running");
}

StoreLockFile::StoreLockFile(const QString& storeFile)
    : lock_(lockFileOf(storeFile)), folder_(QFileInfo(storeFile).absolutePath()) {
    // Only a dead owner makes a lock stale, never its age: a game may run
    // for days.
    lock_.setStaleLockTime(0);
}

bool StoreLockFile::acquire() {
    if (lock_.isLocked())
        return true;
    obstacle_ = obstacleAt(lock_.fileName());
    if (obstacle_)
        return false;
    makeFolders(folder_);
    // Copies that start together take turns by a flock() on the folder, so
    // that none takes another's fresh lock for a stale one. A turn is a
    // moment; one not had within kTurnWait (a copy stopped in its turn) or
    // not at all leaves a stale lock to QLockFile, which takes over only
    // what it may write.
    const int folder =
        ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int turn = -1;
    for (auto waited = std::chrono::milliseconds(0); folder >= 0 && waited <= kTurnWait;
         waited += kTurnStep) {
        turn = ::flock(folder, LOCK_EX | LOCK_NB);
        if (turn == 0 || (errno != EWOULDBLOCK && errno != EINTR))
            break;
        std::this_thread::sleep_for(kTurnStep);
    }
    if (turn == 0)
        removeIfStale(QFile::encodeName(lock_.fileName()));
    const bool taken = lock_.tryLock(0) || lock_.error() != QLockFile::LockFailedError;
    if (folder >= 0)
        ::close(folder);
    return taken;
}

void StoreLockFile::release() {
    lock_.unlock();
}

} // namespace brev
