#pragma once
// How the machine shows money: the credits form (the plain whole number) and
// the dollars form ("$ " and the amount divided by 100, as few ASCII digits as
// it needs, the decimal mark of the user's number settings). And how it books
// money: every change of a booking made together, or none of them.

#include <QString>
#include <cstdint>
#include <initializer_list>

namespace brev {

QString creditsForm(std::int64_t amount);
QString dollarsForm(std::int64_t amount);

// One change of a booking: `delta` added to the 32-bit amount `value`.
struct Change {
    std::int32_t& value;
    std::int64_t delta;
};

// Whether every change fits the 32-bit range, each taken after the changes
// listed before it (so one amount may appear more than once).
bool fitsAll(std::initializer_list<Change> changes);

// Makes every change when all of them fit, else none: returns whether the
// booking was made.
bool bookAll(std::initializer_list<Change> changes);

// A booking of one change: false, and `value` unchanged, when value + delta
// would not fit.
bool addChecked(std::int32_t& value, std::int64_t delta);

} // namespace brev
