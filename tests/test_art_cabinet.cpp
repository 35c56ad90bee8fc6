// The cabinet's pictures: their sizes and counts, the line badges' colours,
// the reel panels of the background, the suits of the cards and the button
// faces' lettering.

#include "art/art.h"
#include "cabinet/controls.h"
#include "display/paylinedrawing.h"

#include <QImage>
#include <QMap>
#include <QtTest>

using namespace brev;

namespace {

// Every channel at 235 or above counts, so the slightly grey edges of white lettering are treated
// as white.
bool nearlyWhite(QRgb pixel) {
    return qRed(pixel) >= 235 && qGreen(pixel) >= 235 && qBlue(pixel) >= 235;
}

// Every channel below 48 counts as outline ink.
bool nearlyBlack(QRgb pixel) {
    return qRed(pixel) < 48 && qGreen(pixel) < 48 && qBlue(pixel) < 48;
}

// The most frequent colour of a picture's opaque pixels, leaving aside the
// near-black ink of outlines and the near-white of lettering.
QColor dominantColour(const QImage& image) {
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Only fully opaque pixels are tallied, so transparent corners and blended edges stay
            // out. The key drops the alpha byte.
            if (qAlpha(pixel) == 255 && !nearlyWhite(pixel) && !nearlyBlack(pixel))
                ++counts[pixel & 0xFFFFFF];
        }
    // An empty tally, where nothing qualifies, gives black. On a tie, the lowest RGB value in map
    // order is kept, because only a strictly greater count replaces the best.
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor(best);
}

// Reel window k's rectangle in the window, in pixels.
QRect reelWindow(int reel) {
    // These are the left edges in twips of reels 1 to 5, indexed reel - 1. Reel 3, for example,
    // uses 4090. All five share a top of 790 and a size of 1500 by 4500.
    const int lefts[] = {800, 2440, 4090, 5750, 7390};
    return twipsRect(lefts[reel - 1], 790, 1500, 4500);
}

// Counts of the strongly red and of the dark pixels of a picture.
struct Inks {
    // The red and dark counts are kept apart so that each suit can be checked against the other's
    // ink.
    int red = 0;
    int dark = 0;
};

Inks inks(const QImage& image) {
    Inks found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // Translucent pixels are skipped. A pixel that is neither strongly red nor dark, such
            // as a white card face, adds to neither count.
            if (c.alpha() < 255)
                continue;
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                ++found.red;
            else if (c.red() < 70 && c.green() < 70 && c.blue() < 70)
                ++found.dark;
        }
    return found;
}

} // namespace

// Every picture checked here comes from the art functions; no window is built.
class TestArtCabinet : public QObject {
    Q_OBJECT

  private slots:
    void picturesHaveTheirLayoutSizes_data();
    void picturesHaveTheirLayoutSizes();
    void imageListsHoldTheirCountsAndSizes();
    void picturesAreMadeOnceAndKept();
    void litBadgeShowsTheLinesOwnColour_data();
    void litBadgeShowsTheLinesOwnColour();
    void greyBadgesAreMostlyWhite();
    void backgroundIsWhiteUnderTheReelsAndOpenBetweenThem();
    void cardsShowTheirSuitsInTheirColours_data();
    void cardsShowTheirSuitsInTheirColours();
    void machineFacesAreAllLetteredDifferently();
};

