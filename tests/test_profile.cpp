/*
 * Tests saving and loading of numbered player profiles through two stores: the in-memory settings
 * double and a file-backed store that a fresh instance reads back from disk. Each data slot feeds
 * rows to the test slot of the same name: round trips, the exact keys and order written, vacant
 * profiles, and how missing or unreadable values load at start-up and at selection. FaultGuard
 * makes one store fail for a scope and undoes that in its destructor, so a later save in the same
 * test can succeed. initTestCase has to run before any slot that builds a default
 * FileSettingsStore, because it points XDG_CONFIG_HOME at a temporary directory.
 */
#include "cabinet/profile.h"
#include "platform/doubles.h"
#include "platform/filesettingsstore.h"
#include "profile_checks.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace brev;
using brev::testing::compareProfiles;

// Lets LoadVariant be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(brev::LoadVariant)

namespace {

// A profile file in a temporary directory, read back the way a later run of
// the game reads it: by a fresh store over the bytes on disk.
struct StoreFile {
    // The directory and the file in it are removed when the StoreFile goes out of scope, so each
    // test starts with no file at all.
    QTemporaryDir dir;
    QString path() const { return dir.filePath("brev.conf"); }
    QByteArray bytes() const {
        QFile file(path());
        // Gives an empty array when the file does not exist or cannot be opened, so a test can
        // compare the bytes before and after a save without checking first.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Uses the Selection variant on a default Profile, so only what the file holds under section
    // "player<n>" can show up in the result.
    Profile reload(int n) const {
        FileSettingsStore store(path());
        Profile p;
        LoadProfile(p, n, LoadVariant::Selection, store);
        return p;
    }
};

// The order of the numeric keys as SaveProfile writes them. failures() depends on it: indexes 0
// and 1 are the 16-bit fields winroll and reelspeed, and indexes 2 to 6 are the 32-bit fields.
const QStringList numberKeys{"winroll", "reelspeed", "amountinvested", "wager",
                             "total",   "bank",      "games"};

// Profile 2 as the game would have saved it, and as it loads.
const Profile goodProfile{1, 4, 500, 300, 200, 700, 3, "Zed", "2"};
// Writes the eight keys of profile 2 as text, in numberKeys order plus the name, in the form
// SaveProfile writes, so loading the store gives goodProfile. The store then holds exactly eight
// entries, which readProfileNameReadsTheNameAlone counts on.
void storeGoodProfile(MemorySettings& store) {
    const QStringList texts{"1", "4", "500", "300", "200", "700", "3"};
    for (int i = 0; i < numberKeys.size(); ++i)
        store.values["player2/" + numberKeys[i]] = texts[i];
    store.values["player2/currentplayer"] = "Zed";
}

// The three ways a save is made to fail: the memory double refuses, the file and its directory are
// read-only, or no byte may be written to a file.
enum class Fault { MemoryRefuses, ReadOnlyFile, NoSpace };

// Makes the store fail for its lifetime. The read-only case also drops root's
// privileges, since file permissions do not bind root.
class FaultGuard {
  public:
    // Takes both stores by reference but only changes the one that belongs to the fault, so both
    // must outlive the guard.
    FaultGuard(Fault fault, MemorySettings& memory, const StoreFile& file)
        : fault_(fault), memory_(memory), file_(file) {
        switch (fault_) {
        case Fault::MemoryRefuses:
            memory_.writable = false;
            break;
        case Fault::ReadOnlyFile:
            // With the file read-only and the directory lacking write permission, the file can be
            // neither rewritten in place nor replaced by a new file created beside it.
            QFile::setPermissions(file_.path(),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            QFile::setPermissions(file_.dir.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther);
            // dropped_ records whether the switch to an unprivileged user id worked, so the
            // destructor only switches back when it really changed.
            if (geteuid() == 0)
                dropped_ = seteuid(65534) == 0;
            break;
        case Fault::NoSpace:
            // A file size limit of 0 makes every write to a regular file fail,
            // as a full disk does. Nothing may log meanwhile.
            std::signal(SIGXFSZ, SIG_IGN);
            // Keeps the old limits for the destructor. Only the soft limit is lowered, so the
            // unchanged hard limit still allows raising it back.
            getrlimit(RLIMIT_FSIZE, &saved_);
            rlimit none = saved_;
            none.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &none);
            break;
        }
    }
    // Undoes the fault for the next save. Root's privileges come back before the permissions are
    // restored, since the unprivileged user could not change them. Owner write is restored so the
    // save after the guard works and QTemporaryDir can delete the file.
    ~FaultGuard() {
        switch (fault_) {
        case Fault::MemoryRefuses:
            memory_.writable = true;
            break;
        case Fault::ReadOnlyFile:
            if (dropped_)
                (void)seteuid(0);
            QFile::setPermissions(file_.dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(file_.path(), QFile::ReadOwner | QFile::WriteOwner);
            break;
        case Fault::NoSpace:
            setrlimit(RLIMIT_FSIZE, &saved_);
            break;
        }
    }
    // Copying is not allowed, since two guards would each undo the same fault.
    FaultGuard(const FaultGuard&) = delete;
    FaultGuard& operator=(const FaultGuard&) = delete;

  private:
    Fault fault_;
    MemorySettings& memory_;
    const StoreFile& file_;
    // Stays false unless a drop from root worked.
    bool dropped_ = false;
    // Zeroed and only used by the NoSpace case.
    rlimit saved_{};
};

} // namespace

// Lets Fault be a data column of unwritableStoreKeepsWhatWasSaved.
Q_DECLARE_METATYPE(Fault)

class TestProfile : public QObject {
    Q_OBJECT

