#pragma once
// The player profile: eight values kept per player in the settings store
// under sections "player1".."player6", and the three operations that move a
// profile between the program and the store.

#include "platform/services.h"

#include <QString>
#include <cstdint>

namespace brev {

struct Profile {
    std::int16_t winroll = 0;   // win counter: 0 off, anything else on
    std::int16_t reelspeed = 0; // 1, 2, 4, 8 or 10; 1 is the fastest
    std::int32_t amountinvested = 0;
    std::int32_t wager = 0;
    std::int32_t total = 0;
    std::int32_t bank = 0;
    std::int32_t games = 0;
    QString currentplayer;      // empty for a vacant profile
    QString playernumber = "1"; // "1".."6"; not stored
};

enum class LoadVariant { StartUp, Selection };

// Writes the eight values of profile `playernumber`, in the store's order,
// and makes them durable. The outcome says whether the store took them;
// telling the player is the caller's part.
StoreOutcome SaveProfile(const Profile& p, SettingsStore& store);

// Writes the eight values without making them durable: false, writing
// nothing, when `playernumber` names no profile.
bool WriteProfile(const Profile& p, SettingsStore& store);

// Reads profile n (1..6) into p with the rules of the variant.
void LoadProfile(Profile& p, int n, LoadVariant variant, SettingsStore& store);

// The stored name of profile n, or empty text.
QString ReadProfileName(int n, SettingsStore& store);

} // namespace brev
