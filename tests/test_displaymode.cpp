/*
 * Tests how DesktopControl switches and restores the display mode, how its mode record lets a
 * later copy of the game restore a mode that a crashed copy left, and how ModeRecordFile keeps
 * that record on disk. They also cover link opening under a wait pointer, the Qt message boxes,
 * the screen's dots per inch and the program's end. Doubles take the place of the display, link
 * and message box, and NotingDisplay with SharedDisplay lets several DesktopControl copies share
 * one display and one MemoryModeRecord. Checks that need their environment set before the
 * application starts rerun this executable as a probe: runProbe sets BREV_PROBE, and main hands
 * such runs to probe.
 */
#include "cabinet/displaymode.h"
#include "platform/desktoplink.h"
#include "platform/doubles.h"
#include "platform/moderecordfile.h"
#include "platform/qtmessagebox.h"
#include "platform/qtscreendpi.h"
#include "platform/systemend.h"
#include "platform/xrandrdisplay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <sys/stat.h>

using namespace brev;

// Needed so QTest::addColumn and QFETCH can carry these types in data rows.
Q_DECLARE_METATYPE(brev::MessageBox::Icon)
Q_DECLARE_METATYPE(brev::ScreenSize)

namespace {

// The pointer shape at a moment, or -1 when no override is in place.
int pointerNow() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // Cursor shapes are never negative, so -1 cannot be confused with a real shape.
    return cursor ? int(cursor->shape()) : -1;
}

// Doubles that also note the pointer at the moment they are called.
struct PointerLink : ScriptedLink {
    // Captures the pointer while the link opens, so a test can see that the wait pointer was up
    // during the call.
    bool open(const QString& url, int* error) override {
        pointer = pointerNow();
        return ScriptedLink::open(url, error);
    }
    // -2 means open was never called, which is distinct from -1, meaning no override.
    int pointer = -2;
};

struct PointerMessages : RecordingMessages {
    // Captures the pointer as a box is shown; executeLink expects -1 here, so the wait pointer
    // must be gone before an error box appears.
    void show(const QString& title, const QString& text, Icon icon) override {
        pointer = pointerNow();
        RecordingMessages::show(title, text, icon);
    }
    int pointer = -2;
};

// The doubles are declared before control, so they are constructed before it is built from them;
// this control gets no mode record.
struct Desktop {
    FakeDisplay display;
    PointerLink link;
    PointerMessages messages;
    DesktopControl control{display, link, messages};
};

// A display that notes the record at each switch, and can refuse switches.
struct NotingDisplay : FakeDisplay {
    // Holds a reference, so the record must outlive the display; SharedDisplay declares record
    // first for that reason.
    explicit NotingDisplay(const MemoryModeRecord& record) : record(record) {}
    bool change(ScreenSize size) override {
        // Snapshotted before the refusal check, so refused switches also show what the record held
        // at the moment of the switch.
        noted.push_back(record.kept);
        if (refuse) {
            // A refused switch is still counted in requests, which the tests compare, but the
            // screen keeps its size.
            requests.push_back(size);
            return false;
        }
        return FakeDisplay::change(size);
    }
    const MemoryModeRecord& record;
    std::vector<std::optional<ModeSwitch>> noted;
    bool refuse = false;
};

// One display and its mode record, for copies of the game that follow one
// another on it.
struct SharedDisplay {
    MemoryModeRecord record;
    NotingDisplay display{record};
    ScriptedLink link;
    RecordingMessages messages;
    // Each call builds a fresh DesktopControl on the same display and record, like one run of the
    // game after another.
    DesktopControl copy() { return DesktopControl(display, link, messages, &record); }
};

