#pragma once
// Whether a copy of the game may play on its settings store: with root's
// rights only on a path that no other user has a say in, the way careful
// tools refuse such paths (sshd's strict modes, git's safe directories).
// Every other user plays on their store as before.

#include "platform/services.h"

#include <sys/types.h>

namespace brev {

// The store's file as a copy with `euid`'s rights uses it from start to end.
// With root's rights `configured` is made absolute and cleaned once, before
// anything else reads it, so that the check and every later use (the lock,
// the reads and saves, the display record) go by one path; every other user
// keeps it as it is.
QString storePathFor(const QString& configured, uid_t euid);

// What of `storeFile`'s path another user than `player` and root has a say
// in, for a copy that would write there with `player`'s rights; nothing when
// no one has. The path is walked as the kernel resolves it (platform/
// pathwalk.h), the way every save resolves it too: the folders, the store
// itself, and every link on the way, which counts as its owner's and is
// followed only when the player or root owns it. A part must belong to the
// player or root, and no one else may write it or, for a folder, what is
// made in it (its default ACL). A folder with the sticky bit (such as /tmp)
// may be writable by all, but only when what the game uses right inside it
// already exists and is a folder or a link: the game never makes anything
// there. The parts not made yet are made later inside what was checked.
std::optional<StoreRefusal> foreignPartOf(const QString& storeFile, uid_t player);

class StorePathCheck : public StoreAccess {
  public:
    // Checks the store in `storeFile` for a copy running with `euid`'s rights
    // at once: only root's are checked. Nothing is touched.
    StorePathCheck(const QString& storeFile, uid_t euid);

    std::optional<StoreRefusal> refusal() override { return refusal_; }

  private:
    std::optional<StoreRefusal> refusal_;
};

// For a copy refused its store: the home of `euid` from the password
// database and no XDG folders, so that nothing of the configuration it was
// started with (another user's) is read or written while it says so. The
// display it was started on stays reachable: where XAUTHORITY is unset, the
// cookie file of the home it was started with is named.
void useOwnSettings(uid_t euid);

} // namespace brev
