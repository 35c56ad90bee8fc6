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

namespace brev {

// The file system calls of a save, each the POSIX call of its name (create is
// an exclusive open for writing with mode 0666 less the umask, chown is
// fchown, setxattr is fsetxattr). Tests derive from it to make any one of
// them fail.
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

// The whole file at `path`; empty when there is none; nothing, with the
// reason, when it cannot be read. Only a regular file of at most `maxBytes`
// is read: the open does not block (a FIFO), and nothing else (a device, a
// folder, a file far larger than the game writes) is taken for one.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* reason);

// Puts `bytes` in place of the file at `target` through a temporary file in
// the same folder (made when missing), first removing the temporary files of
// saves cut short. Only the user's own file is replaced, and only when its
// owner may write it. The new file keeps the old one's group where it can,
// its permissions and its extended attributes, its access ACL among them,
// and never grants anyone more than the old one did: what cannot be carried
// over (the group, the ACL) takes its permissions with it. On any failure
// the temporary file is removed, the file at `target` is not touched, and
// `reason` says why.
bool replaceFile(const QString& target, const QByteArray& bytes, StoreFileCalls& calls,
                 QString* reason);

} // namespace brev
