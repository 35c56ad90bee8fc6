#include "cabinet/money.h"

#include <QLocale>
#include <limits>

namespace brev {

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

bool addChecked(std::int32_t& value, std::int64_t delta) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // Compare against the room left so that even a huge delta cannot overflow.
    if (delta > 0 && delta > highest - value)
        return false;
    if (delta < 0 && delta < lowest - value)
        return false;
    value = static_cast<std::int32_t>(value + delta);
    return true;
}

} // namespace brev
