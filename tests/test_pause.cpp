// The production pause of the animations: the frame is painted before the
// sleep and nothing else runs, and the sleep lasts at least its length.

#include "platform/production.h"

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>

using namespace brev;

namespace {

class CountingWidget : public QWidget {
  public:
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Counts the custom events posted to it.
class Mailbox : public QObject {
  public:
    int received = 0;

  protected:
    void customEvent(QEvent*) override { ++received; }
};

} // namespace

class TestPause : public QObject {
    Q_OBJECT
  private slots:
    void paintsTheFrameAndRunsNothingElse();
    void sleepsAtLeastItsLength_data();
    void sleepsAtLeastItsLength();
};

void TestPause::paintsTheFrameAndRunsNothingElse() {
    CountingWidget w;
    w.resize(100, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.paints > 0);
    const int before = w.paints;

    Mailbox mailbox;
    bool ticked = false;
    QTimer::singleShot(0, &mailbox, [&ticked] { ticked = true; });
    QCoreApplication::postEvent(&mailbox, new QEvent(QEvent::User));
    w.update();

    SystemPause pause;
    pause.sleep(1);
    QCOMPARE(w.paints, before + 1);
    QCOMPARE(mailbox.received, 0);
    QVERIFY(!ticked);

    // what waited runs at the next yield
    QCoreApplication::processEvents();
    QCOMPARE(mailbox.received, 1);
}

void TestPause::sleepsAtLeastItsLength_data() {
    QTest::addColumn<int>("ms");
    QTest::newRow("no pause") << 0;
    QTest::newRow("one millisecond") << 1;
    QTest::newRow("a frame of the first sweep") << 14;
}

void TestPause::sleepsAtLeastItsLength() {
    QFETCH(int, ms);
    SystemPause pause;
    const auto start = std::chrono::steady_clock::now();
    pause.sleep(ms);
    QVERIFY(std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(ms));
}

QTEST_MAIN(TestPause)
#include "test_pause.moc"