// Runs this test program again as a probe (see main) and returns its output.
QString runProbe(const QString& probe, const QStringList& environment, int* exitCode = nullptr) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The parent's DPI settings are dropped so that only the row's own settings reach the child.
    env.remove("QT_FONT_DPI");
    env.remove("QT_ENABLE_HIGHDPI_SCALING");
    // The offscreen platform lets the child start without a display server.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("BREV_PROBE", probe);
    for (const QString& setting : environment)
        env.insert(setting.section('=', 0, 0), setting.section('=', 1));
    child.setProcessEnvironment(env);
    // Starts this same executable with no arguments; main sees BREV_PROBE and runs the probe
    // instead of the tests.
    child.start(QCoreApplication::applicationFilePath(), {});
    // Returning text rather than failing makes the caller's QCOMPARE show the reason.
    if (!child.waitForFinished(30000))
        return "probe did not finish";
    if (exitCode)
        *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return QString::fromLocal8Bit(child.readAllStandardOutput());
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name.
class TestDisplayMode : public QObject {
    Q_OBJECT

  private slots:
    // Rows expect the request to be rounded half to even and matched against the offered sizes:
    // 800.5 x 600.5 gives 800 x 600, 639.5 x 479.5 gives 640 x 480, but 601.5 rounds to 602, which
    // is not offered. Sizes that are not offered, including 0 x 0 and 1e30, which lies beyond int,
    // make no request and leave the starting 1024 x 768.
    void changeRes_data() {
        QTest::addColumn<float>("w");
        QTest::addColumn<float>("h");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");

        QTest::newRow("offered size") << 800.f << 600.f << true << 800 << 600;
        QTest::newRow("smallest offered size") << 640.f << 480.f << true << 640 << 480;
        QTest::newRow("halves round down to even") << 800.5f << 600.5f << true << 800 << 600;
        QTest::newRow("halves round up to even") << 639.5f << 479.5f << true << 640 << 480;
        QTest::newRow("near values round") << 799.7f << 600.2f << true << 800 << 600;
        QTest::newRow("size not offered") << 1280.f << 1024.f << false << 1024 << 768;
        QTest::newRow("odd half not offered") << 800.f << 601.5f << false << 1024 << 768;
        QTest::newRow("nothing at all") << 0.f << 0.f << false << 1024 << 768;
        QTest::newRow("beyond any screen") << 1e30f << 1e30f << false << 1024 << 768;
    }

    void changeRes() {
        QFETCH(float, w);
        QFETCH(float, h);
        QFETCH(bool, asked);
        QFETCH(int, width);
        QFETCH(int, height);
        Desktop d;
        d.control.ChangeRes(w, h);
        QCOMPARE(d.display.now, (ScreenSize{width, height}));
        // One request when the size is offered and none otherwise; a size that is not offered is
        // never tried on the display.
        QCOMPARE(d.display.requests.size(), std::size_t(asked ? 1 : 0));
        // A size that is not offered is dropped silently, with no box.
        QVERIFY(d.messages.shown.empty());
    }

    // The list of sizes is asked for again at every call.
    void changeResFollowsTheDisplaysCurrentList() {
        Desktop d;
        d.control.ChangeRes(640, 480);
        QCOMPARE(d.display.now, (ScreenSize{640, 480}));
        // 800 x 600 is no longer offered, so the next call must leave the screen and the request
        // count alone.
        d.display.offered = {{1024, 768}, {640, 480}};
        d.control.ChangeRes(800, 600);
        QCOMPARE(d.display.now, (ScreenSize{640, 480}));
        QCOMPARE(d.display.requests.size(), std::size_t(1));
    }

    void restoreGoesBackToTheSizeBeforeTheFirstChange() {
        Desktop d;
        d.control.ChangeRes(800, 600);
        d.control.ChangeRes(640, 480);
        d.control.ChangeRes(800, 600);
        d.control.RestoreRes();
        // Restore returns to 1024 x 768, the size before the first change, not to 640 x 480, the
        // size before the last one.
        QCOMPARE(d.display.now, (ScreenSize{1024, 768}));
        QCOMPARE(d.display.requests.back(), (ScreenSize{1024, 768}));

        // Restored once; a second call has nothing left to do.
        const std::size_t asked = d.display.requests.size();
        d.control.RestoreRes();
        QCOMPARE(d.display.requests.size(), asked);
    }

    void restoreWithoutAChangeDoesNothing_data() {
        QTest::addColumn<bool>("refusedChangeFirst");
        QTest::newRow("no change asked for") << false;
        QTest::newRow("only a size not offered") << true;
    }

