// Fuzzes the profile loader on stored texts it never wrote itself.
//
// The first byte picks the mode:
// - even: the eight texts of one section come from the input, loaded from a
//   store in memory. Byte 1 says which keys are missing (bit i for key i in
//   the store's order), byte 2 which profile (1 + byte % 6); the rest is the
//   eight texts in order, as UTF-8, each ended by a 0xFF byte.
// - odd: the rest of the input is a whole settings file, loaded through the
//   real file store.
// Both variants of the load must then give exactly what the rules say for
// the texts read. The profiles loaded from a file are saved into it again:
// each must load back unchanged, the link setting must read as before, and
// saving them once more must not change a byte.

#include "cabinet/profile.h"
#include "platform/doubles.h"
#include "platform/filesettingsstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>

using namespace brev;

namespace {

const std::array<QString, 8> kKeys{"winroll", "reelspeed", "amountinvested", "wager",
                                   "total",   "bank",      "games",          "currentplayer"};

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// A text as the program writes numbers - an optional '-' and ASCII digits -
// read here without the loader's code; nothing when it has any other form or
// leaves [lowest, highest].
std::optional<std::int64_t> plainDecimal(const QString& text, std::int64_t lowest,
                                         std::int64_t highest) {
    const bool negative = text.startsWith(QLatin1Char('-'));
    QString digits = text.mid(negative ? 1 : 0);
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits)
        if (c.unicode() < '0' || c.unicode() > '9')
            return std::nullopt;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() > 10)
        return std::nullopt;
    const std::int64_t magnitude = digits.toLongLong();
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

template <typename Int> std::optional<Int> plainAs(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    const auto v =
        plainDecimal(*text, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
    if (!v)
        return std::nullopt;
    return Int(*v);
}

// What a load of profile n must give, from the texts the store holds.
Profile expectedLoad(SettingsStore& store, int n, LoadVariant variant) {
    const QString section = QStringLiteral("player") + QString::number(n);
    std::array<std::optional<QString>, 8> text;
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        text[i] = store.read(section, kKeys[i]);

    Profile p;
    p.playernumber = QString::number(n);
    const auto winroll = plainAs<std::int16_t>(text[0]);
    const auto reelspeed = plainAs<std::int16_t>(text[1]);
    std::array<std::optional<std::int32_t>, 5> money;
    bool laterFailure = false; // a number after "reelspeed" could not be read
    for (std::size_t i = 0; i < money.size(); ++i) {
        money[i] = plainAs<std::int32_t>(text[i + 2]);
        laterFailure = laterFailure || !money[i];
    }
    p.winroll = winroll.value_or(0);
    p.reelspeed = reelspeed.value_or(0);
    p.amountinvested = money[0].value_or(0);
    p.wager = money[1].value_or(0);
    p.total = money[2].value_or(0);
    p.bank = money[3].value_or(0);
    p.games = money[4].value_or(0);
    p.currentplayer = text[7].value_or(QString());
    if (variant == LoadVariant::StartUp) {
        if (p.reelspeed < 1)
            p.reelspeed = 1;
    } else if (!reelspeed || laterFailure) {
        p.reelspeed = 1;
    }
    return p;
}

bool same(const Profile& a, const Profile& b) {
    return a.winroll == b.winroll && a.reelspeed == b.reelspeed &&
           a.amountinvested == b.amountinvested && a.wager == b.wager && a.total == b.total &&
           a.bank == b.bank && a.games == b.games && a.currentplayer == b.currentplayer &&
           a.playernumber == b.playernumber;
}

// Loads profile n in both variants, over a profile holding values a load
// must replace, and compares with the rules.
void checkLoads(SettingsStore& store, int n) {
    for (const LoadVariant variant : {LoadVariant::StartUp, LoadVariant::Selection}) {
        Profile p;
        if (variant == LoadVariant::Selection)
            p = Profile{9, 9, 9, 9, 9, 9, 9, "stale", "6"};
        LoadProfile(p, n, variant, store);
        const Profile expected = expectedLoad(store, n, variant);
        check(same(p, expected), "loaded profile differs from the rules");
        if (variant == LoadVariant::StartUp)
            check(p.reelspeed >= 1, "start-up reel speed below 1");
    }
    check(ReadProfileName(n, store) == store
                                           .read(QStringLiteral("player") + QString::number(n),
                                                 QStringLiteral("currentplayer"))
                                           .value_or(QString()),
          "name read alone differs");
}

void fuzzMemory(const std::uint8_t* bytes, std::size_t size) {
    if (size < 2)
        return;
    const std::uint8_t missing = bytes[0];
    const int n = 1 + bytes[1] % 6;
    bytes += 2;
    size -= 2;

    MemorySettings store;
    // The neighbouring profile holds good values the load must not pick up.
    const QString other = QStringLiteral("player") + QString::number(n % 6 + 1);
    for (const QString& key : kKeys)
        store.values[other + "/" + key] = QStringLiteral("7");
    const QString section = QStringLiteral("player") + QString::number(n);
    std::size_t at = 0;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        std::size_t end = at;
        while (end < size && bytes[end] != 0xFF)
            ++end;
        const QString text =
            QString::fromUtf8(reinterpret_cast<const char*>(bytes + at), qsizetype(end - at));
        if (!(missing >> i & 1))
            store.values[section + "/" + kKeys[i]] = text;
        at = std::min(end + 1, size);
    }
    checkLoads(store, n);
}

QTemporaryDir* files = nullptr;

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    check(file.open(QIODevice::ReadOnly), "cannot read the settings file");
    return file.readAll();
}

// Saves the six profiles into the store, flushed once.
void saveAll(SettingsStore& store, const std::array<Profile, 7>& profiles) {
    for (int n = 1; n <= 6; ++n)
        check(WriteProfile(profiles[std::size_t(n)], store), "saving a profile failed");
    check(bool(store.flush()), "writing the settings file failed");
}

void fuzzFile(const std::uint8_t* bytes, std::size_t size) {
    const QString path = files->filePath(QStringLiteral("brev.conf"));
    {
        QFile out(path);
        check(out.open(QIODevice::WriteOnly | QIODevice::Truncate),
              "cannot write the settings file");
        out.write(reinterpret_cast<const char*>(bytes), qint64(size));
    }
    const QString links = QStringLiteral("links");
    const QString moreslots = QStringLiteral("moreslots");
    std::array<Profile, 7> loaded;
    std::optional<QString> link;
    {
        // Whatever a hand-edited file gave, the program saves it in its own
        // form over the file and reads the same back.
        FileSettingsStore store(path);
        for (int n = 1; n <= 6; ++n) {
            checkLoads(store, n);
            LoadProfile(loaded[std::size_t(n)], n, LoadVariant::Selection, store);
        }
        link = store.read(links, moreslots);
        saveAll(store, loaded);
    }
    const QByteArray saved = bytesOf(path);
    FileSettingsStore reread(path);
    for (int n = 1; n <= 6; ++n) {
        Profile back;
        LoadProfile(back, n, LoadVariant::Selection, reread);
        check(same(back, loaded[std::size_t(n)]), "a saved profile loads back different");
    }
    check(reread.read(links, moreslots) == link, "the link setting reads different after a save");
    saveAll(reread, loaded);
    check(bytesOf(path) == saved, "saving the same profiles again changed the file");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The file lives in a directory of its own, in memory where the system
    // has it: every input saves it twice.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/brev-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/brev-fuzz-XXXXXX"));
    files = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0)
        return 0;
    if (bytes[0] & 1)
        fuzzFile(bytes + 1, size - 1);
    else
        fuzzMemory(bytes + 1, size - 1);
    return 0;
}
