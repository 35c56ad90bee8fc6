#pragma once
// The current profile's saves beyond those the windows make: at every rest
// of the machine, at every end of the game with the money still pending
// paid, and at a session save; and what a save that fails tells the player.

#include "cabinet/profile.h"

#include <QTimer>
#include <optional>

namespace brev {

class Machine;

class ProfileSaves {
  public:
    // How long after a rest its save is made: the rests of a burst of clicks
    // share one save.
    static constexpr int kRestSaveDelayMs = 200;

    explicit ProfileSaves(Machine& m);
    ~ProfileSaves();
    ProfileSaves(const ProfileSaves&) = delete;
    ProfileSaves& operator=(const ProfileSaves&) = delete;

    // Reads the store, once this copy holds it; a store that exists but
    // cannot be read is told here, and nothing is saved over it later.
    void loadAtStart();

    // The machine has come to rest: the profile is saved shortly, off the
    // game's thread, unless money is pending by then (a spin running, a
    // free-spin series or its Take Win, an open gamble) or the options
    // window is open (it saves when it closes). A failed save that came back
    // while money was pending is told now.
    void atRest();
    // Makes the save of a rest now when one is due (for runs that play the
    // timers themselves).
    void saveDueRest();
    // Saves the profile now, told like a save at rest when it fails (the
    // options window's saves).
    void saveNow();

    // The profile an end of the game stores: its bookings whole (as they
    // stood before the bet of a spin whose outcome does not show yet; once it
    // shows, the spin is in), with the money pending paid: a paid spin's win
    // on its way to the credit, a series win as Take Win pays it, an open
    // gamble as Collect pays it.
    Profile profileAtEnd() const;

    // An end the player chose (close box, exit menu): saves the profile at
    // its end, asking Retry or Quit while the save fails. The exit status:
    // 0 when saved (or nothing was read yet), else 1.
    int saveAtPlayersEnd();
    // An end by the system (a signal, the session's end, the display's
    // connection broken), also while the player's end waits at its box: one
    // more save, a failed one told in one line on standard error. The exit
    // status.
    int saveAtSystemEnd();
    // The session manager saves the session; the game goes on.
    void saveForSession();

  private:
    // The game ends: nothing runs after it, and the profile in play is the
    // one its end stores.
    void payPendingAtEnd();
    bool moneyPending() const;
    bool atRestNow() const;
    void saveAtRest();
    void restSaved(const StoreOutcome& outcome);
    void tellAtRest();
    void tellFailure(const StoreOutcome& outcome);
    void sayOnStandardError(const StoreOutcome& outcome) const;

    Machine& m;
    QTimer restTimer_;
    // The store could not be read at start: told then, never saved over.
    bool unreadable_ = false;
    // A failed save was told and no save has gone through since.
    bool failureTold_ = false;
    // A failed save not yet told: it came back while money was pending.
    std::optional<StoreOutcome> untold_;
    // The store has been read: before that an end saves nothing.
    bool read_ = false;
};

} // namespace brev