  private slots:
    // The config directory is a member, so it lasts for the whole run and every test's default
    // store writes under it and never to the user's real configuration.
    void initTestCase() {
        // The user's own store must land in a directory of this test.
        QVERIFY(configHome_.isValid());
        qputenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit());
    }

    // Each row is saved with the given profile number, bank, investment, speed and name. The rows
    // cover negative values, the type limits, very long and empty names, and names the file format
    // has to escape or quote.
    void roundTrip_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<qint32>("bank");
        QTest::addColumn<qint32>("invested");
        QTest::addColumn<qint16>("reelspeed");
        QTest::addColumn<QString>("name");

        QTest::newRow("negative credit and investment")
            << 3 << qint32(-150) << qint32(-7) << qint16(4) << "Ann";
        QTest::newRow("21-character mixed-case name")
            << 1 << qint32(20000) << qint32(15) << qint16(1) << "MiXeD cAsE nAmE 12345";
        QTest::newRow("10,000-character name")
            << 6 << qint32(1) << qint32(0) << qint16(10) << QString(10000, QChar('w'));
        // Bank takes the lowest 32-bit value, the investment the highest, and the speed the lowest
        // 16-bit value.
        QTest::newRow("limits of the 32- and 16-bit ranges")
            << 2 << std::numeric_limits<qint32>::min() << std::numeric_limits<qint32>::max()
            << std::numeric_limits<qint16>::min() << "x";
        QTest::newRow("empty name") << 4 << qint32(5) << qint32(5) << qint16(2) << "";
        QTest::newRow("commas in the name")
            << 5 << qint32(0) << qint32(0) << qint16(8) << "a, b,c,";
        QTest::newRow("blanks around the name")
            << 5 << qint32(0) << qint32(0) << qint16(8) << "  lead and trail  ";
        QTest::newRow("characters the file format escapes")
            << 5 << qint32(0) << qint32(0) << qint16(8) << "@Invalid() \"q\" ;#[x]=\\ \t end";
        QTest::newRow("line breaks in the name")
            << 5 << qint32(0) << qint32(0) << qint16(8) << "one\r\ntwo\rthree";
        QTest::newRow("a byte-order mark after an escape")
            << 5 << qint32(0) << qint32(0) << qint16(8) << QString::fromUtf8("\x01\uFEFFBo");
        QTest::newRow("letters beyond Latin-1")
            << 5 << qint32(0) << qint32(0) << qint16(8) << QString::fromUtf8("Zoë 名前 ✓");
    }

    // What is saved loads back unchanged, through memory and through the file.
    void roundTrip() {
        QFETCH(int, number);
        QFETCH(qint32, bank);
        QFETCH(qint32, invested);
        QFETCH(qint16, reelspeed);
        QFETCH(QString, name);

        // Aggregate order is winroll, reelspeed, amountinvested, wager, total, bank, games,
        // currentplayer, then playernumber as text.
        const Profile saved{
            1, reelspeed, invested, 1200, 900, bank, 12, name, QString::number(number)};
        MemorySettings memory;
        QVERIFY(SaveProfile(saved, memory));
        // The bank must be stored as its plain decimal text under "player<n>/bank".
        QCOMPARE(memory.values.value(QString("player%1/bank").arg(number)), QString::number(bank));
        Profile loaded;
        LoadProfile(loaded, number, LoadVariant::Selection, memory);
        compareProfiles(loaded, saved);

        // Repeats the round trip through a real file. reload reads with a new store, so only what
        // reached the disk counts.
        StoreFile file;
        FileSettingsStore store(file.path());
        QVERIFY(SaveProfile(saved, store));
        compareProfiles(file.reload(number), saved);
    }

