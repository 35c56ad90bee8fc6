/*
 * Decides whether a copy running with root's rights may use its settings store, and prepares the
 * environment for a copy that may not. The StorePathCheck constructor calls foreignPartOf only for
 * euid 0. foreignPartOf hands a callback to walkPath, which passes each part of the path with its
 * lstat result, or null when the part does not exist yet. For each existing part, judge checks its
 * owner, its default ACL through defaultAclWriter, and its group and other write bits. The
 * callback keeps the first refusal and the last open sticky folder across calls. A refusal pairs
 * the problem with advice on whom to start the game as.
 */
#include "platform/storepathcheck.h"

#include "platform/pathwalk.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace brev {

namespace {

const QString kAdviceTail = QStringLiteral(" (without sudo), or as root with root's own home "
                                           "(sudo -H or su -).");
const QString kAnyone = QStringLiteral("the user whose files these are");

// The returned entry's strings point into `buffer`, so the caller's buffer must outlive it. A
// failed lookup, or an entry too big for 16384 bytes, gives nothing.
std::optional<passwd> userEntry(uid_t uid, std::vector<char>& buffer) {
    buffer.resize(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return entry;
    return std::nullopt;
}

QString userName(uid_t uid) {
    std::vector<char> buffer;
    if (const std::optional<passwd> entry = userEntry(uid, buffer))
        return QString::fromLocal8Bit(entry->pw_name);
    // Without a password entry, the name reads as "user 1001" for uid 1001.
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

// The advice always starts "Start brev as", followed by `who` and the shared tail about sudo.
StoreRefusal refused(const QString& problem, const QString& who) {
    return {problem, QStringLiteral("Start brev as ") + who + kAdviceTail};
}

// A sticky folder that only its owner may write is not "open" and gets the plain write-bit check.
bool openSticky(const struct stat& status) {
    return S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) &&
           (status.st_mode & (S_IWGRP | S_IWOTH));
}

// Who besides the owner, root and `player` the default ACL of `folder` lets
// write what is made in it; empty when no one.
QString defaultAclWriter(const QString& folder, uid_t player) {
    const std::optional<QByteArray> acl = extendedAttribute(QFile::encodeName(folder), kDefaultAcl);
    if (!acl)
        return {};
    const std::vector<AclEntry> entries = aclEntries(*acl);
    // Without a mask entry nothing is masked. With mask 04, a group entry of 06 gives 06 & 04 =
    // 04: no write bit, so it is skipped.
    quint16 mask = 07;
    for (const AclEntry& entry : entries)
        if (entry.tag == AclEntry::Mask)
            mask = entry.permissions;
    for (const AclEntry& entry : entries) {
        // Every tag except Other is limited by the mask here.
        const bool masked = entry.tag != AclEntry::Other;
        if (!((masked ? entry.permissions & mask : entry.permissions) & 02))
            continue;
        switch (entry.tag) {
        case AclEntry::User:
            // Entries for root and for the player are allowed to write.
            if (entry.id != 0 && entry.id != player)
                return userName(entry.id);
            break;
        case AclEntry::OwningGroup:
            return QStringLiteral("the group of what is made");
        case AclEntry::Group:
            if (entry.id != 0)
                return QStringLiteral("the group ") + groupName(entry.id);
            break;
        case AclEntry::Other:
            return QStringLiteral("every user");
        default:
            break;
        }
    }
    return {};
}

// What is wrong with one existing part of the path, as lstat saw it.
std::optional<StoreRefusal> judge(const QString& path, const struct stat& status, uid_t player) {
    // Ownership is judged first, so a link owned by another user is refused before its own type is
    // looked at.
    if (status.st_uid != 0 && status.st_uid != player) {
        const QString owner = userName(status.st_uid);
        return refused(path + QStringLiteral(" belongs to ") + owner + u'.', owner);
    }
    // A link's own permissions mean nothing; only its owner counts.
    if (S_ISLNK(status.st_mode))
        return std::nullopt;
    if (S_ISDIR(status.st_mode)) {
        const QString writer = defaultAclWriter(path, player);
        if (!writer.isEmpty())
            return refused(path + QStringLiteral(" lets ") + writer +
                               QStringLiteral(" write what is made in it (its default ACL)."),
                           kAnyone);
    }
    // Open sticky folders skip the write-bit check; foreignPartOf instead checks the part right
    // inside them.
    if (openSticky(status))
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
                   kAnyone);
}

} // namespace

// Only root's path changes: with current folder /root, "conf/../store.ini" becomes
// "/root/store.ini".
QString storePathFor(const QString& configured, uid_t euid) {
    if (euid != 0)
        return configured;
    return QDir::cleanPath(
        QDir::isAbsolutePath(configured) ? configured : QDir::currentPath() + u'/' + configured);
}

std::optional<StoreRefusal> foreignPartOf(const QString& storeFile, uid_t player) {
    std::optional<StoreRefusal> wrong;
    // The last folder reached that others may write: what the game uses
    // right inside it must already be there, as a folder or a link.
    QString open;
    // Returning false stops the walk; `wrong` then holds the reason.
    const PathWalk walk = walkPath(storeFile, [&](const QString& part, const struct stat* status) {
        // This yields the parent folder of `part`: for "/tmp/x" the slash is at 4, giving "/tmp";
        // for "/x" it is at 0, and the max makes it "/".
        const qsizetype slash = part.lastIndexOf(u'/');
        if (!open.isEmpty() && part.left(std::max<qsizetype>(slash, 1)) == open &&
            (!status || !(S_ISDIR(status->st_mode) || S_ISLNK(status->st_mode)))) {
            wrong = StoreRefusal{open +
                                     QStringLiteral(" may be written by other users, and brev "
                                                    "would make ") +
                                     part + QStringLiteral(" in it."),
                                 QStringLiteral("Make it first, as root, or start brev as root "
                                                "with root's own home (sudo -H or su -).")};
            return false;
        }
        // Missing parts outside an open folder are made later, so nothing is judged for them.
        if (!status)
            return true;
        wrong = judge(part, *status, player);
        // `open` lasts for exactly one step, so only the direct child of an open folder is held to
        // the rule above.
        open = openSticky(*status) ? part : QString();
        return !wrong;
    });
    if (wrong)
        return wrong;
    // A walk error is reported only when no part was refused before it.
    if (walk.error != 0)
        return refused(walk.path + QStringLiteral(" cannot be checked (") +
                           QString::fromLocal8Bit(std::strerror(walk.error)) + QStringLiteral(")."),
                       kAnyone);
    return std::nullopt;
}

StorePathCheck::StorePathCheck(const QString& storeFile, uid_t euid)
    : refusal_(euid == 0 ? foreignPartOf(storeFile, 0) : std::nullopt) {}

void useOwnSettings(uid_t euid) {
    const QByteArray home = qgetenv("HOME");
    // This must run before HOME is replaced, since it names the cookie of the home the copy was
    // started with.
    if (!qEnvironmentVariableIsSet("XAUTHORITY") && !home.isEmpty())
        qputenv("XAUTHORITY", home + "/.Xauthority");
    std::vector<char> buffer;
    const std::optional<passwd> entry = userEntry(euid, buffer);
    // Without a password entry, or with an empty home folder, HOME becomes "/".
    qputenv("HOME", entry && entry->pw_dir && *entry->pw_dir ? entry->pw_dir : "/");
    for (const char* folder :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
          "XDG_CONFIG_DIRS", "XDG_DATA_DIRS"})
        qunsetenv(folder);
}

} // namespace brev
