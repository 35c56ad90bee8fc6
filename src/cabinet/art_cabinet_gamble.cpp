// The gamble's pictures: the panel's seaside picture, the four aces, the
// joker card and the suit icons.

#include "cabinet/art.h"
#include "cabinet/art_cabinet_paint.h"
#include "cabinet/art_cabinet_scene.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace brev::art {

using namespace brev::cabart;

namespace {

// The panel is an opaque 255 × 355 picture. The seaside scene is painted into the inside
// rectangle, 6 pixels in from each edge, and the frame is painted over the 6-pixel border
// afterwards.
QPixmap paintGamblePanel() {
    QImage image(255, 355, QImage::Format_RGB32);
    const QRectF whole(0, 0, 255, 355);
    const qreal frame = 6;
    const QRectF inside = whole.adjusted(frame, frame, -frame, -frame);
    SceneLayout scene;
    scene.horizon = 122;
    scene.shore = 156;
    scene.lawn = 168;
    scene.pointLeft = 168;
    scene.hillsRight = 110;
    scene.stripeWidth = 30;
    scene.puttingGreen = false;
    scene.cloudScale = 0.7;
    // These points are given in whole-panel coordinates along with the other scene fields, and
    // paintSeaside receives them together with the inside rectangle.
    scene.clouds = {QPointF(40, 22), QPointF(210, 40), QPointF(120, 98)};
    scene.palms = {PalmSpot{QPointF(22, 168), 96, 0.14, 23},
                   PalmSpot{QPointF(205, 134), 78, -0.1, 29},
                   PalmSpot{QPointF(240, 140), 100, 0.1, 31}};
    paintSeaside(image, inside.toRect(), scene);
    QPainter p;
    beginPainter(p, image);
    // a bunker under the history strip's caption
    const QRectF bunker(inside.left() + 22, 290, inside.width() - 44, 30);
    // The gradient's centre is shifted 20 left and 6 up from the bunker's centre, so the lightest
    // sand sits toward the upper left.
    QRadialGradient sand(bunker.center() - QPointF(20, 6), bunker.width() * 0.6);
    sand.setColorAt(0, QColor(0xFD, 0xF6, 0xD8));
    sand.setColorAt(1, QColor(0xEC, 0xD6, 0x96));
    p.setPen(QPen(QColor(0xB0, 0x92, 0x52), 1.2));
    p.setBrush(sand);
    p.drawEllipse(bunker);
    // the bevelled frame
    QPainterPath ring;
    // With odd-even fill, the two nested rectangles leave the inside unfilled. The blue fills only
    // the 6-pixel ring and leaves the scene uncovered.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRect(whole);
    ring.addRect(inside);
    QLinearGradient blue(whole.topLeft(), whole.bottomRight());
    blue.setColorAt(0, QColor(0x5C, 0x6B, 0xC0));
    blue.setColorAt(1, QColor(0x1A, 0x23, 0x7E));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPath(ring);
    drawRaisedEdges(p, whole, 0, frame - 1, QColor(0x0D, 0x13, 0x4A));
    p.setPen(hairline(QColor(0xFF, 0xC1, 0x07)));
    p.setBrush(Qt::NoBrush);
    // The rectangle sits half a pixel outside the inside edge, so the gold hairline falls on the
    // frame's innermost pixel row and column.
    p.drawRect(inside.adjusted(-0.5, -0.5, 0.5, 0.5));
    p.setPen(hairline(QColor(0, 0, 0, 110)));
    // These two dark lines lie on the scene's first pixel row and column, shading the top and left
    // edges just inside the gold line.
    p.drawLine(inside.topLeft() + QPointF(0.5, 0.5), inside.topRight() + QPointF(-0.5, 0.5));
    p.drawLine(inside.topLeft() + QPointF(0.5, 0.5), inside.bottomLeft() + QPointF(0.5, -0.5));
    p.end();
    return QPixmap::fromImage(std::move(image));
}

// This is the card's size, the same as the 100 × 153 canvas of the ace and joker pictures.
const QRectF kCard(0, 0, 100, 153);

// A blank card: white, rounded corners, a thin grey edge.
void paintCardBlank(QPainter& p) {
    // The half-pixel inset puts the hairline edge wholly on the canvas rather than half outside
    // it.
    const QRectF edge = kCard.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient paper(kCard.topLeft(), kCard.bottomRight());
    paper.setColorAt(0, Qt::white);
    paper.setColorAt(1, QColor(0xF1, 0xF1, 0xEE));
    p.setPen(hairline(QColor(0x75, 0x75, 0x75)));
    p.setBrush(paper);
    p.drawRoundedRect(edge, 7, 7);
}

void paintPip(QPainter& p, int suit, const QRectF& box, qreal outline) {
    const QPainterPath pip = suitPath(suit, box);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    if (suitIsRed(suit)) {
        fill.setColorAt(0, QColor(0xFF, 0x52, 0x52));
        fill.setColorAt(1, QColor(0xB7, 0x1C, 0x1C));
    } else {
        fill.setColorAt(0, QColor(0x54, 0x5A, 0x64));
        fill.setColorAt(1, QColor(0x0E, 0x0E, 0x12));
    }
    p.save();
    // outline first at twice the width, then the fill over its inner half:
    // the parts of the club overlap and their inner edges vanish
    const QColor line = suitIsRed(suit) ? QColor(0x5D, 0x08, 0x08) : QColor(0, 0, 0);
    // The visible outline ends up `outline` wide, because the fill drawn next covers the stroke's
    // inner half.
    p.setPen(QPen(line, 2 * outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(pip);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(pip);
    // The gloss is added only to pips at least 20 pixels wide. The 14-pixel index pips skip it;
    // the centre pips and the 34- or 36-pixel icon pips get it.
    if (box.width() >= 20) {
        // a soft gloss in the upper left
        p.setClipPath(pip);
        QRadialGradient shine(box.topLeft() + QPointF(box.width() * 0.3, box.height() * 0.25),
                              box.width() * 0.45);
        shine.setColorAt(0, QColor(255, 255, 255, 120));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shine);
        p.drawRect(box);
    }
    p.restore();
}

// The card index in a corner: an A above a small pip.
void paintIndex(QPainter& p, int suit) {
    const QColor ink = suitIsRed(suit) ? QColor(0xC6, 0x28, 0x28) : QColor(0x15, 0x15, 0x15);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(textPath(QStringLiteral("A"), 22, QRectF(4, 5, 16, 18)));
    // This pip sits under the A, in a 14 × 15 box that starts at y 26.
    paintPip(p, suit, QRectF(5, 26, 14, 15), 0.8);
}

QPixmap paintAce(int suit) {
    QImage image = canvas(100, 153);
    QPainter p;
    beginPainter(p, image);
    paintCardBlank(p);
    paintIndex(p, suit);
    p.save();
    // Translating to the card's far corner and turning 180 degrees maps the same index coordinates
    // upside down into the bottom-right corner. For example, (4, 5) lands at (96, 148).
    p.translate(100, 153);
    p.rotate(180);
    paintIndex(p, suit);
    p.restore();
    // the spade is drawn larger, as on real cards; the slim diamond wider
    const qreal size = suit == 4 ? 62 : suit == 3 ? 60 : 54;
    // The box is 1.1 × size tall and centred on y = 76.5, half the card's height. For size 54 it
    // runs from y 46.8 to 106.2.
    const QRectF centre(50 - size / 2, 76.5 - size * 0.55, size, size * 1.1);
    // a faint shadow under the pip
    p.save();
    // The shadow is the same pip path shifted 1.5 right and 2 down in translucent black, drawn
    // before the pip so the pip covers most of it.
    p.translate(1.5, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawPath(suitPath(suit, centre));
    p.restore();
    paintPip(p, suit, centre, 2.0);
    p.end();
    return QPixmap::fromImage(std::move(image));
}

// The jester's head: cap with three bells, face and ruff.
void paintJester(QPainter& p, const QPointF& c) {
    const QPen ink(QColor(0x21, 0x12, 0x0A), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // shoulders in a diamond pattern
    QPainterPath body;
    body.moveTo(c + QPointF(-30, 52));
    body.cubicTo(c + QPointF(-30, 30), c + QPointF(-18, 22), c + QPointF(0, 22));
    body.cubicTo(c + QPointF(18, 22), c + QPointF(30, 30), c + QPointF(30, 52));
    body.closeSubpath();
    p.setPen(ink);
    p.setBrush(QColor(0x7B, 0x1F, 0xA2));
    p.drawPath(body);
    p.save();
    p.setClipPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xC1, 0x07));
    // Seven diamonds are built 12 pixels apart, but only those with even i are filled: three, at
    // offsets −24, 0 and 24.
    for (int i = -3; i <= 3; ++i) {
        QPolygonF diamond;
        const QPointF m = c + QPointF(i * 12, 38);
        diamond << m + QPointF(0, -8) << m + QPointF(5, 0) << m + QPointF(0, 8)
                << m + QPointF(-5, 0);
        if (i % 2 == 0)
            p.drawPolygon(diamond);
    }
    p.restore();
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    // The outline is stroked again after the clipped diamonds, so the pattern does not hide the
    // body's edge.
    p.drawPath(body);
    // ruff: a ring of scallops
    QPainterPath ruff;
    ruff.setFillRule(Qt::WindingFill);
    for (int i = 0; i < 9; ++i) {
        // Nine scallops span 200 to 340 degrees in steps of 17.5. Because sin is negative over
        // that range, the −6 factor moves each scallop down, between about y 22 and 27.6 below c.
        const qreal a = qDegreesToRadians(200.0 + i * 17.5);
        ruff.addEllipse(c + QPointF(std::cos(a) * 20, 20 + std::sin(a) * -6 + 2), 6.5, 5);
    }
    // simplified() merges the overlapping ellipses into one outline, so only the ruff's outer edge
    // is stroked.
    ruff = ruff.simplified();
    p.setBrush(QColor(0xFF, 0xFD, 0xE7));
    p.drawPath(ruff);
    // face
    QRadialGradient skin(c + QPointF(-5, -4), 22);
    skin.setColorAt(0, QColor(0xFF, 0xEB, 0xCF));
    skin.setColorAt(1, QColor(0xF4, 0xC0, 0x8A));
    p.setBrush(skin);
    // The face is drawn after the ruff, so it covers the ruff's upper part.
    p.drawEllipse(c + QPointF(0, 4), 15, 16);
    // cheeks, eyes, nose and grin
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x6E, 0x6E, 150));
    p.drawEllipse(c + QPointF(-9, 9), 3.6, 2.6);
    p.drawEllipse(c + QPointF(9, 9), 3.6, 2.6);
    p.setBrush(QColor(0x21, 0x12, 0x0A));
    p.drawEllipse(c + QPointF(-5.5, 1), 2, 2.6);
    p.drawEllipse(c + QPointF(5.5, 1), 2, 2.6);
    p.setBrush(Qt::white);
    p.drawEllipse(c + QPointF(-4.9, 0.2), 0.8, 0.8);
    p.drawEllipse(c + QPointF(6.1, 0.2), 0.8, 0.8);
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.setPen(ink);
    p.drawEllipse(c + QPointF(0, 6.5), 2.6, 2.4);
    QPainterPath grin;
    grin.moveTo(c + QPointF(-7, 11));
    grin.quadTo(c + QPointF(0, 18.5), c + QPointF(7, 11));
    grin.quadTo(c + QPointF(0, 14), c + QPointF(-7, 11));
    p.setBrush(QColor(0xB7, 0x1C, 0x1C));
    p.drawPath(grin);
    // the cap: three drooping points, each with a bell
    struct Point {
        QPointF tip, control;
        QColor colour;
    };
    const std::array<Point, 3> points = {{
        {c + QPointF(-31, 4), c + QPointF(-30, -24), QColor(0xE5, 0x39, 0x35)},
        {c + QPointF(31, 4), c + QPointF(30, -24), QColor(0x1E, 0x88, 0xE5)},
        {c + QPointF(3, -40), c + QPointF(-12, -30), QColor(0x43, 0xA0, 0x47)},
    }};
    const QPointF leftBrim = c + QPointF(-15, -5);
    const QPointF rightBrim = c + QPointF(15, -5);
    for (const Point& point : points) {
        QPainterPath lobe;
        lobe.moveTo(leftBrim);
        lobe.quadTo(point.control, point.tip);
        // Each lobe returns to the right brim through a point halfway between its own control
        // point and c, raised 6 pixels, which gives each point its drooping curve.
        lobe.quadTo(point.control * 0.5 + c * 0.5 + QPointF(0, -6), rightBrim);
        lobe.closeSubpath();
        QLinearGradient cloth(c + QPointF(-20, -30), c + QPointF(20, 0));
        cloth.setColorAt(0, point.colour.lighter(135));
        cloth.setColorAt(1, point.colour);
        p.setPen(ink);
        p.setBrush(cloth);
        p.drawPath(lobe);
    }
    // brim
    QPainterPath brim;
    brim.moveTo(leftBrim + QPointF(-2, 2));
    brim.quadTo(c + QPointF(0, -12), rightBrim + QPointF(2, 2));
    brim.lineTo(rightBrim + QPointF(1, -4));
    brim.quadTo(c + QPointF(0, -18), leftBrim + QPointF(-1, -4));
    brim.closeSubpath();
    p.setBrush(QColor(0xFF, 0xC1, 0x07));
    p.drawPath(brim);
    QRadialGradient gold(QPointF(0, 0), 5);
    // The bells are drawn last, over the lobe tips and the brim, each centred on its tip.
    for (const Point& point : points) {
        QRadialGradient bell(point.tip + QPointF(-1.2, -1.2), 4.5);
        bell.setColorAt(0, QColor(0xFF, 0xF5, 0x9D));
        bell.setColorAt(1, QColor(0xF9, 0xA8, 0x25));
        p.setBrush(bell);
        p.drawEllipse(point.tip, 3.8, 3.8);
    }
}

