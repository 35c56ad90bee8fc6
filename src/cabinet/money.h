#pragma once
// How the machine shows money: the credits form (the plain whole number) and
// the dollars form ("$ " and the amount divided by 100, as few digits as it
// needs, the decimal mark of the user's number settings).

#include <QString>
#include <cstdint>

namespace brev {

QString creditsForm(std::int64_t amount);
QString dollarsForm(std::int64_t amount);

// 32-bit arithmetic that refuses to leave the range: returns false and leaves
// `value` unchanged when value + delta would not fit.
bool addChecked(std::int32_t& value, std::int64_t delta);

} // namespace brev
