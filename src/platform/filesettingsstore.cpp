#include "platform/filesettingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brev {

int StoreFileCalls::create(const char* path) {
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

ssize_t StoreFileCalls::write(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

int StoreFileCalls::sync(int fd) {
    return ::fsync(fd);
}

int StoreFileCalls::close(int fd) {
    return ::close(fd);
}

int StoreFileCalls::rename(const char* from, const char* to) {
    return ::rename(from, to);
}

namespace {

StoreFileCalls posixCalls;

constexpr int kSuffixLength = 6;
const QString kTemporaryMark = QStringLiteral(".tmp-");

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The whole file; empty when there is none; nothing, with the reason, when
// it cannot be read. Only a regular file of a store's size is read: the
// open does not block (a FIFO), and nothing else (a device, a folder, a
// file of gigabytes) is taken for a store.
std::optional<QByteArray> readStoreFile(const QString& path, QString* reason) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return QByteArray();
        *reason = systemReason(errno);
        return std::nullopt;
    }
    const auto fail = [&](const QString& why) {
        ::close(fd);
        *reason = why;
        return std::nullopt;
    };
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return fail(systemReason(errno));
    if (!S_ISREG(status.st_mode))
        return fail(QStringLiteral("it is not a regular file"));
    const auto tooLarge = QStringLiteral("it is larger than %1 MiB, far more than a store holds")
                              .arg(FileSettingsStore::kMaxFileBytes >> 20);
    if (status.st_size > FileSettingsStore::kMaxFileBytes)
        return fail(tooLarge);
    QByteArray data;
    data.reserve(qsizetype(status.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(systemReason(errno));
        if (n == 0)
            break;
        // The file may have grown since the fstat.
        if (data.size() + n > FileSettingsStore::kMaxFileBytes)
            return fail(tooLarge);
        data.append(buffer, qsizetype(n));
    }
    ::close(fd);
    return data;
}

// The file a save replaces: a symbolic link is followed to its target, which
// keeps the link in place.
QString finalPath(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

bool isSuffixCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// Removes the temporary files a save cut short left beside the store; only
// plain files of that name, never a link or a folder.
void removeTemporaries(const QString& folder, const QString& store) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (isTemporaryFileOf(name, store))
            QFile::remove(dir.filePath(name));
}

QByteArray randomSuffix() {
    static constexpr char kCharacters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(kSuffixLength, '\0');
    for (char& c : suffix)
        c = kCharacters[QRandomGenerator::global()->bounded(int(sizeof kCharacters) - 1)];
    return suffix;
}

bool writeAll(StoreFileCalls& calls, int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            calls.write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Makes the rename itself durable. Not every file system syncs a folder, and
// the new file is in place by then either way.
void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

// Puts `bytes` in place of the file at `target` through a temporary file in
// the same folder; on any failure the temporary file is removed, the file
// at `target` is not touched, and `reason` says why.
bool replaceFile(const QString& target, const QByteArray& bytes, StoreFileCalls& calls,
                 QString* reason) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder)) {
        *reason = QStringLiteral("its folder cannot be made");
        return false;
    }
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    // A store the user made read-only stays as it is, whoever runs the game.
    if (exists && (old.st_mode & S_IWUSR) == 0) {
        *reason = QStringLiteral("the file is read-only");
        return false;
    }
    if (exists && ::faccessat(AT_FDCWD, targetName.constData(), W_OK, AT_EACCESS) != 0) {
        *reason = systemReason(errno);
        return false;
    }
    removeTemporaries(folder, info.fileName());

    const QByteArray prefix =
        QFile::encodeName(folder + u'/' + u'.' + info.fileName() + kTemporaryMark);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = prefix + randomSuffix();
        fd = calls.create(temporary.constData());
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *reason = systemReason(errno);
        return false;
    }
    // The new file keeps the old one's permissions where it can.
    if (exists)
        (void)::fchmod(fd, old.st_mode & 07777);

    bool ok = writeAll(calls, fd, bytes) && calls.sync(fd) == 0;
    int error = errno;
    // The descriptor is released either way.
    if (calls.close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && calls.rename(temporary.constData(), targetName.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        *reason = systemReason(error);
        return false;
    }
    syncFolder(folder);
    return true;
}

} // namespace

