#include "platform/wholefile.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace brev {

int StoreFileCalls::create(const char* path) {
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

int StoreFileCalls::chown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}

int StoreFileCalls::setxattr(int fd, const char* name, const void* value, std::size_t size) {
    return ::fsetxattr(fd, name, value, size, 0);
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

constexpr int kSuffixLength = 6;
const QString kTemporaryMark = QStringLiteral(".tmp-");

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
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

// The bytes `call` puts in a buffer of the size it asks for first (an
// extended attribute or the list of their names); nothing, with errno set,
// when it fails.
template <typename Call> std::optional<QByteArray> sizedRead(Call call) {
    // The value may grow between the two calls.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray bytes(qsizetype(size), '\0');
        const ssize_t got = call(bytes.data(), std::size_t(size));
        if (got >= 0)
            return bytes.left(qsizetype(got));
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

// What an access ACL grants the file's group: its group entry as far as its
// mask allows; nothing when the ACL makes no sense.
mode_t groupPermissionsOf(const QByteArray& acl) {
    mode_t group = 0;
    mode_t mask = 07;
    for (const AclEntry& entry : aclEntries(acl)) {
        if (entry.tag == AclEntry::OwningGroup)
            group = entry.permissions;
        else if (entry.tag == AclEntry::Mask)
            mask = entry.permissions;
    }
    return group & mask;
}

// The ACL with its group entry granting nothing, for a file whose group is
// not the old file's.
QByteArray withoutGroup(QByteArray acl) {
    for (qsizetype at = 4; at + 8 <= acl.size(); at += 8)
        if (qFromLittleEndian<quint16>(acl.constData() + at) == AclEntry::OwningGroup)
            qToLittleEndian<quint16>(0, acl.data() + at + 2);
    return acl;
}

// Gives the new file `fd` the extended attributes of the file at `path`.
// With the access ACL carried over, `mode`'s group bits are its mask, as
// they were. One that cannot be set is left out; when that is the ACL, `mode`
// takes its group permissions from the ACL's group entry and not from its
// mask, which also covers the ACL's other users and groups. Where the new
// file does not have the old one's group (`groupKept` false) that group gets
// nothing, whatever the ACL says. An access ACL the old file does not have
// (from the folder's default ACL) is taken off the new file.
void copyAttributes(const QByteArray& path, int fd, StoreFileCalls& calls, bool groupKept,
                    mode_t* mode) {
    const char* from = path.constData();
    const std::optional<QByteArray> names = sizedRead(
        [from](char* buffer, std::size_t size) { return ::llistxattr(from, buffer, size); });
    for (const QByteArray& name : names.value_or(QByteArray()).split('\0')) {
        if (name.isEmpty() || name == kAccessAcl)
            continue;
        const std::optional<QByteArray> value = extendedAttribute(path, name.constData());
        if (value)
            (void)calls.setxattr(fd, name.constData(), value->constData(),
                                 std::size_t(value->size()));
    }
    std::optional<QByteArray> acl = extendedAttribute(path, kAccessAcl);
    const bool none = !acl && (errno == ENODATA || errno == ENOTSUP);
    if (acl && !groupKept)
        acl = withoutGroup(*acl);
    if (acl && calls.setxattr(fd, kAccessAcl, acl->constData(), std::size_t(acl->size())) == 0)
        return;
    if (!none)
        *mode = (*mode & ~mode_t(S_IRWXG)) | groupPermissionsOf(acl.value_or(QByteArray())) << 3;
    else if (!groupKept)
        *mode &= ~mode_t(S_IRWXG);
    // With an ACL left on the new file, the group permissions are its mask.
    if (::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP)
        *mode &= ~mode_t(S_IRWXG);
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

} // namespace

bool makeFolders(const QString& folder) {
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(clean).isDir())
        return true;
    const qsizetype slash = clean.lastIndexOf(u'/');
    if (slash > 0 && !makeFolders(clean.left(slash)))
        return false;
    return ::mkdir(QFile::encodeName(clean).constData(), 0700) == 0 || errno == EEXIST;
}

std::optional<QByteArray> extendedAttribute(const QByteArray& path, const char* name) {
    const char* from = path.constData();
    return sizedRead([from, name](char* buffer, std::size_t size) {
        return ::lgetxattr(from, name, buffer, size);
    });
}

std::vector<AclEntry> aclEntries(const QByteArray& acl) {
    // A version (2), then entries of a tag, permissions and an id, of 16,
    // 16 and 32 bits, all little-endian.
    const char* data = acl.constData();
    if (acl.size() < 4 || (acl.size() - 4) % 8 != 0 || qFromLittleEndian<quint32>(data) != 2)
        return {};
    std::vector<AclEntry> entries;
    for (qsizetype at = 4; at < acl.size(); at += 8)
        entries.push_back({qFromLittleEndian<quint16>(data + at),
                           quint16(qFromLittleEndian<quint16>(data + at + 2) & 07),
                           qFromLittleEndian<quint32>(data + at + 4)});
    return entries;
}

StoreFileCalls& posixFileCalls() {
    static StoreFileCalls calls;
    return calls;
}

bool isTemporaryFileOf(const QString& name, const QString& store) {
    const QString head = u'.' + store + kTemporaryMark;
    if (name.size() != head.size() + kSuffixLength || !name.startsWith(head))
        return false;
    for (qsizetype i = head.size(); i < name.size(); ++i)
        if (!isSuffixCharacter(name[i]))
            return false;
    return true;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* reason) {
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
    const QString tooLarge =
        QStringLiteral("it is larger than ") +
        (maxBytes >= 1 << 20 ? QString::number(maxBytes >> 20) + QStringLiteral(" MiB")
                             : QString::number(maxBytes) + QStringLiteral(" bytes"));
    if (status.st_size > maxBytes)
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
        if (data.size() + n > maxBytes)
            return fail(tooLarge);
        data.append(buffer, qsizetype(n));
    }
    ::close(fd);
    return data;
}

bool replaceFile(const QString& target, const QByteArray& bytes, StoreFileCalls& calls,
                 QString* reason) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (!makeFolders(folder)) {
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
    // The new file would be this user's: another user's stays as it is.
    if (exists && old.st_uid != ::geteuid()) {
        *reason = QStringLiteral("the file belongs to another user");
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
    if (exists) {
        mode_t mode = old.st_mode & 07777;
        // Where the new file cannot have the old file's group, the group it
        // has gets nothing the old group had.
        struct stat made {};
        const bool sameGroup = ::fstat(fd, &made) == 0 && made.st_gid == old.st_gid;
        const bool groupKept = sameGroup || calls.chown(fd, uid_t(-1), old.st_gid) == 0;
        copyAttributes(targetName, fd, calls, groupKept, &mode);
        // After the group: a change of group clears the set-group bit. The
        // mode sets the ACL's mask, so the ACL stays as it was.
        (void)::fchmod(fd, mode);
    }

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

} // namespace brev
