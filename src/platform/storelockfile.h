#pragma once
// One copy of the game per settings store, kept by a lock file beside the
// store. The file names the process that holds it; a lock whose process has
// died is taken over, whoever left it.

#include "platform/services.h"

#include <QLockFile>
#include <QString>

namespace brev {

class StoreLockFile : public StoreLock {
  public:
    // Guards the store kept in `storeFile`; nothing is touched before
    // acquire().
    explicit StoreLockFile(const QString& storeFile);

    // Takes the lock, making the store's folder when it is missing. False
    // while another running copy holds it, or something that is not a file
    // stands in its place: when the lock cannot be written at all the game
    // runs without it.
    bool acquire() override;
    void release() override;
    std::optional<StoreRefusal> obstacle() const override { return obstacle_; }

    // The lock file of the store in `storeFile`.
    static QString lockFileOf(const QString& storeFile);

  private:
    QLockFile lock_;
    QString folder_;
    std::optional<StoreRefusal> obstacle_;
};

} // namespace brev