    void writesAllEightKeysInOrderAsPlainText() {
        const Profile p{0, 10, 20000, 0, 35, -150, 7, "Bo", "4"};
        MemorySettings store;
        QVERIFY(SaveProfile(p, store));

        const QStringList order{"player4/winroll", "player4/reelspeed",    "player4/amountinvested",
                                "player4/wager",   "player4/total",        "player4/bank",
                                "player4/games",   "player4/currentplayer"};
        // The recorded writes must equal this list exactly: no extra keys, no repeats, and the
        // order from winroll to the name.
        QCOMPARE(store.writes, order);
        const QStringList texts{"0", "10", "20000", "0", "35", "-150", "7", "Bo"};
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(store.values.value(order[i]), texts[i]);
    }

    void vacantProfile_data() {
        QTest::addColumn<LoadVariant>("variant");
        QTest::newRow("start-up") << LoadVariant::StartUp;
        QTest::newRow("selection") << LoadVariant::Selection;
    }

    // A profile never written, beside one that was, loads as the vacant one.
    void vacantProfile() {
        QFETCH(LoadVariant, variant);
        MemorySettings store;
        storeGoodProfile(store);
        Profile p;
        if (variant == LoadVariant::Selection) {
            LoadProfile(p, 2, LoadVariant::Selection, store); // the profile in use before
            QCOMPARE(p.bank, 700);
        }
        LoadProfile(p, 5, variant, store);
        Profile vacant;
        vacant.reelspeed = 1;
        vacant.playernumber = "5";
        // A profile with no keys loads as zeros and an empty name, with speed 1 and its own
        // number.
        compareProfiles(p, vacant);
    }

    void failures_data() {
        QTest::addColumn<LoadVariant>("variant");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text"); // a null text: the key is missing
        // value is the number the damaged key's field holds after the load. reelspeed is checked
        // on its own, because a failure can change the speed even when another key is damaged.
        QTest::addColumn<qint64>("value"); // what the key's variable holds afterwards
        QTest::addColumn<qint16>("reelspeed");

        const auto startUp = LoadVariant::StartUp;
        const auto selection = LoadVariant::Selection;
        const QString missing;
        // The rows give these rules: at start-up a failure elsewhere keeps the stored speed 4, and
        // a missing or below-1 speed becomes 1. At selection any failure resets the speed to 1,
        // except one at winroll, which comes before the speed is read. A speed of 0 is kept at
        // selection.
        QTest::newRow("games missing at start-up")
            << startUp << "games" << missing << qint64(0) << qint16(4);
        QTest::newRow("games missing at selection")
            << selection << "games" << missing << qint64(0) << qint16(1);
        QTest::newRow("winroll missing at selection: speed read after it")
            << selection << "winroll" << missing << qint64(0) << qint16(4);
        QTest::newRow("reelspeed missing at start-up")
            << startUp << "reelspeed" << missing << qint64(1) << qint16(1);
        QTest::newRow("name missing is no failure")
            << selection << "currentplayer" << missing << qint64(0) << qint16(4);
        QTest::newRow("speed 0 raised at start-up") << startUp << "reelspeed"
                                                    << "0" << qint64(1) << qint16(1);
        QTest::newRow("speed 0 kept at selection") << selection << "reelspeed"
                                                   << "0" << qint64(0) << qint16(0);
        QTest::newRow("negative speed raised at start-up") << startUp << "reelspeed"
                                                           << "-3" << qint64(1) << qint16(1);
        QTest::newRow("speed 3 kept at start-up") << startUp << "reelspeed"
                                                  << "3" << qint64(3) << qint16(3);
        QTest::newRow("speed 3 kept at selection") << selection << "reelspeed"
                                                   << "3" << qint64(3) << qint16(3);
        QTest::newRow("leading zeros are a whole number") << selection << "bank"
                                                          << "007" << qint64(7) << qint16(4);
        QTest::newRow("lowest 32-bit credit")
            << selection << "bank"
            << "-2147483648" << qint64(-2147483648LL) << qint16(4);

        // Each text must fail as a whole decimal number that fits its field, so its field loads as
        // 0.
        struct Bad {
            const char* row;
            const char* key;
            const char* text;
        };
        const Bad bad[] = {
            {"garbage", "bank", "lots"},
            {"empty text", "bank", ""},
            {"a lone minus", "bank", "-"},
            {"beyond 32 bits", "bank", "99999999999"},
            {"one past the 32-bit top", "total", "2147483648"},
            {"beyond 16 bits", "winroll", "40000"},
            {"speed beyond 16 bits", "reelspeed", "-32769"},
            {"exponent", "games", "1e3"},
            {"leading blank", "wager", " 5"},
            {"trailing blank", "wager", "5 "},
            {"plus sign", "amountinvested", "+5"},
            {"fraction", "bank", "2.5"},
            {"decimal comma", "bank", "2,5"},
            {"thousands separator", "bank", "1,000"},
            {"hex", "bank", "0x10"},
            {"digits of another script", "bank", "\u0665"},
            {"many digits", "bank", "000000000000000000000000000000000000001x"},
        };
        for (const Bad& b : bad) {
            // A failed speed reads 0 and becomes 1 either way; a selection also
            // falls back to 1 at any failure but one before the speed is read.
            const QString key = b.key;
            // Example: "garbage" in bank loads bank 0 with speed 4 at start-up and speed 1 at
            // selection. "40000" in winroll loads winroll 0 with speed 4 in both variants. A bad
            // reelspeed gives speed 1 in both.
            const qint16 afterStartUp = key == "reelspeed" ? 1 : 4;
            const qint16 afterSelection = key == "winroll" ? 4 : 1;
            const qint64 value = key == "reelspeed" ? afterStartUp : 0;
            QTest::addRow("%s at start-up", b.row)
                << startUp << key << QString::fromUtf8(b.text) << value << afterStartUp;
            QTest::addRow("%s at selection", b.row)
                << selection << key << QString::fromUtf8(b.text) << value << afterSelection;
        }
    }

