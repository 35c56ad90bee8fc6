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
    // only while another running copy holds it: when the lock cannot be
    // written at all the game runs without it.
    bool acquire() override;
    void release() override;

    // The lock file of the store in `storeFile`.
    static QString lockFileOf(const QString& storeFile);

  private:
    QLockFile lock_;
    QString folder_;
};

} // namespace brev
