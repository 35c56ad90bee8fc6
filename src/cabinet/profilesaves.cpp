#include "cabinet/profilesaves.h"

#include "cabinet/machine.h"
#include "cabinet/menus.h"
#include "cabinet/money.h"
#include "gamble/gamble.h"

#include <cstdio>
#include <utility>

namespace brev {

namespace {

const QString kTitle = QStringLiteral("Slot_Brev");

// "could not be saved to" + where, and the system's reason, on lines of
// their own.
QString failureLines(const QString& what, const StoreOutcome& outcome) {
    return QStringLiteral("Sorry... ") + what + QChar(13) + outcome.where + QChar(13) +
           QStringLiteral("(") + outcome.reason + QStringLiteral(")") + QChar(13);
}

} // namespace

ProfileSaves::ProfileSaves(Machine& m) : m(m) {
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(kRestSaveDelayMs);
    QObject::connect(&restTimer_, &QTimer::timeout, [this] { saveAtRest(); });
}

ProfileSaves::~ProfileSaves() {
    m.s.settings->forgetBackgroundOutcomes();
}

void ProfileSaves::loadAtStart() {
    const StoreOutcome outcome = m.s.settings->load();
    read_ = true;
    if (outcome)
        return;
    unreadable_ = true;
    m.s.messages->show(
        kTitle,
        failureLines(QStringLiteral("your profiles could not be read from"), outcome) +
            QStringLiteral("You play on an empty profile; that file is left "
                           "as it is and nothing is saved."),
        MessageBox::Icon::Warning);
}

bool ProfileSaves::moneyPending() const {
    return m.spinRunning() || m.g.freespins > 0 || m.gamble->isOpen();
}

bool ProfileSaves::atRestNow() const {
    // The options window saves the profile itself when it closes; until
    // then a choice made in it may still be dropped by a selection.
    return !m.ended && !moneyPending() && !(m.menus && m.menus->frmbrevoptions());
}

void ProfileSaves::atRest() {
    tellAtRest();
    if (!restTimer_.isActive())
        restTimer_.start();
}

void ProfileSaves::saveDueRest() {
    if (!restTimer_.isActive())
        return;
    restTimer_.stop();
    saveAtRest();
}

void ProfileSaves::saveAtRest() {
    if (unreadable_ || !atRestNow())
        return;
    if (!WriteProfile(m.profile, *m.s.settings))
        return;
    m.s.settings->flushInBackground([this](const StoreOutcome& outcome) { restSaved(outcome); });
}

void ProfileSaves::saveNow() {
    if (unreadable_ || m.ended)
        return;
    restSaved(SaveProfile(m.profile, *m.s.settings));
}

void ProfileSaves::restSaved(const StoreOutcome& outcome) {
    if (outcome) {
        failureTold_ = false;
        untold_.reset();
    } else if (!failureTold_) {
        untold_ = outcome;
        tellAtRest();
    }
}

void ProfileSaves::tellAtRest() {
    // A box inside a spin would hold its reels, and one in a series or a
    // gamble would leave their timers playing beneath it: a failure that
    // comes back then waits for the machine to come to rest.
    if (!untold_ || m.ended || moneyPending())
        return;
    const StoreOutcome outcome = *std::exchange(untold_, std::nullopt);
    tellFailure(outcome);
}

void ProfileSaves::tellFailure(const StoreOutcome& outcome) {
    // Told once until a save goes through again; each rest retries.
    failureTold_ = true;
    m.s.messages->show(kTitle,
                       failureLines(QStringLiteral("your profile could not be saved to"), outcome) +
                           QStringLiteral("Play goes on; it is saved again when the "
                                          "machine next comes to rest."),
                       MessageBox::Icon::Warning);
}

Profile ProfileSaves::profileAtEnd() const {
    const RunningSpin& spin = m.runningSpin();
    // A spin whose reels have not shown its outcome is left out: the books
    // stand as they did before its bet.
    const SettledBooks books =
        spin.phase == RunningSpin::Phase::BeforeOutcome ? spin.before : m.settledBooks();
    Profile p = books.profile;
    // A series ended early is booked as Take Win would book it: its one bet
    // charged and its win so far paid; only its remaining free spins are lost.
    if (books.seriesBetOwed) {
        const std::int16_t bet = m.totalBet();
        bookAll({{p.bank, -bet}, {p.wager, bet}, {p.games, 1}});
    }
    // The win of a spin whose outcome shows, on its way to the credit.
    bookAll({{p.bank, spin.winToCredit}});
    bookAll({{p.bank, books.seriesWin}});
    // An open gamble, as Collect pays it.
    m.gamble->collectInto(p);
    return p;
}

void ProfileSaves::payPendingAtEnd() {
    // Once: a system end may come while the player's end waits at its box.
    if (m.ended)
        return;
    m.ended = true;
    m.s.settings->forgetBackgroundOutcomes();
    m.profile = profileAtEnd();
}

int ProfileSaves::saveAtPlayersEnd() {
    payPendingAtEnd();
    // Before the store was read there is nothing of the player's to keep.
    if (!read_)
        return 0;
    for (;;) {
        const StoreOutcome outcome = SaveProfile(m.profile, *m.s.settings);
        if (outcome)
            return 0;
        // Already told at start: the file is left alone.
        if (unreadable_)
            return 1;
        const QString text =
            failureLines(QStringLiteral("your profile could not be saved to"), outcome) +
            QStringLiteral("Retry, or Quit without saving it?");
        if (!m.s.messages->askRetry(kTitle, text))
            return 1;
    }
}

int ProfileSaves::saveAtSystemEnd() {
    payPendingAtEnd();
    if (!read_)
        return 0;
    const StoreOutcome outcome = SaveProfile(m.profile, *m.s.settings);
    if (outcome)
        return 0;
    sayOnStandardError(outcome);
    return 1;
}

void ProfileSaves::saveForSession() {
    if (m.ended || !read_)
        return;
    if (const StoreOutcome outcome = SaveProfile(profileAtEnd(), *m.s.settings); !outcome)
        sayOnStandardError(outcome);
}

void ProfileSaves::sayOnStandardError(const StoreOutcome& outcome) const {
    std::fprintf(stderr, "brev: the profile could not be saved to %s: %s\n",
                 qPrintable(outcome.where), qPrintable(outcome.reason));
    std::fflush(stderr);
}

} // namespace brev
