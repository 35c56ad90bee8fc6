#include "cabinet/profile.h"
#include "platform/filesettingsstore.h"
#include "profile_checks.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace brev;
using brev::testing::compareProfiles;

namespace {

const QStringList kKeys{"winroll", "reelspeed", "amountinvested", "wager",
                        "total",   "bank",      "games",          "currentplayer"};

// The six profiles of tests/fixtures/brev-qsettings.conf, the file the
// QSettings-based store of earlier versions wrote for them, and its link.
const Profile kFixtureProfiles[] = {
    {1, 4, 20000, 1200, 900, -150, 12, "Ann", "1"},
    {0, 10, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), 0, 0, 0,
     "MiXeD cAsE nAmE 12345", "2"},
    {-32768, 32767, 15, 1, 0, 7, 1, "@Invalid() \"q\" ;#[x]=\\ \t end", "3"},
    {1, 1, 0, 0, 0, 0, 0, "", "4"},
    {0, 2, -7, 400, 1234, 5000, 77, "  a, b,c;=  ", "5"},
    {1, 8, 5, 5, 5, 5, 5,
     QString::fromUtf8("Zo\u00eb \u540d\u524d \u2713 \U0001F3CC\r\nl\u00e4st\x01\x1f"
                       "\x7f"
                       "1"),
     "6"},
};
const QString kFixtureLink = "https://example.net/slots?a=1&b=2,3";

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

Profile loaded(SettingsStore& store, int n) {
    Profile p;
    LoadProfile(p, n, LoadVariant::Selection, store);
    return p;
}

// Profile n as a later run of the game reads it from the file.
Profile reloaded(const QString& path, int n) {
    FileSettingsStore store(path);
    return loaded(store, n);
}

// The file system calls of a save, the `failAt`-th of which fails with
// `error`; a write takes at most 64 bytes, so a save makes many.
class FailingCalls : public StoreFileCalls {
  public:
    int create(const char* path) override {
        return fails("create") ? -1 : StoreFileCalls::create(path);
    }
    ssize_t write(int fd, const char* data, std::size_t size) override {
        return fails("write") ? -1
                              : StoreFileCalls::write(fd, data, std::min<std::size_t>(size, 64));
    }
    int sync(int fd) override { return fails("sync") ? -1 : StoreFileCalls::sync(fd); }
    int close(int fd) override {
        // A failed close still releases the descriptor.
        const int result = StoreFileCalls::close(fd);
        return fails("close") ? -1 : result;
    }
    int rename(const char* from, const char* to) override {
        return fails("rename") ? -1 : StoreFileCalls::rename(from, to);
    }

    int failAt = 0;
    int error = ENOSPC;
    int calls = 0;
    QString failed; // the call that failed

  private:
    bool fails(const char* call) {
        if (++calls != failAt)
            return false;
        failed = QString::fromLatin1(call);
        errno = error;
        return true;
    }
};

} // namespace

class TestStore : public QObject {
    Q_OBJECT

