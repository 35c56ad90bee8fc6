/*
 * Keeps the store's text in memory, loaded on first use, along with an ordered list of pending
 * writes; a flush rereads the file on disk, applies those writes and replaces the file whole.
 * data_ guards the in-memory state and is released during the file work, so reads and writes can
 * go on while a save runs; saving_ keeps saves one at a time. Background flushes run on a jthread
 * woken through flushAsked_, and each outcome is posted back as a queued call on receiver_, so
 * done_ runs on the owner's thread.
 */
#include "platform/filesettingsstore.h"

#include "platform/pathwalk.h"

#include <QDir>
#include <QMetaObject>
#include <QObject>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>

namespace brev {

QString userStorePath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // With no configuration folder, the home folder is used instead, which gives ~/brev/brev.conf.
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder + QStringLiteral("/brev/brev.conf");
}

FileSettingsStore::FileSettingsStore() : FileSettingsStore(userStorePath()) {}

FileSettingsStore::FileSettingsStore(const QString& filePath, StoreFileCalls* calls)
    : path_(filePath), calls_(calls ? calls : &posixFileCalls()) {}

FileSettingsStore::~FileSettingsStore() {
    // A stop request wakes the worker, and a flush still asked for is made before the worker
    // returns, so join may wait for a whole save.
    if (worker_.joinable()) {
        worker_.request_stop();
        wake_.notify_all();
        worker_.join();
    }
}

StoreOutcome FileSettingsStore::loadLocked() {
    // The first outcome is kept, failure included: a file that could not be read is not read again
    // for the life of the store.
    if (loaded_)
        return loadOutcome_;
    loaded_ = true;
    QString reason;
    const std::optional<QByteArray> bytes = readRegularFile(path_, kMaxFileBytes, &reason);
    if (!bytes) {
        loadOutcome_ = {false, path_, reason};
        return loadOutcome_;
    }
    // Writes made before the first load went only into text_, which the parse replaces, so they
    // are applied again on top of the file.
    text_ = StoreText::parse(*bytes);
    for (const Write& w : pending_)
        text_.setValue(w.section, w.key, w.value);
    return loadOutcome_;
}

StoreOutcome FileSettingsStore::load() {
    const std::lock_guard lock(data_);
    return loadLocked();
}

std::optional<QString> FileSettingsStore::read(const QString& section, const QString& key) {
    const std::lock_guard lock(data_);
    loadLocked();
    return text_.value(section, key);
}

void FileSettingsStore::write(const QString& section, const QString& key, const QString& value) {
    const std::lock_guard lock(data_);
    text_.setValue(section, key, value);
    // Only the last write of a key is pending, in the place of that write.
    std::erase_if(pending_, [&](const Write& w) { return w.section == section && w.key == key; });
    pending_.push_back({section, key, value});
}

StoreOutcome FileSettingsStore::flush() {
    const std::lock_guard saving(saving_);
    std::vector<Write> writes;
    {
        const std::lock_guard lock(data_);
        // A file that could not be read is never saved over: it may hold
        // profiles.
        if (const StoreOutcome loaded = loadLocked(); !loaded)
            return loaded;
        // The writes are copied so the lock can be dropped during the file work; writes that
        // arrive meanwhile reach pending_ only.
        writes = pending_;
    }
    // The file a save replaces: a link is followed as the kernel follows it,
    // the way the store's path was checked, and stays in place.
    const PathWalk walk = walkPath(path_);
    if (walk.error != 0)
        return {false, path_, QString::fromLocal8Bit(std::strerror(walk.error))};
    const QString& target = walk.path;
    QString reason;
    const std::optional<QByteArray> stored = readRegularFile(target, kMaxFileBytes, &reason);
    if (!stored)
        return {false, path_, reason};
    // The base is the file as it is now, not text_, so changes made to it since the load survive,
    // except for the keys written here.
    StoreText text = StoreText::parse(*stored);
    for (const Write& w : writes)
        text.setValue(w.section, w.key, w.value);
    if (!replaceFile(target, text.serialize(), *calls_, &reason))
        return {false, path_, reason};

    const std::lock_guard lock(data_);
    // Writes made meanwhile stay pending.
    std::erase_if(pending_, [&](const Write& w) {
        return std::find(writes.begin(), writes.end(), w) != writes.end();
    });
    for (const Write& w : pending_)
        text.setValue(w.section, w.key, w.value);
    text_ = std::move(text);
    return {};
}

void FileSettingsStore::flushInBackground(std::function<void(const StoreOutcome&)> done) {
    done_ = std::move(done);
    // receiver_ is created on the calling thread, and that is where the queued outcomes run.
    if (!receiver_)
        receiver_ = std::make_unique<QObject>();
    if (!worker_.joinable())
        worker_ = std::jthread([this](std::stop_token stop) { work(stop); });
    {
        const std::lock_guard lock(asked_);
        // Several requests made before the worker wakes become one flush, which saves every
        // pending write.
        flushAsked_ = true;
    }
    wake_.notify_one();
}

void FileSettingsStore::forgetBackgroundOutcomes() {
    done_ = nullptr;
}

void FileSettingsStore::work(std::stop_token stop) {
    for (;;) {
        {
            std::unique_lock lock(asked_);
            // A flush asked for before the store closes is still made.
            wake_.wait(lock, stop, [this] { return flushAsked_; });
            // The wait returns with no flush asked only when a stop was requested.
            if (!flushAsked_)
                return;
            flushAsked_ = false;
        }
        const StoreOutcome outcome = flush();
        // done_ is read only when the queued call runs, so forgetBackgroundOutcomes called before
        // then drops this outcome.
        QMetaObject::invokeMethod(
            receiver_.get(),
            [this, outcome] {
                if (done_)
                    done_(outcome);
            },
            Qt::QueuedConnection);
    }
}

} // namespace brev
