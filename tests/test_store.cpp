#include "cabinet/profile.h"
#include "platform/filesettingsstore.h"
#include "platform/wholefile.h"
#include "profile_checks.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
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
    int chown(int fd, uid_t owner, gid_t group) override {
        return fails("chown") ? -1 : StoreFileCalls::chown(fd, owner, group);
    }
    int setxattr(int fd, const char* name, const void* value, std::size_t size) override {
        return fails("setxattr") ? -1 : StoreFileCalls::setxattr(fd, name, value, size);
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
    QStringList always; // every call of these names fails
    int error = ENOSPC;
    int calls = 0;
    QString failed; // the call that failed

  private:
    bool fails(const char* call) {
        if (++calls != failAt && !always.contains(QLatin1String(call)))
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
            const bool saved = bool(SaveProfile(later, store));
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

    // A save cut short leaves its temporary file behind; the next save
    // removes the game's own, beside the store or beside a link's target,
    // and nothing a user may have put there.
    void onlyTheGamesTemporaryFilesAreRemoved_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("removed");
        QTest::newRow("the game's own") << ".brev.conf.tmp-a1B2c3" << false << true;
        QTest::newRow("the game's own, other letters") << ".brev.conf.tmp-ZZ09zz" << false << true;
        QTest::newRow("a backup") << "brev.conf.backup" << false << false;
        QTest::newRow("six letters or digits") << "brev.conf.a1B2c3" << false << false;
        QTest::newRow("a short suffix") << "brev.conf.bak" << false << false;
        QTest::newRow("a marker too short") << ".brev.conf.tmp-a1B2c" << false << false;
        QTest::newRow("another store's") << ".other.conf.tmp-a1B2c3" << false << false;
        QTest::newRow("a folder of that name") << ".brev.conf.tmp-a1B2c3" << true << false;
    }

    void onlyTheGamesTemporaryFilesAreRemoved() {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(bool, removed);
        for (const bool throughLink : {false, true}) {
            QTemporaryDir dir;
            QVERIFY(QDir().mkpath(dir.filePath("target")));
            const QString target = dir.filePath("target/brev.conf");
            const QString beside = dir.filePath("target/" + name);
            if (folder)
                QVERIFY(QDir().mkpath(beside));
            else
                writeFile(beside, "[player1]\nbank=1\n");
            QString store = target;
            if (throughLink) {
                QVERIFY(QDir().mkpath(dir.filePath("config")));
                store = dir.filePath("config/brev.conf");
                QVERIFY(QFile::link(target, store));
            }
            FileSettingsStore saving(store);
            QVERIFY(SaveProfile(kFixtureProfiles[0], saving));
            QCOMPARE(QFileInfo::exists(beside), !removed);
            QCOMPARE(isTemporaryFileOf(name, "brev.conf"), removed || folder);
            // The save's own temporary file is gone with its rename.
            QStringList left{"brev.conf"};
            if (!removed)
                left << name;
            left.sort();
            QStringList found =
                QDir(dir.filePath("target"))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            found.sort();
            QCOMPARE(found, left);
        }
    }

    // Only a regular file of a store's size is read; anything else in its
    // place is a store that cannot be read: it reads as empty, at once and
    // without filling memory, and is never saved over.
    void onlyARegularFileIsRead_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a FIFO with no writer") << "fifo"
                                               << "not a regular file";
        QTest::newRow("a link to /dev/zero") << "zero"
                                             << "not a regular file";
        QTest::newRow("a folder") << "folder"
                                  << "not a regular file";
        QTest::newRow("a sparse file over the limit") << "large"
                                                      << "larger than 4 MiB";
    }

    void onlyARegularFileIsRead() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("brev.conf");
        const QByteArray name = QFile::encodeName(path);
        if (kind == "fifo")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (kind == "zero")
            QVERIFY(QFile::link("/dev/zero", path));
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else
            QCOMPARE(::truncate((writeFile(path, "[player1]\nbank=1\n"), name.constData()),
                                FileSettingsStore::kMaxFileBytes + 1),
                     0);
        const auto identity = [&] {
            struct stat status {};
            ::lstat(name.constData(), &status);
            return QPair<qint64, qint64>(qint64(status.st_ino), qint64(status.st_size));
        };
        const auto before = identity();

        // A blocking open of the FIFO would wait for this writer.
        std::mutex mutex;
        std::condition_variable done;
        bool loaded = false;
        std::atomic<bool> writerCame = false;
        std::thread writer([&] {
            std::unique_lock lock(mutex);
            if (!done.wait_for(lock, std::chrono::seconds(10), [&] { return loaded; })) {
                writerCame = true;
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        });
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long peakBefore = usage.ru_maxrss;
        FileSettingsStore store(path);
        const StoreOutcome outcome = store.load();
        {
            const std::lock_guard lock(mutex);
            loaded = true;
        }
        done.notify_all();
        writer.join();
        QVERIFY2(!writerCame, "the read waited for a writer");
        getrusage(RUSAGE_SELF, &usage);
        QVERIFY2(usage.ru_maxrss - peakBefore < 64 * 1024, "the read filled memory");

        QVERIFY(!outcome);
        QCOMPARE(outcome.where, path);
        QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
        QCOMPARE(store.read("player1", "bank"), std::nullopt);
        const StoreOutcome saved = SaveProfile(kFixtureProfiles[0], store);
        QVERIFY(!saved);
        QCOMPARE(saved.reason, outcome.reason);
        QCOMPARE(identity(), before);
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"brev.conf"});
    }

    // A store whose owner may not write it stays as it is, whoever runs the
    // game: root too, and whoever owns it.
    void aReadOnlyStoreIsKept() {
        QTemporaryDir dir;
        const QString path = dir.filePath("brev.conf");
        writeFile(path, "[player1]\nbank=1\n");
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        const QByteArray before = bytesOf(path);
        FileSettingsStore store(path);
        const StoreOutcome saved = SaveProfile(kFixtureProfiles[0], store);
        QVERIFY(!saved);
        QCOMPARE(saved.reason, QStringLiteral("the file is read-only"));
        QCOMPARE(bytesOf(path), before);
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0444));
        if (geteuid() == 0)
            QCOMPARE(status.st_uid, uid_t(65534));
    }

    // Only the user's own store is saved: another user's is left byte for
    // byte, and no new file is made, let alone given away. The user's own
    // keeps its group; where the new file cannot have it, the group the new
    // file has gets nothing the old group had.
    void onlyTheUsersOwnStoreIsSavedAndKeepsItsGroup_data() {
        QTest::addColumn<uid_t>("owner");
        QTest::addColumn<bool>("groupKept");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<mode_t>("mode");
        QTest::newRow("another user's store") << uid_t(65534) << true << false << mode_t(0660);
        QTest::newRow("root's own, of another group") << uid_t(0) << true << true << mode_t(0660);
        QTest::newRow("root's own, its group not to be had")
            << uid_t(0) << false << true << mode_t(0600);
    }

    void onlyTheUsersOwnStoreIsSavedAndKeepsItsGroup() {
        QFETCH(uid_t, owner);
        QFETCH(bool, groupKept);
        QFETCH(bool, saved);
        QFETCH(mode_t, mode);
        if (geteuid() != 0)
            QSKIP("only root can give a file to another user or group");
        QTemporaryDir dir;
        const QString path = dir.filePath("brev.conf");
        writeFile(path, "[player1]\nbank=1\n");
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::chown(name.constData(), owner, 65533), 0);
        QCOMPARE(::chmod(name.constData(), 0660), 0);
        const QByteArray before = bytesOf(path);

        FailingCalls calls;
        if (!groupKept)
            calls.always << QStringLiteral("chown");
        calls.error = EPERM;
        FileSettingsStore store(path, &calls);
        const StoreOutcome outcome = SaveProfile(kFixtureProfiles[0], store);
        QCOMPARE(bool(outcome), saved);
        struct stat status {};
        QCOMPARE(::stat(name.constData(), &status), 0);
        QCOMPARE(status.st_uid, owner);
        QCOMPARE(status.st_gid, groupKept ? gid_t(65533) : getegid());
        QCOMPARE(status.st_mode & 07777, mode);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"brev.conf"});
        if (saved) {
            compareProfiles(reloaded(path, 1), kFixtureProfiles[0]);
        } else {
            QCOMPARE(outcome.reason, QStringLiteral("the file belongs to another user"));
            QCOMPARE(bytesOf(path), before);
            QCOMPARE(calls.calls, 0); // not even a temporary file was made
        }
    }

    // A save never changes who may read or write the store: its ACL and its
    // other extended attributes go with it. Where they cannot, the new file
    // grants no one more than the old one did: the group permissions come
    // from the ACL's group entry, not from its mask, and where the new file
    // cannot have the old one's group either, that group gets nothing,
    // whatever the ACL says. An ACL the folder's default would give the new
    // file is not kept.
    void aSaveKeepsWhoMayReadAndWriteTheStore_data() {
        QTest::addColumn<bool>("carried");   // whether the attributes can be set
        QTest::addColumn<bool>("onFolder");  // the ACL entry is the folder's default
        QTest::addColumn<bool>("groupKept"); // whether the new file can have the store's group
        QTest::addColumn<mode_t>("mode");    // the store's own, before its ACL
        QTest::newRow("an ACL entry and a user attribute") << true << false << true << mode_t(0600);
        QTest::newRow("where attributes cannot be set") << false << false << true << mode_t(0600);
        QTest::newRow("a default ACL of the folder") << true << true << true << mode_t(0600);
        QTest::newRow("where the group cannot be kept") << true << false << false << mode_t(0660);
        QTest::newRow("where neither the group nor the ACL can be kept")
            << false << false << false << mode_t(0660);
    }

    void aSaveKeepsWhoMayReadAndWriteTheStore() {
        QFETCH(bool, carried);
        QFETCH(bool, onFolder);
        QFETCH(bool, groupKept);
        QFETCH(mode_t, mode);
        if (!groupKept && geteuid() != 0)
            QSKIP("only root can give the store a group the new file cannot have");
        QTemporaryDir dir;
        const QString path = dir.filePath("brev.conf");
        writeFile(path, "[player1]\nbank=1\n");
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::chmod(name.constData(), mode), 0);
        if (!groupKept)
            QCOMPARE(::chown(name.constData(), 0, 65533), 0);
        // One other user may read and write it.
        const QString entry = QStringLiteral("u:65534:rw");
        const QStringList arguments =
            onFolder ? QStringList{"-d", "-m", entry, dir.path()} : QStringList{"-m", entry, path};
        if (QProcess::execute("setfacl", arguments) != 0)
            QSKIP("no setfacl, or no ACLs here");
        const QByteArray user = "user.brev.test";
        if (!onFolder && ::setxattr(name.constData(), user.constData(), "kept", 4, 0) != 0)
            QSKIP("no user attributes here");
        const auto attribute = [&](const char* which) {
            return extendedAttribute(name, which).value_or(QByteArray("(none)"));
        };
        const QByteArray aclBefore = attribute(kAccessAcl);
        const QByteArray userBefore = attribute(user);
        struct stat before {};
        QCOMPARE(::stat(name.constData(), &before), 0);

        FailingCalls calls;
        if (!carried)
            calls.always << QStringLiteral("setxattr");
        if (!groupKept)
            calls.always << QStringLiteral("chown");
        calls.error = carried ? EPERM : ENOTSUP;
        FileSettingsStore store(path, &calls);
        QVERIFY(SaveProfile(kFixtureProfiles[0], store));
        compareProfiles(reloaded(path, 1), kFixtureProfiles[0]);
        struct stat after {};
        QCOMPARE(::stat(name.constData(), &after), 0);
        QVERIFY(after.st_ino != before.st_ino);
        const auto groupEntry = [](const QByteArray& acl) {
            for (const AclEntry& e : aclEntries(acl))
                if (e.tag == AclEntry::OwningGroup)
                    return int(e.permissions);
            return -1;
        };
        if (carried && groupKept) {
            QCOMPARE(attribute(kAccessAcl), aclBefore);
            QCOMPARE(attribute(user), userBefore);
            QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
        } else if (carried) {
            // The ACL stays, its other user's entry and mask with it; the
            // group the new file has is granted nothing.
            QCOMPARE(groupEntry(aclBefore), 06);
            QCOMPARE(groupEntry(attribute(kAccessAcl)), 0);
            QCOMPARE(aclEntries(attribute(kAccessAcl)).size(), aclEntries(aclBefore).size());
            QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
        } else {
            // The mask (the mode's group bits, 0660) would grant the whole
            // group the file; the group entry grants the old group at most.
            QCOMPARE(attribute(kAccessAcl), QByteArray("(none)"));
            QCOMPARE(after.st_mode & 07777, mode_t(0600));
        }
        QCOMPARE(after.st_gid, groupKept ? before.st_gid : getegid());
    }

    // A save's copy is private from its creation and has the store's
    // permissions before anything is written to it; a new store is the
    // user's alone, in folders of the user's alone.
    void aSavesCopyIsPrivateFromItsCreation() {
        struct Watching : StoreFileCalls {
            int create(const char* path) override {
                const int fd = StoreFileCalls::create(path);
                atCreate = modeOf(fd);
                return fd;
            }
            ssize_t write(int fd, const char* data, std::size_t size) override {
                if (atWrite < 0)
                    atWrite = modeOf(fd);
                return StoreFileCalls::write(fd, data, size);
            }
            static int modeOf(int fd) {
                struct stat status {};
                return fd >= 0 && ::fstat(fd, &status) == 0 ? int(status.st_mode & 07777) : -1;
            }
            int atCreate = -1;
            int atWrite = -1;
        };
        // The usual umask, which a copy made 0666 less the umask would show.
        const mode_t umask = ::umask(022);
        QTemporaryDir dir;
        const QString path = dir.filePath("brev.conf");
        writeFile(path, "[player1]\nbank=1\n");
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        Watching calls;
        FileSettingsStore store(path, &calls);
        const bool saved = bool(SaveProfile(kFixtureProfiles[0], store));

        const QString fresh = dir.filePath("new/folder/brev.conf");
        FileSettingsStore newStore(fresh, &calls);
        const bool made = bool(SaveProfile(kFixtureProfiles[1], newStore));
        ::umask(umask);
        QVERIFY(saved);
        QCOMPARE(calls.atCreate, 0600);
        QCOMPARE(calls.atWrite, 0640);
        QVERIFY(made);
        for (const char* folder : {"new", "new/folder"})
            QCOMPARE(QFileInfo(dir.filePath(folder)).permissions(),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                         QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(QFileInfo(fresh).permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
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