    void restoreWithoutAChangeDoesNothing() {
        QFETCH(bool, refusedChangeFirst);
        Desktop d;
        if (refusedChangeFirst)
            d.control.ChangeRes(1600, 1200);
        // The display now differs from the start, yet with no successful switch RestoreRes must
        // not touch it.
        d.display.now = {800, 600}; // changed by someone else meanwhile
        d.control.RestoreRes();
        QVERIFY(d.display.requests.empty());
        QCOMPARE(d.display.now, (ScreenSize{800, 600}));
    }

    // A copy that ends without putting the display back (killed, or cut off
    // from the X server) leaves the way back to the next copy, as long as
    // the screen still shows the mode it set.
    void theNextCopyGoesBackToWhatACrashedCopyFound_data() {
        QTest::addColumn<ScreenSize>("atNextStart");
        QTest::addColumn<ScreenSize>("restored");
        QTest::newRow("screen as the crashed copy left it")
            << ScreenSize{800, 600} << ScreenSize{1024, 768};
        QTest::newRow("the user changed the mode since")
            << ScreenSize{640, 480} << ScreenSize{640, 480};
    }

    void theNextCopyGoesBackToWhatACrashedCopyFound() {
        QFETCH(ScreenSize, atNextStart);
        QFETCH(ScreenSize, restored);
        SharedDisplay s;
        // The temporary copy ends at the end of this statement without RestoreRes, like a killed
        // copy; the next line checks that the mode stayed.
        s.copy().ChangeRes(800, 600);
        QCOMPARE(s.display.now, (ScreenSize{800, 600}));

        s.display.now = atNextStart;
        DesktopControl next = s.copy();
        next.ChangeRes(800, 600);
        // The record now pairs the size to restore with the mode that was set.
        QCOMPARE(s.record.kept, (std::optional<ModeSwitch>{{restored, {800, 600}}}));
        next.RestoreRes();
        QCOMPARE(s.display.now, restored);
        QVERIFY(!s.record.kept);
    }

    // The record is in place before every switch and names the mode it sets;
    // it is gone once the display is back.
    void theRecordIsWrittenBeforeEachSwitch() {
        // Each noted entry is the record as it stood during the switch: the starting 1024 x 768
        // with the target of that call. After the refused third switch the record goes back to the
        // 640 x 480 the screen still shows.
        SharedDisplay s;
        DesktopControl control = s.copy();
        control.ChangeRes(800, 600);
        control.ChangeRes(640, 480);
        s.display.refuse = true;
        control.ChangeRes(800, 600); // the screen stays at 640 x 480
        const std::vector<std::optional<ModeSwitch>> noted{ModeSwitch{{1024, 768}, {800, 600}},
                                                           ModeSwitch{{1024, 768}, {640, 480}},
                                                           ModeSwitch{{1024, 768}, {800, 600}}};
        QCOMPARE(s.display.noted, noted);
        QCOMPARE(s.record.kept, (std::optional<ModeSwitch>{{{1024, 768}, {640, 480}}}));

        s.display.refuse = false;
        control.RestoreRes();
        QCOMPARE(s.display.now, (ScreenSize{1024, 768}));
        QVERIFY(!s.record.kept);
    }

    void theRecordIsRemovedWithNothingToRestore_data() {
        QTest::addColumn<bool>("offered");
        QTest::newRow("the switch is refused") << true;
        QTest::newRow("the size is not offered") << false;
    }

    // The earlier copy's record names 800 x 600, but the screen shows 1024 x 768. When the switch
    // is tried and refused, the record is dropped at once. When the size is not offered, nothing
    // is tried, and only RestoreRes drops the record. In neither case does restore ask the display
    // for anything.
    void theRecordIsRemovedWithNothingToRestore() {
        QFETCH(bool, offered);
        SharedDisplay s;
        s.record.kept = ModeSwitch{{1024, 768}, {800, 600}}; // left by an earlier copy
        s.display.refuse = true;
        if (!offered)
            s.display.offered = {{1024, 768}};
        DesktopControl control = s.copy();
        control.ChangeRes(800, 600);
        QCOMPARE(bool(s.record.kept), !offered);
        control.RestoreRes();
        QVERIFY(!s.record.kept);
        QCOMPARE(s.display.requests.size(), std::size_t(offered ? 1 : 0));
        QCOMPARE(s.display.now, (ScreenSize{1024, 768}));
    }

