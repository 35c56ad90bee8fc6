#pragma once
// Small files of the game's own beside the settings store, written whole and
// read only when they are what the game writes: a save replaces the file
// through a temporary file of the game's own name ("." + name + ".tmp-" +
// six letters or digits), written, synced and renamed over it, so a save
// that cannot be completed leaves the file byte for byte as it was.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace brev {

// The file system calls of a save, each the POSIX call of its name (create is
// an exclusive open for writing with mode 0600, private from its creation;
// chown is fchown, setxattr is fsetxattr). Tests derive from it to make any
// one of them fail.
class StoreFileCalls {
  public:
    virtual ~StoreFileCalls() = default;
    virtual int create(const char* path);
    virtual int chown(int fd, uid_t owner, gid_t group);
    virtual int setxattr(int fd, const char* name, const void* value, std::size_t size);
    virtual ssize_t write(int fd, const char* data, std::size_t size);
    virtual int sync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
};

// Whether `name` is one of the temporary files a save of the store named
// `store` makes beside it: "." + store + ".tmp-" + six letters or digits.
bool isTemporaryFileOf(const QString& name, const QString& store);

// The calls themselves.
StoreFileCalls& posixFileCalls();

// Makes `folder` and the folders above it that are missing, each 0700 (no
// one else's business until its owner says so); true when it exists.
bool makeFolders(const QString& folder);

// An extended attribute of the file at `path` itself (a link is not
// followed); nothing, with errno set, when it has none or it cannot be read.
std::optional<QByteArray> extendedAttribute(const QByteArray& path, const char* name);

// The attributes that hold a POSIX ACL, in the kernel's form.
inline constexpr char kAccessAcl[] = "system.posix_acl_access";
inline constexpr char kDefaultAcl[] = "system.posix_acl_default";

// One entry of an ACL: whom it names and what it grants (read 4, write 2,
// execute 1).
struct AclEntry {
    enum Tag : quint16 {
        Owner = 0x01,
        User = 0x02,
        OwningGroup = 0x04,
        Group = 0x08,
        Mask = 0x10,
        Other = 0x20
    };
    quint16 tag = 0;
    quint16 permissions = 0;
    quint32 id = 0; // the user or group a User or Group entry names
};

// The entries of an ACL in the kernel's form; none when it makes no sense.
std::vector<AclEntry> aclEntries(const QByteArray& acl);

// The whole file at `path`; empty when there is none; nothing, with the
// reason, when it cannot be read. Only a regular file of at most `maxBytes`
// is read: the open does not block (a FIFO), and nothing else (a device, a
// folder, a file far larger than the game writes) is taken for one.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* reason);

// Puts `bytes` in place of the file at `target` through a temporary file in
// the same folder (made when missing), first removing the temporary files of
// saves cut short. Only the user's own file is replaced, and only when its
// owner may write it. The temporary file is private from its creation and
// takes the old one's group where it can, its permissions and its extended
// attributes, its access ACL among them, before anything is written to it;
// it never grants anyone more than the old one did: what cannot be carried
// over (the group, the ACL) takes its permissions with it. A new file is the
// user's alone. On any failure
// the temporary file is removed, the file at `target` is not touched, and
// `reason` says why.
bool replaceFile(const QString& target, const QByteArray& bytes, StoreFileCalls& calls,
                 QString* reason);

} // namespace brev
