// The card gamble's pictures: the panel's seaside picture, the four aces,
// the face-down joker card and the suit icons of the history strip.

#include "art/art.h"
#include "art/art_ahead.h"
#include "art/art_cabinet_paint.h"
#include "art/art_cabinet_scene.h"

#include <QtMath>

namespace brev::art {

using namespace brev::cabart;

namespace {

QImage paintGamblePanel() {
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
    scene.clouds = {QPointF(40, 22), QPointF(210, 40), QPointF(120, 98)};
    // the palms stay below the stake captions at the top left
    scene.palms = {PalmSpot{QPointF(18, 168), 74, 0.14, 23},
                   PalmSpot{QPointF(205, 134), 78, -0.1, 29},
                   PalmSpot{QPointF(240, 140), 100, 0.1, 31}};
    paintSeaside(image, inside.toRect(), scene);
    QPainter p;
    beginPainter(p, image);
    // a bunker under the history strip's caption
    const QRectF bunker(inside.left() + 22, 290, inside.width() - 44, 30);
    p.setPen(QPen(QColor(0xB0, 0x92, 0x52), 1.2));
    p.setBrush(QColor(0xEC, 0xD6, 0x96));
    p.drawEllipse(bunker);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFB, 0xF1, 0xCC));
    p.drawEllipse(bunker.adjusted(10, 3, -30, -8));
    // the bevelled frame: light on its top and left sides, dark on the
    // others (flat bands: a gradient this tall is filled on helper threads)
    const qreal f = frame;
    const QPolygonF top({whole.topLeft(), whole.topRight(), whole.topRight() + QPointF(-f, f),
                         whole.topLeft() + QPointF(f, f)});
    const QPolygonF left({whole.topLeft(), whole.topLeft() + QPointF(f, f),
                          whole.bottomLeft() + QPointF(f, -f), whole.bottomLeft()});
    const QPolygonF bottom({whole.bottomLeft(), whole.bottomLeft() + QPointF(f, -f),
                            whole.bottomRight() + QPointF(-f, -f), whole.bottomRight()});
    const QPolygonF right({whole.topRight(), whole.bottomRight(),
                           whole.bottomRight() + QPointF(-f, -f),
                           whole.topRight() + QPointF(-f, f)});
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(QColor(0x7986CB));
    p.drawPolygon(top);
    p.setBrush(QColor(0x5C6BC0));
    p.drawPolygon(left);
    p.setBrush(QColor(0x1A237E));
    p.drawPolygon(bottom);
    p.setBrush(QColor(0x283593));
    p.drawPolygon(right);
    p.setBrush(Qt::NoBrush);
    p.setPen(QColor(0x0D134A));
    p.drawRect(whole.adjusted(0, 0, -1, -1));
    p.setPen(QColor(0xFFC107));
    p.drawRect(inside.adjusted(-1, -1, 0, 0));
    p.end();
    return image;
}

const QRectF kCard(0, 0, 100, 153);

