#pragma once
// Field-by-field comparison of two player profiles, for the tests of the
// profile and of the store.

#include "cabinet/profile.h"
#include <QTest>

namespace brev::testing {

inline void compareProfiles(const Profile& actual, const Profile& expected) {
    QCOMPARE(actual.winroll, expected.winroll);
    QCOMPARE(actual.reelspeed, expected.reelspeed);
    QCOMPARE(actual.amountinvested, expected.amountinvested);
    QCOMPARE(actual.wager, expected.wager);
    QCOMPARE(actual.total, expected.total);
    QCOMPARE(actual.bank, expected.bank);
    QCOMPARE(actual.games, expected.games);
    QCOMPARE(actual.currentplayer, expected.currentplayer);
    QCOMPARE(actual.playernumber, expected.playernumber);
}

} // namespace brev::testing