    // One value of an otherwise good profile 2 is missing or unreadable.
    void failures() {
        QFETCH(LoadVariant, variant);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QFETCH(qint16, reelspeed);

        MemorySettings store;
        storeGoodProfile(store);
        // A null text removes the key, and any other text replaces the good value.
        if (text.isNull())
            store.values.remove("player2/" + key);
        else
            store.values["player2/" + key] = text;

        Profile p;
        // Leftovers are set only for a selection, so the test shows that a selection replaces
        // every field, including those a failure sets to 0.
        if (variant == LoadVariant::Selection) {
            // Left over from the profile in use before: a selection starts afresh.
            p.winroll = 7;
            p.amountinvested = p.wager = p.total = p.bank = p.games = 99;
            p.currentplayer = "Previous";
        }
        LoadProfile(p, 2, variant, store);

        Profile expected = goodProfile;
        // The name is handled first because indexOf gives -1 for a key outside numberKeys.
        if (key == "currentplayer") {
            expected.currentplayer.clear();
        } else {
            std::int16_t* shorts[] = {&expected.winroll, &expected.reelspeed};
            std::int32_t* longs[] = {&expected.amountinvested, &expected.wager, &expected.total,
                                     &expected.bank, &expected.games};
            // For example, "bank" is index 5, so longs[3] gets the value, while "winroll" at index
            // 0 goes to shorts[0].
            const qsizetype at = numberKeys.indexOf(key);
            if (at < 2)
                *shorts[at] = static_cast<std::int16_t>(value);
            else
                *longs[at - 2] = static_cast<std::int32_t>(value);
        }
        // Set last, so it also overrides the value written when the damaged key is reelspeed
        // itself.
        expected.reelspeed = reelspeed;
        compareProfiles(p, expected);
    }

    void readProfileNameReadsTheNameAlone() {
        MemorySettings store;
        storeGoodProfile(store);
        store.values["player6/currentplayer"] = "lower case";
        // Gives the name exactly as stored, letter case included, and a null string for a profile
        // that was never written.
        QCOMPARE(ReadProfileName(2, store), QString("Zed"));
        QCOMPARE(ReadProfileName(6, store), QString("lower case"));
        QCOMPARE(ReadProfileName(3, store), QString());
        Profile p;
        p.playernumber = "9";
        QVERIFY2(!SaveProfile(p, store), "a profile number outside 1..6 writes nothing");
        // Nine entries: the eight of profile 2 and the name added for profile 6.
        QCOMPARE(store.values.size(), 9);
    }