bool isTemporaryFileOf(const QString& name, const QString& store) {
    const QString head = u'.' + store + kTemporaryMark;
    if (name.size() != head.size() + kSuffixLength || !name.startsWith(head))
        return false;
    for (qsizetype i = head.size(); i < name.size(); ++i)
        if (!isSuffixCharacter(name[i]))
            return false;
    return true;
}

QString userStorePath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder + QStringLiteral("/brev/brev.conf");
}

FileSettingsStore::FileSettingsStore() : FileSettingsStore(userStorePath()) {}

FileSettingsStore::FileSettingsStore(const QString& filePath, StoreFileCalls* calls)
    : path_(filePath), calls_(calls ? calls : &posixCalls) {}

FileSettingsStore::~FileSettingsStore() {
    if (worker_.joinable()) {
        worker_.request_stop();
        wake_.notify_all();
        worker_.join();
    }
}

StoreOutcome FileSettingsStore::loadLocked() {
    if (loaded_)
        return loadOutcome_;
    loaded_ = true;
    QString reason;
    const std::optional<QByteArray> bytes = readStoreFile(path_, &reason);
    if (!bytes) {
        loadOutcome_ = {false, path_, reason};
        return loadOutcome_;
    }
    text_ = StoreText::parse(*bytes);
    for (const Write& w : pending_)
        text_.setValue(w.section, w.key, w.value);
    return loadOutcome_;
}

StoreOutcome FileSettingsStore::load() {
    const std::lock_guard lock(data_);
    return loadLocked();
}

std::optional<QString> FileSettingsStore::read(const QString& section, const QString& key) {
    const std::lock_guard lock(data_);
    loadLocked();
    return text_.value(section, key);
}

void FileSettingsStore::write(const QString& section, const QString& key, const QString& value) {
    const std::lock_guard lock(data_);
    text_.setValue(section, key, value);
    // Only the last write of a key is pending, in the place of that write.
    std::erase_if(pending_, [&](const Write& w) { return w.section == section && w.key == key; });
    pending_.push_back({section, key, value});
}

StoreOutcome FileSettingsStore::flush() {
    const std::lock_guard saving(saving_);
    std::vector<Write> writes;
    {
        const std::lock_guard lock(data_);
        // A file that could not be read is never saved over: it may hold
        // profiles.
        if (const StoreOutcome loaded = loadLocked(); !loaded)
            return loaded;
        writes = pending_;
    }
    const QString target = finalPath(path_);
    QString reason;
    const std::optional<QByteArray> stored = readStoreFile(target, &reason);
    if (!stored)
        return {false, path_, reason};
    StoreText text = StoreText::parse(*stored);
    for (const Write& w : writes)
        text.setValue(w.section, w.key, w.value);
    if (!replaceFile(target, text.serialize(), *calls_, &reason))
        return {false, path_, reason};

    const std::lock_guard lock(data_);
    // Writes made meanwhile stay pending.
    std::erase_if(pending_, [&](const Write& w) {
        return std::find(writes.begin(), writes.end(), w) != writes.end();
    });
    for (const Write& w : pending_)
        text.setValue(w.section, w.key, w.value);
    text_ = std::move(text);
    return {};
}

void FileSettingsStore::flushInBackground(std::function<void(const StoreOutcome&)> done) {
    done_ = std::move(done);
    if (!receiver_)
        receiver_ = std::make_unique<QObject>();
    if (!worker_.joinable())
        worker_ = std::jthread([this](std::stop_token stop) { work(stop); });
    {
        const std::lock_guard lock(asked_);
        flushAsked_ = true;
    }
    wake_.notify_one();
}

void FileSettingsStore::forgetBackgroundOutcomes() {
    done_ = nullptr;
}

void FileSettingsStore::work(std::stop_token stop) {
    for (;;) {
        {
            std::unique_lock lock(asked_);
            // A flush asked for before the store closes is still made.
            wake_.wait(lock, stop, [this] { return flushAsked_; });
            if (!flushAsked_)
                return;
            flushAsked_ = false;
        }
        const StoreOutcome outcome = flush();
        QMetaObject::invokeMethod(
            receiver_.get(),
            [this, outcome] {
                if (done_)
                    done_(outcome);
            },
            Qt::QueuedConnection);
    }
}

} // namespace brev
