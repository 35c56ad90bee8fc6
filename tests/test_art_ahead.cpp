// The reel strips drawn ahead on a thread of their own: the lettered and
// vector symbols come out exactly as the GUI thread draws them, and the
// strips hold them in strip order.

#include "cabinet/art.h"
#include "cabinet/art_reelpaint.h"
#include "spin/rules.h"

#include <QTest>

using namespace brev;

// The drawing ahead must give the same pixels as drawing a symbol on demand, and must place each
// symbol at its strip position.
class TestArtAhead : public QObject {
    Q_OBJECT
  private slots:
    // initTestCase runs once before the other slots, so the strips are drawn ahead before any
    // comparison. Each strip must then be 100 by 2900, which is 29 cells of 100 pixels.
    void initTestCase() {
        art::drawReelStripsAhead();
        for (int r = 1; r <= rules::kReels; ++r)
            QCOMPARE(art::reelStrip(r).size(), QSize(100, 2900));
    }

    // There is one row for each kind of drawing: two lettered symbols, two vector symbols and the
    // wild emblem.
    void symbolsMatchTheGuiThreadsDrawing_data() {
        QTest::addColumn<int>("symbol");
        QTest::newRow("lettered: jack") << int(rules::Jack);
        QTest::newRow("lettered: queen") << int(rules::Queen);
        QTest::newRow("vector: glove") << int(rules::Glove);
        QTest::newRow("vector: trolley") << int(rules::Trolley);
        QTest::newRow("emblem: wild") << int(rules::Wild);
    }
    void symbolsMatchTheGuiThreadsDrawing() {
        QFETCH(int, symbol);
        const QImage here = art::reel::onCell(art::reel::symbolLayer(symbol, art::reel::kCell));
        // The stored picture is converted to the reference's format, so that == compares pixels
        // and not pixel formats.
        const QImage ahead = art::symbol(symbol).toImage().convertToFormat(here.format());
        QVERIFY(ahead == here);
    }

    void stripsShowTheirSymbolsInOrder() {
        for (int r = 1; r <= rules::kReels; ++r) {
            const QImage strip = art::reelStrip(r).toImage();
            for (int pos = 1; pos <= rules::kStripLen; ++pos) {
                // Position pos starts at y = pos * 100, so row 0 lies above position 1; position
                // 3, for example, covers rows 300 to 399.
                const QImage cell = strip.copy(0, pos * 100, 100, 100);
                const QImage expected =
                    art::symbol(rules::symbolAt(r, pos)).toImage().convertToFormat(cell.format());
                QVERIFY2(cell == expected,
                         qPrintable(QStringLiteral("reel %1, position %2").arg(r).arg(pos)));
            }
        }
    }
};

QTEST_MAIN(TestArtAhead)
#include "test_art_ahead.moc"
