#include "cabinet/profile.h"

#include <limits>
#include <optional>

namespace brev {

namespace {

QString sectionOf(int n) {
    return QStringLiteral("player") + QString::number(n);
}

// Reads a stored number the way the program writes it: an optional '-' and
// one or more ASCII digits, nothing else, within [lowest, highest]. Leading
// zeros and "-0" are still plain whole numbers and are taken. Every form the
// program never writes - surrounding blanks, a '+', a fraction, an exponent,
// group separators, hex, other scripts' digits - is refused: it can only come
// from a hand edit whose meaning cannot be guessed, and refusing it gives the
// same result as any other unreadable value.
std::optional<std::int64_t> parseWhole(const QString& text, std::int64_t lowest,
                                       std::int64_t highest) {
    qsizetype i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        ++i;
    if (i == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    // Stops as soon as the value has left the widest range asked for, so the
    // accumulator never overflows however many digits follow.
    constexpr std::int64_t cap = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > cap)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

template <typename Int>
bool readNumber(SettingsStore& store, const QString& section, const QString& key, Int& into) {
    const std::optional<QString> text = store.read(section, key);
    if (!text)
        return false;
    const auto value =
        parseWhole(*text, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
    if (!value)
        return false;
    into = static_cast<Int>(*value);
    return true;
}

const QString nameKey = QStringLiteral("currentplayer");

// The seven numbers in the store's order, each with its key; the name
// follows them.
template <typename P, typename F> void forEachNumber(P& p, F&& f) {
    f(QStringLiteral("winroll"), p.winroll);
    f(QStringLiteral("reelspeed"), p.reelspeed);
    f(QStringLiteral("amountinvested"), p.amountinvested);
    f(QStringLiteral("wager"), p.wager);
    f(QStringLiteral("total"), p.total);
    f(QStringLiteral("bank"), p.bank);
    f(QStringLiteral("games"), p.games);
}

} // namespace

bool WriteProfile(const Profile& p, SettingsStore& store) {
    int n = 0;
    for (int candidate = 1; candidate <= 6; ++candidate)
        if (p.playernumber == QString::number(candidate))
            n = candidate;
    if (n == 0)
        return false;

    const QString section = sectionOf(n);
    forEachNumber(p, [&](const QString& key, auto value) {
        store.write(section, key, QString::number(value));
    });
    store.write(section, nameKey, p.currentplayer);
    return true;
}

StoreOutcome SaveProfile(const Profile& p, SettingsStore& store) {
    if (!WriteProfile(p, store))
        return {false, QString(), QStringLiteral("there is no profile ") + p.playernumber};
    return store.flush();
}

void LoadProfile(Profile& p, int n, LoadVariant variant, SettingsStore& store) {
    const bool selection = variant == LoadVariant::Selection;
    p.playernumber = QString::number(n);
    if (selection) {
        const QString number = p.playernumber;
        p = Profile{};
        p.playernumber = number;
    }

    const QString section = sectionOf(n);
    // A value that cannot be read keeps what the variable held. A selection
    // also falls back to the fastest reel speed at that moment, so a later
    // good "reelspeed" still wins over an earlier failure.
    forEachNumber(p, [&](const QString& key, auto& value) {
        if (!readNumber(store, section, key, value) && selection)
            p.reelspeed = 1;
    });
    p.currentplayer = ReadProfileName(n, store);

    if (!selection && p.reelspeed < 1)
        p.reelspeed = 1;
}

QString ReadProfileName(int n, SettingsStore& store) {
    return store.read(sectionOf(n), nameKey).value_or(QString());
}

} // namespace brev