QPixmap paintJoker() {
    QImage image = canvas(100, 153);
    QPainter p;
    beginPainter(p, image);
    paintCardBlank(p);
    // a rainbow sunburst inside a white border
    const QRectF field = kCard.adjusted(6, 6, -6, -6);
    QPainterPath window;
    window.addRoundedRect(field, 4, 4);
    p.save();
    p.setClipPath(window);
    const QPointF centre = field.center() + QPointF(0, 4);
    const std::array<QColor, 6> rainbow = {QColor(0xF4, 0x43, 0x36), QColor(0xFF, 0x98, 0x00),
                                           QColor(0xFF, 0xEB, 0x3B), QColor(0x4C, 0xAF, 0x50),
                                           QColor(0x21, 0x96, 0xF3), QColor(0x9C, 0x27, 0xB0)};
    const int rays = 24;
    p.setPen(Qt::NoPen);
    // Each of the 24 rays covers 15 degrees and takes the next of the six colours, so each colour
    // appears four times. The rays are 150 pixels long, longer than the card, so clipping to the
    // field trims every one.
    for (int i = 0; i < rays; ++i) {
        const qreal a0 = 2 * M_PI * i / rays;
        const qreal a1 = 2 * M_PI * (i + 1) / rays;
        QPolygonF ray;
        ray << centre << centre + QPointF(std::cos(a0), std::sin(a0)) * 150
            << centre + QPointF(std::cos(a1), std::sin(a1)) * 150;
        p.setBrush(rainbow[std::size_t(i) % rainbow.size()]);
        p.drawPolygon(ray);
    }
    // The white radial overlay brightens the middle and fades out by 70 pixels, so the jester
    // stands out against the rays.
    QRadialGradient light(centre, 70);
    light.setColorAt(0, QColor(255, 255, 255, 170));
    light.setColorAt(0.55, QColor(255, 255, 255, 40));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(light);
    p.drawRect(field);
    p.restore();
    p.setPen(hairline(QColor(0x30, 0x30, 0x30)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(field, 4, 4);
    // The jester sits 6 pixels above the sunburst's centre, which is itself 4 pixels below the
    // field's centre.
    paintJester(p, centre + QPointF(0, -6));
    // the word JOKER on plaques top and bottom
    Lettering style;
    style.top = Qt::white;
    style.bottom = QColor(0xFF, 0xF5, 0x9D);
    style.outline = QColor(0x4A, 0x14, 0x8C);
    style.outlineWidth = 2.6;
    style.shadowOffset = 1;
    drawLettering(p, textPath(QStringLiteral("JOKER"), 16, QRectF(14, 10, 72, 15)), style);
    // The lower plaque uses the same style and is not rotated, so both words read upright.
    drawLettering(p, textPath(QStringLiteral("JOKER"), 16, QRectF(14, 128, 72, 15)), style);
    p.end();
    return QPixmap::fromImage(std::move(image));
}

// A suit icon: a bold pip on a small white tile, legible when shrunk.
QPixmap paintSuitIcon(int suit) {
    QImage image = canvas(50, 50);
    QPainter p;
    beginPainter(p, image);
    const QRectF tile(1, 1, 48, 48);
    QLinearGradient paper(tile.topLeft(), tile.bottomRight());
    paper.setColorAt(0, Qt::white);
    paper.setColorAt(1, QColor(0xE4, 0xE8, 0xEC));
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawRoundedRect(tile, 8, 8);
    drawRaisedEdges(p, tile, 8, 2.5, QColor(0x54, 0x6E, 0x7A));
    // Suit 3 gets a narrower, taller box (34 × 40) than the other suits (36 × 36).
    const QRectF box = suit == 3 ? QRectF(8, 5, 34, 40) : QRectF(7, 7, 36, 36);
    paintPip(p, suit, box, 2.2);
    p.end();
    return QPixmap::fromImage(std::move(image));
}

} // namespace

QPixmap gamblePanel() {
    // The panel is painted on the first call only; later calls return the stored picture.
    static const QPixmap picture = paintGamblePanel();
    return picture;
}

ImageList imagelistcards() {
    // The list order fixes the indices art.h describes: 1 to 4 are the aces for suits 1 to 4, 5 is
    // the joker, and 6 to 9 are the suit icons in the same suit order.
    static const ImageList list = [] {
        std::vector<QPixmap> pictures;
        for (int suit = 1; suit <= 4; ++suit)
            pictures.push_back(paintAce(suit));
        pictures.push_back(paintJoker());
        for (int suit = 1; suit <= 4; ++suit)
            pictures.push_back(paintSuitIcon(suit));
        return ImageList(std::move(pictures));
    }();
    return list;
}

} // namespace brev::art