  private slots:
    // A store the earlier, QSettings-based version wrote loads to the same
    // values; saved again, it holds the keys in the order they are written,
    // and QSettings still reads what this store writes.
    void loadsAndSavesTheFileEarlierVersionsWrote() {
        const QString fixture = QFINDTESTDATA("fixtures/brev-qsettings.conf");
        QVERIFY(!fixture.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath("brev.conf");
        QVERIFY(QFile::copy(fixture, path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

        {
            FileSettingsStore store(path);
            for (const Profile& expected : kFixtureProfiles) {
                const Profile p = loaded(store, expected.playernumber.toInt());
                compareProfiles(p, expected);
                QVERIFY(SaveProfile(p, store));
            }
            QCOMPARE(store.read("links", "moreslots"), std::optional<QString>(kFixtureLink));
        }

        FileSettingsStore reread(path);
        for (const Profile& expected : kFixtureProfiles)
            compareProfiles(loaded(reread, expected.playernumber.toInt()), expected);
        QCOMPARE(reread.read("links", "moreslots"), std::optional<QString>(kFixtureLink));

        const QByteArray text = bytesOf(path);
        QVERIFY(text.startsWith("[links]\nmoreslots=\"https://example.net/slots?a=1&b=2,3\"\n\n"
                                "[player1]\nwinroll=1\nreelspeed=4\namountinvested=20000\n"
                                "wager=1200\ntotal=900\nbank=-150\ngames=12\n"
                                "currentplayer=Ann\n\n[player2]\n"));

        QSettings qsettings(path, QSettings::IniFormat);
        for (const Profile& p : kFixtureProfiles) {
            const QString section = "player" + p.playernumber + "/";
            QCOMPARE(qsettings.value(section + "bank").toString(), QString::number(p.bank));
            QCOMPARE(qsettings.value(section + "winroll").toString(), QString::number(p.winroll));
            QCOMPARE(qsettings.value(section + "currentplayer").toString(), p.currentplayer);
        }
        QCOMPARE(qsettings.value("links/moreslots").toString(), kFixtureLink);
    }

    void readsPlainTextOnly_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text"); // a null text: no value

        const QString none;
        const auto row = [&](const char* name, const QByteArray& value, const QString& text) {
            QTest::newRow(name) << "[player1]\nx=1\nbank=" + value + "\ny=2\n"
                                << "player1"
                                << "bank" << text;
        };
        // Qt's serialised data, which made the earlier store reserve gigabytes.
        row("typed variant", "@Variant(\\0\\0\\0\\x14\\xff\\xff\\xff\\xff\\xff)", none);
        row("typed byte array", "@ByteArray(12)", none);
        row("typed string", "@String(Bo)", none);
        row("invalid", "@Invalid()", none);
        row("a lone @", "@", none);
        row("a typed item in a list", "7,@ByteArray(1)", none);
        row("doubled @", "@@Variant(x)", "@Variant(x)");
        row("doubled @ in a list", "@@a, @@b", "@a,@b");
        row("blanks around a plain value", " \t 12 \t ", "12");
        row("blanks inside quotes", "\"  12 \"", "  12 ");
        row("a list joined", "\"a, b\" , c ,d", "a, b,c,d");
        row("a comment after the value", "12 ; and so on", "12");
        row("escapes", "\\x41\\102\\t\\\"\\\\\\q", "AB\t\"\\");
        row("an escaped line break continues the line", "1\\\n2", "12");
        row("percent signs in a value stay", "%41", "%41");
        row("equals signs in a value", "a=b", "a=b");
        row("UTF-8", "Zo\xc3\xab", QString::fromUtf8("Zo\u00eb"));
        row("empty", "", "");
        QTest::newRow("percent-encoded names")
            << QByteArray("[%U0070layer%34]\nb%61nk=5\n") << "player4"
            << "bank"
            << "5";
        QTest::newRow("key given twice: the last value")
            << QByteArray("[player1]\nbank=1\n[player2]\nbank=3\n[player1]\nbank=2\n") << "player1"
            << "bank"
            << "2";
        QTest::newRow("keys are case-sensitive") << QByteArray("[player1]\nBank=1\n") << "player1"
                                                 << "bank" << none;
        QTest::newRow("keys above the first section are in none")
            << QByteArray("bank=1\n[player1]\n") << "player1"
            << "bank" << none;
        QTest::newRow("a byte-order mark and CR LF lines")
            << QByteArray("\xef\xbb\xbf[player1]\r\nbank=1\r\n") << "player1"
            << "bank"
            << "1";
        QTest::newRow("a quoted line break")
            << QByteArray("[player1]\ncurrentplayer=\"a\nb\"\nbank=1\n") << "player1"
            << "currentplayer"
            << "a\nb";
    }

    void readsPlainTextOnly() {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, text);

        QTemporaryDir dir;
        const QString path = dir.filePath("brev.conf");
        writeFile(path, file);
        FileSettingsStore store(path);
        const std::optional<QString> expected =
            text.isNull() ? std::nullopt : std::optional<QString>(text);
        QCOMPARE(store.read(section, key), expected);
    }

    // Whatever a hand edit left, a save writes the profile and keeps every
    // other value as it read; saving the same again changes no byte.
    void handEditedFileSurvivesSaves() {
        QTemporaryDir dir;
        const QString path = dir.filePath("brev.conf");
        const QByteArray edited = "; kept by hand\n"
                                  "top=1\n"
                                  "[links]\nmoreslots=https://example.org/x?y=1 ; mine\n"
                                  "[player2]\ngames=@Variant(\\0\\0\\0\\x14\\xff)\nbank=5\n"
                                  "[player3\n"
                                  "currentplayer=\"Cy\" ,\"Dee\"\n"
                                  "=no key\njust text\n"
                                  "[player1]\nbank=1\ncurrentplayer=\"open quote  \\";
        writeFile(path, edited);

        const auto snapshot = [](SettingsStore& store) {
            QStringList values;
            for (const char* section : {"links", "player1", "player2", "player3"})
                for (const QString& key : kKeys + QStringList{"moreslots"})
                    values << store.read(section, key).value_or("<none>");
            return values;
        };
        FileSettingsStore store(path);
        const QStringList before = snapshot(store);
        QCOMPARE(before.size() - before.count("<none>"), 5);
        QCOMPARE(store.read("player1", "currentplayer"), std::optional<QString>("open quote  "));
        QCOMPARE(store.read("player3", "currentplayer"), std::optional<QString>("Cy,Dee"));
        QCOMPARE(store.read("player2", "games"), std::nullopt);

        Profile p = loaded(store, 4);
        p.currentplayer = "New";
        p.bank = 30;
        QVERIFY(SaveProfile(p, store));
        const QByteArray once = bytesOf(path);
        QVERIFY(SaveProfile(p, store));
        QCOMPARE(bytesOf(path), once);

        FileSettingsStore reread(path);
        QCOMPARE(snapshot(reread), before);
        compareProfiles(loaded(reread, 4), p);
        QVERIFY(once.contains("games=@Variant(\\0\\0\\0\\x14\\xff)\n"));
    }

    // Every call of a save failing in turn (the file system full, a write
    // cut short, a failed sync, close or rename) leaves the stored file byte
    // for byte and no temporary file; the writes stay pending and go out with
    // the next save that can be made.
    void failedSaveChangesNothing() {
        const QString fixture = QFINDTESTDATA("fixtures/brev-qsettings.conf");
        QTemporaryDir dir;
        const QString path = dir.filePath("brev.conf");
        QVERIFY(QFile::copy(fixture, path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        const QByteArray before = bytesOf(path);
        Profile later = kFixtureProfiles[2];
        later.bank = 999;
        later.currentplayer = "Later";

        QSet<QString> failedCalls;
        for (int n = 1;; ++n) {
            FailingCalls calls;
            calls.failAt = n;
            FileSettingsStore store(path, &calls);
            const bool saved = SaveProfile(later, store);
            if (calls.calls < n) { // nothing left to fail: the save went through
                QVERIFY(saved);
                break;
            }
            QVERIFY2(!saved, qPrintable(QString("call %1 (%2) failed").arg(n).arg(calls.failed)));
            QCOMPARE(bytesOf(path), before);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"brev.conf"});
            failedCalls << calls.failed;

            calls.failAt = 0;
            QVERIFY(store.flush());
            compareProfiles(reloaded(path, 3), later);
            writeFile(path, before);
        }
        QCOMPARE(failedCalls, (QSet<QString>{"create", "write", "sync", "close", "rename"}));
        compareProfiles(reloaded(path, 3), later);

        // A temporary name already taken is passed over.
        FailingCalls taken;
        taken.failAt = 1;
        taken.error = EEXIST;
        FileSettingsStore store(path, &taken);
        QVERIFY(SaveProfile(kFixtureProfiles[2], store));
        compareProfiles(reloaded(path, 3), kFixtureProfiles[2]);
    }

    void unreadableStoreIsNotSavedOver() {
        QTemporaryDir dir;
        const QString path = dir.filePath("brev.conf");
        QVERIFY(QDir().mkpath(path)); // a folder where the file should be
        FileSettingsStore store(path);
        QCOMPARE(store.read("player1", "bank"), std::nullopt);
        QVERIFY(!SaveProfile(kFixtureProfiles[0], store));
        QVERIFY(QFileInfo(path).isDir());
    }

    // A save cut short leaves "<store>.XXXXXX" behind; the next save removes
    // such files, and nothing else.
    void staleTemporaryFilesAreRemoved() {
        QTemporaryDir dir;
        const QString path = dir.filePath("brev.conf");
        const QStringList stale{"brev.conf.a1B2c3", "brev.conf.zzzzzz"};
        const QStringList kept{"brev.conf.backup7", "brev.conf.old", "brev.conf.ab-123",
                               "other.conf.a1B2c3"};
        for (const QString& name : stale + kept)
            writeFile(dir.filePath(name), "[player1]\nbank=1\n");
        FileSettingsStore store(path);
        QVERIFY(SaveProfile(kFixtureProfiles[0], store));
        QStringList expected = kept + QStringList{"brev.conf"};
        expected.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
    }

    // A store reached through a link is saved at the link's target, with the
    // permissions it had; a store in a folder not made yet makes the folder.
    void saveKeepsTheLinkAndTheMode() {
        QTemporaryDir dir;
        const QString target = dir.filePath("dotfiles/brev.conf");
        QVERIFY(QDir().mkpath(dir.filePath("dotfiles")));
        writeFile(target, "[player1]\nbank=1\n");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
        const QString link = dir.filePath("config/brev/brev.conf");
        QVERIFY(QDir().mkpath(dir.filePath("config/brev")));
        QVERIFY(QFile::link(target, link));

        FileSettingsStore store(link);
        QCOMPARE(loaded(store, 1).bank, 1);
        QVERIFY(SaveProfile(kFixtureProfiles[0], store));
        QVERIFY(QFileInfo(link).isSymLink());
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0600));
        compareProfiles(reloaded(target, 1), kFixtureProfiles[0]);

        const QString fresh = dir.filePath("new/folder/brev.conf");
        FileSettingsStore newStore(fresh);
        QVERIFY(SaveProfile(kFixtureProfiles[1], newStore));
        compareProfiles(reloaded(fresh, 2), kFixtureProfiles[1]);
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
