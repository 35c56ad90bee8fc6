#include "cabinet/money.h"

#include <QLocale>
#include <limits>

namespace brev {

namespace {

// Whether value + delta stays in the 32-bit range; compared against the room
// left so that even a huge delta cannot overflow.
bool fits(std::int64_t value, std::int64_t delta) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    if (delta > 0)
        return delta <= highest - value;
    return delta >= lowest - value;
}

} // namespace

QString creditsForm(std::int64_t amount) {
    return QString::number(amount);
}

QString dollarsForm(std::int64_t amount) {
    // The shortest text that reads back as the same double (2.5, 25, 0.01),
    // in ASCII digits and minus like the credits form beside it; only the
    // decimal mark is the user's.
    const double dollars = static_cast<double>(amount) / 100.0;
    QString text = QString::number(dollars, 'f', QLocale::FloatingPointShortest);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return QStringLiteral("$ ") + text;
}

bool fitsAll(std::initializer_list<Change> changes) {
    for (auto change = changes.begin(); change != changes.end(); ++change) {
        std::int64_t value = change->value;
        for (auto earlier = changes.begin(); earlier != change; ++earlier)
            if (&earlier->value == &change->value)
                value += earlier->delta;
        if (!fits(value, change->delta))
            return false;
    }
    return true;
}

bool bookAll(std::initializer_list<Change> changes) {
    if (!fitsAll(changes))
        return false;
    for (const Change& change : changes)
        change.value = static_cast<std::int32_t>(change.value + change.delta);
    return true;
}

bool addChecked(std::int32_t& value, std::int64_t delta) {
    return bookAll({{value, delta}});
}

} // namespace brev
