#pragma once
// The per-user settings store of the game: one text file (platform/storetext.h),
// brev/brev.conf in the user's configuration folder. A save replaces the file
// whole: the new text goes to a temporary file beside it, which is written,
// synced and then renamed over it, so a save that cannot be completed leaves
// the stored file byte for byte as it was.

#include "platform/services.h"
#include "platform/storetext.h"
#include "platform/wholefile.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QObject;

namespace brev {

// The file of the user's own store: brev/brev.conf in $XDG_CONFIG_HOME, else
// in ~/.config.
QString userStorePath();

class FileSettingsStore : public SettingsStore {
  public:
    // Only a regular file up to this size is read: the game's own stores
    // are a few kilobytes.
    static constexpr qint64 kMaxFileBytes = 4 << 20;

    // The user's own store.
    FileSettingsStore();
    // The store in the file at `filePath`; `calls` (not owned) stands in for
    // the file system calls of a save. Nothing is read before load() or the
    // first read.
    explicit FileSettingsStore(const QString& filePath, StoreFileCalls* calls = nullptr);
    // Finishes a background save still asked for.
    ~FileSettingsStore() override;
    FileSettingsStore(const FileSettingsStore&) = delete;
    FileSettingsStore& operator=(const FileSettingsStore&) = delete;

    StoreOutcome load() override;
    std::optional<QString> read(const QString& section, const QString& key) override;
    void write(const QString& section, const QString& key, const QString& value) override;
    // Reads the file again, puts the writes since the last flush into it and
    // saves it. A failure leaves the file as it was and the writes pending.
    // Leftover temporary files of the store (a save cut short) are removed
    // first.
    StoreOutcome flush() override;
    // Flushes on a thread of the store's own.
    void flushInBackground(std::function<void(const StoreOutcome&)> done) override;
    void forgetBackgroundOutcomes() override;

  private:
    struct Write {
        QString section, key, value;
        friend bool operator==(const Write&, const Write&) = default;
    };

    StoreOutcome loadLocked();
    void work(std::stop_token stop);

    QString path_;
    StoreFileCalls* calls_;

    std::mutex data_; // guards the four below
    bool loaded_ = false;
    StoreOutcome loadOutcome_;
    StoreText text_;
    std::vector<Write> pending_;

    std::mutex saving_; // one save of the file at a time

    // Background flushes: asked for on the owner's thread, made on worker_,
    // their outcome posted back to receiver_, which lives on the owner's
    // thread. done_ is only touched there.
    std::function<void(const StoreOutcome&)> done_;
    std::unique_ptr<QObject> receiver_;
    std::mutex asked_;
    std::condition_variable_any wake_;
    bool flushAsked_ = false;
    std::jthread worker_;
};

} // namespace brev
