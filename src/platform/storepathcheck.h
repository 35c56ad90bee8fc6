#pragma once
// Whether a copy of the game may play on its settings store: with root's
// rights only on a path that no other user has a say in, the way careful
// tools refuse such paths (sshd's strict modes, git's safe directories).
// Every other user plays on their store as before.

#include "platform/services.h"

#include <sys/types.h>

namespace brev {

// What of `storeFile`'s path another user than `player` and root has a say
// in, for a copy that would write there with `player`'s rights; nothing when
// no one has. Each existing part is checked from `/` down: the folders, the
// store itself, and every link on the way, which counts as its owner's and
// is followed only when the player or root owns it (its target is then
// checked the same way). A part must belong to the player or root, and no
// one else may write it; a folder with the sticky bit (such as /tmp) may be
// writable by all. The parts not made yet are made later inside what was
// checked.
std::optional<StoreRefusal> foreignPartOf(const QString& storeFile, uid_t player);

class StorePathCheck : public StoreAccess {
  public:
    // The store in `storeFile` for a copy running with `euid`'s rights: only
    // root's are checked. Nothing is touched.
    StorePathCheck(const QString& storeFile, uid_t euid);

    std::optional<StoreRefusal> refusal() override;

  private:
    QString path_;
    uid_t euid_;
};

} // namespace brev
