// The scatter: a golfer on a seaside tee inside a yellow picture frame,
// drawn pose by pose through one swing and follow-through.

#include "art/art_reelpaint.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <array>

namespace brev::art::reel {

namespace {

const QRectF kPicture(15, 15, 70, 70); // the picture inside the frame

// One pose: the angle of the hands round the shoulders and the angle of the
// club, both in degrees from straight down, positive towards the target
// (the viewer's right); and whether the ball sits on the tee.
struct Pose {
    qreal hands;
    qreal club;
};

// Address, backswing to the top (held over frames 10 and 11), the strike at
// frame 15, the follow-through to the finish (held over 28 and 29), and the
// club brought back down to address for the next swing.
constexpr std::array<Pose, kScatterFrames> kPoses{{
    {0, 4},       {-12, -12},   {-28, -36},   {-46, -66},   {-64, -100},  {-82, -134}, {-100, -166},
    {-116, -194}, {-128, -216}, {-136, -230}, {-136, -230}, {-120, -226}, {-86, -198}, {-44, -124},
    {-4, -6},     {30, 50},     {62, 102},    {92, 150},    {116, 190},   {134, 222},  {146, 246},
    {156, 262},   {163, 274},   {168, 283},   {172, 290},   {175, 295},   {177, 298},  {178, 300},
    {178, 300},   {132, 232},   {84, 150},    {38, 66},
}};

constexpr int kImpact = 15;     // the club meets the ball
constexpr int kBallBack = 32;   // a new ball sits on the tee
const QPointF kTee(52.5, 79.2); // the ball at rest

QPointF polar(QPointF from, qreal degrees, qreal length) {
    const qreal a = qDegreesToRadians(degrees);
    return from + QPointF(std::sin(a), std::cos(a)) * length;
}

// Strokes path twice, dark and wide then in colour, for outlined limbs.
// Ends hidden under other parts take flat caps, which are cheaper to draw.
void stroked(QPainter& p, const QPainterPath& path, qreal width, const QColor& colour,
             Qt::PenCapStyle cap) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, width + 1.6, Qt::SolidLine, cap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(colour, width, Qt::SolidLine, cap, Qt::RoundJoin));
    p.drawPath(path);
}

// An ellipse about centre in a frame placed at origin and turned by degrees,
// as a polygon: cheaper to draw than turning the painter.
QPolygonF ellipseAt(QPointF origin, qreal degrees, QPointF centre, qreal rx, qreal ry) {
    QTransform t;
    t.translate(origin.x(), origin.y());
    t.rotate(degrees);
    QPolygonF shape;
    for (int i = 0; i < 16; ++i) {
        const qreal a = 2 * M_PI * i / 16;
        shape << t.map(centre + QPointF(rx * std::cos(a), ry * std::sin(a)));
    }
    return shape;
}

void paintClub(QPainter& p, QPointF hands, qreal angle) {
    const QPointF head = polar(hands, angle, 22);
    const QPointF gripEnd = polar(hands, angle, 5);
    // both ends lie under the hands and the club head
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(hands, head);
    p.setPen(QPen(QColor(0xe3, 0xe8, 0xee), 1.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(hands, head);
    p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(polar(hands, angle, -1), gripEnd);
    p.setPen(QPen(kInk, 0.9));
    QLinearGradient g(head - QPointF(3, 2), head + QPointF(3, 2));
    g.setColorAt(0, QColor(0x5e, 0x8f, 0xd6));
    g.setColorAt(1, QColor(0x0b, 0x1e, 0x45));
    p.setBrush(g);
    p.drawPolygon(ellipseAt(head, -angle, QPointF(1.8, 0.6), 3.2, 2.1));
}

void paintBall(QPainter& p, QPointF at, qreal r) {
    p.setPen(QPen(kInk, 0.8));
    QRadialGradient g(at - QPointF(r * 0.4, r * 0.4), r * 1.6);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xb0, 0xbb, 0xc8));
    p.setBrush(g);
    p.drawEllipse(at, r, r);
}

