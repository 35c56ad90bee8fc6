/*
 * Paints a seaside scene into `area`, back to front: sky with a sun glow, clouds, distant hills,
 * the sea with glints, an optional rocky headland, a beach with foam and rocks, a lawn with
 * shrubs, palms, and an optional putting green. paintSeaside clips to the area and calls the
 * helpers in that order, so each later layer covers the earlier ones. The layout's horizon, shore
 * and lawn heights split the area into bands from top to bottom. Every random detail comes from a
 * std::mt19937 with a fixed seed, so each repaint draws the same picture.
 */
#include "cabinet/art_cabinet_scene.h"

#include "cabinet/art_cabinet_paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <array>
#include <cmath>
#include <random>

namespace brev::cabart {

namespace {

void paintSky(QPainter& p, const QRectF& area, qreal horizon) {
    // The sky runs one pixel past the horizon so no seam shows above the sea: with top 0 and
    // horizon 100, its height is 101.
    const QRectF sky(area.left(), area.top(), area.width(), horizon - area.top() + 1);
    QLinearGradient blue(sky.topLeft(), sky.bottomLeft());
    blue.setColorAt(0, QColor(0x9C, 0xD0, 0xF7));
    blue.setColorAt(0.45, QColor(0xBB, 0xDE, 0xFB));
    blue.setColorAt(1, QColor(0xE6, 0xF3, 0xFD));
    p.fillRect(sky, blue);
    // the sun's glow from the top left
    QRadialGradient glow(area.topLeft() + QPointF(area.width() * 0.06, -area.height() * 0.02),
                         area.width() * 0.42);
    // The glow is centred just above the area's top left with a radius of 42% of the width, and
    // its alpha fades from 200 through 70 to 0 so it tints the blue beneath.
    glow.setColorAt(0, QColor(255, 250, 215, 200));
    glow.setColorAt(0.5, QColor(255, 250, 225, 70));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(sky, glow);
}

void paintHills(QPainter& p, const QRectF& area, qreal horizon, qreal right) {
    // There are no hills when hillsRight is at or left of the area's left edge, since their width
    // w would then be zero or negative.
    if (right <= area.left())
        return;
    // The hills are 16% as tall as the sky band: with the horizon 200 below the top, h is 32 and
    // the highest control point lies about 42 above the horizon.
    const qreal h = (horizon - area.top()) * 0.16;
    QPainterPath hills;
    // The outline starts and ends a pixel below the horizon, where the sea painted next covers its
    // base.
    hills.moveTo(area.left(), horizon + 1);
    hills.lineTo(area.left(), horizon - h * 0.8);
    const qreal w = right - area.left();
    hills.cubicTo(area.left() + w * 0.2, horizon - h * 1.3, area.left() + w * 0.35,
                  horizon - h * 0.5, area.left() + w * 0.5, horizon - h * 0.8);
    hills.cubicTo(area.left() + w * 0.7, horizon - h * 1.1, area.left() + w * 0.85,
                  horizon - h * 0.1, right, horizon + 1);
    hills.closeSubpath();
    // The haze runs from the highest control point down to the horizon.
    QLinearGradient haze(0, horizon - h * 1.3, 0, horizon);
    haze.setColorAt(0, QColor(0x8F, 0xB9, 0xA8));
    haze.setColorAt(1, QColor(0x6E, 0x9E, 0x92));
    p.setPen(Qt::NoPen);
    p.setBrush(haze);
    p.drawPath(hills);
}

void paintSea(QPainter& p, const QRectF& area, qreal horizon, qreal shore) {
    // The two extra rows reach under the sand band that paintShore draws later.
    const QRectF sea(area.left(), horizon, area.width(), shore - horizon + 2);
    QLinearGradient water(sea.topLeft(), sea.bottomLeft());
    water.setColorAt(0, QColor(0x15, 0x65, 0xC0));
    water.setColorAt(0.35, QColor(0x1E, 0x88, 0xE5));
    water.setColorAt(0.8, QColor(0x4F, 0xB3, 0xF0));
    water.setColorAt(1, QColor(0x80, 0xDE, 0xEA));
    p.fillRect(sea, water);
    // sparkles on the water, sparser and shorter towards the horizon
    std::mt19937 random(41);
    // The glint count is one per 260 square pixels of sea: 520 wide and 100 tall gives 200.
    std::uniform_real_distribution<qreal> across(area.left(), area.right());
    std::uniform_real_distribution<qreal> down(0.05, 0.95);
    const int count = int(area.width() * (shore - horizon) / 260);
    QPainterPath glints;
    for (int i = 0; i < count; ++i) {
        const qreal t = down(random);
        // Flooring and adding 0.5 centres each hairline on a pixel row.
        const qreal y = std::floor(horizon + t * (shore - horizon)) + 0.5;
        const qreal x = across(random);
        glints.moveTo(x, y);
        // Lengths grow with depth t, from about 2.4 near the horizon to about 8.7 near the shore.
        glints.lineTo(x + 2 + 7 * t, y);
    }
    p.setPen(hairline(QColor(255, 255, 255, 160)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glints);
}

// The rocky point on the right: a headland of stacked boulders with a grassy
// top, from `pointLeft` to the right edge, standing in the sea.
void paintPoint(QPainter& p, const QRectF& area, const SceneLayout& s) {
    // A negative pointLeft means the scene has no headland.
    if (s.pointLeft < 0)
        return;
    // The headland rises above the horizon by 30% of the sea band: with horizon 100 and shore 200,
    // top is 70 and h is 130.
    const qreal top = s.horizon - (s.shore - s.horizon) * 0.3;
    const qreal w = area.right() - s.pointLeft;
    const qreal h = s.shore - top;
    // the ridge from the water's edge up to the grassy top, in shares of w, h
    static constexpr std::array<std::array<qreal, 2>, 9> ridge = {{
        {0.0, 1.0},
        {0.06, 0.62},
        {0.14, 0.5},
        {0.2, 0.22},
        {0.32, 0.08},
        {0.48, 0.02},
        {0.66, 0.06},
        {0.84, 0.0},
        {1.02, 0.04},
    }};
    auto at = [&](std::size_t i) {
        return QPointF(s.pointLeft + ridge[i][0] * w, top + ridge[i][1] * h);
    };
    QPainterPath cliff;
    cliff.moveTo(at(0));
    for (std::size_t i = 1; i < ridge.size(); ++i) {
        const QPointF from = at(i - 1);
        const QPointF to = at(i);
        // each step bulges outwards like a boulder
        cliff.quadTo(QPointF(from.x() + (to.x() - from.x()) * 0.1, to.y() - 3), to);
    }
    // The closing edge runs past the right side and below the shore, so no water shows at the
    // corner.
    cliff.lineTo(area.right() + 2, s.shore + 2);
    cliff.closeSubpath();
    p.setPen(hairline(QColor(0x3E, 0x32, 0x2C)));
    p.setBrush(stoneGradient(QPointF(s.pointLeft, top), QPointF(s.pointLeft + w * 0.5, s.shore)));
    p.drawPath(cliff);
    // crevices between the boulders, light on their upper left edges
    std::mt19937 random(19);
    std::uniform_real_distribution<qreal> share(0.0, 1.0);
    QPainterPath boulders;
    QPainterPath lit;
    // There is one boulder per 14 px of headland width, centred in its right 88% and lower 70%.
    for (int i = 0; i < int(w / 14); ++i) {
        const QPointF c(s.pointLeft + w * (0.12 + 0.88 * share(random)),
                        top + h * (0.25 + 0.7 * share(random)));
        const qreal r = h * (0.12 + 0.1 * share(random));
        boulders.addEllipse(c, r * 1.3, r);
        // Qt measures arc angles anticlockwise from three o'clock, so 100 to 160 degrees is the
        // upper left of each boulder.
        lit.arcMoveTo(QRectF(c.x() - r * 1.1, c.y() - r * 0.8, r * 2.2, r * 1.6), 100);
        lit.arcTo(QRectF(c.x() - r * 1.1, c.y() - r * 0.8, r * 2.2, r * 1.6), 100, 60);
    }
    p.save();
    // Clipping to the cliff hides boulder ellipses that spill past its outline, and the restore
    // below removes the clip again.
    p.setClipPath(cliff);
    p.setPen(hairline(QColor(0x5A, 0x4A, 0x40, 150)));
    p.setBrush(QColor(0x5A, 0x4A, 0x40, 25));
    p.drawPath(boulders);
    p.setPen(hairline(QColor(255, 255, 255, 90)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lit);
    p.restore();
    // the grassy top along the ridge
    QPainterPath cap;
    // The grass follows the ridge from point 3 onwards along a top edge lifted 1.5 px, then
    // returns along an edge 2 to 6 px lower, where sin(i) varies the thickness.
    cap.moveTo(at(3));
    for (std::size_t i = 4; i < ridge.size(); ++i)
        cap.lineTo(at(i) + QPointF(0, -1.5));
    // With the unsigned index the loop ends when i drops to 2, after point 3 has been visited.
    for (std::size_t i = ridge.size() - 1; i >= 3; --i)
        cap.lineTo(at(i) + QPointF(0, 4 + 2 * std::sin(qreal(i))));
    cap.closeSubpath();
    // The green darkens over the ten pixels around the headland's top.
    QLinearGradient green(0, top - 2, 0, top + 8);
    green.setColorAt(0, QColor(0x8B, 0xC3, 0x4A));
    green.setColorAt(1, QColor(0x38, 0x8E, 0x3C));
    p.setPen(hairline(QColor(0x1B, 0x5E, 0x20)));
    p.setBrush(green);
    p.drawPath(cap);
}

void paintShore(QPainter& p, const QRectF& area, const SceneLayout& s) {
    // foam where the sea meets the rocks
    QPainterPath foam;
    // Foam dashes are 10 px long every 19 px, 3 px above the shore line.
    for (qreal x = area.left() + 4; x < area.right(); x += 19) {
        foam.moveTo(x, s.shore - 3);
        foam.lineTo(x + 10, s.shore - 3);
    }
    p.setPen(QPen(QColor(255, 255, 255, 200), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(foam);
    // sand
    const QRectF sand(area.left(), s.shore, area.width(), s.lawn - s.shore + 2);
    QLinearGradient beach(sand.topLeft(), sand.bottomLeft());
    beach.setColorAt(0, QColor(0xF8, 0xEA, 0xB8));
    beach.setColorAt(1, QColor(0xE6, 0xCC, 0x85));
    p.fillRect(sand, beach);
    // a row of rocks along the waterline
    std::mt19937 random(7);
    std::uniform_real_distribution<qreal> size(0.6, 1.0);
    // Rock size follows the sand band: a band of 20 gives 28.
    const qreal rock = (s.lawn - s.shore) * 1.1 + 6;
    // Rocks start 6 px left of the area so the first one reaches its edge; each is 1.8 to 2.2 rock
    // wide and 0.6 to 1.0 tall, and the next starts 1.34 to 1.7 widths on.
    for (qreal x = area.left() - 6; x < area.right();) {
        const qreal w = rock * (1.2 + size(random));
        const qreal h = rock * size(random);
        // Each rock's bottom lies a quarter of its height below the shore line plus 3, and its
        // seed comes from its x.
        paintRock(p, QRectF(x, s.shore + 3 - h * 0.75, w, h), unsigned(x * 13 + 5));
        x += w * (0.8 + 0.9 * size(random));
    }
}

// A low round shrub of three puffs standing at `foot`.
void paintShrub(QPainter& p, const QPointF& foot, qreal r) {
    // All three puffs and the base rectangle grow by the same amount, and winding fill makes their
    // overlaps one solid shape.
    auto bush = [&](qreal grow) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addEllipse(foot + QPointF(-r * 0.9, -r * 0.7), r * 0.8 + grow, r * 0.75 + grow);
        path.addEllipse(foot + QPointF(r * 0.9, -r * 0.7), r * 0.8 + grow, r * 0.75 + grow);
        path.addEllipse(foot + QPointF(0, -r * 1.1), r + grow, r + grow);
        path.addRect(QRectF(foot.x() - r * 1.4 - grow, foot.y() - r * 0.8 - grow,
                            r * 2.8 + 2 * grow, r * 0.8 + grow));
        return path;
    };
    // the grown shape in the outline colour shows round the leaves
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1B, 0x4D, 0x20));
    p.drawPath(bush(1));
    // The leaves lighten towards the shrub's upper left.
    QLinearGradient leaf(foot + QPointF(-r, -r * 2), foot + QPointF(r, 0));
    leaf.setColorAt(0, QColor(0x7C, 0xC5, 0x6E));
    leaf.setColorAt(1, QColor(0x2E, 0x7D, 0x32));
    p.setBrush(leaf);
    p.drawPath(bush(0));
}

void paintLawn(QPainter& p, const QRectF& area, const SceneLayout& s) {
    // The lawn rectangle is snapped to whole pixels for drawImage.
    const QRect lawn =
        QRectF(area.left(), s.lawn, area.width(), area.bottom() - s.lawn + 1).toAlignedRect();
    p.drawImage(lawn.topLeft(), grass(lawn.width(), lawn.height(), QColor(0x8B, 0xC3, 0x4A),
                                      QColor(0x3F, 0xA3, 0x4D), 0x1a2b, int(s.stripeWidth)));
    // the rough along the top edge, with bushes
    const qreal rough = std::max(6.0, (area.bottom() - s.lawn) * 0.05);
    QLinearGradient edge(0, s.lawn, 0, s.lawn + rough * 2);
    edge.setColorAt(0, QColor(0x2E, 0x7D, 0x32));
    edge.setColorAt(1, QColor(0x2E, 0x7D, 0x32, 0));
    p.fillRect(QRectF(area.left(), s.lawn, area.width(), rough * 2), edge);
    std::mt19937 random(3);
    std::uniform_real_distribution<qreal> size(0.7, 1.3);
    // Shrubs start 14 px in and stand 63 to 117 px apart; each takes its radius draw before its
    // step draw.
    for (qreal x = area.left() + 14; x < area.right(); x += 90 * size(random))
        paintShrub(p, QPointF(x, s.lawn + 2), rough * 0.8 * size(random));
}

void paintGreenAndFlag(QPainter& p, const QRectF& area, const SceneLayout& s) {
    // No green is drawn unless the layout asks for it.
    if (!s.puttingGreen)
        return;
    // The hole is 52% across and a fifth of the way down the lawn.
    const QPointF hole(area.left() + area.width() * 0.52, s.lawn + (area.bottom() - s.lawn) * 0.2);
    const qreal rx = area.width() * 0.13;
    // The green is flattened to 0.28 of its width: a 600 px area gives rx 78 and ry about 21.8.
    const qreal ry = rx * 0.28;
    QRadialGradient green(hole - QPointF(rx * 0.3, ry * 0.4), rx);
    green.setColorAt(0, QColor(0xAE, 0xD5, 0x81));
    green.setColorAt(1, QColor(0x7C, 0xB3, 0x42));
    p.setPen(hairline(QColor(0x55, 0x8B, 0x2F)));
    p.setBrush(green);
    p.drawEllipse(hole, rx, ry);
    // bunker beside the green
    QRadialGradient sand(hole + QPointF(rx * 1.2, ry * 1.6), rx * 0.5);
    sand.setColorAt(0, QColor(0xFB, 0xF0, 0xC8));
    sand.setColorAt(1, QColor(0xE8, 0xCF, 0x88));
    p.setPen(hairline(QColor(0xA8, 0x8A, 0x4A)));
    p.setBrush(sand);
    // The bunker lies to the green's lower right.
    p.drawEllipse(hole + QPointF(rx * 1.25, ry * 1.7), rx * 0.45, ry * 0.7);
    // hole, pole and flag
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1A, 0x1A, 0x1A));
    p.drawEllipse(hole, 3, 1.3);
    // The pole is 3.2 times ry, about 70 px in the example above.
    const qreal pole = ry * 3.2;
    p.setPen(QPen(QColor(0xF5, 0xF5, 0xF5), 1.6));
    p.drawLine(hole, hole - QPointF(0, pole));
    QPolygonF flag;
    // The pennant spans the pole from its top down to 0.64 of its height, with its tip 0.45 pole
    // to the right.
    flag << hole - QPointF(0, pole) << hole - QPointF(-pole * 0.45, pole * 0.82)
         << hole - QPointF(0, pole * 0.64);
    p.setPen(hairline(QColor(0x8B, 0x0F, 0x0F)));
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawPolygon(flag);
}

} // namespace

void paintSeaside(QPainter& p, const QRectF& area, const SceneLayout& scene) {
    // Saving first and restoring at the end leaves the clip and the rest of the painter's state as
    // the caller set them.
    p.save();
    p.setClipRect(area);
    paintSky(p, area, scene.horizon);
    for (const QPointF& c : scene.clouds)
        paintCloud(p, c, scene.cloudScale);
    paintHills(p, area, scene.horizon, scene.hillsRight);
    paintSea(p, area, scene.horizon, scene.shore);
    paintPoint(p, area, scene);
    paintShore(p, area, scene);
    paintLawn(p, area, scene);
    // Palms are painted after the lawn, so they stand over it.
    for (const PalmSpot& palm : scene.palms)
        paintPalm(p, palm.foot, palm.height, palm.lean, palm.seed);
    paintGreenAndFlag(p, area, scene);
    p.restore();
}

} // namespace brev::cabart