// A blank card: white, rounded corners, a thin grey edge.
void paintCardBlank(QPainter& p) {
    p.setPen(hairline(QColor(0x75, 0x75, 0x75)));
    p.setBrush(QColor(0xFC, 0xFC, 0xFA));
    p.drawRoundedRect(kCard.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
}

// A suit's pip: an outline, the flat suit colour and a cartoon shine on
// its upper left. All fills are opaque: Qt spreads shaded fills of this size
// over helper threads, which costs more than the fill.
void paintPip(QPainter& p, int suit, const QRectF& box, qreal outline) {
    const QPainterPath pip = suitPath(suit, box);
    const bool red = suitIsRed(suit);
    p.save();
    // outline first at twice the width, then the fill over its inner half:
    // the parts of the club overlap and their inner edges vanish
    p.setPen(QPen(red ? QColor(0x5D, 0x08, 0x08) : QColor(0, 0, 0), 2 * outline, Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(pip);
    p.setPen(Qt::NoPen);
    p.setBrush(red ? QColor(0xD3, 0x2F, 0x2F) : QColor(0x26, 0x2A, 0x31));
    p.drawPath(pip);
    if (box.width() >= 12) {
        const QPointF at(box.left() + box.width() * (suit == 2 ? 0.4 : 0.27),
                         box.top() + box.height() * (suit == 1 ? 0.2 : 0.32));
        p.translate(at);
        p.rotate(-35);
        p.setBrush(red ? QColor(0xFF, 0x9E, 0x96) : QColor(0x7C, 0x85, 0x94));
        p.drawEllipse(QPointF(0, 0), box.width() * 0.09, box.height() * 0.05);
    }
    p.restore();
}

// The card index in a corner: an A above a small pip.
void paintIndex(QPainter& p, int suit) {
    const QColor ink = suitIsRed(suit) ? QColor(0xC6, 0x28, 0x28) : QColor(0x15, 0x15, 0x15);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(textPath(QStringLiteral("A"), 22, QRectF(4, 5, 16, 18)));
    paintPip(p, suit, QRectF(5, 26, 14, 15), 0.8);
}

QImage paintAce(int suit) {
    QImage image = canvas(100, 153);
    QPainter p;
    beginPainter(p, image);
    paintCardBlank(p);
    paintIndex(p, suit);
    p.save();
    p.translate(100, 153);
    p.rotate(180);
    paintIndex(p, suit);
    p.restore();
    // the spade is drawn larger, as on real cards; the slim diamond wider
    const qreal size = suit == 4 ? 62 : suit == 3 ? 60 : 54;
    const QRectF centre(50 - size / 2, 76.5 - size * 0.55, size, size * 1.1);
    // a faint shadow under the pip, on the white card
    p.save();
    p.translate(1.5, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xDD, 0xDD, 0xD8));
    p.drawPath(suitPath(suit, centre));
    p.restore();
    paintPip(p, suit, centre, 2.0);
    p.end();
    return image;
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
    p.drawPath(body);
    // ruff: a ring of scallops
    QPainterPath ruff;
    ruff.setFillRule(Qt::WindingFill);
    for (int i = 0; i < 9; ++i) {
        const qreal a = qDegreesToRadians(200.0 + i * 17.5);
        ruff.addEllipse(c + QPointF(std::cos(a) * 20, 20 + std::sin(a) * -6 + 2), 6.5, 5);
    }
    // outlined first, then filled over: only the outer rim of the outline shows
    p.setPen(QPen(ink.color(), 2 * ink.widthF()));
    p.setBrush(Qt::NoBrush);
    p.drawPath(ruff);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFD, 0xE7));
    p.drawPath(ruff);
    p.setPen(ink);
    // face
    p.setBrush(QColor(0xFB, 0xD5, 0xA8));
    p.drawEllipse(c + QPointF(0, 4), 15, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xE9, 0xCC));
    p.drawEllipse(c + QPointF(-3, 1), 10, 10);
    // cheeks, eyes, nose and grin
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x9E, 0x8E));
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
        lobe.quadTo(point.control * 0.5 + c * 0.5 + QPointF(0, -6), rightBrim);
        lobe.closeSubpath();
        p.setPen(ink);
        p.setBrush(point.colour);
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
    for (const Point& point : points) {
        p.setPen(ink);
        p.setBrush(QColor(0xFB, 0xC0, 0x2D));
        p.drawEllipse(point.tip, 3.8, 3.8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xF5, 0x9D));
        p.drawEllipse(point.tip + QPointF(-1.1, -1.1), 1.4, 1.4);
    }
}