// The ball of the frame: on the tee until the strike, then in flight
// towards the flag until it leaves the picture.
void paintBallOf(QPainter& p, int frame) {
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(kTee.x() - 0.6, kTee.y() + 1.4, 1.2, 2.2)); // the tee peg
    if (frame <= kImpact || frame >= kBallBack) {
        paintBall(p, kTee, 1.9);
        return;
    }
    const int k = frame - kImpact;
    const QPointF at(kTee.x() + 5.2 * k, kTee.y() - 11.5 * k + 0.95 * k * k);
    if (at.x() < kPicture.right() + 2)
        paintBall(p, at, std::max(0.9, 1.9 - 0.13 * k));
}

} // namespace

QImage scatterBackdrop(int size) {
    return shadowedLayer(size, [](QPainter& p) {
        const QRectF outer(6, 6, 88, 88);
        // the gold frame, bevelled: light on the top and left, shade on the
        // bottom and right
        QLinearGradient gold(outer.topLeft(), outer.bottomRight());
        gold.setColorAt(0, QColor(0xff, 0xf3, 0x9a));
        gold.setColorAt(0.5, QColor(0xff, 0xc8, 0x1e));
        gold.setColorAt(1, QColor(0xe8, 0x8e, 0x00));
        p.setPen(QPen(kInk, 2));
        p.setBrush(gold);
        p.drawRoundedRect(outer, 5, 5);
        const QRectF inner = kPicture.adjusted(-1, -1, 1, 1);
        QPolygonF lit;
        lit << outer.topLeft() + QPointF(1, 1) << outer.topRight() + QPointF(-1, 1)
            << inner.topRight() << inner.topLeft() << inner.bottomLeft()
            << outer.bottomLeft() + QPointF(1, -1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawPolygon(lit);
        // corner mitres
        p.setPen(QPen(QColor(0xb0, 0x6a, 0x00), 0.8));
        p.drawLine(outer.topLeft() + QPointF(2, 2), inner.topLeft());
        p.drawLine(outer.topRight() + QPointF(-2, 2), inner.topRight());
        p.drawLine(outer.bottomLeft() + QPointF(2, -2), inner.bottomLeft());
        p.drawLine(outer.bottomRight() + QPointF(-2, -2), inner.bottomRight());
        // studs in the middle of each side
        p.setPen(QPen(kInk, 0.8));
        p.setBrush(QColor(0xff, 0xfb, 0xe0));
        for (const QPointF s :
             {QPointF(50, 10.5), QPointF(50, 89.5), QPointF(10.5, 50), QPointF(89.5, 50)})
            p.drawEllipse(s, 1.6, 1.6);

        // the picture: sky, sun, sea, a far green with its flag, the tee
        p.save();
        p.setClipRect(kPicture);
        QLinearGradient sky(0, kPicture.top(), 0, 52);
        sky.setColorAt(0, QColor(0x5d, 0xad, 0xf2));
        sky.setColorAt(1, QColor(0xe3, 0xf2, 0xfd));
        p.fillRect(kPicture, sky);
        QRadialGradient sun(QPointF(25, 24), 9);
        sun.setColorAt(0, QColor(0xff, 0xf9, 0xc4));
        sun.setColorAt(0.5, QColor(0xff, 0xe0, 0x66));
        sun.setColorAt(1, QColor(0xff, 0xe0, 0x66, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(sun);
        p.drawEllipse(QPointF(25, 24), 9, 9);
        p.setBrush(QColor(255, 255, 255, 235));
        for (const QPointF c : {QPointF(66, 24), QPointF(71, 22), QPointF(76, 24.5)})
            p.drawEllipse(c, 4.5, 3.2);
        QLinearGradient sea(0, 50, 0, 60);
        sea.setColorAt(0, QColor(0x1e, 0x88, 0xe5));
        sea.setColorAt(1, QColor(0x64, 0xb5, 0xf6));
        p.fillRect(QRectF(kPicture.left(), 50, kPicture.width(), 10), sea);
        p.setPen(QPen(QColor(255, 255, 255, 150), 0.7));
        p.drawLine(QPointF(22, 53), QPointF(30, 53));
        p.drawLine(QPointF(60, 55.5), QPointF(70, 55.5));
        // far green with the flag
        p.setPen(QPen(kInk, 0.8));
        p.setBrush(QColor(0x8b, 0xc3, 0x4a));
        p.drawEllipse(QPointF(76, 58), 11, 3);
        p.drawLine(QPointF(77, 57.5), QPointF(77, 45));
        p.setBrush(QColor(0xe5, 0x39, 0x35));
        p.drawPolygon(QPolygonF{QPointF(77, 45), QPointF(83, 47), QPointF(77, 49)});
        // the tee's lawn
        QPainterPath lawn;
        lawn.moveTo(kPicture.left(), 62);
        lawn.quadTo(QPointF(50, 57), QPointF(kPicture.right(), 63));
        lawn.lineTo(kPicture.bottomRight());
        lawn.lineTo(kPicture.bottomLeft());
        lawn.closeSubpath();
        QLinearGradient grass(0, 58, 0, kPicture.bottom());
        grass.setColorAt(0, QColor(0x8b, 0xc3, 0x4a));
        grass.setColorAt(1, QColor(0x3f, 0xa3, 0x4d));
        p.setPen(Qt::NoPen);
        p.fillPath(lawn, grass);
        p.restore();
        p.setPen(QPen(kInk, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRect(kPicture);
    });
}

void paintGolfer(QPainter& p, int frame) {
    const Pose pose = kPoses[std::size_t(std::clamp(frame, 1, kScatterFrames) - 1)];
    // how far the body has turned to the finish (0 at address and the top)
    const qreal finish = std::clamp((pose.hands - 40) / 138.0, 0.0, 1.0);
    const qreal wind = std::clamp(-pose.hands / 136.0, 0.0, 1.0);
    const qreal hipShift = 3.5 * finish - 1.2 * wind;

    const QColor skin(0xf4, 0xc0, 0x96), shirt(0xe5, 0x39, 0x35), trousers(0x1f, 0x3b, 0x73),
        shoe(0xf5, 0xf5, 0xf5), cap(0xff, 0xff, 0xff);

    p.save();
    p.setClipRect(kPicture.adjusted(0.8, 0.8, -0.8, -0.8));
    // the figure is drawn at a scale of its own, standing on the tee line
    p.translate(50, 81);
    p.scale(1.1, 1.1);
    p.translate(-50, -80.5);
    paintBallOf(p, frame);

    const QPointF hips(49 + hipShift, 61);
    const QPointF shoulders(49 + hipShift * 0.4, 45);
    const qreal shoulderHalf = 7.2 * (1 - 0.45 * std::max(finish, wind));
    const QPointF rightShoulder = shoulders - QPointF(shoulderHalf, -0.4 * (finish - wind));
    const QPointF leftShoulder = shoulders + QPointF(shoulderHalf, 0.4 * (finish - wind));
    const QPointF hands = polar(shoulders + QPointF(0, 1), pose.hands, 15);
    const qreal club = pose.club;
    const bool clubBehind = std::abs(club) > 110;

    if (clubBehind)
        paintClub(p, hands, club);

    // legs: the trail foot rolls onto its toe at the finish
    const QPointF leadFoot(57.5, 79.5);
    const QPointF trailFoot(41.5 + finish, 79.5 - 2.5 * finish);
    QPainterPath legs(hips + QPointF(3.2, 0));
    legs.lineTo(QPointF(55.5 + 0.4 * hipShift, 70.5));
    legs.lineTo(leadFoot);
    legs.moveTo(hips - QPointF(3.2, 0));
    legs.lineTo(QPointF(43 + 2.5 * finish, 70.5 + 0.5 * finish));
    legs.lineTo(trailFoot);
    stroked(p, legs, 4.2, trousers, Qt::FlatCap); // under the belt and the shoes
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(shoe);
    p.drawEllipse(leadFoot + QPointF(1.2, 0.6), 3.2, 1.7);
    p.drawPolygon(ellipseAt(trailFoot + QPointF(-1.2, 0.6), -55 * finish, QPointF(0, 0), 3.2, 1.7));

    // body: the polo shirt, a little narrower as the shoulders turn
    QPainterPath torso;
    torso.moveTo(rightShoulder + QPointF(-1, 0));
    torso.lineTo(leftShoulder + QPointF(1, 0));
    torso.quadTo(leftShoulder + QPointF(0.8, 8), hips + QPointF(4.6, 0.5));
    torso.lineTo(hips + QPointF(-4.6, 0.5));
    torso.quadTo(rightShoulder + QPointF(-0.8, 8), rightShoulder + QPointF(-1, 0));
    QLinearGradient polo(rightShoulder, hips + QPointF(4, 0));
    polo.setColorAt(0, shirt.lighter(125));
    polo.setColorAt(1, shirt.darker(120));
    p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(polo);
    p.drawPath(torso);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(trousers);
    p.drawRect(QRectF(hips.x() - 4.8, hips.y() - 0.6, 9.6, 2.4)); // belt line

    // head: cap peak turns towards the target at the finish
    const QPointF head(shoulders.x() + 0.6 * finish, 37.5);
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(skin);
    p.drawRect(QRectF(head.x() - 1.3, head.y() + 3, 2.6, 3.5)); // neck
    p.drawEllipse(head, 4.6, 5.0);
    QPainterPath crown;
    crown.moveTo(head + QPointF(-4.8, -0.6));
    crown.cubicTo(head + QPointF(-4.8, -6.6), head + QPointF(4.8, -6.6), head + QPointF(4.8, -0.6));
    crown.closeSubpath();
    p.setBrush(cap);
    p.drawPath(crown);
    const qreal peak = 4.0 * finish;
    p.setBrush(QColor(0xe5, 0x39, 0x35));
    p.drawEllipse(head + QPointF(peak, -0.8), 4.6 - 1.2 * finish, 1.3);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    if (finish < 0.6) {
        p.drawEllipse(head + QPointF(-1.7 + peak * 0.5, 1.3), 0.55, 0.65);
        p.drawEllipse(head + QPointF(1.7 + peak * 0.5, 1.3), 0.55, 0.65);
    } else {
        p.drawEllipse(head + QPointF(2.6, 1.2), 0.55, 0.65);
    }

    // arms meet at the hands; sleeves on the upper arms
    QPainterPath arms(rightShoulder);
    arms.lineTo(hands);
    arms.lineTo(leftShoulder);
    stroked(p, arms, 2.6, skin, Qt::FlatCap); // under the sleeves
    QPainterPath sleeves(rightShoulder);
    sleeves.lineTo(rightShoulder + (hands - rightShoulder) * 0.45);
    sleeves.moveTo(leftShoulder);
    sleeves.lineTo(leftShoulder + (hands - leftShoulder) * 0.45);
    stroked(p, sleeves, 3.4, shirt, Qt::RoundCap);

    if (!clubBehind)
        paintClub(p, hands, club);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(Qt::white);
    p.drawEllipse(hands, 1.9, 1.9); // the gloved hands on the grip
    p.restore();
}

QImage scatterLayer(const QImage& backdrop, int frame) {
    QImage layer = backdrop;
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(layer.width() / 100.0, layer.height() / 100.0);
    paintGolfer(p, frame);
    return layer;
}

} // namespace brev::art::reel
