#include "platform/storepathcheck.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brev {

namespace {

// Links followed on one path before it counts as a loop, as the system's
// own limit.
constexpr int kMaxLinks = 40;

const QString kAdviceTail = QStringLiteral(" (without sudo), or as root with root's own home "
                                           "(sudo -H or su -).");

QString userName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("user %1").arg(uid);
}

QString groupName(gid_t gid) {
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(gid);
}

StoreRefusal refused(const QString& problem, const QString& who) {
    return {problem, QStringLiteral("Start brev as ") + who + kAdviceTail};
}

// What is wrong with one existing part of the path, as lstat saw it.
std::optional<StoreRefusal> judge(const QString& path, const struct stat& status, uid_t player) {
    if (status.st_uid != 0 && status.st_uid != player) {
        const QString owner = userName(status.st_uid);
        return refused(path + QStringLiteral(" belongs to ") + owner + u'.', owner);
    }
    // A link's own permissions mean nothing; only its owner counts.
    if (S_ISLNK(status.st_mode))
        return std::nullopt;
    const bool sticky = S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX);
    if (sticky)
        return std::nullopt;
    QStringList writers;
    if (status.st_mode & S_IWGRP)
        writers << QStringLiteral("the group ") + groupName(status.st_gid);
    if (status.st_mode & S_IWOTH)
        writers << QStringLiteral("every user");
    if (writers.isEmpty())
        return std::nullopt;
    return refused(path + QStringLiteral(" may be written by ") +
                       writers.join(QStringLiteral(" and by ")) + u'.',
                   QStringLiteral("the user whose files these are"));
}

QString joined(const QString& folder, const QString& name) {
    return folder == u'/' ? folder + name : folder + u'/' + name;
}

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

std::optional<QString> linkTarget(const QString& link) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), target, sizeof target);
    if (n == ssize_t(sizeof target))
        errno = ENAMETOOLONG;
    if (n < 0 || n == ssize_t(sizeof target))
        return std::nullopt;
    return QFile::decodeName(QByteArray(target, qsizetype(n)));
}

StoreRefusal unchecked(const QString& path, const QString& why) {
    return refused(path + QStringLiteral(" cannot be checked (") + why + QStringLiteral(")."),
                   QStringLiteral("the user whose files these are"));
}

} // namespace

std::optional<StoreRefusal> foreignPartOf(const QString& storeFile, uid_t player) {
    QStringList rest =
        (QDir::isAbsolutePath(storeFile) ? storeFile : QDir::currentPath() + u'/' + storeFile)
            .split(u'/', Qt::SkipEmptyParts);
    // The path walked so far; it holds no link, so ".." is its parent.
    QString here = QStringLiteral("/");
    struct stat status {};
    if (::lstat("/", &status) != 0)
        return unchecked(here, QString::fromLocal8Bit(std::strerror(errno)));
    if (auto wrong = judge(here, status, player))
        return wrong;
    int links = 0;
    while (!rest.isEmpty()) {
        const QString part = rest.takeFirst();
        if (part == u'.')
            continue;
        if (part == QStringLiteral("..")) {
            here = parentOf(here);
            continue;
        }
        const QString next = joined(here, part);
        if (::lstat(QFile::encodeName(next).constData(), &status) != 0) {
            // What is not there yet is made inside what was checked.
            if (errno == ENOENT || errno == ENOTDIR)
                return std::nullopt;
            return unchecked(next, QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (auto wrong = judge(next, status, player))
            return wrong;
        if (!S_ISLNK(status.st_mode)) {
            here = next;
            continue;
        }
        const std::optional<QString> target = linkTarget(next);
        if (++links > kMaxLinks || !target)
            return unchecked(next, QString::fromLocal8Bit(std::strerror(target ? ELOOP : errno)));
        // The target's path is walked in place of the link, from `/` when it
        // is absolute (already checked).
        rest = target->split(u'/', Qt::SkipEmptyParts) + rest;
        if (target->startsWith(u'/'))
            here = QStringLiteral("/");
    }
    return std::nullopt;
}

StorePathCheck::StorePathCheck(const QString& storeFile, uid_t euid)
    : path_(storeFile), euid_(euid) {}

std::optional<StoreRefusal> StorePathCheck::refusal() {
    if (euid_ != 0)
        return std::nullopt;
    return foreignPartOf(path_, 0);
}

} // namespace brev