    void unwritableStoreKeepsWhatWasSaved_data() {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("memory store refuses writes") << Fault::MemoryRefuses;
        QTest::newRow("read-only file in a read-only directory") << Fault::ReadOnlyFile;
        QTest::newRow("no space left for the file") << Fault::NoSpace;
    }

    void unwritableStoreKeepsWhatWasSaved() {
        QFETCH(Fault, fault);
        Profile kept;
        kept.playernumber = "1";
        kept.reelspeed = 2;
        kept.bank = 100;
        kept.currentplayer = "Keep";
        Profile later = kept;
        later.bank = 200;
        later.currentplayer = "Later";

        MemorySettings memory;
        StoreFile file;
        FileSettingsStore fileStore(file.path());
        // The memory double serves the MemoryRefuses case and the file store the other two. The
        // guard is given both stores either way.
        SettingsStore& store =
            fault == Fault::MemoryRefuses ? static_cast<SettingsStore&>(memory) : fileStore;
        QVERIFY(SaveProfile(kept, store));
        const QByteArray before = file.bytes();

        bool saved = true;
        {
            // The guard's scope ends before the checks, so permissions and limits are back to
            // normal when the file is read again.
            FaultGuard guard(fault, memory, file);
            saved = bool(SaveProfile(later, store));
        }
        QVERIFY(!saved);
        if (fault == Fault::MemoryRefuses) {
            Profile loaded;
            LoadProfile(loaded, 1, LoadVariant::Selection, memory);
            compareProfiles(loaded, kept);
        } else {
            QCOMPARE(file.bytes(), before);
            // A failed save leaves no second file, such as a temporary copy, in the directory.
            QCOMPARE(QDir(file.dir.path()).entryList(QDir::Files), QStringList{"brev.conf"});
            compareProfiles(file.reload(1), kept);
        }

        // Once the store can be written again, the next save goes through.
        QVERIFY(SaveProfile(later, store));
        if (fault != Fault::MemoryRefuses)
            compareProfiles(file.reload(1), later);
    }

    // Texts only a hand edit can leave: an unquoted list, and a file that
    // cannot be fully parsed, which must still be saved over.
    void handEditedFile() {
        // "1,5" without quotes reads as a list, so bank fails and loads 0. The name "a,b" still
        // reads back whole, and the last line is an unclosed section header.
        StoreFile file;
        {
            QFile out(file.path());
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("[player1]\nbank=1,5\ncurrentplayer=a,b\nreelspeed=2\n[player3\n");
        }
        FileSettingsStore store(file.path());
        Profile p;
        // StartUp keeps the stored speed 2 despite the failed bank.
        LoadProfile(p, 1, LoadVariant::StartUp, store);
        QCOMPARE(p.bank, 0);
        QCOMPARE(p.reelspeed, 2);
        QCOMPARE(p.currentplayer, QString("a,b"));

        p.bank = 42;
        QVERIFY(SaveProfile(p, store));
        QCOMPARE(file.reload(1).bank, 42);
    }

    void userStoreIsTheBrevFileInTheConfigHome() {
        Profile p;
        p.playernumber = "2";
        p.currentplayer = "Home";
        {
            // A default store writes to userStorePath(). The inner scope ends it before the file
            // is read.
            FileSettingsStore store;
            QVERIFY(SaveProfile(p, store));
        }
        // Where the earlier, QSettings-based store kept it.
        const QString path = configHome_.filePath("brev/brev.conf");
        // userStorePath() must equal the file QSettings picks for organization and application
        // "brev" in user scope, which under the XDG_CONFIG_HOME set earlier is
        // configHome_/brev/brev.conf.
        QCOMPARE(
            userStorePath(),
            QSettings(QSettings::NativeFormat, QSettings::UserScope, "brev", "brev").fileName());
        QCOMPARE(userStorePath(), path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("[player2]"));
        QVERIFY(text.contains("currentplayer=Home"));
    }

  private:
    // Must outlive every test, since XDG_CONFIG_HOME points at it for the whole run.
    QTemporaryDir configHome_;
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestProfile)
#include "test_profile.moc"