void TestArtCabinet::picturesHaveTheirLayoutSizes_data() {
    QTest::addColumn<QPixmap>("picture");
    QTest::addColumn<QSize>("size");
    // Each picture is its own row, so a failure names the picture whose size is wrong.
    QTest::newRow("background") << art::background() << QSize(645, 476);
    QTest::newRow("This Win banner") << art::thisWinBanner() << QSize(126, 19);
    QTest::newRow("WIN banner") << art::gambleWinBanner() << QSize(150, 30);
    QTest::newRow("LOSE banner") << art::gambleLoseBanner() << QSize(150, 30);
    QTest::newRow("gamble panel") << art::gamblePanel() << QSize(255, 355);
    // Each button face is listed with its row name and its size. The twelve PLAY, COINS and BET
    // faces share 91 by 41.
    const struct {
        const char* name;
        art::Face face;
        QSize size;
    } faces[] = {
        {"PLAY 1", art::Face::Play1, QSize(91, 41)},
        {"PLAY 5", art::Face::Play5, QSize(91, 41)},
        {"PLAY 10", art::Face::Play10, QSize(91, 41)},
        {"PLAY 15", art::Face::Play15, QSize(91, 41)},
        {"PLAY 20", art::Face::Play20, QSize(91, 41)},
        {"COINS", art::Face::Coins, QSize(91, 41)},
        {"BET 1", art::Face::Bet1, QSize(91, 41)},
        {"BET 2", art::Face::Bet2, QSize(91, 41)},
        {"BET 3", art::Face::Bet3, QSize(91, 41)},
        {"BET 5", art::Face::Bet5, QSize(91, 41)},
        {"BET 10", art::Face::Bet10, QSize(91, 41)},
        {"BET 20", art::Face::Bet20, QSize(91, 41)},
        {"DOUBLE UP", art::Face::DoubleUp, QSize(89, 81)},
        {"TAKE WIN", art::Face::TakeWin, QSize(180, 38)},
        {"RED", art::Face::Red, QSize(64, 26)},
        {"BLACK", art::Face::Black, QSize(64, 26)},
        {"gamble TAKE WIN", art::Face::Collect, QSize(100, 26)},
    };
    for (const auto& f : faces)
        QTest::newRow(f.name) << art::face(f.face) << f.size;
}

void TestArtCabinet::picturesHaveTheirLayoutSizes() {
    QFETCH(QPixmap, picture);
    QFETCH(QSize, size);
    // Null is checked first, so a missing picture fails as missing rather than as a wrong size.
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), size);
}

void TestArtCabinet::imageListsHoldTheirCountsAndSizes() {
    const ImageList badges = art::linepics();
    // There are 40 badges: 1 to 20 are tested below as lit in their line's colour, and 21 to 40 as
    // grey.
    QCOMPARE(badges.count(), 40);
    for (int i = 1; i <= 40; ++i)
        QCOMPARE(badges.picture(i).size(), QSize(30, 30));
    const ImageList cards = art::imagelistcards();
    QCOMPARE(cards.count(), 9);
    // Pictures 1 to 5 are 100 by 153 and pictures 6 to 9 are 50 by 50. Index 10, just past the
    // count, must give a null pixmap rather than fail.
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(cards.picture(i).size(), QSize(100, 153));
    for (int i = 6; i <= 9; ++i)
        QCOMPARE(cards.picture(i).size(), QSize(50, 50));
    QVERIFY(cards.picture(10).isNull());
}

void TestArtCabinet::picturesAreMadeOnceAndKept() {
    // Equal cache keys show that two calls hand back the same pixmap data instead of drawing it
    // again.
    QCOMPARE(art::background().cacheKey(), art::background().cacheKey());
    QCOMPARE(art::face(art::Face::Bet5).cacheKey(), art::face(art::Face::Bet5).cacheKey());
    QCOMPARE(art::linepics().picture(7).cacheKey(), art::linepics().picture(7).cacheKey());
    QCOMPARE(art::imagelistcards().picture(5).cacheKey(),
             art::imagelistcards().picture(5).cacheKey());
}

void TestArtCabinet::litBadgeShowsTheLinesOwnColour_data() {
    QTest::addColumn<int>("line");
    for (int line = 1; line <= 20; ++line)
        QTest::addRow("line %d", line) << line;
}

void TestArtCabinet::litBadgeShowsTheLinesOwnColour() {
    QFETCH(int, line);
    // The expected colour is the line's own drawing colour, so a badge and its line stay matched.
    const QColor expected = paylineDrawing(line).colour();
    const QColor found = dominantColour(art::linepics().picture(line).toImage());
    // Each channel may differ by up to 8. dominantColour has already left out outline and
    // lettering pixels.
    QVERIFY2(
        std::abs(found.red() - expected.red()) <= 8 &&
            std::abs(found.green() - expected.green()) <= 8 &&
            std::abs(found.blue() - expected.blue()) <= 8,
        qPrintable(
            QStringLiteral("badge shows %1, line colour %2").arg(found.name(), expected.name())));
}

void TestArtCabinet::greyBadgesAreMostlyWhite() {
    // Each grey badge must be more than half nearly white. For a 30 by 30 badge that means at
    // least 451 of its 900 pixels.
    for (int index = 21; index <= 40; ++index) {
        const QImage badge = art::linepics().picture(index).toImage();
        int white = 0;
        for (int y = 0; y < badge.height(); ++y)
            for (int x = 0; x < badge.width(); ++x)
                white += nearlyWhite(badge.pixel(x, y)) ? 1 : 0;
        QVERIFY2(
            white * 2 > badge.width() * badge.height(),
            qPrintable(QStringLiteral("grey badge %1: %2 white pixels").arg(index).arg(white)));
    }
}

