#include "platform/pathwalk.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <optional>
#include <unistd.h>

namespace brev {

namespace {

// Links followed on one path before it counts as a loop, as the system's
// own limit.
constexpr int kMaxLinks = 40;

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

} // namespace

PathWalk walkPath(const QString& path, const PathVisitor& visit) {
    const auto seen = [&visit](const QString& part, const struct stat* status) {
        return !visit || visit(part, status);
    };
    QStringList rest = (QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path)
                           .split(u'/', Qt::SkipEmptyParts);
    // The path walked so far; it holds no link, so ".." is its parent.
    QString here = QStringLiteral("/");
    struct stat status {};
    if (::lstat("/", &status) != 0)
        return {here, errno};
    if (!seen(here, &status))
        return {here};
    bool missing = false; // a part on the way is not there yet
    int links = 0;
    while (!rest.isEmpty()) {
        const QString part = rest.takeFirst();
        if (part == u'.')
            continue;
        if (part == QStringLiteral("..")) {
            // The kernel cannot step back out of a folder that is not there.
            if (missing)
                return {here, ENOENT};
            here = parentOf(here);
            continue;
        }
        const QString next = joined(here, part);
        if (missing) {
            here = next;
            continue;
        }
        if (::lstat(QFile::encodeName(next).constData(), &status) != 0) {
            if (errno != ENOENT)
                return {next, errno};
            missing = true;
            here = next;
            if (!seen(next, nullptr))
                return {here};
            continue;
        }
        if (!seen(next, &status))
            return {next};
        if (S_ISLNK(status.st_mode)) {
            const std::optional<QString> target = linkTarget(next);
            if (!target)
                return {next, errno};
            if (target->isEmpty())
                return {next, ENOENT};
            if (++links > kMaxLinks)
                return {next, ELOOP};
            // The target is walked in place of the link: from `/` when it is
            // absolute, else from the folder the link stands in.
            rest = target->split(u'/', Qt::SkipEmptyParts) + rest;
            if (target->startsWith(u'/'))
                here = QStringLiteral("/");
            continue;
        }
        if (!S_ISDIR(status.st_mode) && !rest.isEmpty())
            return {next, ENOTDIR};
        here = next;
    }
    return {here};
}

} // namespace brev
