#include "platform/filesettingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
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

// The whole file; empty when there is none, nothing when it cannot be read.
std::optional<QByteArray> readFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    QByteArray data;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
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

// The temporary files of a store are its name, a dot and six letters or
// digits; one is only left behind by a save cut short.
bool isTemporaryOf(const QString& name, const QString& store) {
    if (name.size() != store.size() + 1 + kSuffixLength || !name.startsWith(store) ||
        name[store.size()] != u'.')
        return false;
    for (qsizetype i = store.size() + 1; i < name.size(); ++i)
        if (!isSuffixCharacter(name[i]))
            return false;
    return true;
}

void removeTemporaries(const QString& folder, const QString& store) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (isTemporaryOf(name, store))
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
// the same folder; on any failure the temporary file is removed and the file
// at `target` is not touched.
bool replaceFile(const QString& target, const QByteArray& bytes, StoreFileCalls& calls) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    // A store file the user made read-only stays as it is.
    if (exists && ::faccessat(AT_FDCWD, targetName.constData(), W_OK, AT_EACCESS) != 0)
        return false;
    removeTemporaries(folder, info.fileName());

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = targetName + '.' + randomSuffix();
        fd = calls.create(temporary.constData());
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // The new file keeps the old one's permissions where it can.
    if (exists)
        (void)::fchmod(fd, old.st_mode & 07777);

    bool ok = writeAll(calls, fd, bytes) && calls.sync(fd) == 0;
    ok = calls.close(fd) == 0 && ok; // the descriptor is released either way
    ok = ok && calls.rename(temporary.constData(), targetName.constData()) == 0;
    if (!ok) {
        ::unlink(temporary.constData());
        return false;
    }
    syncFolder(folder);
    return true;
}

} // namespace

QString userStorePath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder + QStringLiteral("/brev/brev.conf");
}

FileSettingsStore::FileSettingsStore() : FileSettingsStore(userStorePath()) {}

FileSettingsStore::FileSettingsStore(const QString& filePath, StoreFileCalls* calls)
    : path_(filePath), calls_(calls ? calls : &posixCalls),
      text_(StoreText::parse(readFile(filePath).value_or(QByteArray()))) {}

std::optional<QString> FileSettingsStore::read(const QString& section, const QString& key) {
    return text_.value(section, key);
}

bool FileSettingsStore::write(const QString& section, const QString& key, const QString& value) {
    text_.setValue(section, key, value);
    // Only the last write of a key is pending, in the place of that write.
    std::erase_if(pending_, [&](const Write& w) { return w.section == section && w.key == key; });
    pending_.push_back({section, key, value});
    return true;
}

bool FileSettingsStore::flush() {
    const QString target = finalPath(path_);
    // A file that cannot be read is never saved over: it may hold profiles.
    const std::optional<QByteArray> stored = readFile(target);
    if (!stored)
        return false;
    StoreText text = StoreText::parse(*stored);
    for (const Write& w : pending_)
        text.setValue(w.section, w.key, w.value);
    if (!replaceFile(target, text.serialize(), *calls_))
        return false;
    text_ = std::move(text);
    pending_.clear();
    return true;
}

} // namespace brev