QImage paintJoker() {
    QImage image = canvas(100, 153);
    QPainter p;
    beginPainter(p, image);
    paintCardBlank(p);
    // a rainbow sunburst inside a white border (clipped to its rectangle,
    // then the corners rounded off in white: far cheaper than a rounded clip)
    const QRectF field = kCard.adjusted(6, 6, -6, -6);
    p.save();
    p.setClipRect(field);
    const QPointF centre = field.center() + QPointF(0, 4);
    const std::array<QColor, 6> rainbow = {QColor(0xF4, 0x43, 0x36), QColor(0xFF, 0x98, 0x00),
                                           QColor(0xFF, 0xEB, 0x3B), QColor(0x4C, 0xAF, 0x50),
                                           QColor(0x21, 0x96, 0xF3), QColor(0x9C, 0x27, 0xB0)};
    const int rays = 24;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < rays; ++i) {
        const qreal a0 = 2 * M_PI * i / rays;
        const qreal a1 = 2 * M_PI * (i + 1) / rays;
        QPolygonF ray;
        ray << centre << centre + QPointF(std::cos(a0), std::sin(a0)) * 150
            << centre + QPointF(std::cos(a1), std::sin(a1)) * 150;
        p.setBrush(rainbow[std::size_t(i) % rainbow.size()]);
        p.drawPolygon(ray);
    }
    // a soft halo behind the jester
    p.setBrush(QColor(0xFF, 0xF3, 0xB0));
    p.drawEllipse(centre + QPointF(0, -4), 38, 38);
    p.setBrush(QColor(0xFF, 0xFB, 0xE0));
    p.drawEllipse(centre + QPointF(0, -4), 30, 30);
    p.setBrush(QColor(0xFC, 0xFC, 0xFA));
    p.drawPath(roundedCorners(field, 4));
    p.restore();
    p.setPen(hairline(QColor(0x30, 0x30, 0x30)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(field, 4, 4);
    paintJester(p, centre + QPointF(0, -6));
    // the word JOKER on plaques top and bottom
    Lettering style;
    style.top = Qt::white;
    style.bottom = QColor(0xFF, 0xF5, 0x9D);
    style.outline = QColor(0x4A, 0x14, 0x8C);
    style.outlineWidth = 2.6;
    style.shadowOffset = 1;
    drawLettering(p, textPath(QStringLiteral("JOKER"), 16, QRectF(14, 10, 72, 15)), style);
    drawLettering(p, textPath(QStringLiteral("JOKER"), 16, QRectF(14, 128, 72, 15)), style);
    p.end();
    return image;
}

// A suit icon: a bold pip on a small white tile, legible when shrunk.
QImage paintSuitIcon(int suit) {
    QImage image = canvas(50, 50);
    QPainter p;
    beginPainter(p, image);
    const QRectF tile(1, 1, 48, 48);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF7, 0xF8, 0xFA));
    p.drawRoundedRect(tile, 8, 8);
    drawRaisedEdges(p, tile, 8, 2.5, QColor(0x54, 0x6E, 0x7A));
    const QRectF box = suit == 3 ? QRectF(8, 5, 34, 40) : QRectF(7, 7, 36, 36);
    paintPip(p, suit, box, 2.2);
    p.end();
    return image;
}

// The aces 1..4, the joker, the suit icons 1..4.
Images paintCards() {
    Images cards;
    for (int suit = 1; suit <= 4; ++suit)
        cards.push_back(paintAce(suit));
    cards.push_back(paintJoker());
    for (int suit = 1; suit <= 4; ++suit)
        cards.push_back(paintSuitIcon(suit));
    return cards;
}

} // namespace

void paintGambleArt() {
    aheadOf<paintGamblePanel>().paint();
    aheadOf<paintCards>().paint();
}

QPixmap gamblePanel() {
    static const auto* const picture =
        new QPixmap(QPixmap::fromImage(aheadOf<paintGamblePanel>().take()));
    return *picture;
}

ImageList imagelistcards() {
    static const auto* const list = new ImageList(pixmaps(aheadOf<paintCards>().take()));
    return *list;
}

} // namespace brev::art