    void modeRecordFileKeepsAWholeRecord() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The record lives beside the store, named after it with ".display" appended, as the later
        // listing shows.
        const QString store = dir.filePath("brev/brev.conf");
        ModeRecordFile file(store);
        QVERIFY(!file.read());
        file.remove(); // nothing there: no harm

        const QString folder = dir.filePath("brev");
        QVERIFY(QDir().mkpath(folder));
        // A hidden temporary left from an interrupted write; after a write only the record file
        // may remain.
        const QString leftover = folder + "/.brev.conf.display.tmp-a1B2c3";
        QVERIFY(QFile(leftover).open(QIODevice::WriteOnly));
        const ModeSwitch modes{{1024, 768}, {800, 600}};
        QVERIFY(file.write(modes));
        // A fresh ModeRecordFile reads from disk, so the value cannot come from the writer's
        // memory.
        QCOMPARE(ModeRecordFile(store).read(), std::optional<ModeSwitch>(modes));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"brev.conf.display"});

        file.remove();
        QVERIFY(!file.read());
        QVERIFY(QDir(folder).isEmpty(QDir::Files | QDir::Hidden));
    }

    // A valid record reads as a "restore W H" line then a "set W H" line. Each row breaks that
    // shape or puts something other than a regular file at the path: a folder cannot be replaced,
    // so writing fails, while a FIFO can be.
    void modeRecordFileReadsNoRecordFromOtherContent_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("writable");
        QTest::newRow("empty") << "file" << QByteArray() << true;
        QTest::newRow("text") << "file" << QByteArray("1024x768 800x600\n") << true;
        QTest::newRow("cut short") << "file" << QByteArray("restore 1024 768\nset 800") << true;
        QTest::newRow("lines swapped")
            << "file" << QByteArray("set 800 600\nrestore 1024 768\n") << true;
        QTest::newRow("zero width") << "file" << QByteArray("restore 0 768\nset 800 600\n") << true;
        QTest::newRow("signed") << "file" << QByteArray("restore +1024 768\nset 800 600\n") << true;
        QTest::newRow("beyond a screen")
            << "file" << QByteArray("restore 1024 768\nset 99999999999 600\n") << true;
        QTest::newRow("binary") << "file" << QByteArray("\0\xff\xfe", 3) << true;
        QTest::newRow("a record, then a megabyte")
            << "file" << QByteArray("restore 1024 768\nset 800 600\n") + QByteArray(1 << 20, ' ')
            << true;
        QTest::newRow("a folder") << "folder" << QByteArray() << false;
        QTest::newRow("a pipe") << "pipe" << QByteArray() << true;
    }

    void modeRecordFileReadsNoRecordFromOtherContent() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(bool, writable);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString store = dir.filePath("brev.conf");
        const QString path = ModeRecordFile::recordFileOf(store);
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "pipe") {
            // read must come back on a FIFO with no writer; if it waited, this test would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(content), content.size());
        }
        ModeRecordFile file(store);
        QVERIFY(!file.read());

        // A new record takes the place of whatever stood there, if it can.
        const ModeSwitch modes{{640, 480}, {800, 600}};
        QCOMPARE(file.write(modes), writable);
        QCOMPARE(file.read(), writable ? std::optional<ModeSwitch>(modes) : std::nullopt);
        // QDir::System makes a leftover FIFO count, so one entry after a write means the pipe was
        // replaced; a folder is not a file, hence 0.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                 writable ? 1 : 0);
    }

    void executeLink_data() {
        QTest::addColumn<bool>("succeed");
        QTest::newRow("the desktop opens the page") << true;
        QTest::newRow("the desktop cannot open the page") << false;
    }

    void executeLink() {
        QFETCH(bool, succeed);
        Desktop d;
        d.link.succeed = succeed;
        // The code is passed through into the message text.
        d.link.errorCode = 1155;
        d.control.ExecuteLink("nosuchscheme:golf");

        QCOMPARE(d.link.opened, QStringList{"nosuchscheme:golf"});
        // The wait pointer is up while the link opens and is taken down after the call.
        QCOMPARE(d.link.pointer, int(Qt::WaitCursor));
        QCOMPARE(pointerNow(), -1);
        if (succeed) {
            QVERIFY(d.messages.shown.empty());
            return;
        }
        QCOMPARE(d.messages.shown.size(), std::size_t(1));
        QCOMPARE(d.messages.shown[0].title, QString("ExecuteLink"));
        // On failure the text is "error Opening Link to", then the URL, two CRLF pairs and the
        // error code.
        QCOMPARE(d.messages.shown[0].text,
                 QString("error Opening Link to nosuchscheme:golf\r\n\r\n1155"));
        QCOMPARE(d.messages.shown[0].icon, MessageBox::Icon::None);
        QCOMPARE(d.messages.pointer, -1);
    }

    void desktopLinkReportsALinkItCannotOpen() {
        // Other platforms may hand the scheme to a real handler.
        if (QGuiApplication::platformName() != "offscreen")
            QSKIP("only the offscreen desktop is sure to open nothing");
        int error = 0;
        QVERIFY(!DesktopLink().open("nosuchscheme:golf", &error));
        QCOMPARE(error, DesktopLink::NoHandler);
    }

    // Off X11 the display is left alone: only its present size is offered.
    void otherPlatformsKeepTheDisplay() {
        // This run is expected off X11, so makeDisplayMode gives NoDisplayMode, which offers only
        // the present size and refuses any other, such as one 16 pixels wider.
        const std::unique_ptr<DisplayMode> display = makeDisplayMode();
        QVERIFY(dynamic_cast<NoDisplayMode*>(display.get()));
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const ScreenSize now{screen.width(), screen.height()};
        QCOMPARE(display->current(), now);
        QCOMPARE(display->modes(), std::vector<ScreenSize>{now});
        QVERIFY(display->change(now));
        QVERIFY(!display->change({now.width + 16, now.height}));
        QCOMPARE(display->current(), now);
    }

    // Rows expect lone "\r" and "\r\n" both shown as "\n", markup shown literally as plain text,
    // and each Icon mapped to its QMessageBox icon.
    void messageBox_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<MessageBox::Icon>("icon");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("shownIcon");

        QTest::newRow("carriage returns alone, information icon")
            << "Slot_Brev"
            << "Sorry... You've reached the limit, \rPlease lose some more first"
            << MessageBox::Icon::Information
            << "Sorry... You've reached the limit, \nPlease lose some more first"
            << int(QMessageBox::Information);
        QTest::newRow("line pairs and markup-like text, no icon")
            << "ExecuteLink"
            << "error Opening Link to <b>x</b>\r\n\r\n2" << MessageBox::Icon::None
            << "error Opening Link to <b>x</b>\n\n2" << int(QMessageBox::NoIcon);
    }

    void messageBox() {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(MessageBox::Icon, icon);
        QFETCH(QString, shown);
        QFETCH(int, shownIcon);

        QString seenTitle, seenText;
        int seenIcon = -1;
        bool plain = false;
        bool modal = false;
        QList<QAbstractButton*> buttons;
        // show blocks in the box's modal loop, so this zero-delay timer, queued first, runs inside
        // that loop, reads the box and clicks Ok to end it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seenTitle = box->windowTitle();
            seenText = box->text();
            seenIcon = int(box->icon());
            plain = box->textFormat() == Qt::PlainText;
            modal = box->isModal();
            buttons = box->buttons();
            if (box->button(QMessageBox::Ok))
                box->button(QMessageBox::Ok)->click();
        });
        QtMessageBox().show(title, text, icon);
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenText, shown);
        QCOMPARE(seenIcon, shownIcon);
        QVERIFY(plain);
        QVERIFY(modal);
        // The box offers a single button.
        QCOMPARE(buttons.size(), 1);
    }

    // The boxes that wait, one inside another, close at the system's end as
    // if closed without a choice: no Retry.
    void waitingMessageBoxesCloseWithoutAChoice() {
        // show opens the first box; the outer timer runs inside its loop and opens a second one
        // through askRetry; the inner timer runs inside that loop, counts both boxes and calls
        // closeWaiting, which must end both loops and make askRetry return false.
        QtMessageBox boxes;
        bool retried = true;
        int open = 0;
        const auto visibleBoxes = [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return int(std::count_if(windows.begin(), windows.end(), [](QWidget* w) {
                return qobject_cast<QMessageBox*>(w) && w->isVisible();
            }));
        };
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                open = visibleBoxes();
                boxes.closeWaiting();
            });
            retried = boxes.askRetry("Slot_Brev", "Retry, or Quit?");
        });
        // Should the boxes stay, the test fails instead of waiting for ever.
        bool stayed = false;
        // After 5 seconds every box is accepted, so show returns and the test fails on stayed.
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [&] {
            stayed = true;
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget* w : windows)
                if (auto* box = qobject_cast<QMessageBox*>(w))
                    box->done(QDialog::Accepted);
        });
        safety.start(5000);
        boxes.show("Slot_Brev", "told", MessageBox::Icon::Warning);
        QCOMPARE(open, 2);
        QVERIFY(!stayed);
        QVERIFY(!retried);
        QCOMPARE(visibleBoxes(), 0);
    }

    void dotsPerInch() {
        // This run: the test environment asks for 96.
        QCOMPARE(QtScreenDpi().dotsPerInch(), 96);
    }

    // Font DPI and high-DPI scaling are read when the application starts, so each row runs in its
    // own child process. Rows expect the same figure whether or not Qt scales.
    void dotsPerInchOfTheDesktopSetting_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("dpi");
        QTest::newRow("the default desktop") << QStringList{} << "96";
        QTest::newRow("120 dpi, unscaled")
            << QStringList{"QT_FONT_DPI=120", "QT_ENABLE_HIGHDPI_SCALING=0"} << "120";
        QTest::newRow("120 dpi, scaled by Qt") << QStringList{"QT_FONT_DPI=120"} << "120";
        QTest::newRow("144 dpi, scaled by Qt") << QStringList{"QT_FONT_DPI=144"} << "144";
    }

    void dotsPerInchOfTheDesktopSetting() {
        QFETCH(QStringList, environment);
        QFETCH(QString, dpi);
        QCOMPARE(runProbe("dpi", environment), dpi);
    }

    // The probe's "saved" is still in stdio's buffer when endProgram runs, so it reaches the pipe
    // only if the output is flushed before the process ends with code 0.
    void terminatorEndsAtOnceAfterFlushingOutput() {
        int exitCode = -1;
        QCOMPARE(runProbe("end", {}, &exitCode), QString("saved"));
        QCOMPARE(exitCode, 0);
    }
};

// Probes run in a child process, so that their environment is in place before
// the application starts and their end does not end the tests.
static int probe(const QByteArray& which, int argc, char** argv) {
    // A QGuiApplication is enough, since the probes open no widgets.
    QGuiApplication app(argc, argv);
    if (which == "dpi") {
        std::printf("%d", QtScreenDpi().dotsPerInch());
        return 0;
    }
    if (which == "end") {
        std::printf("saved"); // still in the stream's buffer: the output is a pipe
        ExitTerminator().endProgram(0);
    }
    // An unknown probe name exits with 3, which no check accepts.
    return 3;
}

int main(int argc, char** argv) {
    // Set only by runProbe; an empty value means a normal test run.
    const QByteArray which = qgetenv("BREV_PROBE");
    if (!which.isEmpty())
        return probe(which, argc, argv);
    // The tests need a QApplication, not just a QGuiApplication, because message boxes are
    // widgets.
    QApplication app(argc, argv);
    TestDisplayMode test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_displaymode.moc"
