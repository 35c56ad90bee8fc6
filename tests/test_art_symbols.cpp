// The reel pictures: sizes and counts, the strips against the reel strips,
// the animation frames' holds and changes, the blank cell and the pay
// table's free corner under its close button.

#include "art/art.h"
#include "spin/rules.h"

#include <QImage>
#include <QtTest>

using namespace brev;

namespace {

QImage pixels(const QPixmap& p) {
    return p.toImage().convertToFormat(QImage::Format_ARGB32);
}

bool same(const QPixmap& a, const QPixmap& b) {
    return pixels(a) == pixels(b);
}

// The strip position that strip cell 0..28 shows: 1..24 themselves, cell 0
// the last position and cells 25..28 the first four, for a seamless spin.
int positionOfCell(int cell) {
    if (cell == 0)
        return 24;
    return cell > 24 ? cell - 24 : cell;
}

} // namespace

class TestArtSymbols : public QObject {
    Q_OBJECT

  private slots:
    void picturesHaveTheirSizes_data() {
        QTest::addColumn<QPixmap>("picture");
        QTest::addColumn<QSize>("size");
        for (int s = 1; s <= 12; ++s)
            QTest::addRow("symbol %d", s) << art::symbol(s) << QSize(100, 100);
        for (int r = 1; r <= 5; ++r)
            QTest::addRow("strip of reel %d", r) << art::reelStrip(r) << QSize(100, 2900);
        QTest::newRow("pay table") << art::payTable() << QSize(500, 378);
        QTest::newRow("emblem icon") << art::emblemIcon() << QSize(30, 30);
    }
    void picturesHaveTheirSizes() {
        QFETCH(QPixmap, picture);
        QFETCH(QSize, size);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), size);
    }

    void outOfRangeNumbersGiveNoPicture() {
        QVERIFY(art::symbol(0).isNull());
        QVERIFY(art::symbol(13).isNull());
        QVERIFY(art::reelStrip(0).isNull());
        QVERIFY(art::reelStrip(6).isNull());
    }

    void listsHoldTheirFrames_data() {
        QTest::addColumn<ImageList>("list");
        QTest::addColumn<int>("count");
        QTest::newRow("scatter frames and blank cell") << art::listscatter() << 33;
        QTest::newRow("wild colourings") << art::listwild() << 4;
        QTest::newRow("award steps") << art::imageList3() << 8;
    }
    void listsHoldTheirFrames() {
        QFETCH(ImageList, list);
        QFETCH(int, count);
        QCOMPARE(list.count(), count);
        for (int i = 1; i <= count; ++i) {
            QVERIFY2(!list.picture(i).isNull(), qPrintable(QString::number(i)));
            QCOMPARE(list.picture(i).size(), QSize(100, 100));
        }
    }

    // One movement: it holds at the top of the swing (10, 11) and at the
    // finish (28, 29) and moves on every other tick, round the loop too.
    void scatterSwingHoldsOnlyAtTopAndFinish() {
        const ImageList list = art::listscatter();
        for (int f = 1; f <= 32; ++f) {
            const int next = f == 32 ? 1 : f + 1;
            const bool held = f == 10 || f == 28;
            QVERIFY2(same(list.picture(f), list.picture(next)) == held,
                     qPrintable(QStringLiteral("frames %1 and %2").arg(f).arg(next)));
        }
    }

    void wildAndAwardFramesChangeEveryStep_data() {
        QTest::addColumn<ImageList>("list");
        QTest::newRow("wild") << art::listwild();
        QTest::newRow("award") << art::imageList3();
    }
    void wildAndAwardFramesChangeEveryStep() {
        QFETCH(ImageList, list);
        for (int f = 1; f <= list.count(); ++f) {
            const int next = f == list.count() ? 1 : f + 1;
            QVERIFY2(!same(list.picture(f), list.picture(next)),
                     qPrintable(QStringLiteral("frames %1 and %2").arg(f).arg(next)));
        }
    }

    void blankCellIsPlainGreen() {
        const QImage blank = pixels(art::listscatter().picture(33));
        const QRgb first = blank.pixel(0, 0);
        for (int y = 0; y < blank.height(); ++y)
            for (int x = 0; x < blank.width(); ++x)
                QCOMPARE(blank.pixel(x, y), first);
        const QColor c(first);
        QCOMPARE(c.alpha(), 255);
        QVERIFY(c.green() > 150 && c.green() > c.red() + 60 && c.green() > c.blue() + 60);
    }

    // The animations take over a cell from the strip without a jump.
    void animationsStartFromTheStripPictures() {
        QVERIFY(same(art::symbol(rules::Scatter), art::listscatter().picture(1)));
        QVERIFY(same(art::symbol(rules::Wild), art::listwild().picture(1)));
    }

    void symbolsAreTwelveDifferentPictures() {
        for (int a = 1; a <= 12; ++a)
            for (int b = a + 1; b <= 12; ++b)
                QVERIFY2(!same(art::symbol(a), art::symbol(b)),
                         qPrintable(QStringLiteral("symbols %1 and %2").arg(a).arg(b)));
    }

    void stripCellsShowTheReelStrip_data() {
        QTest::addColumn<int>("reel");
        for (int r = 1; r <= 5; ++r)
            QTest::addRow("reel %d", r) << r;
    }
    void stripCellsShowTheReelStrip() {
        QFETCH(int, reel);
        const QImage strip = pixels(art::reelStrip(reel));
        for (int cell = 0; cell < 29; ++cell) {
            const int pos = positionOfCell(cell);
            const QImage expected = pixels(art::symbol(rules::symbolAt(reel, pos)));
            QVERIFY2(strip.copy(0, cell * 100, 100, 100) == expected,
                     qPrintable(QStringLiteral("cell %1 (position %2)").arg(cell).arg(pos)));
        }
    }

    // The close button lies over x 396..496, y 8..33: nothing is drawn
    // there but the lawn, whose shade changes only from top to bottom.
    void payTableLeavesTheButtonCornerPlain() {
        const QImage table = pixels(art::payTable());
        for (int y = 8; y <= 33; ++y) {
            const QColor lawn(table.pixel(396, y));
            QVERIFY(lawn.green() > lawn.red() && lawn.green() > lawn.blue());
            for (int x = 396; x <= 496; ++x)
                QVERIFY2(table.pixel(x, y) == lawn.rgba(),
                         qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    }
};

QTEST_MAIN(TestArtSymbols)
#include "test_art_symbols.moc"
