#include "platform/storelockfile.h"

#include <QDir>
#include <QFileInfo>

namespace brev {

QString StoreLockFile::lockFileOf(const QString& storeFile) {
    // Not the store's name with ".lock": the store's own writer may take
    // that one for the moment of a save.
    return storeFile + QStringLiteral(".running");
}

StoreLockFile::StoreLockFile(const QString& storeFile)
    : lock_(lockFileOf(storeFile)), folder_(QFileInfo(storeFile).absolutePath()) {
    // Only a dead owner makes a lock stale, never its age: a game may run
    // for days.
    lock_.setStaleLockTime(0);
}

bool StoreLockFile::acquire() {
    if (lock_.isLocked())
        return true;
    QDir().mkpath(folder_);
    return lock_.tryLock(0) || lock_.error() != QLockFile::LockFailedError;
}

void StoreLockFile::release() {
    lock_.unlock();
}

} // namespace brev