void TestArtCabinet::backgroundIsWhiteUnderTheReelsAndOpenBetweenThem() {
    const QImage background = art::background().toImage();
    for (int reel = 1; reel <= 5; ++reel) {
        const QRect window = reelWindow(reel);
        // The bounds are inclusive from top to bottom and left to right. Alpha is masked off, so
        // only pure white RGB passes.
        for (int y = window.top(); y <= window.bottom(); ++y)
            for (int x = window.left(); x <= window.right(); ++x)
                QVERIFY2(
                    (background.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF,
                    qPrintable(QStringLiteral("reel %1 panel at %2,%3").arg(reel).arg(x).arg(y)));
    }
    // the gaps, where the payline segments show, keep the landscape, and a
    // dark outline separates it from each panel
    for (int reel = 1; reel <= 4; ++reel) {
        // The gap runs from one column right of reel k's panel to one column left of reel k+1's
        // panel. Only its middle column is sampled, over the reel's rows.
        const int left = reelWindow(reel).right() + 1;
        const int right = reelWindow(reel + 1).left() - 1;
        const int middle = (left + right) / 2;
        for (int y = reelWindow(reel).top(); y <= reelWindow(reel).bottom(); ++y)
            QVERIFY2(!nearlyWhite(background.pixel(middle, y)),
                     qPrintable(QStringLiteral("gap %1 at %2,%3").arg(reel).arg(middle).arg(y)));
        // The outline is sought on the panel's centre row, between the panel's right edge and the
        // gap's middle. Any pixel with a grey level below 60 counts.
        const int row = reelWindow(reel).center().y();
        bool outlined = false;
        for (int x = left; x < middle; ++x)
            outlined = outlined || qGray(background.pixel(x, row)) < 60;
        QVERIFY2(outlined, qPrintable(QStringLiteral("reel %1 has no outline").arg(reel)));
    }
}

void TestArtCabinet::cardsShowTheirSuitsInTheirColours_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("red");
    // Rows 1 to 4 are the aces and rows 6 to 9 the suit icons. Hearts and diamonds must come out
    // red; clubs and spades must come out dark.
    QTest::newRow("ace of hearts") << 1 << true;
    QTest::newRow("ace of clubs") << 2 << false;
    QTest::newRow("ace of diamonds") << 3 << true;
    QTest::newRow("ace of spades") << 4 << false;
    QTest::newRow("heart icon") << 6 << true;
    QTest::newRow("club icon") << 7 << false;
    QTest::newRow("diamond icon") << 8 << true;
    QTest::newRow("spade icon") << 9 << false;
}

void TestArtCabinet::cardsShowTheirSuitsInTheirColours() {
    QFETCH(int, index);
    QFETCH(bool, red);
    const QImage card = art::imagelistcards().picture(index).toImage();
    const Inks found = inks(card);
    // a large pip: a good share of the picture is in the suit's ink
    const int pixels = card.width() * card.height();
    if (red) {
        // The suit's ink must cover more than a sixteenth of the picture; for a 100 by 153 card
        // that is more than 956 of 15300 pixels. It must also outnumber the other ink four to one.
        QVERIFY2(found.red * 16 > pixels, qPrintable(QString::number(found.red)));
        QVERIFY(found.red > 4 * found.dark);
    } else {
        QVERIFY2(found.dark * 16 > pixels, qPrintable(QString::number(found.dark)));
        QVERIFY(found.dark > 4 * found.red);
    }
}

void TestArtCabinet::machineFacesAreAllLetteredDifferently() {
    QList<QImage> faces;
    // Every enumerator from Play1 to Bet20 is taken in order. Each pair is compared once, so any
    // two identical faces fail, named by their 0-based places.
    for (int f = int(art::Face::Play1); f <= int(art::Face::Bet20); ++f)
        faces.append(art::face(art::Face(f)).toImage());
    for (int i = 0; i < faces.size(); ++i)
        for (int j = i + 1; j < faces.size(); ++j)
            QVERIFY2(faces[i] != faces[j],
                     qPrintable(QStringLiteral("faces %1 and %2").arg(i).arg(j)));
}

// QTEST_MAIN creates the application and runs each private slot, feeding every _data slot's rows
// to the test of the same name.
QTEST_MAIN(TestArtCabinet)
#include "test_art_cabinet.moc"
