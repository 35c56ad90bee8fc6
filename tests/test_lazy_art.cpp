// Pictures made ahead of need and made late: image lists that make each
// picture when it is first read, the reel symbols drawn on a thread of their
// own, and strips that hold only the cells in view until their reel moves.

#include "art/art_ahead.h"
#include "art/art_reelpaint.h"
#include "machine_fixture.h"

#include <atomic>
#include <thread>

using namespace brev;
using namespace brev::testing;

namespace {

std::atomic<int> paintings{0};
std::atomic<bool> painterMayEnd{false};

QImage countedPainting() {
    ++paintings;
    while (!painterMayEnd)
        std::this_thread::yield();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

QImage rows(const QPixmap& strip, int first, int count) {
    return strip.toImage().convertToFormat(QImage::Format_RGB32).copy(0, first, 100, count);
}

} // namespace

class TestLazyArt : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        art::paintPicturesAhead();
        QVERIFY(!art::symbol(1).isNull()); // waits for the drawing thread
    }

    void listMakesEachPictureOnceWhenFirstRead() {
        QList<int> made;
        const ImageList list(3, [&made](int index) {
            made << index;
            QPixmap p(10, 10);
            p.fill(QColor(index * 50, 0, 0));
            return p;
        });
        QCOMPARE(list.count(), 3);
        QVERIFY(made.isEmpty());
        QVERIFY(list.picture(0).isNull());
        QVERIFY(list.picture(4).isNull());
        QVERIFY(made.isEmpty());

        const ImageList copy = list;
        const QPixmap two = copy.picture(2);
        QCOMPARE(list.picture(2).cacheKey(), two.cacheKey());
        QCOMPARE(made, QList<int>{2});
        list.picture(3);
        copy.picture(3);
        QCOMPARE(made, (QList<int>{2, 3}));
    }

    // A painting started ahead is made once; its taker waits for it, and one
    // taken before anyone started it is painted by the taker.
    void aheadPaintsOnceWhoeverAsksFirst() {
        painterMayEnd = false;
        paintings = 0;
        art::Ahead<QImage> ahead(countedPainting);
        std::thread painter([&ahead] { ahead.paint(); });
        while (paintings == 0)
            std::this_thread::yield();
        QImage taken;
        std::thread taker([&ahead, &taken] { taken = ahead.take(); });
        painterMayEnd = true;
        painter.join();
        taker.join();
        QCOMPARE(taken.pixelColor(0, 0), QColor(Qt::red));
        ahead.paint(); // painted already: nothing more
        QCOMPARE(paintings.load(), 1);

        paintings = 0;
        art::Ahead<QImage> late(countedPainting);
        QCOMPARE(late.take().size(), QSize(4, 4));
        QCOMPARE(paintings.load(), 1);
    }

    void symbolsDrawnAheadMatchTheGuiThreadsDrawing_data() {
        QTest::addColumn<int>("symbol");
        QTest::newRow("lettered: jack") << int(rules::Jack);
        QTest::newRow("lettered: queen") << int(rules::Queen);
        QTest::newRow("vector: glove") << int(rules::Glove);
        QTest::newRow("vector: trolley") << int(rules::Trolley);
        QTest::newRow("emblem: wild") << int(rules::Wild);
    }
    void symbolsDrawnAheadMatchTheGuiThreadsDrawing() {
        QFETCH(int, symbol);
        const QImage here = art::reel::onCell(art::reel::symbolLayer(symbol, art::reel::kCell));
        QCOMPARE(art::symbol(symbol).toImage().convertToFormat(here.format()), here);
    }

    void stripAtRestHoldsTheCellsInViewOnly() {
        QImage black(100, 2500, QImage::Format_RGB32);
        black.fill(Qt::black);
        for (int r = 1; r <= rules::kReels; ++r) {
            const QPixmap rest = art::reelStripAtRest(r);
            QCOMPARE(rest.size(), QSize(100, 2900));
            QCOMPARE(rows(rest, 0, 400), rows(art::reelStrip(r), 0, 400));
            QCOMPARE(rows(rest, 400, 2500), black);
        }
    }

    // Showing the window tells the strips of their design places; that is
    // no move, and only a spin brings in the whole strips.
    void stripsBecomeWholeWhenTheReelsFirstMove() {
        MachineFixture f;
        f.start(100000);
        for (int r = 1; r <= rules::kReels; ++r) {
            const QPixmap shown = f.w().reel[std::size_t(r)]->picture();
            QVERIFY(shown.cacheKey() != art::reelStrip(r).cacheKey());
            QCOMPARE(rows(shown, 0, 400), rows(art::reelStrip(r), 0, 400));
        }
        f.script({1, 2, 3, 4, 5}, 1);
        f.w().play[1]->press();
        for (int r = 1; r <= rules::kReels; ++r)
            QCOMPARE(f.w().reel[std::size_t(r)]->picture().cacheKey(),
                     art::reelStrip(r).cacheKey());
    }
};

QTEST_MAIN(TestLazyArt)
#include "test_lazy_art.moc"
