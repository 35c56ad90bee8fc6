#pragma once
// The per-user settings store of the game: one text file (platform/storetext.h),
// brev/brev.conf in the user's configuration folder. A save replaces the file
// whole: the new text goes to a temporary file beside it, which is written,
// synced and then renamed over it, so a save that cannot be completed leaves
// the stored file byte for byte as it was.

#include "platform/services.h"
#include "platform/storetext.h"

#include <cstddef>
#include <sys/types.h>
#include <vector>

namespace brev {

// The file of the user's own store: brev/brev.conf in $XDG_CONFIG_HOME, else
// in ~/.config.
QString userStorePath();

// The file system calls of a save, each the POSIX call of its name (create is
// an exclusive open for writing with mode 0666 less the umask). Tests derive
// from it to make any one of them fail.
class StoreFileCalls {
  public:
    virtual ~StoreFileCalls() = default;
    virtual int create(const char* path);
    virtual ssize_t write(int fd, const char* data, std::size_t size);
    virtual int sync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
};

class FileSettingsStore : public SettingsStore {
  public:
    // The user's own store.
    FileSettingsStore();
    // The store in the file at `filePath`; `calls` (not owned) stands in for
    // the file system calls of a save.
    explicit FileSettingsStore(const QString& filePath, StoreFileCalls* calls = nullptr);

    std::optional<QString> read(const QString& section, const QString& key) override;
    // Kept in memory until the next flush.
    bool write(const QString& section, const QString& key, const QString& value) override;
    // Reads the file again, puts the writes since the last flush into it and
    // saves it. False, with the file unchanged and the writes still pending,
    // when the file cannot be read or replaced. Leftover temporary files of
    // the store (a save cut short) are removed first.
    bool flush() override;

  private:
    struct Write {
        QString section, key, value;
    };

    QString path_;
    StoreFileCalls* calls_;
    StoreText text_;
    std::vector<Write> pending_;
};

} // namespace brev
